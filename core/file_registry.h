// The process-wide registry of open-file records. A handle is only ever dereferenced after it
// was found here.
#pragma once

#include <cstdint>

#include "core/file_info.h"

// Creates a record of the kind and links it at the head of the registry. A kind outside 1 to 4
// still registers the record but returns VEMO_ERR_UNIMPLEMENTED; the caller releases it.
VemoStatus RegisterFileInfo(uint32_t kind, FileInfo** record);

// Finds the handle in the registry and checks it is open and of the demanded kind (0: any; of
// another kind: the demanded kind's wrong-kind status). On success moves the record to the front
// and stores it in record (which may be null).
VemoStatus ValidateFileInfo(const void* handle, uint32_t kind, FileInfo** record = nullptr);

// Unlinks and destroys the record held by the variable, and clears the variable.
void ReleaseFileInfo(FileInfo** record);

// The head of the registry (for tests of its order).
const FileInfo* FileRegistryHead();
