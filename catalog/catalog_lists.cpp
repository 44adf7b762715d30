/*
 * Adds, removes and reports the directories and files of a catalog. An addition checks its input,
 * makes an offset slot, reserves memory and builds the entry before it writes the record, and
 * calls AppendEntry only after that write succeeded, so a failed write leaves no entry behind.
 * Additions and removals set headerDirty once a list has changed. The getters answer from the
 * entries in memory.
 */
#include "catalog/catalog_lists.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "catalog/catalog_entries.h"
#include "catalog/catalog_identify.h"
#include "catalog/catalog_paths.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_space.h"
#include "core/status_text.h"

namespace {

// True when path names an entry directly inside the directory (whose path ends in a
// separator), as a refresh builds the paths of the files it finds.
bool DirectlyInside(const std::string& path, const std::string& directory) {
    if (path.size() <= directory.size()) return false;
    if (!SamePathIgnoringCase(std::string_view(path).substr(0, directory.size()), directory)) {
        return false;
    }
    return path.find_first_of("\\/", directory.size()) == std::string::npos;
}

// Makes room for one more entry in the list.
VemoStatus EnsureSlot(FileInfo& record, OffsetList& list) {
    return list.count < list.capacity ? VEMO_OK : GrowList(record, list);
}

// Checks that no entry of the list has the path, and makes room in memory for one more.
VemoStatus PrepareNewEntry(OffsetList& list, const std::string& path) {
    if (FindEntry(list, path) != 0) return VEMO_ERR_DUPLICATE;
    return ReserveEntry(list);
}

// VEMO_OK when the 1-based position holds an entry of the list.
VemoStatus CheckPosition(const OffsetList& list, uint32_t index) {
    if (index == 0 || index > list.count) return VEMO_ERR_PARAMETER;
    // A position within count but without an offset means the list itself is inconsistent, hence a
    // different status from that of a bad index.
    if (list.offsets.size() <= index || list.offsets[index] == 0) return VEMO_ERR_INTERNAL;
    return VEMO_OK;
}

void StoreFields(const FileRecordFields& fields, const FileEntryOutputs& out) {
    if (out.scope != nullptr) *out.scope = fields.scope;
    if (out.directoryNumber != nullptr) *out.directoryNumber = fields.directoryNumber;
    if (out.dataVersionMajor != nullptr) *out.dataVersionMajor = fields.dataVersionMajor;
    if (out.dataVersionMinor != nullptr) *out.dataVersionMinor = fields.dataVersionMinor;
    if (out.locale != nullptr) *out.locale = fields.locale;
}

}  // namespace

VemoStatus AddDirectory(FileInfo& record, const char* directory) {
    if (directory == nullptr) return VEMO_ERR_PARAMETER;
    const std::string path = NormaliseDirectory(directory);
    if (path.size() > kMaxStoredPathLength) return VEMO_ERR_PARAMETER;
    CatalogExtension& catalog = CatalogOf(record);
    OffsetList& list = catalog.directories();
    // Checked before the slot is made, so a duplicate is reported even when the list is full, the
    // reverse of AddFileEntry.
    if (FindEntry(list, path) != 0) return VEMO_ERR_DUPLICATE;
    VemoStatus status = EnsureSlot(record, list);
    if (status == VEMO_OK) status = ReserveEntry(list);
    if (status != VEMO_OK) return status;
    // Copying the path can throw, so it happens before the record is written.
    CatalogEntry entry = MakeEntry({}, path);
    const uint32_t offset = DataEnd(record);
    // The number is the position the entry is about to take: with 3 directories listed, the new
    // record gets number 4.
    status = AppendDirectoryRecord(record, offset, static_cast<uint16_t>(list.count + 1), path);
    if (status != VEMO_OK) return status;
    AppendEntry(list, offset, std::move(entry));
    catalog.stale = 1;
    record.headerDirty = true;
    return VEMO_OK;
}

