// Exported functions of language resource files.
#include "api/guard.h"
#include "core/file_registry.h"
#include "strings/language_file.h"

namespace {

// Validates the handle as an open language file.
VemoStatus OpenLanguageFile(FileInfoHandle handle, FileInfo** record) {
    return ValidateFileInfo(handle, VEMO_FILE_LANGUAGE, record);
}

}  // namespace

extern "C" {

VEMO_API VemoStatus VemoGetLangFileInfo(FileInfoHandle handle, uint32_t* locale,
                                        uint32_t* stringCount) {
    return Guarded([&] {
        FileInfo* record = nullptr;
        VemoStatus status = OpenLanguageFile(handle, &record);
        if (status != VEMO_OK) return status;
        const LanguageExtension& language = LanguageOf(*record);
        if (locale != nullptr) *locale = language.locale;
        if (stringCount != nullptr) *stringCount = language.stringCount;
        return VEMO_OK;
    });
}

VEMO_API VemoStatus VemoValidateResourceString(FileInfoHandle handle, uint32_t index) {
    return Guarded([&] {
        FileInfo* record = nullptr;
        VemoStatus status = OpenLanguageFile(handle, &record);
        if (status != VEMO_OK) return status;
        return ValidateResourceString(*record, index);
    });
}

VEMO_API VemoStatus VemoFindEmptyResourceString(FileInfoHandle handle, uint32_t* index) {
    return Guarded([&] {
        uint32_t found = 0;
        FileInfo* record = nullptr;
        VemoStatus status = OpenLanguageFile(handle, &record);
        if (status == VEMO_OK) status = FindEmptyResourceString(*record, &found);
        if (index != nullptr) *index = found;
        return status;
    });
}

VEMO_API VemoStatus VemoGetResourceString(FileInfoHandle handle, uint32_t index, char* buffer,
                                          uint16_t* length) {
    return Guarded([&] {
        FileInfo* record = nullptr;
        VemoStatus status = OpenLanguageFile(handle, &record);
        if (status != VEMO_OK) return status;
        return GetResourceString(*record, index, buffer, length);
    });
}

}  // extern "C"
