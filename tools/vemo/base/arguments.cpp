// Parsing and checking the values of vemo's arguments.
#include "arguments.h"

#include <unistd.h>
#include <vemo32r.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "exit_status.h"
#include "output.h"

namespace vemo {

namespace {

// The cast to unsigned char comes first because std::tolower is undefined for negative values,
// which a plain char can hold for bytes from 0x80 up.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Gives 0 to 15, or -1 for any other character, so callers test the sign before they use the
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Builds a CLI11 check from a test that returns whether the text is good.
template <typename Test>
CLI::Validator Check(const char* name, std::string description, Test test) {
    // CLI11 takes an empty string as success and anything else as the error text. The test and its
    // description are captured by value because the validator outlives this call.
    return CLI::Validator(
        [test, description](std::string& text) -> std::string {
            if (test(text)) return "";
            return "'" + text + "' is not " + description;
        },
        name);
}

std::string LanguageName(const std::string& table, const std::string& catalog, uint32_t key) {
    char name[256] = "";
    uint16_t length = sizeof name;
    // An empty catalog short-circuits the library call, so a table read without names costs no
    // lookups there. A failed lookup gives the same "" as a language without a name.
    if (catalog.empty() ||
        VemoGetLanguageInfo(table.c_str(), VEMO_LOCALE_DEFAULT, key, catalog.c_str(), nullptr,
                            nullptr, nullptr, name, &length) != VEMO_OK) {
        return "";
    }
    return name;
}

}  // namespace

// ---- Program IDs ----

std::optional<ProgramId> ParseProgramId(std::string_view text) {
    // Both counters matter here: `i` walks the text, while `digits` counts only hex digits and so
    // decides which byte and which half comes next. Separators may be mixed or left out. A
    // misplaced one, as in "0A::0B", falls through to HexDigit, which rejects it.
    ProgramId id{};
    size_t digits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A separator stands only between two bytes.
        if ((c == ':' || c == '.') && digits % 2 == 0 && digits > 0 && digits < 16 &&
            i + 1 < text.size() && HexDigit(text[i + 1]) >= 0) {
            continue;
        }
        int value = HexDigit(c);
        if (value < 0 || digits == 16) return std::nullopt;
        // The first digit of a byte lands in the low half and the second pushes it up: "A7" gives
        // 0x0A, then 0xA7. The test for 16 digits above keeps the index within 0 to 7.
        id[digits / 2] = static_cast<uint8_t>(id[digits / 2] << 4 | value);
        ++digits;
    }
    if (digits != 16) return std::nullopt;
    return id;
}

// Reads exactly 8 bytes, so the pointer must have that many behind it.
std::string ProgramIdText(const uint8_t* bytes) {
    return Hex(bytes, 8);
}

std::string ProgramIdText(const ProgramId& id) {
    return ProgramIdText(id.data());
}

CLI::Validator ProgramIdCheck() {
    return Check("PROGRAM_ID", "a program ID (16 hex digits, bytes may be split by ':' or '.')",
                 [](const std::string& text) { return ParseProgramId(text).has_value(); });
}

// ---- Kinds ----

namespace {

struct KindEntry {
    const char* name;
    uint32_t kind;
};
// One table serves both directions, ParseKind from name to value and KindName from value to name,
// so a new kind needs only its row here, plus the wording in KindCheck.
constexpr KindEntry kKinds[] = {{"language", VEMO_FILE_LANGUAGE},
                                {"type", VEMO_FILE_TYPE},
                                {"fpt", VEMO_FILE_FPT},
                                {"format", VEMO_FILE_FORMAT},
                                {"catalog", VEMO_FILE_CATALOG}};

}  // namespace

// The comparison is exact, so "Type" is not a kind.
std::optional<uint32_t> ParseKind(std::string_view name) {
    for (const KindEntry& entry : kKinds) {
        // A catalog is never searched for; it is named only in output.
        if (entry.kind != VEMO_FILE_CATALOG && name == entry.name) return entry.kind;
    }
    return std::nullopt;
}

