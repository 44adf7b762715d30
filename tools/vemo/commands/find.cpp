// vemo find: the most specific file of each kind (or of one kind) that applies to a device,
// found by the catalog search.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tools/vemo/catalog/catalog_access.h"
#include "commands.h"
#include "tools/vemo/base/exit_status.h"
#include "tools/vemo/base/path_text.h"

namespace vemo {

namespace {

// Asks the catalog search for the best match of each wanted kind and prints the hits as text or
// JSON. RunFind turns the options into a scope, a list of kinds and, for language files, a list of
// locales from SearchLocales, then calls Search once for each combination. Hits are collected
// before printing, and errors go to a shared Failures that sets the exit status. The scope and
// kind texts must have passed the checks set in AddFindCommand, because RunFind uses their parsed
// values without testing them.
struct FindOptions {
    DeviceArguments device;
    std::string kind;
    std::string scope;
    std::string locale;
    OutputOptions output;
};

// One hit of the search. The locale has meaning for language files alone; other kinds are searched
// with 0.
struct Found {
    uint32_t kind = 0;
    uint32_t locale = 0;
    std::string path;
    uint16_t dataVersionMajor = 0;
    uint8_t dataVersionMinor = 0;
};

// The locales to search language files in: the one asked for, else every locale the catalog
// lists a language file of.
std::vector<uint32_t> SearchLocales(FileInfoHandle catalog, const FindOptions& options,
                                    const CatalogLocation& location, Failures& failures) {
    // A given locale is resolved through the language table and searched as it is, even if the
    // catalog lists no file of it.
    if (!options.locale.empty()) {
        return {
            ResolveLocale(options.locale, LanguageTableOf(location.folder), location.directory)};
    }
    CatalogContents contents;
    std::vector<uint32_t> locales;
    if (ReadCatalogContents(catalog, options.device.directory, contents, failures) != VEMO_OK) {
        // The list is still empty here, so RunFind makes no language search but goes on with the
        // other kinds.
        return locales;
    }
    // Goes through the whole catalog, not just the files for this device, so a search for one of
    // these locales may find nothing. Repeats are dropped and first appearances keep their order:
    // 1, 2, 1 gives 1, 2.
    for (const CatalogFile& file : contents.files) {
        if (file.kind == VEMO_FILE_LANGUAGE &&
            std::find(locales.begin(), locales.end(), file.locale) == locales.end()) {
            locales.push_back(file.locale);
        }
    }
    return locales;
}

// One search; VEMO_ERR_NOT_FOUND when no file of the kind applies.
VemoStatus Search(FileInfoHandle catalog, const ProgramId& id, uint32_t scope, uint32_t kind,
                  uint32_t locale, Found& found) {
    found.kind = kind;
    found.locale = locale;
    // ReadText supplies the buffer and length for the path, while the same call writes the data
    // version straight into found. The contents count only when the status is VEMO_OK.
    return ReadText(found.path, [&](char* buffer, uint16_t* length) {
        return VemoSearchCatalog(catalog, id.data(), scope, kind, locale, buffer, length,
                                 &found.dataVersionMajor, &found.dataVersionMinor);
    });
}

void PrintText(const std::vector<Found>& found) {
    for (const Found& file : found) {
        std::string locale =
            file.kind == VEMO_FILE_LANGUAGE ? "  locale " + LocaleText(file.locale) : "";
        // The temporary strings behind the c_str() calls live until the end of the whole
        // statement, so the pointers are valid while Format runs.
        OutLine(Format("%-8s version %-6s%s  %s", KindName(file.kind),
                       DataVersionText(file.dataVersionMajor, file.dataVersionMinor).c_str(),
                       locale.c_str(), file.path.c_str()));
    }
}

void PrintJsonDocument(const ProgramId& id, const std::vector<Found>& found) {
    Json document = JsonDocument();
    document["program_id"] = ProgramIdText(id);
    Json files = Json::array();
    for (const Found& file : found) {
        Json entry = {{"kind", KindName(file.kind)}};
        SetPathJson(entry, "path", file.path);
        entry["data_version"] = DataVersionJson(file.dataVersionMajor, file.dataVersionMinor);
        // Left out for other kinds, whose locale is merely the 0 they were searched with.
        if (file.kind == VEMO_FILE_LANGUAGE) entry["locale"] = file.locale;
        files.push_back(entry);
    }
    document["files"] = files;
    PrintJson(document);
}

int RunFind(const FindOptions& options) {
    Failures failures;
    CatalogLocation location;
    Catalog catalog = OpenSearchCatalog(options.device.directory, location, failures);
    if (!catalog) return failures.ExitStatus();
    ProgramId id = options.device.ProgramIdValue();
    // Dereferencing the result relies on ScopeCheck(true) having rejected bad text on the command
    // line. The kind below relies on KindCheck in the same way.
    uint32_t scope = options.scope.empty() ? VEMO_SCOPE_ANY : *ParseScope(options.scope, true);
    std::vector<uint32_t> kinds(std::begin(kListedKinds), std::end(kListedKinds));
    if (!options.kind.empty()) kinds = {*ParseKind(options.kind)};
    std::vector<Found> found;
    for (uint32_t kind : kinds) {
        // Kinds without a language still need one pass through the inner loop, so they get the
        // single locale 0.
        std::vector<uint32_t> locales = {0};
        if (kind == VEMO_FILE_LANGUAGE)
            locales = SearchLocales(catalog.get(), options, location, failures);
        for (uint32_t locale : locales) {
            Found file;
            VemoStatus status = Search(catalog.get(), id, scope, kind, locale, file);
            if (status == VEMO_OK) {
                found.push_back(file);
            } else if (status != VEMO_ERR_NOT_FOUND || !options.kind.empty()) {
                // Reached for real errors, and for "not found" when --kind was given. Without
                // --kind, a device that lacks one kind of file is normal and stays silent.
                failures.Add(options.device.directory, Format("no %s file for %s: ", KindName(kind),
                                                              ProgramIdText(id).c_str()) +
                                                           StatusText(status));
            }
        }
    }
    if (options.output.json) {
        PrintJsonDocument(id, found);
    } else {
        PrintText(found);
    }
    // Finding nothing at all must not end as success. The message is added only if no failure is
    // recorded yet, so an earlier error is not followed by a misleading one. Under --json the
    // document with its empty "files" has been printed by then.
    if (found.empty() && !failures.Any()) {
        failures.Add(options.device.directory, "no file applies to " + ProgramIdText(id));
    }
    return failures.ExitStatus();
}

}  // namespace

void AddFindCommand(CLI::App& app, Action& action) {
    // The callback shares ownership, so the parsed options last until the command runs.
    auto options = std::make_shared<FindOptions>();
    CLI::App* command = AddCommand(
        app, action, "find", "Find the most specific file of each kind that applies to a device",
        [options] { return RunFind(*options); });
    AddDeviceArguments(*command, options->device);
    command->add_option("--kind", options->kind, "Only this kind: language, type, fpt or format")
        ->check(KindCheck());
    command->add_option("--scope", options->scope, "Only this scope (0 to 6), or any (default)")
        ->check(ScopeCheck(true));
    command->add_option("--locale", options->locale,
                        "Language files of this language only: a locale value or Windows locale "
                        "ID, or an extension or name from the language table");
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
