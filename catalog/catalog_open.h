// Opening a catalog by its directory, creating a missing one.
#pragma once

#include <cstdint>

#include "core/file_info.h"

// Opens "VEMO.CAT" in the directory: read-only, or for update (creating a missing catalog
// with its header texts, its version and the directory as directory 1, and refreshing a stale
// one). On failure nothing stays open or registered and opened is not written.
VemoStatus OpenCatalog(const char* directory, bool readOnly, FileInfo** opened);
