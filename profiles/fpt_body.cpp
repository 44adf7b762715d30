// Reading the index of an FPT file when it is opened: the info words, the profile count and
// the three offset tables.
#include "container/file_open.h"
#include "container/info_words.h"
#include "profiles/fpt_file.h"

namespace {

VemoStatus ReadProfileCounts(FileInfo& record, FptExtension& fpt) {
    if (VemoStatus status = CodecReadU16(record, &fpt.fptCount)) return status;
    if (record.formatVersion >= 4) {
        if (VemoStatus status = CodecReadU16(record, &fpt.fptUnindexed)) return status;
    }
    // More unindexed entries than entries would make the ordered indexes' size wrap around:
    // the file is damaged.
    if (fpt.fptUnindexed > fpt.fptCount) return VEMO_ERR_SYSTEM;
    return VEMO_OK;
}

}  // namespace

VemoStatus ReadFptBody(FileInfo& record, bool verifyCrc) {
    if (VemoStatus status = ReadResourcePrologue(record, verifyCrc)) return status;
    FptExtension& fpt = FptOf(record);
    if (VemoStatus status = ReadInfoWords(record, fpt.infoWords1, fpt.infoWords2)) return status;
    if (VemoStatus status = ReadProfileCounts(record, fpt)) return status;

    const uint32_t count = fpt.fptCount;
    if (VemoStatus status = ReadOffsetTable(record, count, count, &fpt.fptOffsets)) return status;
    // Ordered indexes without entries are never searched; they stay unallocated.
    const uint32_t indexed = fpt.IndexedCount();
    if (indexed == 0) return VEMO_OK;
    if (VemoStatus status = ReadOffsetTable(record, count, indexed, &fpt.fptNameIndex)) {
        return status;
    }
    return ReadOffsetTable(record, count, indexed, &fpt.fptKeyIndex);
}
