// vemo catalog: creates or updates the catalog of a directory (directories added or removed,
// a file added, a refresh) and lists its directories and files.
#include <memory>
#include <string>
#include <vector>

#include "catalog_access.h"
#include "commands.h"
#include "exit_status.h"

namespace vemo {

namespace {

// Runs one session on a directory's catalog: open, change, list, close. RunCatalog refuses
// contradictory options first, then hands the open catalog to ApplyChanges and prints the contents
// only when the changes succeeded, so the listing shows the state after them. Failures gathers the
// errors of these stages and gives the exit status. The catalog is closed explicitly at the end,
// even after a failed change, because closing can fail too.
struct CatalogOptions {
    std::string directory;
    std::vector<std::string> addDirectories;
    std::string removeDirectory;
    std::string addFile;
    bool refresh = false;
    bool readOnly = false;
    OutputOptions output;
};

// Tells whether the options ask for a write, which RunCatalog refuses together with --read-only. A
// new option that changes the catalog must be added here, or it would get past that test.
bool Changes(const CatalogOptions& options) {
    return !options.addDirectories.empty() || !options.removeDirectory.empty() ||
           !options.addFile.empty() || options.refresh;
}

// The changes asked for, in a fixed order: removal, additions, refresh. The first failure
// stops the rest.
bool ApplyChanges(FileInfoHandle catalog, const CatalogOptions& options, Failures& failures) {
    // The library call is made while the arguments are evaluated, so this sees only its status. It
    // turns a failure into a message about the subject and returns false, which ends the chain of
    // changes.
    auto step = [&](VemoStatus status, const std::string& subject, PathUse use) {
        if (status == VEMO_OK) return true;
        failures.Add(subject, FailureText(status, subject, use));
        return false;
    };
    // The test for an empty option comes first, so an option not given makes no library call.
    // Because removal goes first, a directory named for both removal and addition is taken out and
    // then added anew.
    if (!options.removeDirectory.empty() &&
        !step(VemoCatalogRmvDir(catalog, options.removeDirectory.c_str()), options.removeDirectory,
              PathUse::kDirectory)) {
        return false;
    }
    // Directories are added in the order given. When one fails, those before it are not taken
    // back.
    for (const std::string& directory : options.addDirectories) {
        if (!step(VemoCatalogAddDir(catalog, directory.c_str()), directory, PathUse::kDirectory)) {
            return false;
        }
    }
    if (!options.addFile.empty() && !step(VemoCatalogAddFile(catalog, options.addFile.c_str()),
                                          options.addFile, PathUse::kFile)) {
        return false;
    }
    // True when no refresh was asked for, else the result of the refresh. It runs last so that it
    // also covers directories added just above.
    return !options.refresh ||
           step(VemoCatalogRefresh(catalog), options.directory, PathUse::kDirectory);
}

void PrintText(const CatalogContents& contents, const OutputOptions& output) {
    OutLine(std::string("stale: ") + (contents.stale ? "yes (run vemo catalog --refresh)" : "no"));
    OutLine(Format("directories: %zu", contents.directories.size()));
    for (size_t i = 0; i < contents.directories.size(); ++i) {
        OutLine(Format("  %zu  %s", i + 1, ShownText(contents.directories[i], output).c_str()));
    }
    OutLine(Format("files: %zu", contents.files.size()));
    for (const CatalogFile& file : contents.files) OutLine("  " + CatalogFileLine(file, output));
}

void PrintJsonDocument(const std::string& directory, const CatalogContents& contents) {
    Json document = JsonDocument();
    // JSON text is UTF-8 while paths are handled as Latin-1, so they are converted on the way in:
    // the byte 0xFC becomes 0xC3 0xBC.
    document["directory"] = Latin1ToUtf8(directory);
    document["stale"] = contents.stale;
    // Created as an array so that a catalog without directories gives [] and not null.
    Json directories = Json::array();
    for (size_t i = 0; i < contents.directories.size(); ++i) {
        directories.push_back({{"number", i + 1}, {"path", Latin1ToUtf8(contents.directories[i])}});
    }
    document["directories"] = directories;
    Json files = Json::array();
    for (const CatalogFile& file : contents.files) files.push_back(CatalogFileJson(file));
    document["files"] = files;
    PrintJson(document);
}

int RunCatalog(const CatalogOptions& options) {
    // Tested before the catalog is opened, so a refused command leaves it untouched.
    if (options.readOnly && Changes(options)) {
        throw UsageError("catalog: --read-only cannot be combined with a change");
    }
    Failures failures;
    Catalog catalog = OpenCatalog(options.directory, options.readOnly, failures);
    if (!catalog) return failures.ExitStatus();
    CatalogContents contents;
    if (ApplyChanges(catalog.get(), options, failures) &&
        ReadCatalogContents(catalog.get(), options.directory, contents, failures) == VEMO_OK) {
        if (options.output.json) {
            PrintJsonDocument(options.directory, contents);
        } else {
            PrintText(contents, options.output);
        }
    }
    // The listing is already out by now, so a failure to close shows only as a message and in the
    // exit status.
    VemoStatus status = CloseCatalog(catalog);
    if (status != VEMO_OK) {
        failures.Add(
            options.directory,
            "writing the catalog: " + FailureText(status, options.directory, PathUse::kDirectory));
    }
    return failures.ExitStatus();
}

}  // namespace

void AddCatalogCommand(CLI::App& app, Action& action) {
    // CLI11 fills these fields during parsing, after this function has returned. The callback's
    // copy of the shared pointer keeps them alive until the command runs.
    auto options = std::make_shared<CatalogOptions>();
    CLI::App* command = AddCommand(
        app, action, "catalog",
        "Create or update the catalog (VEMO.CAT) of DIR and list its directories and files",
        [options] { return RunCatalog(*options); });
    command->add_option("DIR", options->directory, "Directory of the catalog")->required();
    command->add_option("--add-dir", options->addDirectories,
                        "Add a resource directory (may be given more than once)");
    command->add_option("--remove-dir", options->removeDirectory,
                        "Remove a resource directory and the files found in it");
    command->add_option("--add-file", options->addFile, "Add a single resource file");
    command->add_flag("--refresh", options->refresh,
                      "Scan the listed directories anew after the other changes");
    command->add_flag("--read-only", options->readOnly,
                      "Only list: never create, refresh or write the catalog");
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
