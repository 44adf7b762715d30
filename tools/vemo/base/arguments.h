// The values that vemo's arguments name: program IDs, file kinds, scopes, locales, and files
// given as "-" for standard input. Each has a CLI11 check, so that a bad value is a usage error
// (exit status 2) naming the argument and the value.
#pragma once

#include <CLI/CLI.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

// ---- Program IDs: 16 hex digits, with or without ':' or '.' between the bytes ----

using ProgramId = std::array<uint8_t, 8>;
std::optional<ProgramId> ParseProgramId(std::string_view text);
// The 16 hex digits, upper case, no separators.
std::string ProgramIdText(const uint8_t* bytes);
std::string ProgramIdText(const ProgramId& id);
CLI::Validator ProgramIdCheck();

// ---- File kinds: language, type, fpt, format (and catalog where a catalog is meant) ----

std::optional<uint32_t> ParseKind(std::string_view name);  // the VEMO_FILE_* value
const char* KindName(uint32_t kind);                       // "type", ...; "unknown"
CLI::Validator KindCheck();

// ---- Scopes: 0 to 6, or "any" (255) ----

std::optional<uint32_t> ParseScope(std::string_view text, bool anyAllowed);
CLI::Validator ScopeCheck(bool anyAllowed);

// ---- Numbers: decimal, or hex after 0x; indexes count from 1 ----

std::optional<uint32_t> ParseNumber(std::string_view text);
CLI::Validator IndexCheck();

// ---- Locales ----

// The directory whose language table names languages for `directory`: the directory itself
// when it holds one, else "" (the table the system configuration names).
std::string LanguageTableOf(const std::string& directory);
// One language of a table.
struct LanguageRow {
    uint32_t locale = 0;
    uint32_t msLocaleId = 0;
    std::string extension;
    std::string name;  // as stored (Latin-1); "" when no language file of the catalog names it
};
// The languages of the table of `tableDirectory` ("" for the configured one), their names
// from the language files of the catalog of `catalogDirectory` (none when it is ""). Empty when
// there is no table.
std::vector<LanguageRow> ReadLanguageTable(const std::string& tableDirectory,
                                           const std::string& catalogDirectory);
// A locale named by its value or Windows locale ID (decimal or 0x hex), by a language's
// three-letter extension ("deu") or by its name ("German"), as the language table knows it. A
// language the table does not know is a usage error (UsageError) that lists the ones it
// knows; without a table only a locale value is taken, as it is.
uint32_t ResolveLocale(std::string_view text, const std::string& tableDirectory,
                       const std::string& catalogDirectory);
// The locale's letters ("enu" for 0x656E7500), as far as they are printable.
std::string LocaleLetters(uint32_t locale);

// ---- Files given as arguments ----

// A file argument; "-" stands for standard input, which is copied to a temporary file that
// the library can open and that goes away with this record.
class InputFile {
  public:
    explicit InputFile(const std::string& argument);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The path to hand to the library.
    const std::string& Path() const { return path_; }
    // The name to show in messages: the argument, or "standard input".
    const std::string& Name() const { return name_; }
    // Why standard input could not be copied; "" when it was, or for a named file.
    const std::string& Error() const { return error_; }

  private:
    std::string path_;
    std::string name_;
    std::string error_;
    bool temporary_ = false;
};

}  // namespace vemo
