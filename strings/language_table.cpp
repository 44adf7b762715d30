// Finding and reading the language table.
#include "strings/language_table.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "catalog/catalog_paths.h"
#include "platform/registry_store.h"
#include "platform/text_lines.h"

namespace {

constexpr const char* kTableFileName = "tessel32.inf";
constexpr const char* kComponentKey =
    "CLSID\\{5E0D7A21-3B94-4C6F-9A1E-2F6B8C0D4E73}\\InprocServer32";
// Keys are 16-bit, so a table cannot hold more languages than this.
constexpr int64_t kMaxLanguages = std::numeric_limits<uint16_t>::max();

// Position of the first ".dll" in the path, found without regard to case.
size_t FindDllExtension(std::string_view path) {
    for (size_t at = 0; at + 4 <= path.size(); ++at) {
        if (path[at] == '.' && (path[at + 1] | 0x20) == 'd' && (path[at + 2] | 0x20) == 'l' &&
            (path[at + 3] | 0x20) == 'l') {
            return at;
        }
    }
    return std::string_view::npos;
}

// A small scanner for the table's lines that follows the rules of the C conversions %d and
// %x: leading white space skipped, an optional sign, digits; but never runs past the line.
class LineScanner {
  public:
    explicit LineScanner(std::string_view line) : line_(line) {}

    bool ReadChar(char* c) {
        if (at_ >= line_.size()) return false;
        *c = line_[at_++];
        return true;
    }

    // A decimal number; one too large for 64 bits is held at a value no caller accepts.
    bool ReadDecimal(int64_t* value) {
        bool negative = false;
        if (!StartNumber(&negative)) return false;
        int64_t magnitude = 0;
        size_t digits = 0;
        for (; at_ < line_.size() && line_[at_] >= '0' && line_[at_] <= '9'; ++at_, ++digits) {
            if (magnitude < kSaturated) magnitude = magnitude * 10 + (line_[at_] - '0');
        }
        *value = negative ? -magnitude : magnitude;
        return digits > 0;
    }

    // A hexadecimal number with an optional 0x; false when it does not fit 32 bits.
    bool ReadHex(uint32_t* value) {
        bool negative = false;
        if (!StartNumber(&negative)) return false;
        const std::string_view prefix = line_.substr(at_, 2);
        if ((prefix == "0x" || prefix == "0X") && at_ + 2 < line_.size() &&
            HexDigit(line_[at_ + 2]) >= 0) {
            at_ += 2;
        }
        uint64_t number = 0;
        size_t digits = 0;
        for (; at_ < line_.size() && HexDigit(line_[at_]) >= 0; ++at_, ++digits) {
            number = number * 16 + static_cast<uint64_t>(HexDigit(line_[at_]));
            if (number > std::numeric_limits<uint32_t>::max()) return false;
        }
        *value = static_cast<uint32_t>(negative ? 0 - number : number);
        return digits > 0;
    }

  private:
    static constexpr int64_t kSaturated = int64_t{1} << 40;

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void SkipSpace() {
        while (at_ < line_.size() && std::strchr(" \t\n\v\f\r", line_[at_]) != nullptr) ++at_;
    }

    bool StartNumber(bool* negative) {
        SkipSpace();
        if (at_ < line_.size() && (line_[at_] == '+' || line_[at_] == '-')) {
            *negative = line_[at_] == '-';
            ++at_;
        }
        return at_ < line_.size();
    }

    std::string_view line_;
    size_t at_ = 0;
};

// Scans one language line of the form "%c%c%c %d %x %x".
std::optional<LanguageEntry> ParseLanguageLine(std::string_view line) {
    LineScanner scanner(line);
    LanguageEntry entry;
    int64_t nameIndex = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (!scanner.ReadChar(&entry.extension[i])) return std::nullopt;
    }
    if (!scanner.ReadDecimal(&nameIndex) || nameIndex < std::numeric_limits<int32_t>::min() ||
        nameIndex > std::numeric_limits<int32_t>::max() || !scanner.ReadHex(&entry.locale) ||
        !scanner.ReadHex(&entry.msLocaleId)) {
        return std::nullopt;
    }
    entry.nameIndex = static_cast<int32_t>(nameIndex);
    return entry;
}

// The table beside the component registered in the configuration store.
VemoStatus FindRegisteredTable(std::string* path) {
    char component[kPathBufferSize] = {};
    uint32_t size = sizeof component;
    VemoStatus status = ReadRegistryString(platform::RegistryRoot::ClassesRoot, kComponentKey,
                                           nullptr, component, &size);
    if (status != VEMO_OK) return status;
    // Only the extension is matched without regard to case; the rest of the path keeps its
    // case, since a case-sensitive file system would not find a lower-cased directory.
    const std::string_view registered(component);
    const size_t extension = FindDllExtension(registered);
    if (extension == std::string_view::npos) return VEMO_ERR_NOT_FOUND;
    *path = std::string(registered.substr(0, extension)) + ".inf";
    return VEMO_OK;
}

}  // namespace

VemoStatus FindLanguageTable(const char* tableDirectory, std::string* path) {
    if (tableDirectory == nullptr || tableDirectory[0] == '\0') return FindRegisteredTable(path);
    std::string joined = NormaliseDirectory(tableDirectory) + kTableFileName;
    if (joined.size() >= kPathBufferSize) return VEMO_ERR_TRUNCATED;
    *path = std::move(joined);
    return VEMO_OK;
}

VemoStatus ReadLanguageTable(const char* tableDirectory, LanguageTable* table) {
    std::string path;
    VemoStatus status = FindLanguageTable(tableDirectory, &path);
    if (status != VEMO_OK) return status;
    platform::TextLineReader file(path);
    if (!file.IsOpen()) return VEMO_ERR_NOT_FOUND;

    // A missing first line, one that does not begin with a number, or a number below 1 make
    // a table of no languages.
    std::string line;
    int64_t count = 0;
    if (!file.ReadLine(&line, kTableLineLimit) || !LineScanner(line).ReadDecimal(&count) ||
        count < 1) {
        return file.Failed() ? VEMO_ERR_SYSTEM : VEMO_OK;
    }
    if (count > kMaxLanguages) return VEMO_ERR_PARAMETER;
    table->languageCount = static_cast<uint16_t>(count);
    // Entries are added as their lines are read, so a count that the file does not back
    // costs no memory.
    for (int64_t key = 1; key <= count; ++key) {
        if (!file.ReadLine(&line, kTableLineLimit)) {
            return file.Failed() ? VEMO_ERR_SYSTEM : VEMO_ERR_PARAMETER;
        }
        std::optional<LanguageEntry> entry = ParseLanguageLine(line);
        if (!entry) return VEMO_ERR_PARAMETER;
        table->entries.push_back(*entry);
    }
    return VEMO_OK;
}
