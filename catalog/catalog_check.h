// Checks of a catalog read from disk: the index and the records it points at must describe a
// sound data region before anything relies on them. A catalog that fails them is reported as
// VEMO_ERR_NOT_CATALOG, and nothing is ever written into it.
#pragma once

#include <cstdint>

#include "core/file_info.h"

// With the counts read: the offset tables fit in the header region, and the data region lies
// behind it and inside the file.
VemoStatus CheckCatalogIndex(FileInfo& record, uint32_t headerSize);

// With the offset tables read: every record lies in the data region behind the data CRC, its
// length agrees with its path, and no two records share a byte.
VemoStatus CheckCatalogRecords(FileInfo& record);
