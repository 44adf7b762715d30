// Exported functions of the base type codes: names, lookup by name, and the codes network
// variable types may use.
#include "api/guard.h"
#include "api/held_record.h"
#include "core/file_registry.h"
#include "core/status_text.h"
#include "core/type_names.h"
#include "types/type_file.h"

extern "C" {

VEMO_API VemoStatus VemoGetTypeNameString(uint32_t code, char* buffer, uint16_t* length) {
    return Guarded([&] {
        const char* name = TypeNameOf(code);
        // The name was looked up before the arguments are tested, which is harmless because the
        // lookup uses only the code. A code without a name is reported as a wrong argument, not as
        // VEMO_ERR_NOT_FOUND.
        if (buffer == nullptr || length == nullptr || name == nullptr) return VEMO_ERR_PARAMETER;
        return CopyTextOut(buffer, length, name);
    });
}

VEMO_API VemoStatus VemoLookupTypeNameString(const char* name, uint32_t* code) {
    return Guarded([&] {
        if (name == nullptr || code == nullptr) return VEMO_ERR_PARAMETER;
        // An unknown name is an ordinary miss and has its own status, apart from the wrong
        // arguments above.
        return LookupTypeName(name, code) ? VEMO_OK : VEMO_ERR_NOT_FOUND;
    });
}

VEMO_API VemoStatus VemoGetNextSupportedNVTType(FileInfoHandle handle, int32_t* code) {
    return Guarded([&] {
        if (code == nullptr || *code < 0 || *code > VEMO_TYPE_DOUBLE_FLOAT) {
            return VEMO_ERR_PARAMETER;
        }
        bool quadDeclared = true;
        bool doubleDeclared = true;
        if (handle != nullptr) {
            const HeldRecord<FileInfo> held(handle);
            FileInfo* record = held.get();
            VemoStatus status = ValidateFileInfo(handle, VEMO_FILE_TYPE, &record);
            if (status != VEMO_OK) return status;
            const TypeFileExtension& types = TypeFileOf(*record);
            quadDeclared = types.extendedQuadAware;
            doubleDeclared = types.extendedDoubleAware;
        }
        *code = NextSupportedNvtCode(*code, quadDeclared, doubleDeclared);
        return VEMO_OK;
    });
}

}  // extern "C"
