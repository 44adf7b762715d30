// A run of field reads through the codec in which the first failure wins: once a step fails,
// the later steps are skipped and status() keeps that first failure. Each step reads at the
// record's position, in the order and width the calls give.
#pragma once

#include <cstdint>
#include <string>

#include "core/file_info.h"
#include "fileio/codec.h"

class FieldReader {
  public:
    explicit FieldReader(FileInfo& record) : record_(record) {}

    FieldReader& Seek(uint32_t offset) {
        return Then([&] { return CodecSeek(record_, offset); });
    }
    // Stores the position in record.lastPosition.
    FieldReader& Tell() {
        return Then([&] { return CodecTell(record_); });
    }

    FieldReader& U8(uint8_t* value) { return Read(CodecReadU8, value); }
    FieldReader& U16(uint16_t* value) { return Read(CodecReadU16, value); }
    FieldReader& U24(uint32_t* value) { return Read(CodecReadU24, value); }
    FieldReader& U32(uint32_t* value) { return Read(CodecReadU32, value); }
    FieldReader& Text(std::string* text) { return Read(CodecReadText, text); }
    FieldReader& Bytes(void* data, uint32_t count) {
        return Then([&] { return CodecRead(record_, data, count); });
    }
    // An offset table of count entries with room for reserveCount (ReadOffsetTable).
    FieldReader& Table(uint32_t reserveCount, uint32_t count, OffsetTable* table) {
        return Then([&] { return ReadOffsetTable(record_, reserveCount, count, table); });
    }

    // Runs any other step that gives a status (a nested read, a check of what was read).
    template <typename Step>
    FieldReader& Then(Step&& step) {
        if (status_ == VEMO_OK) status_ = step();
        return *this;
    }

    VemoStatus status() const { return status_; }

  private:
    template <typename ReadField, typename Value>
    FieldReader& Read(ReadField read, Value* value) {
        return Then([&] { return read(record_, value); });
    }

    FileInfo& record_;
    VemoStatus status_ = VEMO_OK;
};
