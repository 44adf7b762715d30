// Writes format files: the header statement that names a program-ID template and a
// scope, laid out in the ways real files write it, followed by body text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vemo_writer {

enum class FormatLayout {
    OneLine,       // each statement on one line
    TokenPerLine,  // every token on a line of its own
    Commented,     // comment lines before and between the statements, comments after them
    Compact,       // no blank between ":", ";" and the words around them, both on one line
};

struct FormatHeaderSpec {
    std::array<uint8_t, 8> programTemplate{};
    uint8_t scope = 0;  // 0 to 6: the selector words that produce it
    FormatLayout layout = FormatLayout::OneLine;
    bool upperCase = false;   // keywords and hexadecimal digits in capitals
    bool crLineEnds = false;  // lines end in carriage return and line feed
    std::string body = "! body of the format file\n";  // text after the header statement
};

// The selector words of a scope, e.g. "manufacturer and device_class"; empty above 6.
std::string FormatSelector(uint8_t scope);

// The text of a format file: header statement, then the body.
std::string FormatFileText(const FormatHeaderSpec& described);

// Writes text to path as it is; false when the file cannot be written.
bool WriteFormatFile(const std::string& path, const std::string& text);
inline bool WriteFormatFile(const std::string& path, const FormatHeaderSpec& described) {
    return WriteFormatFile(path, FormatFileText(described));
}

}  // namespace vemo_writer
