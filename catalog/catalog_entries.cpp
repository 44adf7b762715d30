/*
 * Keeps a list's offsets, entries and path index in agreement as records are loaded, appended and
 * removed. Position n means offsets[n], entries[n - 1] and the value n in the index, so a change
 * to one needs the other two. ReserveEntry has to run before AppendEntry, which takes its room for
 * granted.
 */
#include "catalog/catalog_entries.h"

#include <new>
#include <utility>

#include "catalog/catalog_records.h"
#include "fileio/field_reader.h"
#include "platform/system_failure.h"

namespace {

constexpr size_t kFirstEntryRoom = 16;

VemoStatus LoadList(FileInfo& record, OffsetList& list, bool fileRecords) {
    list.entries.reserve(list.count);
    // Sized for the whole list while entries is still empty, so the inserts below need no larger
    // table.
    list.index.Reserve(list.entries, list.count);
    for (uint32_t i = 1; i <= list.count; ++i) {
        FileRecordFields fields;
        std::string path;
        FieldReader in(record);
        if (fileRecords) {
            in.Then([&] { return ReadFileRecord(record, list.offsets[i], &fields); }).Text(&path);
        } else {
            in.Then([&] { return ReadRecordPath(record, list, list.offsets[i], &path); });
        }
        if (in.status() != VEMO_OK) return in.status();
        list.entries.push_back(MakeEntry(fields, std::move(path)));
        list.index.Insert(list.entries.back().pathKey, i);
    }
    return VEMO_OK;
}

}  // namespace

CatalogEntry MakeEntry(const FileRecordFields& fields, std::string path) {
    // The key is taken first, since path is moved from in the next statement.
    const uint64_t key = PathKey(path);
    return CatalogEntry{fields, std::move(path), key};
}

VemoStatus ReserveEntry(OffsetList& list) {
    try {
        const size_t size = list.entries.size();
        if (size == list.entries.capacity()) {
            list.entries.reserve(size < kFirstEntryRoom ? kFirstEntryRoom : 2 * size);
        }
        list.index.Reserve(list.entries, size + 1);
    } catch (const std::bad_alloc&) {
        platform::NoteSystemFailure();  // a scan must not take the file for an unusable one
        return VEMO_ERR_SYSTEM;
    }
    return VEMO_OK;
}

void AppendEntry(OffsetList& list, uint32_t offset, CatalogEntry entry) {
    list.offsets[++list.count] = offset;
    list.entries.push_back(std::move(entry));
    list.index.Insert(list.entries.back().pathKey, list.count);
}

uint32_t FindEntry(const OffsetList& list, const std::string& path) {
    return list.index.Find(list.entries, path);
}

void RemoveEntryByLast(OffsetList& list, uint32_t position) {
    list.offsets[position] = list.offsets[list.count];
    // Skipped for the last entry, which would otherwise be moved onto itself. Removing position 2
    // of 5 puts entries[4] into entries[1].
    if (position != list.count) list.entries[position - 1] = std::move(list.entries.back());
    list.entries.pop_back();
    --list.count;
    // An entry may have a new position now, and clearing single slots would cut probe chains that
    // run through them.
    list.index.Rebuild(list.entries);
}

VemoStatus LoadEntries(FileInfo& record) {
    CatalogExtension& catalog = CatalogOf(record);
    for (size_t i = 0; i < kCatalogListCount; ++i) {
        VemoStatus status = LoadList(record, catalog.lists[i], i != kDirectoryList);
        if (status != VEMO_OK) return status;
    }
    return VEMO_OK;
}
