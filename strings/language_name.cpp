// The name of a language, read from the standard language file of the display language.
#include <array>

#include "catalog/catalog_search.h"
#include "container/file_open.h"
#include "core/status_of.h"
#include "strings/language_file.h"
#include "strings/language_table.h"
#include "strings/service_catalog.h"

// Each step that a close follows ends in a status, an exception included, so that the close
// always runs.
VemoStatus ReadLanguageName(const char* catalogDirectory, uint32_t nameIndex,
                            uint32_t displayLocale, char* buffer, uint16_t* length) {
    FileInfo* catalog = nullptr;
    VemoStatus status = OpenServiceCatalog(catalogDirectory, &catalog);
    if (status != VEMO_OK) return status;
    const std::array<uint8_t, 8> standardProgramId{};
    char path[kPathBufferSize] = {};
    uint16_t pathLength = sizeof path;
    status = StatusOf([&] {
        return SearchCatalog(*catalog, standardProgramId.data(), VEMO_SCOPE_STANDARD,
                             VEMO_FILE_LANGUAGE, displayLocale, {path, &pathLength});
    });
    // Only read from; its status does not matter here.
    StatusOf([&] { return CloseFileInfo(catalog); });
    if (status != VEMO_OK) return status;
    FileInfo* file = nullptr;
    status = OpenResourceFile(path, VEMO_FILE_LANGUAGE, 0, true, &file);
    if (status != VEMO_OK) return status;
    status = StatusOf([&] { return GetResourceString(*file, nameIndex, buffer, length); });
    StatusOf([&] { return CloseFileInfo(file); });  // opened read-only; nothing to write back
    return status;
}
