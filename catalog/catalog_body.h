// The catalog's body: the index that follows the common header (stale flag, five counts and
// five offset tables), read into the catalog's extension and written back from it.
#pragma once

#include <cstdint>

#include "catalog/catalog_file.h"
#include "core/file_info.h"

// The format version of the catalogs the library creates (the large header).
constexpr uint8_t kCatalogFormatVersion = 2;

// Reads the header and the index of a freshly registered catalog record, and checks that the
// index describes records that lie in the data region.
VemoStatus ReadCatalogBody(FileInfo& record);

// Gives a new, empty catalog its header and index in memory.
VemoStatus InitCatalogBody(FileInfo& record);

// Writes the header, the stale flag, the counts and the used part of the offset tables, then
// fixes the header length and CRC.
VemoStatus WriteCatalogBody(FileInfo& record);
