// Language tables: the text file "tessel32.inf" that lists the languages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vemo_writer {

struct LanguageLine {
    std::string extension;  // written as it stands; three characters in a sound table
    int32_t nameIndex = 0;
    uint32_t locale = 0;
    uint32_t msLocaleId = 0;
};

// The count on the first line, then one "ext nameIndex locale msLocaleId" line per language
// (numbers in decimal, hexadecimal, hexadecimal).
std::string LanguageTableText(const std::vector<LanguageLine>& lines);

// Writes text as the whole file (created or replaced); false on failure.
bool WriteTextFile(const std::string& path, std::string_view text);

}  // namespace vemo_writer
