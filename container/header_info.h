// Reading and setting the human-readable and version parts of a file's common header: the three
// text blocks, the four information numbers, the data version with its UTC time stamp, and the
// scope and program ID. Setters only change the record and mark the header dirty; the header
// reaches the file when the file is closed.
#pragma once

#include <cstdint>
#include <string>

#include "core/file_info.h"

// A caller's text buffer with its in/out length, as CopyTextOut takes them.
struct TextOutput {
    char* buffer = nullptr;
    uint16_t* length = nullptr;
};

// Copies the version banner, the creator text and the description out, in this order. The
// banner is cut at its end-of-file mark (0x1A) in the caller's buffer, its reported length
// staying that of the full copy. A copy that fails or is cut skips the texts after it.
VemoStatus CopyHeaderTexts(const FileInfo& record, TextOutput version, TextOutput creator,
                           TextOutput description);

// What VemoSetFileHdrInfo sets. telephone and webAddress may be null or empty (both mean
// absent); description may be null (an empty description).
struct HeaderInfo {
    const char* creator = nullptr;
    const char* telephone = nullptr;
    const char* webAddress = nullptr;
    const char* description = nullptr;
    uint8_t infoByteA = 0;
    uint32_t infoValueA = 0;  // low 24 bits kept
    uint8_t infoByteB = 0;
    uint32_t infoValueB = 0;  // low 24 bits kept
};

// The creator text built piece by piece within the 256 characters of its block.
std::string ComposeCreatorText(const char* creator, const char* telephone, const char* webAddress);

// Sets the creator text, description and numbers of a writable file and clears
// headerInfoPending. VEMO_ERR_NO_MODIFY for a read-only file, VEMO_ERR_PARAMETER for a null
// creator.
VemoStatus SetFileHdrInfo(FileInfo& record, const HeaderInfo& info);

// The version banner of a file of the kind at this data version; empty for an unknown kind.
std::string VersionBanner(uint32_t kind, uint16_t dataVersionMajor, uint8_t dataVersionMinor);

// Sets the data version (never lower than the file's), banner, scope, program ID and the UTC
// time stamp of a writable file and clears versionPending.
VemoStatus SetFileVersion(FileInfo& record, uint16_t dataVersionMajor, uint8_t dataVersionMinor,
                          uint8_t scope, const uint8_t* programId);

// Hands out a malloc'd copy of the 8-byte program ID (released with VemoFreeByteArray).
VemoStatus CopyProgramId(const FileInfo& record, uint8_t** programId);
