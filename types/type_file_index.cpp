// Checks on single entries of a type file's index: validation, free entry numbers, obsolete
// flags, and the declaration of the extended type codes.
#include "types/type_file.h"

#include "fileio/field_reader.h"
#include "fileio/index_entries.h"

uint16_t IndexCount(const TypeFileExtension& types, TypeIndex which) {
    switch (which) {
        case TypeIndex::kNvt:
            return types.nvtCount;
        case TypeIndex::kCpt:
            return types.cptCount;
        case TypeIndex::kEnumSet:
            return types.enumSetCount;
    }
    return 0;
}

// An index value outside the enumeration gets the enumeration set table here but a count of 0 from
// IndexCount, so callers must test the count before they use the table.
const OffsetTable& IndexOffsets(const TypeFileExtension& types, TypeIndex which) {
    switch (which) {
        case TypeIndex::kNvt:
            return types.nvtOffsets;
        case TypeIndex::kCpt:
            return types.cptOffsets;
        case TypeIndex::kEnumSet:
            break;
    }
    return types.enumSetOffsets;
}

// Narrows index to 16 bits before the check, just as GetNvt and GetCpt do before they use the
// entry, so both steps look at the same entry.
VemoStatus ValidateEntry(const TypeFileExtension& types, TypeIndex which, uint32_t index) {
    return CheckIndexEntry(IndexOffsets(types, which), IndexCount(types, which),
                           static_cast<uint16_t>(index));
}

VemoStatus FindEmptyEntry(const TypeFileExtension& types, TypeIndex which, uint16_t* index) {
    const uint32_t found =
        FirstFreeIndexEntry(IndexOffsets(types, which), IndexCount(types, which));
    // The search result is held in 32 bits so that a number just past the 16-bit range, such as
    // 0x10000, is seen as not found instead of being cut to 0.
    const bool fits = found != 0 && found <= 0xFFFF;
    if (index != nullptr) *index = fits ? static_cast<uint16_t>(found) : 0;
    if (found == 0) return VEMO_ERR_INTERNAL;
    return fits ? VEMO_OK : VEMO_ERR_NOT_FOUND;
}

VemoStatus ReadObsoleteFlag(FileInfo& record, TypeIndex which, uint32_t index, uint8_t* obsolete) {
    TypeFileExtension& types = TypeFileOf(record);
    uint16_t entry = static_cast<uint16_t>(index);
    if (entry == 0 || entry > IndexCount(types, which) || obsolete == nullptr) {
        return VEMO_ERR_PARAMETER;
    }
    const OffsetTable& offsets = IndexOffsets(types, which);
    // Entry numbers start at 1 and index the table directly, so a count of 5 needs a table of six
    // slots. Count and table are separate fields, hence this second test before the access.
    if (entry >= offsets.size()) return VEMO_ERR_INTERNAL;
    if (record.formatVersion == 2) {
        *obsolete = 0;  // records of this format carry no such flag
        return VEMO_OK;
    }
    // Offset 0 marks an empty entry. It has no record to read a flag from, so it must be settled
    // before the seek below.
    if (offsets[entry] == 0) {
        if (record.emptyEntriesEnabled) return VEMO_ERR_EMPTY_RECORD;
        *obsolete = 1;
        return VEMO_OK;
    }
    FieldReader in(record);
    return in.Then([&] { return SeekInRecord(record, offsets[entry], 4); }).U8(obsolete).status();
}

VemoStatus DeclareExtendedType(TypeFileExtension& types, uint32_t code) {
    if (code == VEMO_TYPE_UNSIGNED_QUAD) {
        types.extendedQuadAware = true;
    } else if (code == VEMO_TYPE_DOUBLE_FLOAT) {
        types.extendedDoubleAware = true;
    } else {
        return VEMO_ERR_PARAMETER;
    }
    return VEMO_OK;
}

uint32_t DefinitionOffset(const FileInfo& record) {
    return record.formatVersion == 2 ? 6 : 7;
}

// The range may end exactly at the end of the file. A count of 0 therefore accepts an offset equal
// to the length, which lets SeekInRecord go to the end.
bool FileHolds(const FileInfo& record, uint64_t offset, uint64_t count) {
    return record.window && offset + count <= record.window->length;
}

VemoStatus SeekInRecord(FileInfo& record, uint32_t base, uint32_t delta) {
    // Adding in 64 bits keeps 0xFFFFFFF0 + 0x20 from wrapping to 0x10 and passing the check as a
    // small offset.
    uint64_t place = uint64_t{base} + delta;
    if (!FileHolds(record, place, 0)) return VEMO_ERR_SYSTEM;
    return CodecSeek(record, static_cast<uint32_t>(place));
}
