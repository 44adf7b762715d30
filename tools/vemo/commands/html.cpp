// vemo html: a resource set as a static site people look at: an index of the devices it serves,
// a page per type file, type, FPT file and string set, each type's layout drawn, a device's page
// with everything that applies to it, and a search box over every name. The pages need nothing
// but their own folder: no network, no script or font from elsewhere.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "commands.h"
#include "tools/vemo/html/html_pages.h"

namespace vemo {

namespace {

struct HtmlOptions {
    std::string directory;
    std::string out;
    std::vector<std::string> devices;
};

bool MakeOutputDirectory(const std::string& out, Failures& failures) {
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (!error && !std::filesystem::is_directory(out, error)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (!error && ::access(out.c_str(), W_OK | X_OK) != 0) {
        error = std::error_code(errno, std::generic_category());
    }
    if (error) failures.Add(out, error.message());
    return !error;
}

int RunHtml(const HtmlOptions& options) {
    Failures failures;
    CatalogLocation location;
    Catalog catalog = OpenSearchCatalog(options.directory, location, failures);
    if (!catalog) return failures.ExitStatus();
    Site site;
    site.directory = options.directory;
    site.out = options.out;
    site.catalog = catalog.get();
    site.failures = &failures;
    for (const std::string& device : options.devices)
        site.devices.push_back(*ParseProgramId(device));
    if (ReadCatalogContents(catalog.get(), location.directory, site.contents, failures) !=
            VEMO_OK ||
        !MakeOutputDirectory(options.out, failures)) {
        return failures.ExitStatus();
    }
    site.ReadFiles();
    WriteTypePages(site);
    WriteProfilePages(site);
    WriteStringPages(site);
    for (const ProgramId& id : site.devices) WriteDevicePage(site, id);
    WriteIndexPage(site);
    WriteSearchFiles(site);
    OutLine(options.out + "/index.html");
    return failures.ExitStatus();
}

}  // namespace

void AddHtmlCommand(CLI::App& app, Action& action) {
    auto options = std::make_shared<HtmlOptions>();
    CLI::App* command = AddCommand(
        app, action, "html",
        "Write the resource set of DIR as a static site: devices, type files with every type's "
        "layout drawn, profiles, strings side by side, and a search box",
        [options] { return RunHtml(*options); });
    command->add_option("DIR", options->directory, "Resource directory with its catalog")
        ->required();
    command
        ->add_option("-o,--output", options->out, "Folder to write the site into (made if missing)")
        ->required();
    command
        ->add_option("--device", options->devices,
                     "Also write the page of this device (a program ID); may be repeated")
        ->check(ProgramIdCheck());
}

}  // namespace vemo
