// Locating and opening the catalog that the string functions search.
#include "strings/service_catalog.h"

#include <cstring>
#include <string>

#include "catalog/catalog_open.h"
#include "catalog/catalog_paths.h"
#include "container/file_open.h"
#include "core/status_of.h"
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

VemoStatus OpenServiceCatalog(const char* catalogDirectory, FileInfo** catalog) {
    *catalog = nullptr;
    std::string directory;
    if (catalogDirectory != nullptr && catalogDirectory[0] != '\0') {
        if (std::strlen(catalogDirectory) >= kPathBufferSize) return VEMO_ERR_TRUNCATED;
        directory = catalogDirectory;
    } else {
        VemoStatus status = DefaultCatalogDirectory(&directory);
        if (status != VEMO_OK) return status;
    }
    FileInfo* opened = nullptr;
    // A read-only open that fails in any way, running out of memory included, is retried.
    if (StatusOf([&] { return OpenCatalog(directory.c_str(), true, &opened); }) == VEMO_OK) {
        *catalog = opened;
        return VEMO_OK;
    }
    // Opening for update creates a missing catalog and refreshes a stale one; the catalog is
    // then closed so that the changes reach the file, and opened for update once more.
    VemoStatus status = OpenCatalog(directory.c_str(), false, &opened);
    if (status != VEMO_OK) return status;
    status = CloseFileInfo(opened);
    if (status != VEMO_OK) return status;
    status = OpenCatalog(directory.c_str(), false, &opened);
    if (status == VEMO_OK) *catalog = opened;
    return status;
}
