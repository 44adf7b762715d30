// The catalog's lists: adding and removing directories, adding single files, and reading
// entries back. The callers have validated the handle and, for changes, that the catalog is
// writable.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/catalog_file.h"

// Adds the directory (normalised) at the end of the directory list and marks the catalog stale.
VemoStatus AddDirectory(FileInfo& record, const char* directory);

// Removes a directory other than directory 1, and the file entries found in it.
VemoStatus RemoveDirectory(FileInfo& record, const char* directory);

// Identifies one file by its magic (or, failing that, as a format file by its name), reads
// its version, scope, template and locale value, and appends its entry. A full list is
// VEMO_ERR_FILE_FULL, also for a path that is listed already; otherwise a listed path is
// VEMO_ERR_DUPLICATE.
VemoStatus AddFileEntry(FileInfo& record, const char* path, uint16_t directoryNumber);

// Copies the stored path of the directory at the 1-based position.
VemoStatus GetDirectoryPath(FileInfo& record, uint32_t index, char* buffer, uint16_t* length);

// The outputs of VemoCatalogGetFile; every pointer may be null.
struct FileEntryOutputs {
    uint8_t* scope = nullptr;
    uint8_t** programIdTemplate = nullptr;
    uint16_t* directoryNumber = nullptr;
    uint16_t* dataVersionMajor = nullptr;
    uint8_t* dataVersionMinor = nullptr;
    uint32_t* locale = nullptr;
    char* buffer = nullptr;
    uint16_t* length = nullptr;
};

// Reads the entry at the 1-based position of the kind's list into the outputs.
VemoStatus GetFileEntry(FileInfo& record, uint32_t kind, uint32_t index,
                        const FileEntryOutputs& outputs);
