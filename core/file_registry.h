// The process-wide registry of open-file records (core/handle_registry.h). A handle is only
// ever dereferenced after it was found here.
#pragma once

#include <cstdint>
#include <memory>

#include "core/file_info.h"

// Creates a record of the kind and registers it. A kind outside 1 to 4 still registers the
// record but returns VEMO_ERR_UNIMPLEMENTED; the caller releases it.
VemoStatus RegisterFileInfo(uint32_t kind, FileInfo** record);

// Checks a caller's handle: registered, open and of the demanded kind (0: any; of another
// kind: the demanded kind's wrong-kind status); on success stores the record in record (which
// may be null). On entry *record may already hold the record that the caller found and holds
// for this handle (api/held_record.h), which is then checked without a second search.
VemoStatus ValidateFileInfo(const void* handle, uint32_t kind, FileInfo** record = nullptr);

// Takes the record held by the variable out of the registry (its handle is refused from now
// on), frees what it owns, and clears the variable. The record itself goes when the last call
// that still holds it ends.
void ReleaseFileInfo(FileInfo** record);

// The record a handle names, held for the caller; null when the handle names none.
std::shared_ptr<FileInfo> FindFileInfo(const void* handle);

// The handle of a registered record.
inline FileInfoHandle HandleOfFile(const FileInfo* record) {
    return reinterpret_cast<FileInfoHandle>(record->handle);
}

// How many records are registered, and one of them or null (for tests).
size_t RegisteredFileCount();
const FileInfo* FileRegistryHead();
