// The records of the catalog's data region: directory records and file records, each a
// length-framed record with a 2-byte number in front.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/catalog_file.h"

// Size of the number and length fields in front of every record body.
constexpr uint32_t kRecordFrameSize = 4;
// Size of a file record's fields before its path text.
constexpr uint32_t kFileRecordFixedSize = 20;
constexpr size_t kMaxStoredPathLength = 255;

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
