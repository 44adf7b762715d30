// The records of the catalog's data region: directory records and file records, each a
// length-framed record with a 2-byte number in front.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "catalog/catalog_body.h"

// Size of the number and length fields in front of every record body.
constexpr uint32_t kRecordFrameSize = 4;
// Size of a file record's fields before its path text.
constexpr uint32_t kFileRecordFixedSize = 20;
constexpr size_t kMaxStoredPathLength = 255;

struct FileRecordFields {
    uint16_t number = 0;
    uint16_t length = 0;  // length of the record after its length field
    uint8_t kind = 0;
    uint8_t scope = 0;
    std::array<uint8_t, 8> programIdTemplate{};
    uint16_t directoryNumber = 0;
    uint16_t dataVersionMajor = 0;
    uint8_t dataVersionMinor = 0;
    uint32_t locale = 0;
};

// Writes a directory record at offset (the end of the data region) and takes it into the data
// region. A path longer than 255 characters is VEMO_ERR_PARAMETER, with nothing written.
VemoStatus AppendDirectoryRecord(FileInfo& record, uint32_t offset, uint16_t number,
                                 const std::string& path);

// Writes a file record at offset (the end of the data region) and takes it into the data
// region. The number in fields is the record's number; its length is ignored.
VemoStatus AppendFileRecord(FileInfo& record, uint32_t offset, const FileRecordFields& fields,
                            const std::string& path);

// Reads the fields of the file record at offset; leaves the position at its path.
VemoStatus ReadFileRecord(FileInfo& record, uint32_t offset, FileRecordFields* fields);

// Reads the path of the record at offset in the list.
VemoStatus ReadRecordPath(FileInfo& record, const OffsetList& list, uint32_t offset,
                          std::string* path);

// Reads the length field of the record at offset and gives the offset just behind the record.
VemoStatus ReadRecordEnd(FileInfo& record, uint32_t offset, uint32_t* end);

// The position (1-based) of the list's record whose path equals path, ignoring ASCII letter
// case; VEMO_ERR_NOT_FOUND when there is none.
VemoStatus FindRecordByPath(FileInfo& record, const OffsetList& list, const std::string& path,
                            uint16_t* position);
