#include "catalog/catalog_lists.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "catalog/catalog_paths.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_space.h"
#include "catalog/format_header.h"
#include "container/file_open.h"
#include "core/status_text.h"

namespace {

// Decides for the record at an offset whether it stays in its list.
using KeepEntry = std::function<VemoStatus(uint32_t offset, bool* keep)>;

// One pass over a list: the entries that stay close up in their order.
VemoStatus FilterList(OffsetList& list, const KeepEntry& keepEntry) {
    uint32_t kept = 0;
    VemoStatus status = VEMO_OK;
    for (uint32_t i = 1; i <= list.count; ++i) {
        bool keep = false;
        status = keepEntry(list.offsets[i], &keep);
        if (status != VEMO_OK) break;
        if (keep) list.offsets[++kept] = list.offsets[i];
    }
    list.count = static_cast<uint16_t>(kept);
    return status;
}

// True when path names an entry directly inside the directory (whose path ends in a
// separator), as a refresh builds the paths of the files it finds.
bool DirectlyInside(const std::string& path, const std::string& directory) {
    if (path.size() <= directory.size()) return false;
    if (!SamePathIgnoringCase(path.substr(0, directory.size()), directory)) return false;
    return path.find_first_of("\\/", directory.size()) == std::string::npos;
}

bool NamedAsFormatFile(const std::string& path) {
    const size_t dot = path.rfind('.');
    return path.size() >= 5 && dot != std::string::npos &&
           SamePathIgnoringCase(path.substr(dot), ".FMT");
}

// Version, scope and template from the file's header, and the locale of a language file.
VemoStatus ReadResourceFields(const char* path, FileRecordFields* fields) {
    FileInfo* file = nullptr;
    VemoStatus status = OpenResourceFile(path, fields->kind, 1, true, &file);
    if (status != VEMO_OK) return status;
    fields->dataVersionMajor = file->dataVersionMajor;
    fields->dataVersionMinor = file->dataVersionMinor;
    fields->scope = file->scope;
    fields->programIdTemplate = file->programId;
    if (fields->kind == VEMO_FILE_LANGUAGE) {
        status =
            VemoGetLangFileInfo(reinterpret_cast<FileInfoHandle>(file), &fields->locale, nullptr);
    }
    const VemoStatus closed = CloseFileInfo(file);
    return status != VEMO_OK ? status : closed;
}

VemoStatus IdentifyFile(const char* path, FileRecordFields* fields) {
    uint32_t kind = 0;
    VemoStatus status = PeekFileKind(path, &kind);
    if (status == VEMO_ERR_FILE_TYPE && kind == 0 && NamedAsFormatFile(path)) {
        fields->kind = VEMO_FILE_FORMAT;
        return ScanFormatHeader(path, &fields->dataVersionMajor, &fields->dataVersionMinor,
                                &fields->scope, fields->programIdTemplate.data());
    }
    if (status != VEMO_OK) return status;
    fields->kind = static_cast<uint8_t>(kind);
    return ReadResourceFields(path, fields);
}

// Makes room for one more entry in the list.
VemoStatus EnsureSlot(FileInfo& record, OffsetList& list) {
    return list.count < list.capacity ? VEMO_OK : GrowList(record, list);
}

// VEMO_OK when no record of the list has the path, VEMO_ERR_DUPLICATE when one has.
VemoStatus CheckNotListed(FileInfo& record, const OffsetList& list, const std::string& path) {
    uint16_t position = 0;
    VemoStatus status = FindRecordByPath(record, list, path, &position);
    if (status == VEMO_OK) return VEMO_ERR_DUPLICATE;
    return status == VEMO_ERR_NOT_FOUND ? VEMO_OK : status;
}

// The same check for a file, against the known paths of its list when they are given.
VemoStatus CheckNewFile(FileInfo& record, const OffsetList& list, const std::string& path,
                        const std::unordered_set<std::string>* known) {
    if (known == nullptr) return CheckNotListed(record, list, path);
    return known->count(FoldedPath(path)) != 0 ? VEMO_ERR_DUPLICATE : VEMO_OK;
}

VemoStatus EntryOffset(const OffsetList& list, uint32_t index, uint32_t* offset) {
    if (index == 0 || index > list.count) return VEMO_ERR_PARAMETER;
    if (list.offsets.size() <= index || list.offsets[index] == 0) return VEMO_ERR_INTERNAL;
    *offset = list.offsets[index];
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
    VemoStatus status = CheckNotListed(record, list, path);
    if (status == VEMO_OK) status = EnsureSlot(record, list);
    const uint32_t offset = DataEnd(record);
    if (status == VEMO_OK) {
        status = AppendDirectoryRecord(record, offset, static_cast<uint16_t>(list.count + 1), path);
    }
    if (status != VEMO_OK) return status;
    list.offsets[++list.count] = offset;
    catalog.stale = 1;
    record.headerDirty = true;
    return VEMO_OK;
}

VemoStatus RemoveDirectory(FileInfo& record, const char* directory) {
    if (directory == nullptr) return VEMO_ERR_PARAMETER;
    const std::string path = NormaliseDirectory(directory);
    CatalogExtension& catalog = CatalogOf(record);
    OffsetList& list = catalog.directories();
    uint16_t position = 0;
    VemoStatus status = FindRecordByPath(record, list, path, &position);
    if (status != VEMO_OK) return status;
    if (position == 1) return VEMO_ERR_PARAMETER;
    std::string stored;
    status = ReadRecordPath(record, list, list.offsets[position], &stored);
    if (status != VEMO_OK) return status;
    list.offsets[position] = list.offsets[list.count];
    --list.count;
    record.headerDirty = true;
    // The files found in the directory go: those a refresh built from its stored path.
    VemoStatus first = VEMO_OK;
    for (size_t kind = kLanguageList; kind < kCatalogListCount; ++kind) {
        OffsetList& files = catalog.lists[kind];
        status = FilterList(files, [&](uint32_t offset, bool* keep) {
            FileRecordFields fields;
            std::string filePath;
            VemoStatus read = ReadFileRecord(record, offset, &fields);
            if (read == VEMO_OK) read = CodecReadText(record, &filePath);
            *keep = fields.directoryNumber == 0 || !DirectlyInside(filePath, stored);
            return read;
        });
        if (first == VEMO_OK) first = status;
    }
    return first;
}

VemoStatus DropFileEntries(FileInfo& record, OffsetList& list, bool keep,
                           uint16_t directoryNumber) {
    return FilterList(list, [&](uint32_t offset, bool* keepEntry) {
        FileRecordFields fields;
        VemoStatus status = ReadFileRecord(record, offset, &fields);
        *keepEntry = (fields.directoryNumber == directoryNumber) != keep;
        return status;
    });
}

VemoStatus AddFileEntry(FileInfo& record, const char* path, uint16_t directoryNumber,
                        KnownFilePaths* known) {
    if (path == nullptr || std::strlen(path) > kMaxStoredPathLength) return VEMO_ERR_PARAMETER;
    FileRecordFields fields;
    fields.directoryNumber = directoryNumber;
    VemoStatus status = IdentifyFile(path, &fields);
    OffsetList* list = nullptr;
    if (status == VEMO_OK) status = ListForKind(record, fields.kind, &list);
    if (status != VEMO_OK) return status;
    std::unordered_set<std::string>* knownPaths =
        known != nullptr ? &(*known)[fields.kind - VEMO_FILE_LANGUAGE] : nullptr;
    status = CheckNewFile(record, *list, path, knownPaths);
    if (status == VEMO_OK) status = EnsureSlot(record, *list);
    const uint32_t offset = DataEnd(record);
    if (status == VEMO_OK) {
        fields.number = static_cast<uint16_t>(list->count + 1);
        status = AppendFileRecord(record, offset, fields, path);
    }
    if (status != VEMO_OK) return status;
    list->offsets[++list->count] = offset;
    record.headerDirty = true;
    if (knownPaths != nullptr) knownPaths->insert(FoldedPath(path));
    return VEMO_OK;
}

VemoStatus GetDirectoryPath(FileInfo& record, uint32_t index, char* buffer, uint16_t* length) {
    OffsetList& list = CatalogOf(record).directories();
    if (index == 0 || index > list.count) return VEMO_ERR_PARAMETER;
    if (buffer != nullptr && length == nullptr) return VEMO_ERR_PARAMETER;
    uint32_t offset = 0;
    VemoStatus status = EntryOffset(list, index, &offset);
    std::string path;
    if (status == VEMO_OK) status = ReadRecordPath(record, list, offset, &path);
    if (status == VEMO_OK) status = CopyTextOut(buffer, length, path.c_str());
    return status;
}

VemoStatus GetFileEntry(FileInfo& record, uint32_t kind, uint32_t index,
                        const FileEntryOutputs& outputs) {
    if (outputs.programIdTemplate != nullptr) *outputs.programIdTemplate = nullptr;
    OffsetList* list = nullptr;
    VemoStatus status = ListForKind(record, kind, &list);
    uint32_t offset = 0;
    if (status == VEMO_OK) status = EntryOffset(*list, index, &offset);
    if (status != VEMO_OK) return status;
    auto* copy = static_cast<uint8_t*>(std::malloc(8));
    if (copy == nullptr) return VEMO_ERR_SYSTEM;
    FileRecordFields fields;
    status = ReadFileRecord(record, offset, &fields);
    if (status != VEMO_OK) {
        std::free(copy);
        return status;
    }
    StoreFields(fields, outputs);
    std::memcpy(copy, fields.programIdTemplate.data(), 8);
    if (outputs.programIdTemplate != nullptr) {
        *outputs.programIdTemplate = copy;
    } else {
        std::free(copy);
    }
    std::string path;
    status = CodecReadText(record, &path);
    if (status == VEMO_OK) status = CopyTextOut(outputs.buffer, outputs.length, path.c_str());
    return status;
}
