// vemo string: one string of a device through the string service, in the first of the
// languages asked for that has it.
#include <memory>
#include <string>
#include <vector>

#include "tools/vemo/catalog/catalog_access.h"
#include "commands.h"
#include "tools/vemo/base/exit_status.h"

namespace vemo {

namespace {

// Looks up one string of a device by scope and index and prints it as text or JSON. RunString
// opens the catalog first, since its location tells StartService which directory to serve and
// where the language table lies. StartService turns the requested languages into locales and
// starts the service with them in order, after which a single request fetches the text.
struct StringOptions {
    DeviceArguments device;
    std::string scope;
    std::string index;
    std::vector<std::string> languages;
    OutputOptions output;
};

// Starts the string service over the folder's catalog with the languages in order (the
// built-in default when none is given).
VemoStatus StartService(const StringOptions& options, const CatalogLocation& location,
                        StringService& service) {
    const std::string& directory = location.directory;
    std::string table = LanguageTableOf(location.folder);
    std::vector<uint32_t> locales;
    for (const std::string& language : options.languages) {
        locales.push_back(ResolveLocale(language, table, directory));
    }
    // Guarantees that locales[0] exists for the start call below.
    if (locales.empty()) locales.push_back(VEMO_LOCALE_DEFAULT);
    StringServiceHandle handle = nullptr;
    VemoStatus status = VemoStartStringService(locales[0], directory.c_str(), &handle);
    if (status != VEMO_OK) return status;
    // The caller's object takes the handle before more locales are added, so an early return from
    // the loop does not lose it.
    service.reset(handle);
    for (size_t i = 1; i < locales.size(); ++i) {
        status = VemoAddStringServiceLocale(handle, locales[i]);
        // The same language may be asked for twice, say once by extension and once by name; the
        // repeat adds nothing and is no reason to stop.
        if (status != VEMO_OK && status != VEMO_ERR_DUPLICATE) return status;
    }
    return VEMO_OK;
}

// A catalog or service that fails to open ends the run before any output, whereas a failed lookup
// still produces the JSON document.
int RunString(const StringOptions& options) {
    Failures failures;
    const std::string& directory = options.device.directory;
    // The catalog is made (over the whole tree, or in the cache directory) before the string
    // service would make one of the folder alone.
    CatalogLocation location;
    if (!OpenSearchCatalog(directory, location, failures)) return failures.ExitStatus();
    StringService service;
    VemoStatus status = StartService(options, location, service);
    if (status != VEMO_OK) {
        failures.Add(directory,
                     "string service: " + FailureText(status, directory, PathUse::kDirectory));
        return failures.ExitStatus();
    }
    ProgramId id = options.device.ProgramIdValue();
    // Both dereferences rely on the parser: SCOPE and INDEX are required and checked there, and
    // the false passed here matches the one given to ScopeCheck.
    uint32_t scope = *ParseScope(options.scope, false);
    uint32_t index = *ParseNumber(options.index);
    std::string text;
    status = ReadText(text, [&](char* buffer, uint16_t* length) {
        return VemoStringServiceRequest(service.get(), id.data(), scope, index, buffer, length);
    });
    if (options.output.json) {
        Json document = JsonDocument();
        document["program_id"] = ProgramIdText(id);
        document["scope"] = scope;
        document["index"] = index;
        // A lookup that fails gives false here and a null text, and is also recorded as a failure
        // below.
        document["found"] = status == VEMO_OK;
        document["text"] = status == VEMO_OK ? Json(Latin1ToUtf8(text)) : Json(nullptr);
        PrintJson(document);
    } else if (status == VEMO_OK) {
        OutLine(ShownText(text, options.output));
    }
    if (status != VEMO_OK) {
        failures.Add(directory, Format("string %u of scope %u for %s: ", index, scope,
                                       ProgramIdText(id).c_str()) +
                                    StatusText(status));
    }
    return failures.ExitStatus();
}

}  // namespace

void AddStringCommand(CLI::App& app, Action& action) {
    auto options = std::make_shared<StringOptions>();
    CLI::App* command = AddCommand(
        app, action, "string",
        "Print a string of a device through the string service, in the first language that has "
        "it",
        [options] { return RunString(*options); });
    AddDeviceArguments(*command, options->device);
    // Positional arguments are filled in the order they are added, so SCOPE has to come before
    // INDEX.
    command->add_option("SCOPE", options->scope, "Scope at which the string is defined (0 to 6)")
        ->required()
        ->check(ScopeCheck(false));
    command->add_option("INDEX", options->index, "String index, from 1")
        ->required()
        ->check(IndexCheck());
    // Repeated values are kept in the order given, which becomes the order of preference in the
    // service.
    command->add_option("--lang", options->languages,
                        "Preferred language, in order (may be given more than once): a locale "
                        "value or Windows locale ID, or an extension or name from the language "
                        "table; the default language comes last");
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
