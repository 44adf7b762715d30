/*
 * Recognises the two opening statements of a format file by running a table-driven state machine
 * over its tokens. ScanFormatHeader opens the path and passes the stream to ScanFormatHeaderIn,
 * which builds a tokenizer and lets RunHeaderGrammar pull one token at a time from it. The grammar
 * walks FormatHeaderStates, gathering the template bytes on the way and deriving the scope from
 * the state in which the scan ends. Results collect in a local ScanResult and reach the caller's
 * outputs only once the whole header has matched.
 */
#include "catalog/format_header.h"

#include <array>
#include <cstring>
#include <string_view>

#include "platform/text_file.h"

// The index is the state number, so inserting or reordering rows means renumbering the next column
// and ScopeOfEndState. A row with alternative set relies on the row right after it being the other
// choice. For the selector "manufacturer and device_class;" the path is 21, 22, 23 (match), 29,
// 30, 31, 32, and the semicolon matched in 32 ends the scan with scope 4.
const FormatHeaderState FormatHeaderStates[kFormatHeaderStateCount] = {
    {nullptr, 0, false},          // 0: not used
    {"set", 2, false},            // 1
    {"program_id", 3, false},     // 2
    {nullptr, 4, false},          // 3: template byte 0
    {":", 5, false},              // 4
    {nullptr, 6, false},          // 5: template byte 1
    {":", 7, false},              // 6
    {nullptr, 8, false},          // 7: template byte 2
    {":", 9, false},              // 8
    {nullptr, 10, false},         // 9: template byte 3
    {":", 11, false},             // 10
    {nullptr, 12, false},         // 11: template byte 4
    {":", 13, false},             // 12
    {nullptr, 14, false},         // 13: template byte 5
    {":", 15, false},             // 14
    {nullptr, 16, false},         // 15: template byte 6
    {":", 17, false},             // 16
    {nullptr, 18, false},         // 17: template byte 7
    {";", 19, false},             // 18
    {"set", 20, false},           // 19
    {"selector", 21, false},      // 20
    {"standard", 24, true},       // 21
    {"device_class", 25, true},   // 22
    {"manufacturer", 29, false},  // 23
    {";", 0, false},              // 24: end, scope 0
    {";", 0, true},               // 25: end, scope 1
    {"and", 27, false},           // 26
    {"sub_class", 28, false},     // 27
    {";", 0, false},              // 28: end, scope 2
    {";", 0, true},               // 29: end, scope 3
    {"and", 31, false},           // 30
    {"device_class", 32, false},  // 31
    {";", 0, true},               // 32: end, scope 4
    {"and", 34, false},           // 33
    {"sub_class", 35, false},     // 34
    {";", 0, true},               // 35: end, scope 5
    {"and", 37, false},           // 36
    {"model", 38, false},         // 37
    {";", 0, false},              // 38: end, scope 6
};

namespace {

constexpr size_t kLineBufferSize = 256;
// The longest keyword has 12 characters, so a piece cut off at this length matches no keyword and
// is no template byte either.
constexpr size_t kMaxWordLength = 39;

// Splits the text into tokens, read by read; no token spans two reads.
class FormatTokenizer {
  public:
    explicit FormatTokenizer(std::FILE* stream) : stream_(stream) {}

    // The next token, valid until the next call; false at the end of the file.
    bool Next(std::string_view* token) {
        for (;;) {
            while (at_ < length_ && IsBlank(line_[at_])) ++at_;
            if (at_ < length_ && line_[at_] != '!') break;
            // Nothing usable is left in the buffer: it is used up, or an exclamation mark stands
            // where a token would start and the rest is dropped as a comment.
            length_ = platform::ReadTextLine(stream_, line_, &failed_);
            at_ = 0;
            if (length_ == 0) return false;
        }
        size_t start = at_;
        // A separator is a token by itself, even without blanks around it: "80:00;" gives "80",
        // ":", "00" and ";".
        if (line_[at_] == ':' || line_[at_] == ';') {
            ++at_;
        } else {
            while (at_ < length_ && at_ - start < kMaxWordLength && !EndsWord(line_[at_])) ++at_;
        }
        *token = std::string_view(line_.data() + start, at_ - start);
        return true;
    }

