/*
 * Parses the table line by line, then accepts it only if writing the parsed lines again gives the
 * same text.
 */
#include "writer/language_table_reader.h"

#include <cstdio>
#include <cstdlib>

namespace vemo_writer {

bool ReadLanguageTable(const std::string& text, std::vector<LanguageLine>& lines) {
    size_t at = text.find('\n');
    if (at == std::string::npos) return false;
    const unsigned long count = std::strtoul(text.substr(0, at).c_str(), nullptr, 10);
    size_t start = at + 1;
    for (unsigned long i = 0; i < count && start < text.size(); ++i) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;
        const std::string line = text.substr(start, end - start);
        char extension[64];
        int nameIndex = 0;
        unsigned locale = 0, ms = 0;
        if (std::sscanf(line.c_str(), "%63s %d %x %x", extension, &nameIndex, &locale, &ms) != 4)
            return false;
        lines.push_back({extension, nameIndex, locale, ms});
        start = end + 1;
    }
    // Catches what the loop lets pass, such as a count above the lines present or text after the
    // last one counted. The vector must come in empty for this to match.
    return LanguageTableText(lines) == text;
}

}  // namespace vemo_writer
