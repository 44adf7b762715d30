// The catalog's lists: adding and removing directories, adding single files, and reading
// entries back. The callers have validated the handle and, for changes, that the catalog is
// writable.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "catalog/catalog_body.h"

// Adds the directory (normalised) at the end of the directory list and marks the catalog stale.
VemoStatus AddDirectory(FileInfo& record, const char* directory);

// Removes a directory other than directory 1, and the file entries found in it.
VemoStatus RemoveDirectory(FileInfo& record, const char* directory);

// The folded paths of the four file lists, kept while a refresh fills them so that the check
// for duplicates need not read every record again for every file.
using KnownFilePaths = std::array<std::unordered_set<std::string>, 4>;

// Identifies one file by its magic (or, failing that, as a format file by its name), reads
// its version, scope, template and locale value, and appends its entry. With known, the
// duplicate check uses (and updates) those paths instead of reading the list.
VemoStatus AddFileEntry(FileInfo& record, const char* path, uint16_t directoryNumber,
                        KnownFilePaths* known = nullptr);

// One pass over a file list: keeps the entries whose directory number equals directoryNumber
// (keep false) or differs from it (keep true), in their order.
VemoStatus DropFileEntries(FileInfo& record, OffsetList& list, bool keep, uint16_t directoryNumber);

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
