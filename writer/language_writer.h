// Writes language resource files of every supported format version: strings,
// empty entries, the text form byte, and ways to damage the string index and records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "writer/file_writer.h"

namespace vemo_writer {

// One entry of the string index.
struct LanguageString {
    std::string text;
    bool empty = false;    // an unused entry: offset 0, no record
    uint8_t textForm = 0;  // 0 is single-byte text
    // Damage: the record's length field L (normally 3 + text + NUL), or the entry's offset.
    std::optional<uint16_t> recordLength;
    std::optional<uint32_t> offset;
    // Fields the library does not read, as stored: the 24-bit field in front (default: the
    // entry number) and the 16-bit word after the length.
    std::optional<uint32_t> leadField;
    uint16_t reserved = 0;
    std::optional<uint32_t> at;  // the record's own place; default after the record before
};

LanguageString Text(std::string_view text, uint8_t textForm = 0);
LanguageString EmptyString();

struct LanguageFile {
    uint8_t formatVersion = 2;  // 1 to 3 are supported; 1 has the small header
    bool userSet = false;
    uint32_t locale = 0x656E7500;
    std::array<uint8_t, 8> programId{};
    uint8_t scope = 0;
    uint16_t dataVersionMajor = 1;
    uint8_t dataVersionMinor = 0;
    std::vector<LanguageString> strings;  // entry n is strings[n - 1]
    uint32_t extraField = 0;              // the 24-bit field of format version 3 and later
    std::optional<uint32_t> storedCount;  // damage: a count other than strings.size()
};

// The file image, before Build(), so a test can damage its header as well.
FileImage LanguageImage(const LanguageFile& file);
Bytes BuildLanguageFile(const LanguageFile& file);
bool WriteLanguageFile(const std::string& path, const LanguageFile& file);

}  // namespace vemo_writer