const char* KindName(uint32_t kind) {
    for (const KindEntry& entry : kKinds) {
        if (entry.kind == kind) return entry.name;
    }
    return "unknown";
}

CLI::Validator KindCheck() {
    return Check("KIND", "a kind (language, type, fpt or format)",
                 [](const std::string& text) { return ParseKind(text).has_value(); });
}

// ---- Scopes and numbers ----

std::optional<uint32_t> ParseNumber(std::string_view text) {
    int base = 10;
    // The length test leaves a bare "0x" to the decimal parse, which stops at the 'x' and fails. A
    // leading zero alone does not mean octal: "010" is 10.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Comparing `end` rejects trailing characters such as "12a", and `error` covers values beyond
    // 32 bits, such as 4294967296. Signs and leading blanks fail too, since from_chars accepts
    // neither for an unsigned value.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

CLI::Validator IndexCheck() {
    // value_or(0) folds unreadable text into the zero case, so one comparison refuses both.
    return Check("INDEX", "an index (a number from 1, decimal or hex after 0x)",
                 [](const std::string& text) { return ParseNumber(text).value_or(0) > 0; });
}

std::optional<uint32_t> ParseScope(std::string_view text, bool anyAllowed) {
    // Only the word selects the any scope. A number still has to pass the upper limit below, even
    // when `anyAllowed` is set.
    if (anyAllowed && text == "any") return VEMO_SCOPE_ANY;
    std::optional<uint32_t> scope = ParseNumber(text);
    if (!scope || *scope > VEMO_SCOPE_MODEL) return std::nullopt;
    return scope;
}

CLI::Validator ScopeCheck(bool anyAllowed) {
    return Check(
        "SCOPE", anyAllowed ? "a scope (0 to 6, or any)" : "a scope (0 to 6)",
        [anyAllowed](const std::string& text) { return ParseScope(text, anyAllowed).has_value(); });
}

// ---- Locales ----

std::string LanguageTableOf(const std::string& directory) {
    // The error_code overload makes a path that cannot be examined count as having no table, where
    // the other overload would throw.
    std::error_code error;
    if (!directory.empty() && std::filesystem::is_regular_file(
                                  std::filesystem::path(directory) / "tessel32.inf", error)) {
        return directory;
    }
    return "";
}

std::vector<LanguageRow> ReadLanguageTable(const std::string& tableDirectory,
                                           const std::string& catalogDirectory) {
    std::vector<LanguageRow> rows;
    uint16_t count = 0;
    // No rows is how ResolveLocale recognizes that there is no table.
    if (VemoGetNumLanguages(tableDirectory.c_str(), &count) != VEMO_OK) return rows;
    // The key is wider than `count` on purpose: a 16-bit key would wrap at 65535 and never end the
    // loop. Keys that cannot be read are skipped, so there may be fewer rows than `count`.
    for (uint32_t key = 1; key <= count; ++key) {
        LanguageRow row;
        char extension[4] = "";
        if (VemoGetLanguageInfo(tableDirectory.c_str(), VEMO_LOCALE_DEFAULT, key, nullptr,
                                &row.msLocaleId, &row.locale, extension, nullptr,
                                nullptr) != VEMO_OK) {
            continue;
        }
        row.extension = extension;
        row.name = LanguageName(tableDirectory, catalogDirectory, key);
        rows.push_back(row);
    }
    return rows;
}

namespace {

// Once the text has parsed as a number, only the two numeric IDs are compared. Otherwise case is
// ignored, and a row without a name can match by its extension alone.
bool Names(const LanguageRow& row, std::string_view text, std::optional<uint32_t> number) {
    if (number) return *number == row.locale || *number == row.msLocaleId;
    std::string wanted = LowerCase(text);
    return LowerCase(row.extension) == wanted ||
           (!row.name.empty() && LowerCase(row.name) == wanted);
}

std::string KnownLanguages(const std::vector<LanguageRow>& rows) {
    std::string list;
    for (const LanguageRow& row : rows) {
        list += list.empty() ? "" : ", ";
        // A row reads like "deu (0x64657500, 1031, German)", with the last part dropped when the
        // name is unknown. The converted temporary lives until Format returns, so its c_str()
        // stays valid.
        list += Format("%s (0x%08X, %u%s%s)", row.extension.c_str(), row.locale, row.msLocaleId,
                       row.name.empty() ? "" : ", ", Latin1ToUtf8(row.name).c_str());
    }
    return list;
}

}  // namespace

uint32_t ResolveLocale(std::string_view text, const std::string& tableDirectory,
                       const std::string& catalogDirectory) {
    std::optional<uint32_t> number = ParseNumber(text);
    // Names come from the language files through the catalog, so the table is read with them
    // only when the cheaper forms did not match.
    std::vector<LanguageRow> rows = ReadLanguageTable(tableDirectory, "");
    for (const LanguageRow& row : rows) {
        if (Names(row, text, number)) return row.locale;
    }
    if (!rows.empty() && !catalogDirectory.empty()) {
        // The second read replaces the rows, so the error message below can list names as well as
        // extensions.
        rows = ReadLanguageTable(tableDirectory, catalogDirectory);
        for (const LanguageRow& row : rows) {
            if (Names(row, text, number)) return row.locale;
        }
    }
    // Locale values are letter codes, so their first byte is never 0; a smaller number can
    // only be a Windows locale ID, which takes a table to map.
    if (rows.empty() && number && (*number >> 24) != 0) return *number;
    std::string message = "unknown language '" + std::string(text) + "': ";
    if (rows.empty()) {
        throw UsageError(message +
                         "no language table (tessel32.inf in the directory, or the one "
                         "VEMO32R_REGISTRY configures; see vemo languages)");
    }
    throw UsageError(message + "the language table knows " + KnownLanguages(rows));
}

std::string LocaleLetters(uint32_t locale) {
    std::string letters;
    // Letters are taken from the highest byte down to the first zero byte: 0x656E7500 gives 'e',
    // 'n', 'u' and stops at 00.
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char c = static_cast<unsigned char>(locale >> shift);
        if (c == 0) break;
        letters += std::isprint(c) ? static_cast<char>(c) : '?';
    }
    return letters;
}

