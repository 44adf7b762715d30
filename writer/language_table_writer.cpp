/*
 * Formats the language list as text and writes text files byte for byte.
 */
#include "writer/language_table_writer.h"

#include <cstdio>
#include <fstream>

namespace vemo_writer {

std::string LanguageTableText(const std::vector<LanguageLine>& lines) {
    std::string text = std::to_string(lines.size()) + "\n";
    for (const LanguageLine& line : lines) {
        char numbers[64];
        // For example "enu 5 656e7500 409": hexadecimal in small letters without prefix or leading
        // zeros.
        std::snprintf(numbers, sizeof numbers, " %d %x %x\n", line.nameIndex, line.locale,
                      line.msLocaleId);
        text += line.extension + numbers;
    }
    return text;
}

bool WriteTextFile(const std::string& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing first lets a late write error reach the result.
    return static_cast<bool>(file.flush());
}

}  // namespace vemo_writer
