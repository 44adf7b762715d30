/*
 * Produces the text of a format file: a statement setting the program ID template, one setting the
 * selector, then the caller's body. Both statements are first made as a flat token list, so that
 * every layout carries the same tokens and differs only in blanks, line breaks and comments. The
 * finished text goes to disk as raw bytes.
 */
#include "writer/format_writer.h"

#include "writer/file_writer.h"

#include <cctype>
#include <cstdio>
#include <span>
#include <vector>

namespace vemo_writer {

namespace {

std::string HexByte(uint8_t value, bool upperCase) {
    // Two hex digits and the terminating NUL.
    char text[3];
    std::snprintf(text, sizeof text, upperCase ? "%02X" : "%02x", value);
    return text;
}

std::string Upper(std::string text) {
    // The cast matters: toupper is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The tokens of both statements, in order.
std::vector<std::string> HeaderTokens(const FormatHeaderSpec& described) {
    std::vector<std::string> tokens = {"set", "program_id"};
    for (size_t i = 0; i < described.programTemplate.size(); ++i) {
        if (i > 0) tokens.push_back(":");
        tokens.push_back(HexByte(described.programTemplate[i], described.upperCase));
    }
    tokens.insert(tokens.end(), {";", "set", "selector"});
    std::string selector = FormatSelector(described.scope);
    // Splits at single blanks, so "device_class and sub_class" yields three tokens. An empty
    // selector adds none, leaving "set selector ;".
    for (size_t start = 0; start < selector.size();) {
        size_t end = selector.find(' ', start);
        if (end == std::string::npos) end = selector.size();
        tokens.push_back(selector.substr(start, end - start));
        start = end + 1;
    }
    tokens.push_back(";");
    if (described.upperCase) {
        // Upper case applies to the keywords and selector words as well as the hex digits.
        for (std::string& token : tokens) token = Upper(token);
    }
    return tokens;
}

// Joins the tokens of a statement on one line; compact text leaves out the blanks that
// ":" and ";" do not need.
std::string JoinTokens(const std::vector<std::string>& tokens, size_t from, size_t to,
                       bool compact) {
    std::string line;
    for (size_t i = from; i < to; ++i) {
        bool punctuation = tokens[i] == ":" || tokens[i] == ";";
        bool afterPunctuation = i > from && (tokens[i - 1] == ":" || tokens[i - 1] == ";");
        // A blank never stands before ":" or ";" nor after ":", in either mode. After ";" it is
        // dropped only in compact text, giving ";set" instead of "; set". The first token of the
        // range gets none, so a statement joined from the middle of the list has no leading blank.
        bool blank =
            i > from && !punctuation && !(compact && afterPunctuation) && tokens[i - 1] != ":";
        if (blank) line += ' ';
        line += tokens[i];
    }
    return line;
}

}  // namespace

std::string FormatSelector(uint8_t scope) {
    static const char* const kSelectors[] = {
        "standard",
        "device_class",
        "device_class and sub_class",
        "manufacturer",
        "manufacturer and device_class",
        "manufacturer and device_class and sub_class",
        "manufacturer and device_class and sub_class and model",
    };
    // Scopes 0 to 6 index the table; a higher one gives an empty selector.
    return scope < 7 ? kSelectors[scope] : "";
}

std::string FormatFileText(const FormatHeaderSpec& described) {
    std::vector<std::string> tokens = HeaderTokens(described);
    // The search needs no bounds check because HeaderTokens() always puts a ";" after the
    // template.
    size_t templateEnd = 0;
    while (tokens[templateEnd] != ";") ++templateEnd;
    ++templateEnd;  // the template statement ends after its ";"
    std::string first = JoinTokens(tokens, 0, templateEnd, false);
    std::string second = JoinTokens(tokens, templateEnd, tokens.size(), false);
    std::vector<std::string> lines;
    switch (described.layout) {
        case FormatLayout::OneLine:
            lines = {first, second};
            break;
        case FormatLayout::TokenPerLine:
            lines = tokens;
            break;
        case FormatLayout::Commented:
            // Mixes whole-line, indented and trailing comments with an empty line; the last
            // comment follows its ";" without a blank.
            lines = {"! Format file of the test set", "!", "   ! indented comment",
                     first + " ! the template",       "",  "! now the selector",
                     second + "! the scope"};
            break;
        case FormatLayout::Compact:
            lines = {JoinTokens(tokens, 0, tokens.size(), true)};
            break;
    }
    std::string lineEnd = described.crLineEnds ? "\r\n" : "\n";
    std::string text;
    // Every header line gets the chosen line end, the last one too, so the body starts on a new
    // line. The body keeps its own line ends.
    for (const std::string& line : lines) text += line + lineEnd;
    return text + described.body;
}

bool WriteFormatFile(const std::string& path, const std::string& text) {
    auto bytes = reinterpret_cast<const uint8_t*>(text.data());
    // WriteFileBytes() opens the file in binary mode, so the chosen line ends reach the disk
    // unchanged on Windows too.
    return WriteFileBytes(path, std::span(bytes, text.size()));
}

}  // namespace vemo_writer
