// The FPT file's part of an open-file record: its extension (the info words and the three
// profile tables read when the file is opened) with its accessor.
#pragma once

#include <array>
#include <cstdint>

#include "container/info_words.h"
#include "core/file_info.h"
#include "fileio/codec.h"

struct FptExtension : KindExtension {
    InfoWordBlock infoWords1{};
    InfoWordBlock infoWords2{};
    uint16_t fptCount = 0;
    uint16_t fptUnindexed = 0;  // entries the name and key indexes leave out; 0 before version 4
    // 1-based tables of record offsets (slot 0 unused); empty when the file has no profiles.
    OffsetTable fptOffsets;    // entry n: the record of profile n, 0 for an empty entry
    OffsetTable fptNameIndex;  // ordered by stored name
    OffsetTable fptKeyIndex;   // ordered by key

    // Number of entries in each of the two ordered indexes.
    uint16_t IndexedCount() const { return static_cast<uint16_t>(fptCount - fptUnindexed); }
};

// The record's FPT extension, created empty on first use.
inline FptExtension& FptOf(FileInfo& record) {
    return ExtensionOf<FptExtension>(record);
}
