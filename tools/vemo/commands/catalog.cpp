// vemo catalog: creates or updates the catalog of a directory (directories added or removed,
// the whole tree added, a file added, a refresh, a relocation) and lists its directories and
// files. Every path reaches the catalog absolute.
#include <memory>
#include <string>
#include <vector>

#include "tools/vemo/catalog/catalog_access.h"
#include "commands.h"
#include "tools/vemo/base/exit_status.h"
#include "tools/vemo/base/path_text.h"

namespace vemo {

namespace {

// Carries out one run of the catalog command: it finds where the catalog lives, relocates it if
// asked, opens it, applies the changes, prints the lists and closes it. RunCatalog drives these
// steps from a CatalogOptions that AddCatalogCommand fills while parsing. A CatalogLocation keeps
// the user's folder apart from the directory holding the catalog file, which differ when the
// catalog is cached. Failures collects what went wrong and gives the exit status.
struct CatalogOptions {
    std::string directory;
    std::vector<std::string> addDirectories;
    std::string removeDirectory;
    std::string addFile;
    bool addTree = false;
    bool refresh = false;
    bool relocate = false;
    bool readOnly = false;
    OutputOptions output;
};

// RunCatalog uses this to refuse changes under --read-only, so an option that changes the catalog
// must be listed here or it would slip past that check.
bool Changes(const CatalogOptions& options) {
    return !options.addDirectories.empty() || !options.removeDirectory.empty() ||
           !options.addFile.empty() || options.addTree || options.refresh || options.relocate;
}

// The changes asked for, in a fixed order: removal, additions, refresh. The first failure
// stops the rest. A directory already listed is not added again.
bool ApplyChanges(FileInfoHandle catalog, const CatalogOptions& options,
                  const CatalogLocation& location, Failures& failures) {
    // Records a failure and returns false, so that the conditions below can stop at the first one.
    // Only VEMO_OK passes; a caller that tolerates another status must test it beforehand.
    auto step = [&](VemoStatus status, const std::string& subject, PathUse use) {
        if (status == VEMO_OK) return true;
        failures.Add(subject, FailureText(status, subject, use));
        return false;
    };
    const std::string removed = AbsolutePath(options.removeDirectory);
    // Removal precedes the additions, so it makes room in a catalog that is at the library's limit
    // of directories.
    if (!options.removeDirectory.empty() &&
        !step(VemoCatalogRmvDir(catalog, DirectoryForm(removed).c_str()), removed,
              PathUse::kDirectory)) {
        return false;
    }
    std::vector<std::string> added;
    // AddResourceTree reports its own failures, so its result does not go through step.
    if (options.addTree && !AddResourceTree(catalog, location.folder, added, failures)) {
        return false;
    }
    for (const std::string& argument : options.addDirectories) {
        const std::string directory = AbsolutePath(argument);
        VemoStatus status = VemoCatalogAddDir(catalog, directory.c_str());
        // A duplicate is let through before step sees it, because step would report it as a
        // failure.
        if (status != VEMO_ERR_DUPLICATE && !step(status, directory, PathUse::kDirectory)) {
            return false;
        }
    }
    const std::string file = AbsolutePath(options.addFile);
    if (!options.addFile.empty() &&
        !step(VemoCatalogAddFile(catalog, file.c_str()), file, PathUse::kFile)) {
        return false;
    }
    // Without any of the three options this yields true and the library is not called, so
    // --add-dir alone does not ask for a refresh. --relocate does even when RelocateCatalog found
    // nothing to move.
    return !(options.refresh || options.addTree || options.relocate) ||
           step(VemoCatalogRefresh(catalog), options.directory, PathUse::kDirectory);
}

void PrintText(const CatalogContents& contents) {
    OutLine(std::string("stale: ") + (contents.stale ? "yes (run vemo catalog --refresh)" : "no"));
    OutLine(Format("directories: %zu", contents.directories.size()));
    // Numbers shown start at 1: the entry at position 0 is printed as 1.
    for (size_t i = 0; i < contents.directories.size(); ++i) {
        OutLine(Format("  %zu  %s", i + 1, contents.directories[i].c_str()));
    }
    OutLine(Format("files: %zu", contents.files.size()));
    for (const CatalogFile& file : contents.files) OutLine("  " + CatalogFileLine(file));
}

// "directory" is the folder the user asked about; "catalog" is added only when the catalog file is
// kept in the cache, away from that folder.
void PrintJsonDocument(const CatalogLocation& location, const CatalogContents& contents) {
    Json document = JsonDocument();
    SetPathJson(document, "directory", location.folder);
    if (location.Cached()) SetPathJson(document, "catalog", CatalogFilePath(location.directory));
    document["stale"] = contents.stale;
    // Made an array at once, so that a catalog without directories gives an empty list and not
    // null.
    Json directories = Json::array();
    for (size_t i = 0; i < contents.directories.size(); ++i) {
        Json entry = {{"number", i + 1}};
        SetPathJson(entry, "path", contents.directories[i]);
        directories.push_back(entry);
    }
    document["directories"] = directories;
    Json files = Json::array();
    for (const CatalogFile& file : contents.files) files.push_back(CatalogFileJson(file));
    document["files"] = files;
    PrintJson(document);
}

// Where the catalog is read or written; --read-only takes the folder's or an existing cached
// one and writes nothing anywhere.
bool LocateCatalog(const CatalogOptions& options, CatalogLocation& location, Failures& failures) {
    std::string reason = UnreadableReason(options.directory, PathUse::kDirectory);
    if (!reason.empty()) {
        failures.Add(options.directory, reason);
        return false;
    }
    const std::string folder = AbsolutePath(options.directory);
    if (!options.readOnly) return WritableLocation(folder, location, failures);
    // With no existing catalog both fields become the folder itself, and the read-only open in
    // RunCatalog settles the outcome.
    location = ExistingCatalog(folder).value_or(CatalogLocation{folder, folder});
    return true;
}

// The catalog of a cache directory lists that directory first; the folder comes next.
bool AddFolderToCache(FileInfoHandle catalog, const CatalogLocation& location, Failures& failures) {
    // Runs on every writable use of a cached catalog, so a duplicate is the usual answer after the
    // first time and returns without a new scan. Only a newly listed folder needs the refresh,
    // which brings its files into the lists.
    VemoStatus status = VemoCatalogAddDir(catalog, DirectoryForm(location.folder).c_str());
    if (status != VEMO_OK && status != VEMO_ERR_DUPLICATE) {
        failures.Add(location.folder, "adding to the catalog: " + StatusText(status));
        return false;
    }
    if (status == VEMO_ERR_DUPLICATE) return true;
    status = VemoCatalogRefresh(catalog);
    if (status == VEMO_OK) return true;
    failures.Add(location.directory, "catalog: " + StatusText(status));
    return false;
}

// These messages go to ReportError and not into a Failures, so a missing directory does not change
// the exit status RunCatalog returns.
void WarnMissingDirectories(const CatalogLocation& location, const CatalogContents& contents) {
    for (const std::string& directory : MissingDirectories(contents)) {
        ReportError(CatalogFilePath(location.directory),
                    "lists " + directory + ", which is missing: no file of it is listed");
    }
}

void ReadAndPrint(FileInfoHandle catalog, const CatalogOptions& options,
                  const CatalogLocation& location, Failures& failures) {
    CatalogContents contents;
    // The lists are read whole before any output, so a catalog whose counts cannot be read prints
    // nothing. Single unreadable entries are reported, and the rest is still printed.
    if (ReadCatalogContents(catalog, location.directory, contents, failures) != VEMO_OK) return;
    WarnIfMadeElsewhere(catalog, location);
    if (!options.readOnly) WarnMissingDirectories(location, contents);
    if (options.output.json) {
        PrintJsonDocument(location, contents);
    } else {
        PrintText(contents);
    }
}

int RunCatalog(const CatalogOptions& options) {
    // Checked before anything is located or opened, so a refused combination leaves the disk
    // untouched.
    if (options.readOnly && Changes(options)) {
        throw UsageError("catalog: --read-only cannot be combined with a change");
    }
    Failures failures;
    CatalogLocation location;
    if (!LocateCatalog(options, location, failures)) return failures.ExitStatus();
    // Relocation must come before the open below, since RelocateCatalog renames the catalog file
    // and writes a new one in its place. With no catalog there yet, this step is skipped and the
    // run goes on as usual.
    if (options.relocate && HasCatalog(location.directory) &&
        !RelocateCatalog(location, failures)) {
        return failures.ExitStatus();
    }
    Catalog catalog = OpenCatalog(location.directory, options.readOnly, failures);
    if (!catalog) return failures.ExitStatus();
    // The folder is added only to a cached catalog opened for writing; read-only runs and catalogs
    // kept in the folder itself go straight to ApplyChanges. If either call fails, nothing is
    // listed.
    if ((options.readOnly || !location.Cached() ||
         AddFolderToCache(catalog.get(), location, failures)) &&
        ApplyChanges(catalog.get(), options, location, failures)) {
        ReadAndPrint(catalog.get(), options, location, failures);
    }
    // Reached after a failed change too. A close that fails is reported as a failed write and
    // turns up in the exit status, even though the lists may already have been printed.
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
    // Shared with the action's lambda, because parsing fills the options and the action reads them
    // after this function has returned.
    auto options = std::make_shared<CatalogOptions>();
    CLI::App* command = AddCommand(
        app, action, "catalog",
        "Create or update the catalog (VEMO.CAT) of DIR and list its directories and files "
        "(a folder you cannot write keeps it under $XDG_CACHE_HOME/vemo)",
        [options] { return RunCatalog(*options); });
    command->add_option("DIR", options->directory, "Directory of the catalog")->required();
    command->add_option("--add-dir", options->addDirectories,
                        "Add a resource directory (may be given more than once; one already "
                        "listed stays as it is)");
    command->add_flag("--add-tree", options->addTree,
                      "Add DIR and every folder below it that holds resource files, and refresh");
    command->add_option("--remove-dir", options->removeDirectory,
                        "Remove a resource directory and the files found in it");
    command->add_option("--add-file", options->addFile, "Add a single resource file");
    command->add_flag("--refresh", options->refresh,
                      "Scan the listed directories anew after the other changes");
    command->add_flag("--relocate", options->relocate,
                      "For a copied or moved folder: move every listed directory and file under "
                      "the folder the catalog was made for to the same place under DIR, and "
                      "refresh");
    command->add_flag("--read-only", options->readOnly,
                      "Only list: never create, refresh or write a catalog anywhere");
    // Fills options->output, from which ReadAndPrint chooses between JSON and text.
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
