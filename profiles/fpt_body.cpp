// Reading the index of an FPT file when it is opened: the info words, the profile count and
// the three offset tables.
#include "container/file_open.h"
#include "container/info_words.h"
#include "fileio/field_reader.h"
#include "profiles/fpt_file.h"

namespace {

FieldReader& ReadProfileCounts(FieldReader& in, uint8_t formatVersion, FptExtension& fpt) {
    in.U16(&fpt.fptCount);
    if (formatVersion >= 4) in.U16(&fpt.fptUnindexed);
    // More unindexed entries than entries would make the ordered indexes' size wrap around:
    // the file is damaged.
    return in.Then([&] { return fpt.fptUnindexed > fpt.fptCount ? VEMO_ERR_SYSTEM : VEMO_OK; });
}

}  // namespace

VemoStatus ReadFptBody(FileInfo& record, bool verifyCrc) {
    if (VemoStatus status = ReadResourcePrologue(record, verifyCrc)) return status;
    FptExtension& fpt = FptOf(record);
    FieldReader in(record);
    ReadInfoWords(in, fpt.infoWords1, fpt.infoWords2);
    ReadProfileCounts(in, record.formatVersion, fpt);

    const uint32_t count = fpt.fptCount;
    in.Table(count, count, &fpt.fptOffsets);
    // Ordered indexes without entries are never searched; they stay unallocated.
    const uint32_t indexed = fpt.IndexedCount();
    if (in.status() != VEMO_OK || indexed == 0) return in.status();
    return in.Table(count, indexed, &fpt.fptNameIndex)
        .Table(count, indexed, &fpt.fptKeyIndex)
        .status();
}
