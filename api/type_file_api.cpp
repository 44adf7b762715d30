// Exported functions of type files: the index, NVT and CPT retrieval, enumeration sets. The
// byte arrays they hand out are released with VemoFreeByteArray (api/file_api.cpp).
#include "api/with_handle.h"
#include "container/info_words.h"
#include "core/output.h"
#include "types/enum_set.h"
#include "types/type_file.h"
#include "types/type_retrieval.h"

extern "C" {

// The counts and info words come from the type file extension of the record, read in one call, so
// a caller can size its loops before it asks for single entries.
VEMO_API VemoStatus VemoGetTypeFileInfo(
    FileInfoHandle handle, uint16_t* infoWords1_0, uint16_t* infoWords1_1, uint16_t* infoWords1_2,
    uint16_t* infoWords1_3, uint16_t* infoWords1_4, uint16_t* infoWords1_5, uint16_t* infoWords1_6,
    uint16_t* infoWords2_0, uint16_t* infoWords2_1, uint16_t* infoWords2_2, uint16_t* infoWords2_3,
    uint16_t* infoWords2_4, uint16_t* infoWords2_5, uint16_t* infoWords2_6, uint16_t* nvtCount,
    uint16_t* cptCount, uint16_t* enumSetCount) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        const TypeFileExtension& types = TypeFileOf(record);
        // Position decides which word goes where: the seven pointers for infoWords1 come first,
        // then the seven for infoWords2. A swapped pair would compile and deliver the wrong words,
        // since the pointers have one type.
        DeliverInfoWords(types.infoWords1, types.infoWords2,
                         {infoWords1_0, infoWords1_1, infoWords1_2, infoWords1_3, infoWords1_4,
                          infoWords1_5, infoWords1_6, infoWords2_0, infoWords2_1, infoWords2_2,
                          infoWords2_3, infoWords2_4, infoWords2_5, infoWords2_6});
        Put(nvtCount, types.nvtCount);
        Put(cptCount, types.cptCount);
        Put(enumSetCount, types.enumSetCount);
        return VEMO_OK;
    });
}

// The three validate functions share ValidateEntry and differ only in the TypeIndex they pass. The
// index arrives as 32 bits and is handed on without narrowing, so an index such as 65537 is not
// mistaken for 1.
VEMO_API VemoStatus VemoValidateNVT(FileInfoHandle handle, uint32_t index) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return ValidateEntry(TypeFileOf(record), TypeIndex::kNvt, index);
    });
}

VEMO_API VemoStatus VemoValidateCPT(FileInfoHandle handle, uint32_t index) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return ValidateEntry(TypeFileOf(record), TypeIndex::kCpt, index);
    });
}

VEMO_API VemoStatus VemoValidateEnumSet(FileInfoHandle handle, uint32_t index) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return ValidateEntry(TypeFileOf(record), TypeIndex::kEnumSet, index);
    });
}

VEMO_API VemoStatus VemoFindEmptyNVT(FileInfoHandle handle, uint16_t* index) {
    // Zero is delivered before the handle is checked, so a call that fails on its handle still
    // leaves 0 in the caller's variable and not an old index.
    Put(index, 0);
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        // The caller's pointer goes straight to FindEmptyEntry, which replaces the 0 delivered
        // above when it has an index to report.
        return FindEmptyEntry(TypeFileOf(record), TypeIndex::kNvt, index);
    });
}

VEMO_API VemoStatus VemoFindEmptyCPT(FileInfoHandle handle, uint16_t* index) {
    // As for NVTs, the 0 must come before the validation, or a refused handle would leave the
    // variable as it was.
    Put(index, 0);
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return FindEmptyEntry(TypeFileOf(record), TypeIndex::kCpt, index);
    });
}

VEMO_API VemoStatus VemoGetNVTObsolete(FileInfoHandle handle, uint32_t index, uint8_t* obsolete) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        // ReadObsoleteFlag gets the whole file record, while ValidateEntry and FindEmptyEntry work
        // on the type file extension alone.
        return ReadObsoleteFlag(record, TypeIndex::kNvt, index, obsolete);
    });
}

VEMO_API VemoStatus VemoGetCPTObsolete(FileInfoHandle handle, uint32_t index, uint8_t* obsolete) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return ReadObsoleteFlag(record, TypeIndex::kCpt, index, obsolete);
    });
}

// The declaration is made on the extension of this one open file. VemoGetNextSupportedNVTType
// reads its two aware flags from the same extension, so declare first and list the codes
// afterwards, with the same handle.
VEMO_API VemoStatus VemoExtendedDataTypeAware(FileInfoHandle handle, uint32_t code) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return DeclareExtendedType(TypeFileOf(record), code);
    });
}

VEMO_API VemoStatus VemoGetNVT(FileInfoHandle handle, uint32_t index, TypeTreeHandle* tree) {
    // GetNvt fills the caller's handle directly. The tree it hands out is a type tree handle like
    // the one from VemoNewTypeTreeNode, so the functions for walking and freeing trees take it.
    return WithHandle(handle, TypeFile,
                      [&](FileInfo& record) { return GetNvt(record, index, tree); });
}

// Lookup by name gives back two results: the number of the entry found and its tree. The number
// can then be used with the calls that take an index, such as VemoGetNVTObsolete.
VEMO_API VemoStatus VemoGetNVTByName(FileInfoHandle handle, const char* name, uint16_t* entryNumber,
                                     TypeTreeHandle* tree) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return GetNvtByName(record, name, entryNumber, tree);
    });
}

