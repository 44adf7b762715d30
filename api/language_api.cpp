// Exported functions of language resource files.
#include "api/with_handle.h"
#include "core/output.h"
#include "strings/language_file.h"

extern "C" {

VEMO_API VemoStatus VemoGetLangFileInfo(FileInfoHandle handle, uint32_t* locale,
                                        uint32_t* stringCount) {
    return WithHandle(handle, LanguageFile, [&](FileInfo& record) {
        // Bound by reference, so both values are read from the open record while the handle call
        // is running.
        const LanguageExtension& language = LanguageOf(record);
        Put(locale, language.locale);
        Put(stringCount, language.stringCount);
        return VEMO_OK;
    });
}

VEMO_API VemoStatus VemoValidateResourceString(FileInfoHandle handle, uint32_t index) {
    return WithHandle(handle, LanguageFile,
                      [&](FileInfo& record) { return ValidateResourceString(record, index); });
}

VEMO_API VemoStatus VemoFindEmptyResourceString(FileInfoHandle handle, uint32_t* index) {
    Put(index, 0);  // also when the handle fails validation
    return WithHandle(handle, LanguageFile, [&](FileInfo& record) {
        // Collected in a local that starts at 0, so the caller's index is written once more with a
        // definite value.
        uint32_t found = 0;
        const VemoStatus status = FindEmptyResourceString(record, &found);
        // Written whatever the status is: if the search fails without setting found, the caller
        // gets 0 again.
        Put(index, found);
        return status;
    });
}

VEMO_API VemoStatus VemoGetResourceString(FileInfoHandle handle, uint32_t index, char* buffer,
                                          uint16_t* length) {
    return WithHandle(handle, LanguageFile, [&](FileInfo& record) {
        // The index is passed on with all 32 bits, unlike the catalog list calls, which cut theirs
        // to 16. 0x10002 and 2 are therefore different requests here.
        return GetResourceString(record, index, buffer, length);
    });
}

}  // extern "C"
