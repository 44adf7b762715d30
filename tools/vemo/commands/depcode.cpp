// vemo depcode: the dependency code of a device, which changes whenever a language, type or FPT
// file that applies to it changes (format files are not covered).
#include <memory>

#include "tools/vemo/catalog/catalog_access.h"
#include "commands.h"
#include "tools/vemo/base/exit_status.h"

namespace vemo {

namespace {

// Asks the library for one number that a catalog yields for one device, and prints it as text or
// JSON. The run opens the catalog first, then looks up the program ID in it; one failures object
// spans both steps and decides the exit status.
struct DepcodeOptions {
    DeviceArguments device;
    OutputOptions output;
};

int RunDepcode(const DepcodeOptions& options) {
    Failures failures;
    CatalogLocation location;
    Catalog catalog = OpenSearchCatalog(options.device.directory, location, failures);
    if (!catalog) return failures.ExitStatus();
    ProgramId id = options.device.ProgramIdValue();
    uint32_t code = 0;
    VemoStatus status = VemoCatalogDependencyCode(catalog.get(), id.data(), &code);
    if (status != VEMO_OK) {
        failures.Add(options.device.directory,
                     "dependency code of " + ProgramIdText(id) + ": " + StatusText(status));
        return failures.ExitStatus();
    }
    if (options.output.json) {
        Json document = JsonDocument();
        document["program_id"] = ProgramIdText(id);
        document["dependency_code"] = code;
        PrintJson(document);
    } else {
        // Zero-padded to eight hexadecimal digits: 0x1A2B prints as 00001A2B, while the JSON above
        // holds the plain number 6699.
        OutLine(Format("%08X", code));
    }
    // Not a fixed 0, so a failure recorded while opening the catalog still counts after the code
    // is printed.
    return failures.ExitStatus();
}

}  // namespace

void AddDepcodeCommand(CLI::App& app, Action& action) {
    // Shared with the lambda because parsing fills the options, and the run reads them, after this
    // function has returned.
    auto options = std::make_shared<DepcodeOptions>();
    CLI::App* command = AddCommand(
        app, action, "depcode",
        "Print the dependency code of a device: it changes when a language, type or FPT file "
        "that applies to it is added, removed or changed (path, data version, size or time "
        "stamps); format files are not covered",
        [options] { return RunDepcode(*options); });
    AddDeviceArguments(*command, options->device);
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
