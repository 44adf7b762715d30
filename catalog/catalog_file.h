// The catalog's part of an open-file record: its extension (the five lists of records, each
// with the records in memory and the index of their paths, and the file it replaces when it is
// written back) with its accessor, and the list of a file kind.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "core/file_info.h"
#include "fileio/codec.h"
#include "fileio/window_file.h"

constexpr uint16_t kDirectoryLimit = 250;
constexpr uint16_t kFileListLimit = 25000;
// Stale flag and five 16-bit counts, between the header and the offset tables.
constexpr uint32_t kCatalogCountsSize = 11;

// One list of record offsets: entries 1 to count are in use, slots up to capacity are
// allocated (slot 0 unused; no slots at all while capacity is 0). Beside them the records
// themselves, entry n the record at offset n, and the index of their paths; every change to
// the list changes all three in the same step (catalog_entries.h).
struct OffsetList {
    uint16_t count = 0;
    uint16_t capacity = 0;
    OffsetTable offsets;
    std::vector<CatalogEntry> entries;
    PathIndex index;
    uint16_t limit = kFileListLimit;  // the most entries the list may hold
    uint8_t pathOffset = 23;          // where a record of this list keeps its path
};

// The five lists, always in this order.
enum CatalogList : uint8_t {
    kDirectoryList = 0,
    kLanguageList = 1,
    kTypeList = 2,
    kFptList = 3,
    kFormatList = 4,
};
constexpr size_t kCatalogListCount = 5;

// The file the catalog was opened from, when it was opened for update: the changes go to a
// working copy beside it, which takes the catalog's place when it is written back. The lock
// held on the catalog file keeps other writers out meanwhile.
struct CatalogReplacement {
    std::string catalogPath;           // the catalog file (links resolved)
    std::string workingPath;           // the working copy beside it
    std::unique_ptr<WindowFile> lock;  // the catalog file, opened for writing: holds the lock
    bool createdCatalog = false;       // the catalog file was created empty by this open
    bool replaced = false;             // the working copy has taken the catalog's place
};

struct CatalogExtension : KindExtension {
    uint8_t stale = 0;
    // Set when a change failed part way: what is in memory then is neither the catalog as it
    // was nor as the change meant it, and the close does not write it back.
    bool unsound = false;
    std::array<OffsetList, kCatalogListCount> lists;
    CatalogReplacement replacement;

    CatalogExtension();
    ~CatalogExtension() override;
    OffsetList& directories() { return lists[kDirectoryList]; }

    // Writes the header region back and puts the working copy in the catalog's place.
    VemoStatus WriteBack(FileInfo& record) override;
};

// The record's catalog extension, created empty on first use.
inline CatalogExtension& CatalogOf(FileInfo& record) {
    return ExtensionOf<CatalogExtension>(record);
}

// The list that holds files of the kind (2 to 5); VEMO_ERR_FILE_TYPE for any other kind.
VemoStatus ListForKind(FileInfo& record, uint32_t kind, OffsetList** list);

// The end of the data region.
inline uint32_t DataEnd(const FileInfo& record) {
    return record.dataStart + record.dataLength;
}
