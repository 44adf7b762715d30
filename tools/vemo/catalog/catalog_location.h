// Where the catalog of a resource folder lies. Paths reach a catalog absolute, since the
// library stores them as it is given them and a relative path means something else from
// every other working directory. A folder the user cannot write keeps its catalog under the
// user's cache directory instead.
#pragma once

#include <optional>
#include <string>

#include "tools/vemo/base/report.h"

namespace vemo {

struct CatalogLocation {
    std::string folder;     // the resource folder, absolute, without a trailing '/'
    std::string directory;  // the directory of its VEMO.CAT: the folder, or its cache directory
    bool Cached() const { return directory != folder; }
};

// The path made absolute against the working directory, "." and ".." resolved by name and
// no trailing '/' (but for "/").
std::string AbsolutePath(const std::string& path);
// A directory as a catalog stores it: with one trailing '/'.
std::string DirectoryForm(const std::string& directory);
// directory/VEMO.CAT
std::string CatalogFilePath(const std::string& directory);
bool HasCatalog(const std::string& directory);

// The cache directory of a folder: $XDG_CACHE_HOME/vemo/NAME-HASH, where XDG_CACHE_HOME
// defaults to $HOME/.cache, NAME is the folder's last component and HASH 16 hex digits of its
// absolute path; "" when neither variable is set.
std::string CacheDirectoryOf(const std::string& folder);

// The catalog there is to read: the folder's own, else one in its cache directory.
std::optional<CatalogLocation> ExistingCatalog(const std::string& folder);

// Where a catalog of the folder is created or updated: the folder itself when the user may
// write it, else its cache directory, created when missing and named on standard error. False,
// with the failure reported, when there is no such place.
bool WritableLocation(const std::string& folder, CatalogLocation& location, Failures& failures);

}  // namespace vemo
