// The field reader and writer through which every binary file is read and written: big-endian
// integers, counted and fixed texts, offset tables, length-framed records and the ordered key
// search over an offset table. Each operation works on the record's window at its position.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/file_info.h"
#include "fileio/window_file.h"

// An offset table in memory: slot 0 unused, entry i in slot i.
using OffsetTable = std::vector<uint32_t>;

VemoStatus CodecSeek(FileInfo& record, uint32_t offset);
VemoStatus CodecTell(FileInfo& record);  // stores the position in record.lastPosition

VemoStatus CodecRead(FileInfo& record, void* data, uint32_t count);
VemoStatus CodecReadU8(FileInfo& record, uint8_t* value);
VemoStatus CodecReadU16(FileInfo& record, uint16_t* value);
VemoStatus CodecReadU24(FileInfo& record, uint32_t* value);
VemoStatus CodecReadU32(FileInfo& record, uint32_t* value);
VemoStatus CodecReadReversed(FileInfo& record, void* data, uint32_t count);
// Reads a counted text (length byte, then the characters).
VemoStatus CodecReadText(FileInfo& record, std::string* text);
// Reads count entries into a table of max(reserveCount, count) entries plus slot 0. A table
// that would run past the end of the file fails with VEMO_ERR_SYSTEM before anything is
// allocated. table must be empty on entry.
VemoStatus ReadOffsetTable(FileInfo& record, uint32_t reserveCount, uint32_t count,
                           OffsetTable* table);

VemoStatus CodecWrite(FileInfo& record, const void* data, uint32_t count);
VemoStatus CodecWriteU8(FileInfo& record, uint8_t value);
VemoStatus CodecWriteU16(FileInfo& record, const uint16_t* value);
VemoStatus CodecWriteU24(FileInfo& record, const uint32_t* value);
VemoStatus CodecWriteU32(FileInfo& record, const uint32_t* value);
VemoStatus CodecWriteText(FileInfo& record, const char* text, uint8_t length);
VemoStatus CodecWriteFixedText(FileInfo& record, const char* text, uint16_t width);
VemoStatus WriteOffsetTable(FileInfo& record, uint32_t count, const OffsetTable* table);

// Call after writing inside the data region: grows dataLength to the position and marks the
// data (and, when it grew, the header) dirty.
VemoStatus NoteDataWritten(FileInfo& record);
// With the end of a just-written length-framed record in lastPosition, writes its body length.
VemoStatus PatchRecordLength(FileInfo& record, uint32_t recordStart, uint16_t prefixSize);
// Copies the length-framed record at from to to.
VemoStatus MoveRecord(FileInfo& record, uint32_t from, uint32_t to, uint16_t prefixSize);

// Compares the sought key with the item an offset table entry designates: a positive order
// when the key comes after the item, 0 on a match, negative when it comes before.
using CompareEntry = std::function<VemoStatus(uint32_t entry, int32_t* order)>;

// Linear search of a table sorted ascending; stops at the first entry that sorts after the key.
// index (may be null) receives the 1-based entry number of the match.
VemoStatus SearchKeyChain(const OffsetTable* table, uint32_t count, uint32_t* index,
                          const CompareEntry& compareEntry);
