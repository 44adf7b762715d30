// JSON documents from text.
#include "json_text.h"

#include <cctype>

namespace vemo {

namespace {

// What stands at a byte offset, for the message.
std::string FoundAt(std::string_view text, size_t offset) {
    if (offset >= text.size()) return "the text ends too early";
    unsigned char c = static_cast<unsigned char>(text[offset]);
    if (std::isprint(c)) return Format("unexpected '%c'", c);
    return Format("unexpected byte 0x%02X", c);
}

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, std::string& error) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& failure) {
        // `byte` counts from 1 and stands on the character that could not be taken.
        size_t offset = failure.byte > 0 ? failure.byte - 1 : 0;
        if (offset > text.size()) offset = text.size();
        size_t line = 1, column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = Format("line %zu, column %zu: ", line, column) + FoundAt(text, offset);
        return std::nullopt;
    }
}

}  // namespace vemo
