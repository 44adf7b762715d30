// Exported functions of the resource file container: open and close, empty-entry reporting,
// CRC checks, supported formats, and the release of byte arrays handed out by the library.
#include <cstdlib>
#include <span>

#include "api/guard.h"
#include "api/with_handle.h"
#include "container/file_open.h"
#include "container/header.h"

extern "C" {

VEMO_API VemoStatus VemoOpenFile(const char* path, uint32_t kind, uint32_t minDataVersion,
                                 uint32_t verifyCrc, FileInfoHandle* handle) {
    return Guarded([&] {
        FileInfo* record = nullptr;
        const VemoStatus status =
            OpenResourceFile(path, kind, minDataVersion & 0xFFFF, verifyCrc != 0,
                             handle != nullptr ? &record : nullptr);
        if (status == VEMO_OK) *handle = HandleOfFile(record);
        return status;
    });
}

VEMO_API VemoStatus VemoCloseFile(FileInfoHandle handle) {
    return WithHandle(handle, AnyFile, [](FileInfo& record) { return CloseFileInfo(&record); });
}

VEMO_API VemoStatus VemoEnableEmptyEntries(FileInfoHandle handle) {
    return WithHandle(handle, AnyFile, [](FileInfo& record) {
        // The flag belongs to the record behind this handle, so other open files keep their own
        // setting. Repeating the call changes nothing further.
        record.emptyEntriesEnabled = true;
        return VEMO_OK;
    });
}

VEMO_API VemoStatus VemoCheckCRC(const uint8_t* data, uint32_t length, uint32_t crc) {
    // A null pointer is accepted together with length 0, which makes an empty span. The test needs
    // no shared state and so runs before the lock is taken.
    if (data == nullptr && length != 0) return VEMO_ERR_PARAMETER;
    return Guarded([&] {
        // The running CRC starts at 0, and just the low 16 bits of the expected value are
        // compared: 0x1234ABCD is checked as 0xABCD.
        return ContinueCrc(0, std::span(data, length)) == (crc & 0xFFFF) ? VEMO_OK : VEMO_ERR_CRC;
    });
}

VEMO_API VemoStatus VemoCheckHeaderCRC(FileInfoHandle handle) {
    return WithHandle(handle, AnyFile, [](FileInfo& record) { return CheckHeaderCrc(record); });
}

VEMO_API VemoStatus VemoCheckDataCRC(FileInfoHandle handle) {
    return WithHandle(handle, AnyFile, [](FileInfo& record) { return CheckDataCrc(record); });
}

VEMO_API VemoStatus VemoSupportedFormats(uint32_t kind, uint8_t* lowest, uint8_t* highest) {
    return Guarded(
        [&] { return SupportedFormatRange(kind, lowest, highest) ? VEMO_OK : VEMO_ERR_PARAMETER; });
}

VEMO_API VemoStatus VemoFreeByteArray(uint8_t* array) {
    return Guarded([&] {
        // The array must come from the malloc family of the library's own C runtime, which is why
        // callers release it here and not with their own free or delete. A null array is accepted,
        // as free does nothing with it.
        std::free(array);
        return VEMO_OK;
    });
}

}  // extern "C"
