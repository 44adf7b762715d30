// Relocating a catalog whose folder was copied or moved. The library never removes a
// catalog's first directory, so the catalog is written anew beside the old one, which is
// kept until the new one is complete.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog_access.h"

namespace vemo {

namespace {

// The catalog's lists as they stand, or false with the failure reported.
bool ReadLists(const std::string& directory, CatalogContents& contents, Failures& failures) {
    Catalog catalog = OpenCatalog(directory, true, failures);
    if (!catalog || ReadCatalogContents(catalog.get(), directory, contents, failures) != VEMO_OK) {
        return false;
    }
    if (!contents.directories.empty()) return true;
    failures.Add(CatalogFilePath(directory), "lists no directory");
    return false;
}

// Writes the new catalog: its own directory first, then the old directories and single files
// moved from `from` to `to`.
bool WriteMoved(const std::string& directory, const CatalogContents& old, const std::string& from,
                const std::string& to, Failures& failures) {
    auto moved = [&](const std::string& path) {
        return path.starts_with(from) ? to + path.substr(from.size()) : path;
    };
    Catalog catalog = OpenCatalog(directory, false, failures);
    if (!catalog) return false;
    auto step = [&](VemoStatus status, const std::string& subject) {
        if (status == VEMO_OK || status == VEMO_ERR_DUPLICATE) return true;
        failures.Add(subject, "relocating the catalog: " + StatusText(status));
        return false;
    };
    for (size_t i = 1; i < old.directories.size(); ++i) {
        const std::string path = moved(old.directories[i]);
        if (!step(VemoCatalogAddDir(catalog.get(), path.c_str()), path)) return false;
    }
    if (!step(VemoCatalogRefresh(catalog.get()), directory)) return false;
    for (const CatalogFile& file : old.files) {
        const std::string path = moved(file.path);
        if (file.directory == 0 && !step(VemoCatalogAddFile(catalog.get(), path.c_str()), path)) {
            return false;
        }
    }
    return step(CloseCatalog(catalog), directory);
}

}  // namespace

bool RelocateCatalog(const CatalogLocation& location, Failures& failures) {
    const std::string path = CatalogFilePath(location.directory);
    CatalogContents old;
    if (!ReadLists(location.directory, old, failures)) return false;
    const std::string from = old.directories[0];
    const std::string to = DirectoryForm(location.directory);
    if (from == to) return true;
    const std::string kept = path + ".relocating";
    if (std::rename(path.c_str(), kept.c_str()) != 0) {
        failures.Add(path,
                     std::string("cannot set the old catalog aside: ") + std::strerror(errno));
        return false;
    }
    if (!WriteMoved(location.directory, old, from, to, failures)) {
        std::remove(path.c_str());
        std::rename(kept.c_str(), path.c_str());
        ReportError(path, "left as it was");
        return false;
    }
    std::remove(kept.c_str());
    ReportError(path, "relocated: " + from + " is now " + to);
    return true;
}

}  // namespace vemo
