// Locating and opening the catalog that the string functions search.
#include "strings/service_catalog.h"

#include <cstring>
#include <string>

#include "catalog/catalog_paths.h"
#include "platform/registry_store.h"
#include "strings/language_table.h"

namespace {

constexpr const char* kInstallKey = "Software\\Brevanto";
constexpr const char* kInstallValue = "Brevanto Path";
constexpr const char* kCatalogSubdirectory = "TYPES";

// The "TYPES" directory of the installation directory named in the configuration store.
VemoStatus DefaultCatalogDirectory(std::string* directory) {
    char installed[kPathBufferSize] = {};
    uint32_t size = sizeof installed;
    VemoStatus status = ReadRegistryString(platform::RegistryRoot::LocalMachine, kInstallKey,
                                           kInstallValue, installed, &size);
    if (status != VEMO_OK) return status;
    std::string joined = NormaliseDirectory(installed) + kCatalogSubdirectory;
    if (joined.size() >= kPathBufferSize) return VEMO_ERR_TRUNCATED;
    *directory = std::move(joined);
    return VEMO_OK;
}

}  // namespace

VemoStatus OpenServiceCatalog(const char* catalogDirectory, FileInfoHandle* catalog) {
    *catalog = nullptr;
    std::string directory;
    if (catalogDirectory != nullptr && catalogDirectory[0] != '\0') {
        if (std::strlen(catalogDirectory) >= kPathBufferSize) return VEMO_ERR_TRUNCATED;
        directory = catalogDirectory;
    } else {
        VemoStatus status = DefaultCatalogDirectory(&directory);
        if (status != VEMO_OK) return status;
    }
    FileInfoHandle opened = nullptr;
    if (VemoOpenCatalog(directory.c_str(), 1, &opened) == VEMO_OK) {
        *catalog = opened;
        return VEMO_OK;
    }
    // Opening for update creates a missing catalog and refreshes a stale one; the catalog is
    // then closed so that the changes reach the file, and opened for update once more.
    VemoStatus status = VemoOpenCatalog(directory.c_str(), 0, &opened);
    if (status != VEMO_OK) return status;
    status = VemoCloseCatalog(opened);
    if (status != VEMO_OK) return status;
    status = VemoOpenCatalog(directory.c_str(), 0, &opened);
    if (status == VEMO_OK) *catalog = opened;
    return status;
}
