// vemo languages: the language table, one language per line: its key, extension, locale value,
// Windows locale ID and name.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/vemo/base/arguments.h"
#include "tools/vemo/catalog/catalog_access.h"
#include "commands.h"
#include "tools/vemo/base/exit_status.h"
#include "tools/vemo/base/library.h"
#include "tools/vemo/base/output.h"
#include "tools/vemo/base/report.h"

namespace vemo {

namespace {

// Lists the language table as text or as a JSON document. The registered action hands the parsed
// options to RunLanguages, which checks that a table can be found, looks for the catalog that
// supplies the names, settles the display language, and then reads one record for each key from 1
// to the table's count. The records are collected first and printed together by one of the two
// printers. A language that cannot be read is left out and recorded as a failure, while the others
// are still listed.
struct LanguagesOptions {
    std::string directory;  // holds the language table and the catalog for the names
    std::string language;   // the language in which the names are shown
    OutputOptions output;
    // Not set from the command line: RunLanguages fills it in its own copy of the options, and it
    // stays empty when no DIR is given or no catalog could be opened.
    std::string catalogDirectory;  // where the catalog for the names lies, once found
};

struct Language {
    uint32_t key = 0;
    std::string extension;
    uint32_t locale = 0;
    uint32_t msLocaleId = 0;
    std::optional<std::string> name;  // none when no language file has it
};

// Asks the library twice for the same key. The first call fetches the numbers and the extension,
// and its status decides whether the language counts as read; the second fetches only the name, so
// a missing name still returns VEMO_OK and the row is kept.
VemoStatus ReadLanguage(const LanguagesOptions& options, uint32_t displayLocale, uint32_t key,
                        Language& language) {
    // Room for three characters and the terminating NUL.
    char extension[4] = "";
    const char* table = options.directory.c_str();
    const char* catalog = options.catalogDirectory.c_str();
    language.key = key;
    VemoStatus status =
        VemoGetLanguageInfo(table, displayLocale, key, nullptr, &language.msLocaleId,
                            &language.locale, extension, nullptr, nullptr);
    if (status != VEMO_OK) return status;
    language.extension = extension;
    std::string name;
    if (ReadText(name,
                 [&](char* buffer, uint16_t* length) {
                     return VemoGetLanguageInfo(table, displayLocale, key, catalog, nullptr,
                                                nullptr, nullptr, buffer, length);
                 }) == VEMO_OK &&
        name.find('~') == std::string::npos) {
        // A text with '~' is the placeholder of an empty entry, as the string service treats it.
        language.name = name;
    }
    return VEMO_OK;
}

void PrintText(const std::vector<Language>& languages, const OutputOptions& output) {
    OutLine("KEY  EXT  LOCALE      LCID    NAME");
    for (const Language& language : languages) {
        std::string name = language.name ? ShownText(*language.name, output) : "-";
        // The widths match the header line: key 7 is padded to four columns and a Windows locale
        // ID of 1033 prints as 0x0409. The name comes last because its length varies.
        OutLine(Format("%-4u %-4s 0x%08X  0x%04X  %s", language.key,
                       ShownText(language.extension, output).c_str(), language.locale,
                       language.msLocaleId, name.c_str()));
    }
}

void PrintJsonDocument(const std::vector<Language>& languages) {
    Json document = JsonDocument();
    Json list = Json::array();
    for (const Language& language : languages) {
        Json entry = {{"key", language.key},
                      {"extension", Latin1ToUtf8(language.extension)},
                      {"locale", language.locale},
                      {"ms_locale_id", language.msLocaleId}};
        // The field is present even without a name, as null, where the text view prints "-".
        entry["name"] = language.name ? Json(Latin1ToUtf8(*language.name)) : Json(nullptr);
        list.push_back(entry);
    }
    document["languages"] = list;
    PrintJson(document);
}

constexpr const char* kNoTable =
    "no language table is configured: give a directory that holds tessel32.inf, or set "
    "VEMO32R_REGISTRY to a registry file that names one (see ENVIRONMENT and FILES in vemo(1))";

// Takes the options by value because it completes them with the catalog directory.
int RunLanguages(LanguagesOptions options) {
    std::string subject =
        options.directory.empty() ? "language table" : options.directory + "/tessel32.inf";
    if (!options.directory.empty()) {
        std::string reason = UnreadableReason(subject, PathUse::kFile);
        if (!reason.empty()) {
            ReportError(subject, reason);
            return kExitFailure;
        }
        // The names come from the language files of the directory's catalog.
        Failures catalogFailures;
        CatalogLocation location;
        if (OpenSearchCatalog(options.directory, location, catalogFailures)) {
            options.catalogDirectory = location.directory;
        }
    } else if (uint16_t none = 0; VemoGetNumLanguages("", &none) != VEMO_OK) {
        // Without a DIR the call above only tests that a table can be found; its count is dropped
        // and read again below.
        ReportError("", kNoTable);
        return kExitFailure;
    }
    uint32_t displayLocale =
        options.language.empty()
            ? VEMO_LOCALE_DEFAULT
            : ResolveLocale(options.language, options.directory, options.catalogDirectory);
    uint16_t count = 0;
    Failures failures;
    VemoStatus status = VemoGetNumLanguages(options.directory.c_str(), &count);
    if (status != VEMO_OK) {
        failures.AddStatus(subject, status);
        return failures.ExitStatus();
    }
    std::vector<Language> languages;
    // The key is wider than the count on purpose: with a count of 65535, a 16-bit key would wrap
    // to 0 and the loop would never end.
    for (uint32_t key = 1; key <= count; ++key) {
        Language language;
        status = ReadLanguage(options, displayLocale, key, language);
        if (status != VEMO_OK) {
            failures.Add(subject, Format("language %u: %s", key, StatusText(status).c_str()));
            continue;
        }
        languages.push_back(language);
    }
    if (options.output.json) {
        PrintJsonDocument(languages);
    } else {
        PrintText(languages, options.output);
    }
    return failures.ExitStatus();
}

}  // namespace

// The options are shared with the action because parsing fills them, and the action reads them,
// after this function has returned.
void AddLanguagesCommand(CLI::App& app, Action& action) {
    auto options = std::make_shared<LanguagesOptions>();
    CLI::App* command =
        AddCommand(app, action, "languages",
                   "List the language table (of DIR, or the one the system configuration names)",
                   [options] { return RunLanguages(*options); });
    command->add_option("DIR", options->directory,
                        "Directory holding the language table (tessel32.inf) and the catalog "
                        "whose language files name the languages");
    command->add_option("--lang", options->language,
                        "Language of the names: a locale number, extension or name");
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
