// Catalog locations: absolute paths and the cache directory.
#include "catalog_location.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tools/vemo/base/output.h"

namespace vemo {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one give the same "", so callers test for one case.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The product wraps modulo 2^64, as the hash intends. The value is part of the cache directory's
// name, so a change to it would leave catalogs already cached where they are no longer found.
uint64_t PathHash(const std::string& path) {  // FNV-1a, 64 bits
    uint64_t hash = 0xCBF29CE484222325u;
    for (unsigned char c : path) hash = (hash ^ c) * 0x100000001B3u;
    return hash;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) return path;
    // Works on the text alone: "/data/a/../res/" becomes "/data/res/", and the loop below takes
    // off the last '/'. Symbolic links are not followed.
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string DirectoryForm(const std::string& directory) {
    return !directory.empty() && directory.back() == '/' ? directory : directory + "/";
}

std::string CatalogFilePath(const std::string& directory) {
    return DirectoryForm(directory) + "VEMO.CAT";
}

bool HasCatalog(const std::string& directory) {
    std::error_code error;
    // With the error argument a failed lookup gives false instead of an exception, so a catalog
    // that cannot be reached counts as absent.
    return fs::is_regular_file(CatalogFilePath(directory), error);
}

std::string CacheDirectoryOf(const std::string& folder) {
    std::string cache = Environment("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is passed over as if unset, since it would name another place from
    // each working directory.
    if (cache.empty() || cache[0] != '/') {
        std::string home = Environment("HOME");
        if (home.empty()) return "";
        cache = home + "/.cache";
    }
    // The name is for people to recognise, while the hash keeps /a/res and /b/res apart. The path
    // "/" has no last component and is called "root".
    std::string name = fs::path(folder).filename().string();
    return AbsolutePath(cache) + "/vemo/" + (name.empty() ? "root" : name) + "-" +
           Format("%016llx", static_cast<unsigned long long>(PathHash(folder)));
}

std::optional<CatalogLocation> ExistingCatalog(const std::string& folder) {
    // The folder's own catalog wins even when a cached one exists too, and it is not checked here
    // for being current.
    if (HasCatalog(folder)) return CatalogLocation{folder, folder};
    std::string cache = CacheDirectoryOf(folder);
    if (!cache.empty() && HasCatalog(cache)) return CatalogLocation{folder, cache};
    return std::nullopt;
}

bool WritableLocation(const std::string& folder, CatalogLocation& location, Failures& failures) {
    // Set before anything is tested, so the caller's location is overwritten even when the result
    // is false.
    location = {folder, folder};
    if (::access(folder.c_str(), W_OK) == 0) return true;
    location.directory = CacheDirectoryOf(folder);
    if (location.directory.empty()) {
        failures.Add(folder,
                     "cannot write the folder, and neither XDG_CACHE_HOME nor HOME names "
                     "a cache directory for its catalog");
        return false;
    }
    std::error_code error;
    // Makes missing parents as well, and a directory that is already there is no error.
    fs::create_directories(location.directory, error);
    if (error) {
        failures.Add(location.directory, "cannot make the cache directory: " + error.message());
        return false;
    }
    // Printed without being added to failures: keeping the catalog in the cache is a notice and
    // leaves the exit status alone.
    ReportError(folder, "cannot write the folder; its catalog is kept in " +
                            CatalogFilePath(location.directory));
    return true;
}

}  // namespace vemo
