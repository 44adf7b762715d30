// Owning records for the library's handles, and its text outputs.
#include "library.h"

#include <cstring>
#include <utility>
#include <vector>

namespace vemo {

VemoStatus CloseCatalog(Catalog& catalog) {
    return catalog ? VemoCloseCatalog(catalog.release()) : VEMO_OK;
}

VemoStatus ReadText(std::string& text, const std::function<VemoStatus(char*, uint16_t*)>& call) {
    // The length is 16 bits wide, so no text is longer than this buffer.
    std::vector<char> buffer(UINT16_MAX, '\0');
    uint16_t length = UINT16_MAX;
    VemoStatus status = call(buffer.data(), &length);
    if (status == VEMO_OK) text.assign(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
    return status;
}

VemoStatus ReadFileProgramId(FileInfoHandle file, uint8_t (&programId)[8]) {
    uint8_t* bytes = nullptr;
    VemoStatus status =
        VemoGetFileVersion(file, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, &bytes);
    ByteArray owned(bytes);
    std::memset(programId, 0, sizeof programId);
    if (status == VEMO_OK && owned) std::memcpy(programId, owned.get(), sizeof programId);
    return status;
}

File OpenResourceFile(const std::string& path, uint32_t kind, bool verifyCrc, VemoStatus& status) {
    FileInfoHandle handle = nullptr;
    status = VemoOpenFile(path.c_str(), kind, 0, verifyCrc ? 1 : 0, &handle);
    if (status != VEMO_OK) return nullptr;
    File file(handle);
    status = VemoEnableEmptyEntries(handle);
    if (kind == VEMO_FILE_TYPE && status == VEMO_OK) {
        // The tool shows every base type the file may use.
        status = VemoExtendedDataTypeAware(handle, VEMO_TYPE_UNSIGNED_QUAD);
        if (status == VEMO_OK) status = VemoExtendedDataTypeAware(handle, VEMO_TYPE_DOUBLE_FLOAT);
    }
    return status == VEMO_OK ? std::move(file) : nullptr;
}

}  // namespace vemo
