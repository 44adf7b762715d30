// The language table: a text file that lists the languages resource files may be written in.
// A language's 1-based position in it is its language key.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vemo32r.h"

// Paths are built in buffers of this many bytes, the NUL included.
constexpr size_t kPathBufferSize = 256;

// Longest line of the table that is read; the rest of a longer line is ignored.
constexpr size_t kTableLineLimit = 255;

struct LanguageEntry {
    std::array<char, 4> extension{};  // 3-letter code of the language's files and a NUL
    int32_t nameIndex = 0;            // string index of the language's name
    uint32_t locale = 0;              // the value language files and the catalog use
    uint32_t msLocaleId = 0;          // the Windows locale identifier
};

struct LanguageTable {
    uint16_t languageCount = 0;
    std::vector<LanguageEntry> entries;  // entries[key - 1] is the language with that key
};

// The path of the language table: "tessel32.inf" in tableDirectory, or, when that is null or
// empty, beside the component registered in the configuration store, under its name with
// ".inf" in place of ".dll".
VemoStatus FindLanguageTable(const char* tableDirectory, std::string* path);

// Reads the whole table. A malformed language line fails the whole table.
VemoStatus ReadLanguageTable(const char* tableDirectory, LanguageTable* table);
