// Reading the index of a type file when it is opened: info words, counts, unindexed counts
// (format version 4 on) and the seven offset tables.
#include "container/file_open.h"
#include "container/info_words.h"
#include "fileio/codec.h"
#include "types/type_file.h"

namespace {

VemoStatus ReadWords(FileInfo& record, uint16_t* words, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (VemoStatus status = CodecReadU16(record, &words[i]); status != VEMO_OK) return status;
    }
    return VEMO_OK;
}

// An offset table followed by the index that orders the same entries; the index leaves out
// the unindexed entries but reserves as many slots as the offset table.
VemoStatus ReadTablePair(FileInfo& record, uint16_t count, uint16_t unindexed, OffsetTable* offsets,
                         OffsetTable* index) {
    if (VemoStatus status = ReadOffsetTable(record, count, count, offsets); status != VEMO_OK) {
        return status;
    }
    return ReadOffsetTable(record, count, count - unindexed, index);
}

VemoStatus ReadCounts(FileInfo& record, TypeFileExtension& types) {
    uint16_t counts[6] = {};
    size_t present = record.formatVersion >= 4 ? 6 : 3;
    if (VemoStatus status = ReadWords(record, counts, present); status != VEMO_OK) return status;
    types.nvtCount = counts[0];
    types.cptCount = counts[1];
    types.enumSetCount = counts[2];
    types.nvtUnindexed = counts[3];
    types.cptUnindexed = counts[4];
    types.enumSetUnindexed = counts[5];
    // More unindexed entries than entries cannot be: the counts are damaged.
    if (types.nvtUnindexed > types.nvtCount || types.cptUnindexed > types.cptCount ||
        types.enumSetUnindexed > types.enumSetCount) {
        return VEMO_ERR_INTERNAL;
    }
    return VEMO_OK;
}

}  // namespace

VemoStatus ReadTypeFileBody(FileInfo& record, bool verifyCrc) {
    if (VemoStatus status = ReadResourcePrologue(record, verifyCrc); status != VEMO_OK) {
        return status;
    }
    TypeFileExtension& types = TypeFileOf(record);
    VemoStatus status = ReadInfoWords(record, types.infoWords1, types.infoWords2);
    if (status == VEMO_OK) status = ReadCounts(record, types);
    if (status == VEMO_OK) {
        status = ReadTablePair(record, types.nvtCount, types.nvtUnindexed, &types.nvtOffsets,
                               &types.nvtNameIndex);
    }
    if (status == VEMO_OK) {
        status = ReadTablePair(record, types.cptCount, types.cptUnindexed, &types.cptOffsets,
                               &types.cptNameIndex);
    }
    if (status == VEMO_OK) {
        status = ReadTablePair(record, types.enumSetCount, types.enumSetUnindexed,
                               &types.enumSetOffsets, &types.enumSetTagIndex);
    }
    if (status == VEMO_OK) {
        uint16_t indexed = types.enumSetCount - types.enumSetUnindexed;
        status = ReadOffsetTable(record, types.enumSetCount, indexed, &types.enumSetFileIndex);
    }
    types.selectedEnumSet.reset();
    return status;
}
