// The type file's part of an open-file record: its extension (the counts and offset tables of
// its index, the awareness flags of the extended type codes and the selected enumeration set)
// with its accessor, and the checks on single entries of its index.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "container/info_words.h"
#include "core/file_info.h"
#include "fileio/codec.h"

// One member of a loaded enumeration set.
struct EnumMember {
    uint8_t value = 0;
    std::string name;
    uint8_t infoByte = 0;
    uint32_t infoValue = 0;
};

// The enumeration set selected in an open type file, loaded in full.
struct EnumSelection {
    std::string tag;
    std::string fileName;
    uint32_t recordOffset = 0;  // 0 for the placeholder of an empty entry
    uint16_t setNumber = 0;
    uint16_t memberCount = 0;
    std::vector<EnumMember> members;
};

constexpr uint16_t kMaxEnumMembers = 255;

struct TypeFileExtension : KindExtension {
    bool extendedQuadAware = false;
    bool extendedDoubleAware = false;
    InfoWordBlock infoWords1{};
    InfoWordBlock infoWords2{};
    uint16_t nvtCount = 0;
    uint16_t cptCount = 0;
    uint16_t enumSetCount = 0;
    uint16_t nvtUnindexed = 0;
    uint16_t cptUnindexed = 0;
    uint16_t enumSetUnindexed = 0;
    OffsetTable nvtOffsets;
    OffsetTable nvtNameIndex;
    OffsetTable cptOffsets;
    OffsetTable cptNameIndex;
    OffsetTable enumSetOffsets;
    OffsetTable enumSetTagIndex;
    OffsetTable enumSetFileIndex;
    std::unique_ptr<EnumSelection> selectedEnumSet;

    // Closing a type file first drops its enumeration set selection.
    VemoStatus CloseStep(FileInfo& record) override;
};

// The record's type file extension, created empty on first use.
inline TypeFileExtension& TypeFileOf(FileInfo& record) {
    return ExtensionOf<TypeFileExtension>(record);
}

// Which of the three entry-numbered indexes a query addresses.
enum class TypeIndex { kNvt, kCpt, kEnumSet };

// The count and offset table of an index.
uint16_t IndexCount(const TypeFileExtension& types, TypeIndex which);
const OffsetTable& IndexOffsets(const TypeFileExtension& types, TypeIndex which);

// Checks an entry number (low 16 bits of index) against an index: VEMO_ERR_PARAMETER for 0,
// VEMO_ERR_NOT_FOUND beyond the count, VEMO_ERR_INTERNAL without a table,
// VEMO_ERR_EMPTY_RECORD for an empty entry, else VEMO_OK.
VemoStatus ValidateEntry(const TypeFileExtension& types, TypeIndex which, uint32_t index);

// The entry number at which a new NVT or CPT could be stored (0 on failure).
VemoStatus FindEmptyEntry(const TypeFileExtension& types, TypeIndex which, uint16_t* index);

// The obsolete flag of an NVT or CPT record; an empty entry counts as obsolete.
VemoStatus ReadObsoleteFlag(FileInfo& record, TypeIndex which, uint32_t index, uint8_t* obsolete);

// Declares that the caller understands code 15 or 16 in trees from this file.
VemoStatus DeclareExtendedType(TypeFileExtension& types, uint32_t code);

// Where the stored definition of an NVT or CPT record begins, from the record's offset.
uint32_t DefinitionOffset(const FileInfo& record);

// True when count bytes from offset lie inside the file, so reading them cannot run past its
// end.
bool FileHolds(const FileInfo& record, uint64_t offset, uint64_t count);

// Seeks to base + delta, a place inside a record found through a stored offset. A place beyond
// the end of the file gives VEMO_ERR_SYSTEM, as reading there would, so a damaged offset near
// the top of the 32-bit range never wraps around to the start of the file.
VemoStatus SeekInRecord(FileInfo& record, uint32_t base, uint32_t delta);
