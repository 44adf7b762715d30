// The dependency code of a device: one 32-bit value condensing the language, type and FPT files
// of a catalog that apply to a program ID (their paths, data versions, sizes and time stamps),
// so that a caller can tell later whether any of them changed.
#pragma once

#include <cstdint>

#include "core/file_info.h"

// Computes the code for the program ID over a validated catalog record: the CRC of the matching
// files' paths in the high 16 bits, the CRC of their versions, sizes and time stamps in the low
// 16 bits. dependencyCode (may be null) is written only on success. A stale catalog gives
// VEMO_ERR_STALE_CATALOG, a matching file whose status cannot be read VEMO_ERR_SYSTEM.
VemoStatus ComputeDependencyCode(FileInfo& catalog, const uint8_t* programId,
                                 uint32_t* dependencyCode);