  private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool EndsWord(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == ':' || c == ';';
    }

    std::FILE* stream_;
    std::array<char, kLineBufferSize> line_{};
    size_t length_ = 0;
    size_t at_ = 0;
    bool failed_ = false;  // a read failed: taken as the end of the file
};

// Folds A to Z only, whatever the locale; digits and the underscore in keywords pass unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view token, std::string_view keyword) {
    if (token.size() != keyword.size()) return false;
    for (size_t i = 0; i < token.size(); ++i) {
        if (LowerAscii(token[i]) != LowerAscii(keyword[i])) return false;
    }
    return true;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A template byte: exactly two hexadecimal digits.
bool ParseHexByte(std::string_view token, uint8_t* value) {
    // A single digit such as "c" is refused, while "0c" gives 0 * 16 + 12 = 12.
    if (token.size() != 2) return false;
    int high = HexDigitValue(token[0]);
    int low = HexDigitValue(token[1]);
    if (high < 0 || low < 0) return false;
    *value = static_cast<uint8_t>(high * 16 + low);
    return true;
}

// The scope that a scan ending in this state yields; -1 for a state that ends no scan.
int ScopeOfEndState(uint8_t state) {
    switch (state) {
        case 24:
            return 0;
        case 25:
            return 1;
        case 28:
            return 2;
        case 29:
            return 3;
        case 32:
            return 4;
        case 35:
            return 5;
        case 38:
            return 6;
        default:
            return -1;
    }
}

struct ScanResult {
    std::array<uint8_t, 8> templateBytes{};
    uint8_t scope = 0;
};

// Runs the grammar over the tokens; false when the text does not form a header.
bool RunHeaderGrammar(FormatTokenizer& tokens, ScanResult* result) {
    uint8_t state = 1;
    size_t templateIndex = 0;
    std::string_view token;
    if (!tokens.Next(&token)) return false;
    for (;;) {
        const FormatHeaderState& expected = FormatHeaderStates[state];
        if (expected.keyword != nullptr) {
            if (!EqualIgnoringCase(token, expected.keyword)) {
                if (!expected.alternative) return false;
                ++state;
                continue;
            }
        } else {
            uint8_t value = 0;
            // The table has eight byte rows, which just fill templateBytes; the index test keeps a
            // ninth from writing past the array.
            if (templateIndex >= result->templateBytes.size() || !ParseHexByte(token, &value)) {
                return false;
            }
            result->templateBytes[templateIndex++] = value;
        }
        // The scan stops on the matched semicolon without asking for another token, so whatever
        // follows the header is not checked.
        if (expected.next == 0) {
            int scope = ScopeOfEndState(state);
            // Catches a row that ends the scan but has no scope in ScopeOfEndState.
            if (scope < 0) return false;
            result->scope = static_cast<uint8_t>(scope);
            return true;
        }
        state = expected.next;
        if (!tokens.Next(&token)) return false;
    }
}

}  // namespace

VemoStatus ScanFormatHeader(const char* path, uint16_t* dataVersionMajor, uint8_t* dataVersionMinor,
                            uint8_t* scope, uint8_t* templateBytes) {
    platform::TextFile file = platform::OpenTextFile(path);
    if (!file) return VEMO_ERR_NOT_FMT_FILE;
    return ScanFormatHeaderIn(file.get(), dataVersionMajor, dataVersionMinor, scope, templateBytes);
}

VemoStatus ScanFormatHeaderIn(std::FILE* stream, uint16_t* dataVersionMajor,
                              uint8_t* dataVersionMinor, uint8_t* scope, uint8_t* templateBytes) {
    FormatTokenizer tokens(stream);
    ScanResult result;
    if (!RunHeaderGrammar(tokens, &result)) return VEMO_ERR_NOT_FMT_FILE;
    if (templateBytes != nullptr) {
        std::memcpy(templateBytes, result.templateBytes.data(), result.templateBytes.size());
    }
    if (scope != nullptr) *scope = result.scope;
    // The grammar collects no version, so 0.0 is a fixed answer rather than something found in the
    // text.
    if (dataVersionMajor != nullptr) *dataVersionMajor = 0;
    if (dataVersionMinor != nullptr) *dataVersionMinor = 0;
    return VEMO_OK;
}
