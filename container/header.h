// The header common to the catalog and every binary resource file, and its two CRCs.
#pragma once

#include <cstdint>
#include <span>

#include "container/crc16.h"
#include "core/file_info.h"

// Supported format versions of a kind (1 to 4); false for any other kind.
bool SupportedFormatRange(uint32_t kind, uint8_t* lowest, uint8_t* highest);

// The length of the header's fixed fields in the record's form: 800 bytes, 802 when large.
uint32_t FixedHeaderLength(const FileInfo& record);

// Reads and checks the header into the record; leaves the position at the end of the header.
VemoStatus ReadHeader(FileInfo& record, bool verifyCrc);
// Gives a new file a header in memory.
VemoStatus InitHeader(FileInfo& record, uint8_t formatVersion);
// Writes the header at offset 0 (catalogs only), with placeholders for length and CRC.
VemoStatus WriteHeader(FileInfo& record);
// With the position at the end of the header region: fixes headerLength and the header CRC.
VemoStatus FinishHeader(FileInfo& record);

// The CRCs of the file as it stands; both restore the position they found.
VemoStatus HeaderCrc(FileInfo& record, uint16_t* crc);
VemoStatus DataCrc(FileInfo& record, uint16_t* crc);
// Recomputes the data CRC and stores it at dataStart.
VemoStatus WriteDataCrc(FileInfo& record);

// Compare the stored CRCs with the file's contents.
VemoStatus CheckHeaderCrc(FileInfo& record);
VemoStatus CheckDataCrc(FileInfo& record);
