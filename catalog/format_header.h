// The header statement of a format file, which names the program-ID template and the scope of
// the devices the file applies to:
//     set program_id 80:00:0c:50:00:03:04:05;
//     set selector manufacturer and device_class;
#pragma once

#include <cstdint>
#include <cstdio>

#include "vemo32r.h"

// One state of the header grammar: the keyword it expects (null for a template byte of two
// hexadecimal digits), the state after a match (0 ends the scan), and whether a mismatch tries
// the following state with the same token.
struct FormatHeaderState {
    const char* keyword;
    uint8_t next;
    bool alternative;
};

constexpr uint8_t kFormatHeaderStateCount = 39;  // state 0 is not used
extern const FormatHeaderState FormatHeaderStates[kFormatHeaderStateCount];

// Scans the header statement of the format file at path. On success fills the 8-byte template,
// the scope (0 to 6) and the data version 0.0; every output may be null. Any failure (file not
// readable, unexpected token, malformed byte, end of file before the selector statement ends)
// is VEMO_ERR_NOT_FMT_FILE, with the outputs untouched.
VemoStatus ScanFormatHeader(const char* path, uint16_t* dataVersionMajor, uint8_t* dataVersionMinor,
                            uint8_t* scope, uint8_t* templateBytes);

// The same scan of a format file open as stream, from its current position.
VemoStatus ScanFormatHeaderIn(std::FILE* stream, uint16_t* dataVersionMajor,
                              uint8_t* dataVersionMinor, uint8_t* scope, uint8_t* templateBytes);
