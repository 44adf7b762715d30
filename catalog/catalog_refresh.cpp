#include "catalog/catalog_refresh.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/catalog_entries.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_lists.h"
#include "catalog/catalog_records.h"
#include "platform/directory.h"
#include "platform/system_failure.h"

namespace {

constexpr size_t kMaxScannedPathLength = 259;

// Empties the four file lists, unless one holds a file added by itself; then they stay.
VemoStatus DropScannedEntries(FileInfo& record) {
    CatalogExtension& catalog = CatalogOf(record);
    for (size_t kind = kLanguageList; kind < kCatalogListCount; ++kind) {
        for (const CatalogEntry& entry : catalog.lists[kind].entries) {
            if (entry.fields.directoryNumber == 0) return VEMO_ERR_UNIMPLEMENTED;
        }
    }
    for (size_t kind = kLanguageList; kind < kCatalogListCount; ++kind) {
        KeepEntries(catalog.lists[kind], [](const CatalogEntry&) { return false; });
    }
    return VEMO_OK;
}

struct RecordSpan {
    uint32_t start = 0;
    uint32_t end = 0;  // the byte behind the record
    uint32_t index = 0;
};

// Moves the highest directory record into the largest gap between directory records, when it
// fits there.
VemoStatus CompactDirectoryRecords(FileInfo& record) {
    OffsetList& list = CatalogOf(record).directories();
    std::vector<RecordSpan> spans;
    for (uint32_t i = 1; i <= list.count; ++i) {
        RecordSpan span{list.offsets[i], 0, i};
        VemoStatus status = ReadRecordEnd(record, span.start, &span.end);
        if (status != VEMO_OK) return status;
        spans.push_back(span);
    }
    if (spans.size() < 2) return VEMO_OK;
    std::vector<uint32_t> starts;
    for (const RecordSpan& span : spans) starts.push_back(span.start);
    std::sort(starts.begin(), starts.end());
    uint32_t gap = 0, gapStart = 0;
    const RecordSpan* highest = &spans[0];
    for (const RecordSpan& span : spans) {
        if (span.start > highest->start) highest = &span;
        auto next = std::lower_bound(starts.begin(), starts.end(), span.end);
        if (next != starts.end() && *next - span.end > gap) {
            gap = *next - span.end;
            gapStart = span.end;
        }
    }
    const uint32_t size = highest->end - highest->start;
    if (gap == 0 || gap < size) return VEMO_OK;
    VemoStatus status = MoveRecord(record, highest->start, gapStart, 2);
    if (status == VEMO_OK) list.offsets[highest->index] = gapStart;
    return status;
}

// Cuts the data region, and the file, behind the last record.
VemoStatus CutDataRegion(FileInfo& record) {
    uint32_t last = record.dataStart + 1;  // the data CRC's second byte
    for (const OffsetList& list : CatalogOf(record).lists) {
        for (uint32_t i = 1; i <= list.count; ++i) {
            uint32_t end = 0;
            VemoStatus status = ReadRecordEnd(record, list.offsets[i], &end);
            if (status != VEMO_OK) return status;
            last = std::max(last, end - 1);
        }
    }
    record.dataLength = last - record.dataStart + 1;
    WindowResize(*record.window, last + 1);
    if (record.window->error != 0) return VEMO_ERR_SYSTEM;
    record.headerDirty = true;
    record.dataDirty = true;
    return VEMO_OK;
}

// Names that a scan passes over: editor backups and temporary files.
bool SkippedName(const std::string& name) {
    std::string base, extension;
    platform::SplitFileName(name, &base, &extension);
    return base.find('~') != std::string::npos ||
           extension.find_first_of("~#$") != std::string::npos;
}

VemoStatus ScanDirectory(FileInfo& record, uint16_t position) {
    const std::string directory = EntryAt(CatalogOf(record).directories(), position).path;
    std::vector<platform::DirectoryEntry> entries;
    // A directory that cannot be enumerated is passed over, unless the system failed.
    const uint64_t failures = platform::SystemFailures();
    if (!platform::ListDirectory(directory + "*.*", &entries)) {
        return platform::SystemFailures() != failures ? VEMO_ERR_SYSTEM : VEMO_OK;
    }
    for (const platform::DirectoryEntry& entry : entries) {
        if (entry.subdirectory || entry.hidden || entry.system) continue;
        if (SkippedName(entry.name)) continue;
        if (directory.size() + entry.name.size() > kMaxScannedPathLength) continue;
        // A file that cannot be catalogued is passed over; a failure of the system while it
        // is read (which would drop it silently) or of the catalog file itself ends the scan.
        const uint64_t before = platform::SystemFailures();
        AddFileEntry(record, (directory + entry.name).c_str(), position);
        if (record.window->error != 0 || platform::SystemFailures() != before) {
            return VEMO_ERR_SYSTEM;
        }
    }
    return VEMO_OK;
}

}  // namespace

VemoStatus RefreshCatalog(FileInfo& record) {
    VemoStatus status = DropScannedEntries(record);
    if (status == VEMO_OK) status = CompactDirectoryRecords(record);
    if (status == VEMO_OK) status = CutDataRegion(record);
    CatalogExtension& catalog = CatalogOf(record);
    for (uint32_t i = 1; status == VEMO_OK && i <= catalog.directories().count; ++i) {
        status = ScanDirectory(record, static_cast<uint16_t>(i));
    }
    if (status != VEMO_OK) return status;
    catalog.stale = 0;
    record.headerDirty = true;
    return VEMO_OK;
}
