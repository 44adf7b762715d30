// The process-wide registry of open-file records (core/handle_registry.h). A handle is only
// ever dereferenced after it was found here.
#pragma once

#include <cstdint>

#include "core/file_info.h"
#include "core/handle_registry.h"
#include "core/lock_order.h"

// Creates a record of the kind and registers it. A kind outside 1 to 4 still registers the
// record but returns VEMO_ERR_UNIMPLEMENTED; the caller releases it.
VemoStatus RegisterFileInfo(uint32_t kind, FileInfo** record);

// Checks a caller's handle: registered, open and of the demanded kind (0: any; of another
// kind: the demanded kind's wrong-kind status); on success stores the record in record (which
// may be null). On entry *record may already hold the record that the caller found and holds
// for this handle (api/held_record.h), which is then checked without a second search.
VemoStatus ValidateFileInfo(const void* handle, uint32_t kind, FileInfo** record = nullptr);

// Takes the record held by the variable out of the registry (its handle is refused from now
// on), destroys it, and clears the variable.
void ReleaseFileInfo(FileInfo** record);

// The registry slot a file handle could name (api/held_record.h locks it); null when none.
using FileSlot = HandleSlot<FileInfo, FileLock>;
FileSlot* FindFileSlot(const void* handle);

// The handle of a registered record.
inline FileInfoHandle HandleOfFile(const FileInfo* record) {
    return reinterpret_cast<FileInfoHandle>(record->handle);
}

// How many records are registered, and one of them or null (for tests).
size_t RegisteredFileCount();
const FileInfo* FileRegistryHead();
