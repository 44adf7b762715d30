// The valid files the damage sweep and the fuzz seeds start from: one reasonably rich file per
// file kind and format version, made by the project's writers, with the names and keys its
// queries look up.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "writer/file_writer.h"

namespace sweep {

using vemo_writer::Bytes;
using ProgramId = std::array<uint8_t, 8>;

enum class SweepKind { Type, Fpt, Language, Catalog, Format, LanguageTable };

// Format files and the language table are text; the others binary files with the common
// header.
inline bool IsTextKind(SweepKind kind) {
    return kind == SweepKind::Format || kind == SweepKind::LanguageTable;
}

// One row of the sweep: a file kind at a format version (a layout number for text files).
struct SweepCase {
    const char* label;
    SweepKind kind;
    uint8_t version;
    bool userSet = false;
};

// gtest names a failing case by its label.
inline void PrintTo(const SweepCase& sweepCase, std::ostream* out) {
    *out << sweepCase.label;
}

// What a valid file holds that the queries look up by name, tag, key or program ID.
struct Lookups {
    std::vector<std::string> names;  // full NVT and CPT names, profile names
    std::vector<std::string> enumTags;
    std::vector<std::string> enumFiles;
    std::vector<uint32_t> keys;  // profile keys
    std::vector<ProgramId> programIds;
    std::vector<uint32_t> locales;
    std::vector<uint32_t> msLocaleIds;  // language table
    std::vector<std::string> extensions;
};

// A text file's first occurrence of from, replaced by to: damage a byte change cannot make.
struct TextReplacement {
    std::string from;
    std::string to;
};

struct SweepFile {
    Bytes bytes;
    Lookups lookups;
    std::vector<TextReplacement> replacements;  // text files only
    uint32_t dataStart = 0;  // where the index ends and the records begin (0 for text files)
    // Where the index holds fields the readers only carry (program ID, scope, info words):
    // one change there is enough.
    size_t carriedStart = 0;
    size_t carriedEnd = 0;
};

// The library's file kind constant of a sweep kind.
uint32_t FileKindOf(SweepKind kind);

SweepFile BuildValidFile(const SweepCase& sweepCase);

// Every kind at every format version the sweep covers, user sets among them.
std::span<const SweepCase> SweepCases();

}  // namespace sweep
