// The name of a language, read from the standard language file of the display language.
#include <array>

#include "strings/language_table.h"
#include "strings/service_catalog.h"

VemoStatus ReadLanguageName(const char* catalogDirectory, uint32_t nameIndex,
                            uint32_t displayLocale, char* buffer, uint16_t* length) {
    FileInfoHandle catalog = nullptr;
    VemoStatus status = OpenServiceCatalog(catalogDirectory, &catalog);
    if (status != VEMO_OK) return status;
    const std::array<uint8_t, 8> standardProgramId{};
    char path[kPathBufferSize] = {};
    uint16_t pathLength = sizeof path;
    status =
        VemoSearchCatalog(catalog, standardProgramId.data(), VEMO_SCOPE_STANDARD,
                          VEMO_FILE_LANGUAGE, displayLocale, path, &pathLength, nullptr, nullptr);
    VemoCloseCatalog(catalog);  // only read from; its status does not matter here
    if (status != VEMO_OK) return status;
    FileInfoHandle file = nullptr;
    status = VemoOpenFile(path, VEMO_FILE_LANGUAGE, 0, 1, &file);
    if (status != VEMO_OK) return status;
    status = VemoGetResourceString(file, nameIndex, buffer, length);
    VemoCloseFile(file);  // opened read-only; nothing to write back
    return status;
}
