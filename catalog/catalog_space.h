// Room in the catalog: growing a list's index space, and moving records out of the way of the
// index at the front of the data region.
#pragma once

#include <cstdint>

#include "catalog/catalog_file.h"

// Adds ten slots to the list (or the rest up to its limit) and reserves their index space.
// VEMO_ERR_FILE_FULL at the limit; a failure leaves the list as it was.
VemoStatus GrowList(FileInfo& record, OffsetList& list);

// Enlarges the reserved index area by bytes and moves records out of its way.
VemoStatus ReserveIndexSpace(FileInfo& record, uint32_t bytes);

// One step of clearing the beginning of the data region: skips free space in front of the
// first record, or moves the first record to the end of the data region.
VemoStatus MakeRoomAtFront(FileInfo& record);
