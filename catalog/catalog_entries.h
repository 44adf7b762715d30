// Changes to a catalog list that keep its offsets, its records in memory and the index of
// their paths in step. Appending is two steps: Reserve allocates whatever the append needs
// before the record is written, so that the append itself, after the record is on file, cannot
// fail halfway.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/catalog_file.h"

// Makes the entry that a record with these fields and this path gets in memory.
CatalogEntry MakeEntry(const FileRecordFields& fields, std::string path);

// Makes room for one more entry in memory and in the index (the offset slot is GrowList's).
// VEMO_ERR_SYSTEM when memory runs out; the list stays as it was.
VemoStatus ReserveEntry(OffsetList& list);

// Appends the record at offset and its entry, in the room that GrowList and ReserveEntry made.
void AppendEntry(OffsetList& list, uint32_t offset, CatalogEntry entry);

// The entry at the 1-based position, which lies within the list.
inline const CatalogEntry& EntryAt(const OffsetList& list, uint32_t position) {
    return list.entries[position - 1];
}

// The first position whose path equals path as paths compare; 0 when none does.
uint32_t FindEntry(const OffsetList& list, const std::string& path);

// Keeps the entries for which keep(entry) holds, closed up in their order.
template <typename Keep>
void KeepEntries(OffsetList& list, Keep&& keep) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < list.count; ++i) {
        if (!keep(list.entries[i])) continue;
        list.offsets[kept + 1] = list.offsets[i + 1];
        if (kept != i) list.entries[kept] = std::move(list.entries[i]);
        ++kept;
    }
    list.count = static_cast<uint16_t>(kept);
    list.entries.erase(list.entries.begin() + kept, list.entries.end());
    list.index.Rebuild(list.entries);
}

// Removes the entry at the 1-based position; the last entry takes its place.
void RemoveEntryByLast(OffsetList& list, uint32_t position);

// Reads the records of every list of a catalog just read from its file into memory and indexes
// their paths.
VemoStatus LoadEntries(FileInfo& record);
