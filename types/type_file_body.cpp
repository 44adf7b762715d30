// Reading the index of a type file when it is opened: info words, counts, unindexed counts
// (format version 4 on) and the seven offset tables.
#include <array>

#include "container/file_open.h"
#include "container/info_words.h"
#include "fileio/field_reader.h"
#include "types/type_file.h"

namespace {

using IndexCounts = std::array<uint16_t, 6>;

// Takes the counts read; more unindexed entries than entries cannot be: the counts are damaged.
VemoStatus TakeCounts(const IndexCounts& counts, TypeFileExtension& types) {
    types.nvtCount = counts[0];
    types.cptCount = counts[1];
    types.enumSetCount = counts[2];
    types.nvtUnindexed = counts[3];
    types.cptUnindexed = counts[4];
    types.enumSetUnindexed = counts[5];
    if (types.nvtUnindexed > types.nvtCount || types.cptUnindexed > types.cptCount ||
        types.enumSetUnindexed > types.enumSetCount) {
        return VEMO_ERR_INTERNAL;
    }
    return VEMO_OK;
}

// The three counts, and from format version 4 on the three unindexed counts behind them.
FieldReader& ReadCounts(FieldReader& in, uint8_t formatVersion, TypeFileExtension& types) {
    IndexCounts counts{};
    const size_t present = formatVersion >= 4 ? 6 : 3;
    for (size_t i = 0; i < present; ++i) in.U16(&counts[i]);
    return in.Then([&] { return TakeCounts(counts, types); });
}

// An offset table followed by the index that orders the same entries; the index leaves out
// the unindexed entries but reserves as many slots as the offset table.
FieldReader& ReadTablePair(FieldReader& in, uint16_t count, uint16_t unindexed,
                           OffsetTable* offsets, OffsetTable* index) {
    return in.Table(count, count, offsets).Table(count, count - unindexed, index);
}

}  // namespace

VemoStatus ReadTypeFileBody(FileInfo& record, bool verifyCrc) {
    if (VemoStatus status = ReadResourcePrologue(record, verifyCrc); status != VEMO_OK) {
        return status;
    }
    TypeFileExtension& types = TypeFileOf(record);
    FieldReader in(record);
    ReadInfoWords(in, types.infoWords1, types.infoWords2);
    ReadCounts(in, record.formatVersion, types);
    ReadTablePair(in, types.nvtCount, types.nvtUnindexed, &types.nvtOffsets, &types.nvtNameIndex);
    ReadTablePair(in, types.cptCount, types.cptUnindexed, &types.cptOffsets, &types.cptNameIndex);
    ReadTablePair(in, types.enumSetCount, types.enumSetUnindexed, &types.enumSetOffsets,
                  &types.enumSetTagIndex);
    const uint16_t indexed = types.enumSetCount - types.enumSetUnindexed;
    in.Table(types.enumSetCount, indexed, &types.enumSetFileIndex);
    types.selectedEnumSet.reset();
    return in.status();
}
