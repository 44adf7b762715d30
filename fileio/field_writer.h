// The writing twin of FieldReader: a run of field writes through the codec in which the first
// failure wins; once a step fails, the later steps write nothing and status() keeps that first
// failure. Each step writes at the record's position, in the order and width the calls give.
#pragma once

#include <cstdint>

#include "core/file_info.h"
#include "fileio/codec.h"

class FieldWriter {
  public:
    explicit FieldWriter(FileInfo& record) : record_(record) {}

    FieldWriter& Seek(uint32_t offset) {
        return Then([&] { return CodecSeek(record_, offset); });
    }

    FieldWriter& U8(uint8_t value) {
        return Then([&] { return CodecWriteU8(record_, value); });
    }
    FieldWriter& U16(uint16_t value) {
        return Then([&] { return CodecWriteU16(record_, &value); });
    }
    // The low 24 bits of value.
    FieldWriter& U24(uint32_t value) {
        return Then([&] { return CodecWriteU24(record_, &value); });
    }
    FieldWriter& U32(uint32_t value) {
        return Then([&] { return CodecWriteU32(record_, &value); });
    }
    FieldWriter& Bytes(const void* data, uint32_t count) {
        return Then([&] { return CodecWrite(record_, data, count); });
    }
    // A counted text: the length byte, then length characters.
    FieldWriter& Text(const char* text, uint8_t length) {
        return Then([&] { return CodecWriteText(record_, text, length); });
    }
    // The text in a block of width bytes (CodecWriteFixedText).
    FieldWriter& FixedText(const char* text, uint16_t width) {
        return Then([&] { return CodecWriteFixedText(record_, text, width); });
    }
    // Entries 1 to count of the table.
    FieldWriter& Table(uint32_t count, const OffsetTable* table) {
        return Then([&] { return WriteOffsetTable(record_, count, table); });
    }

    // Runs any other step that gives a status (a nested write, a fix-up of what was written).
    template <typename Step>
    FieldWriter& Then(Step&& step) {
        if (status_ == VEMO_OK) status_ = step();
        return *this;
    }

    VemoStatus status() const { return status_; }

  private:
    FileInfo& record_;
    VemoStatus status_ = VEMO_OK;
};