// ---- Files ----

InputFile::InputFile(const std::string& argument) : path_(argument), name_(argument) {
    // A named file keeps the argument as both path and name, and it is not marked temporary, so
    // the destructor leaves it alone.
    if (argument != "-") return;
    name_ = "standard input";
    const char* directory = std::getenv("TMPDIR");
    std::string pattern =
        std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
        "/vemo-stdin-XXXXXX";
    // mkstemp creates the file and overwrites the X's in `pattern`, which afterwards holds the
    // real path.
    int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        error_ = std::strerror(errno);
        return;
    }
    path_ = pattern;
    // Set before the copying starts, so that a copy that fails halfway is still removed by the
    // destructor.
    temporary_ = true;
    char buffer[65536];
    for (;;) {
        size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        if (got > 0 && ::write(descriptor, buffer, got) != static_cast<ssize_t>(got)) {
            error_ = std::strerror(errno);
            break;
        }
        // fread comes back short only at the end of input or on an error, and ferror tells the two
        // apart. Input of exactly 131072 bytes takes two full reads and then an empty one.
        if (got < sizeof buffer) {
            if (std::ferror(stdin)) error_ = std::strerror(errno);
            break;
        }
    }
    ::close(descriptor);
}

// The path from Path() is good only while this object lives. Copying is deleted, so no second
// object can remove the same file.
InputFile::~InputFile() {
    if (temporary_) ::unlink(path_.c_str());
}

}  // namespace vemo