VemoStatus RemoveDirectory(FileInfo& record, const char* directory) {
    if (directory == nullptr) return VEMO_ERR_PARAMETER;
    const std::string path = NormaliseDirectory(directory);
    CatalogExtension& catalog = CatalogOf(record);
    OffsetList& list = catalog.directories();
    const uint32_t position = FindEntry(list, path);
    if (position == 0) return VEMO_ERR_NOT_FOUND;
    // The first directory is not removable here; a path that is not listed has already been
    // answered with VEMO_ERR_NOT_FOUND.
    if (position == 1) return VEMO_ERR_PARAMETER;
    // A copy, not a reference: RemoveEntryByLast overwrites or drops the entry, and the loop below
    // still needs its path.
    const std::string stored = EntryAt(list, position).path;
    // Only the list changes; the record's bytes stay in the data region.
    RemoveEntryByLast(list, position);
    record.headerDirty = true;
    // The files found in the directory go: those a refresh built from its stored path.
    for (size_t kind = kLanguageList; kind < kCatalogListCount; ++kind) {
        KeepEntries(catalog.lists[kind], [&](const CatalogEntry& entry) {
            // Entries with directory number 0 stay even when they lie in the directory. The others
            // are matched by path, not by comparing their number with the removed position.
            return entry.fields.directoryNumber == 0 || !DirectlyInside(entry.path, stored);
        });
    }
    return VEMO_OK;
}

VemoStatus AddFileEntry(FileInfo& record, const char* path, uint16_t directoryNumber) {
    if (path == nullptr || std::strlen(path) > kMaxStoredPathLength) return VEMO_ERR_PARAMETER;
    FileRecordFields fields;
    // IdentifyFile does not touch this field, so it can be set beforehand.
    fields.directoryNumber = directoryNumber;
    VemoStatus status = IdentifyFile(path, &fields);
    OffsetList* list = nullptr;
    if (status == VEMO_OK) status = ListForKind(record, fields.kind, &list);
    // A full list is reported before a duplicate: the list grows first.
    if (status == VEMO_OK) status = EnsureSlot(record, *list);
    if (status == VEMO_OK) status = PrepareNewEntry(*list, path);
    if (status != VEMO_OK) return status;
    const uint32_t offset = DataEnd(record);
    fields.number = static_cast<uint16_t>(list->count + 1);
    fields.length = static_cast<uint16_t>(kFileRecordFixedSize + std::strlen(path));
    CatalogEntry entry = MakeEntry(fields, path);
    status = AppendFileRecord(record, offset, fields, path);
    if (status != VEMO_OK) return status;
    AppendEntry(*list, offset, std::move(entry));
    record.headerDirty = true;
    return VEMO_OK;
}

VemoStatus GetDirectoryPath(FileInfo& record, uint32_t index, char* buffer, uint16_t* length) {
    OffsetList& list = CatalogOf(record).directories();
    if (index == 0 || index > list.count) return VEMO_ERR_PARAMETER;
    if (buffer != nullptr && length == nullptr) return VEMO_ERR_PARAMETER;
    VemoStatus status = CheckPosition(list, index);
    if (status != VEMO_OK) return status;
    return CopyTextOut(buffer, length, EntryAt(list, index).path.c_str());
}

VemoStatus GetFileEntry(FileInfo& record, uint32_t kind, uint32_t index,
                        const FileEntryOutputs& outputs) {
    // Cleared first, so that a caller sees null after any of the early failures below.
    if (outputs.programIdTemplate != nullptr) *outputs.programIdTemplate = nullptr;
    OffsetList* list = nullptr;
    VemoStatus status = ListForKind(record, kind, &list);
    if (status == VEMO_OK) status = CheckPosition(*list, index);
    if (status != VEMO_OK) return status;
    // Allocated before the other outputs are stored, so running out of memory leaves those as they
    // were.
    auto* copy = static_cast<uint8_t*>(std::malloc(8));
    if (copy == nullptr) return VEMO_ERR_SYSTEM;
    const CatalogEntry& entry = EntryAt(*list, index);
    StoreFields(entry.fields, outputs);
    std::memcpy(copy, entry.fields.programIdTemplate.data(), 8);
    // A caller that asked for the template owns the copy from here on, also when CopyTextOut then
    // fails.
    if (outputs.programIdTemplate != nullptr) {
        *outputs.programIdTemplate = copy;
    } else {
        std::free(copy);
    }
    return CopyTextOut(outputs.buffer, outputs.length, entry.path.c_str());
}