VEMO_API VemoStatus VemoGetCPTEx(FileInfoHandle handle, uint32_t index, TypeTreeHandle* tree,
                                 uint32_t* cpFlag, uint8_t** cpValue1, uint8_t** cpValue2,
                                 uint8_t** cpValue3, uint8_t** cpValue4, uint16_t* size) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        // The output pointers are bundled so that GetCpt and GetCptByName take the same set. The
        // order inside the braces is the order of the value arrays, and a single size pointer
        // serves all four of them.
        CptOutputs out{cpFlag, {cpValue1, cpValue2, cpValue3, cpValue4}, size};
        return GetCpt(record, index, tree, out);
    });
}

VEMO_API VemoStatus VemoGetCPT(FileInfoHandle handle, uint32_t index, TypeTreeHandle* tree,
                               uint32_t* cpFlag, uint8_t** cpValue1, uint8_t** cpValue2,
                               uint8_t** cpValue3, uint16_t* size) {
    // The call without the fourth value is the extended call with a null in its place, so GetCpt
    // has to accept a null cpValue4. The handle is validated once, inside VemoGetCPTEx; keep the
    // checks there so that both entry points stay alike.
    return VemoGetCPTEx(handle, index, tree, cpFlag, cpValue1, cpValue2, cpValue3, nullptr, size);
}

VEMO_API VemoStatus VemoGetCPTByNameEx(FileInfoHandle handle, const char* name,
                                       uint16_t* entryNumber, TypeTreeHandle* tree,
                                       uint32_t* cpFlag, uint8_t** cpValue1, uint8_t** cpValue2,
                                       uint8_t** cpValue3, uint8_t** cpValue4, uint16_t* size) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        // The same bundle as in VemoGetCPTEx; a change to the fields of CptOutputs has to be made
        // in both places.
        CptOutputs out{cpFlag, {cpValue1, cpValue2, cpValue3, cpValue4}, size};
        return GetCptByName(record, name, entryNumber, tree, out);
    });
}

VEMO_API VemoStatus VemoGetCPTByName(FileInfoHandle handle, const char* name, uint16_t* entryNumber,
                                     TypeTreeHandle* tree, uint32_t* cpFlag, uint8_t** cpValue1,
                                     uint8_t** cpValue2, uint8_t** cpValue3, uint16_t* size) {
    // As in VemoGetCPT, the null stands for cpValue4 and must stay just before size, where the
    // extended function expects it.
    return VemoGetCPTByNameEx(handle, name, entryNumber, tree, cpFlag, cpValue1, cpValue2, cpValue3,
                              nullptr, size);
}

// Selecting works on the file record, not on a separate handle. The member functions below take no
// set number, so the set they answer for has to come from that record: select first, then ask for
// members. Callers that share one file handle also share the selection.
VEMO_API VemoStatus VemoSelectEnumSet(FileInfoHandle handle, uint32_t index, char* tagBuffer,
                                      uint16_t* tagLength, char* fileNameBuffer,
                                      uint16_t* fileNameLength) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return SelectEnumSet(record, index, tagBuffer, tagLength, fileNameBuffer, fileNameLength);
    });
}

VEMO_API VemoStatus VemoSelectEnumSetByTag(FileInfoHandle handle, const char* tag,
                                           uint16_t* setNumber) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        // The tag is tested inside the body, after the handle, so a call with both a bad handle
        // and a null tag reports the handle.
        if (tag == nullptr) return VEMO_ERR_PARAMETER;
        // The set is named by its tag here, and setNumber gives the caller the number that belongs
        // to it.
        return SelectEnumSetByTag(record, tag, setNumber);
    });
}

VEMO_API VemoStatus VemoSelectEnumSetByFile(FileInfoHandle handle, const char* fileName,
                                            uint16_t* setNumber) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        // The file name is tested after the handle, in the same order as the tag in
        // VemoSelectEnumSetByTag.
        if (fileName == nullptr) return VEMO_ERR_PARAMETER;
        return SelectEnumSetByFile(record, fileName, setNumber);
    });
}

// The count gives the caller the extent for a loop over VemoGetEnumMemberByIndex; it concerns the
// set selected on this handle, so selecting another set calls for a new count.
VEMO_API VemoStatus VemoGetEnumMemberCount(FileInfoHandle handle, uint16_t* count) {
    return WithHandle(handle, TypeFile,
                      [&](FileInfo& record) { return GetEnumMemberCount(record, count); });
}

// Here value is an input, the enumeration value to look for, and the name and info fields are the
// outputs. The lengths are passed as pointers along with their buffers.
VEMO_API VemoStatus VemoGetEnumMember(FileInfoHandle handle, uint32_t value, char* nameBuffer,
                                      uint16_t* nameLength, uint8_t* infoByte,
                                      uint32_t* infoValue) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return GetEnumMember(record, value, nameBuffer, nameLength, infoByte, infoValue);
    });
}

// The reverse of VemoGetEnumMember: name in, value out. The result is a single byte, although the
// lookup by value takes 32 bits.
VEMO_API VemoStatus VemoGetEnumValue(FileInfoHandle handle, const char* name, uint8_t* value) {
    return WithHandle(handle, TypeFile,
                      [&](FileInfo& record) { return GetEnumValue(record, name, value); });
}

// The position is the place of a member in the set, not its value. The value is therefore an
// output here, while VemoGetEnumMember takes it as input; the two agree only where a set is
// numbered without gaps from the first position on.
VEMO_API VemoStatus VemoGetEnumMemberByIndex(FileInfoHandle handle, uint32_t position,
                                             uint8_t* value, char* nameBuffer, uint16_t* nameLength,
                                             uint8_t* infoByte, uint32_t* infoValue) {
    return WithHandle(handle, TypeFile, [&](FileInfo& record) {
        return GetEnumMemberByIndex(record, position, value, nameBuffer, nameLength, infoByte,
                                    infoValue);
    });
}

}  // extern "C"
