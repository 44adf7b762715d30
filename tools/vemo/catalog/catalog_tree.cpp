// Catalogs of a whole folder tree: the library scans only the directories a catalog lists, so
// the folders below one that hold resource files are listed too.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "catalog_access.h"
#include "tools/vemo/base/resource_kind.h"

namespace vemo {

namespace fs = std::filesystem;

namespace {

constexpr int kMostDirectories = 250;  // the library's limit of directories in a catalog

bool HoldsResourceFiles(const fs::path& directory) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        if (entry.is_regular_file(error) && ResourceKindOf(entry.path().string()) != 0) {
            return true;
        }
    }
    return false;
}

// The folder, then the folders below it that hold resource files, in name order. Hidden
// folders and links to folders are not entered; a folder that cannot be listed is passed over.
std::vector<std::string> ResourceFolders(const std::string& folder) {
    std::vector<std::string> below;
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                          error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        if (entry.is_symlink(error) || !entry.is_directory(error)) continue;
        if (entry.path().filename().string().starts_with(".")) {
            walk.disable_recursion_pending();
        } else if (HoldsResourceFiles(entry.path())) {
            below.push_back(entry.path().string());
        }
    }
    std::sort(below.begin(), below.end());
    below.insert(below.begin(), folder);
    return below;
}

std::string JoinedList(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

bool AddResourceTree(FileInfoHandle catalog, const std::string& folder,
                     std::vector<std::string>& added, Failures& failures) {
    for (const std::string& directory : ResourceFolders(folder)) {
        const std::string listed = DirectoryForm(directory);
        VemoStatus status = VemoCatalogAddDir(catalog, listed.c_str());
        if (status == VEMO_OK) {
            added.push_back(listed);
        } else if (status == VEMO_ERR_FILE_FULL) {
            failures.Add(folder, Format("more than %d folders hold resource files, and a catalog "
                                        "lists at most %d: %s and the folders after it are left "
                                        "out",
                                        kMostDirectories, kMostDirectories, listed.c_str()));
            return false;
        } else if (status != VEMO_ERR_DUPLICATE) {  // a folder already listed stays as it is
            failures.Add(directory, "adding to the catalog: " +
                                        FailureText(status, directory, PathUse::kDirectory));
            return false;
        }
    }
    return true;
}

bool CreateTreeCatalog(const CatalogLocation& location, Failures& failures) {
    Catalog catalog = OpenCatalog(location.directory, false, failures);
    if (!catalog) return false;
    std::vector<std::string> added;
    bool complete = AddResourceTree(catalog.get(), location.folder, added, failures);
    VemoStatus status = VemoCatalogRefresh(catalog.get());
    if (status == VEMO_OK) status = CloseCatalog(catalog);
    if (status != VEMO_OK) {
        failures.Add(location.directory,
                     "catalog: " + FailureText(status, location.directory, PathUse::kDirectory));
        return false;
    }
    if (!location.Cached()) added.insert(added.begin(), DirectoryForm(location.folder));
    ReportError(CatalogFilePath(location.directory),
                Format("made, listing %zu folder%s: ", added.size(), added.size() == 1 ? "" : "s") +
                    JoinedList(added));
    return complete;
}

}  // namespace vemo
