// Small helpers shared by the profile and member readers: a field reader that stops at the first
// failure, optional outputs, and the two info pairs both record kinds carry.
#pragma once

#include <cstdint>
#include <string>

#include "core/file_info.h"
#include "core/output.h"
#include "core/status_text.h"
#include "fileio/codec.h"

// Reads fields one after another; once a read fails, later reads are skipped and status()
// keeps the first failure.
class FieldReader {
  public:
    explicit FieldReader(FileInfo& record) : record_(record) {}

    FieldReader& U8(uint8_t* value) { return Step(CodecReadU8, value); }
    FieldReader& U16(uint16_t* value) { return Step(CodecReadU16, value); }
    FieldReader& U24(uint32_t* value) { return Step(CodecReadU24, value); }
    FieldReader& Text(std::string* text) { return Step(CodecReadText, text); }

    VemoStatus status() const { return status_; }

  private:
    template <typename Read, typename Value>
    FieldReader& Step(Read read, Value* value) {
        if (status_ == VEMO_OK) status_ = read(record_, value);
        return *this;
    }

    FileInfo& record_;
    VemoStatus status_ = VEMO_OK;
};

// Reads a counted name and hands it to the caller's buffer by the text-output rule.
inline VemoStatus ReadNameOut(FieldReader& in, char* buffer, uint16_t* length) {
    std::string name;
    if (in.Text(&name).status() != VEMO_OK) return in.status();
    return CopyTextOut(buffer, length, name.c_str());
}

// Seeks to base + distance; a sum past the 32-bit offset range cannot lie in any file and fails
// like a read past its end.
inline VemoStatus SeekPast(FileInfo& record, uint32_t base, uint32_t distance) {
    const uint64_t offset = uint64_t{base} + distance;
    if (offset > UINT32_MAX) return VEMO_ERR_SYSTEM;
    return CodecSeek(record, static_cast<uint32_t>(offset));
}

// The two carried 8-bit/24-bit pairs of profile and member records.
struct InfoPairs {
    uint8_t byte1 = 0;
    uint32_t value1 = 0;
    uint8_t byte2 = 0;
    uint32_t value2 = 0;
};

struct InfoPairOutputs {
    uint8_t* byte1 = nullptr;
    uint32_t* value1 = nullptr;
    uint8_t* byte2 = nullptr;
    uint32_t* value2 = nullptr;
};

inline FieldReader& ReadInfoPairs(FieldReader& reader, InfoPairs* pairs) {
    return reader.U8(&pairs->byte1).U24(&pairs->value1).U8(&pairs->byte2).U24(&pairs->value2);
}

inline void DeliverInfoPairs(const InfoPairs& pairs, const InfoPairOutputs& out) {
    Put(out.byte1, pairs.byte1);
    Put(out.value1, pairs.value1);
    Put(out.byte2, pairs.byte2);
    Put(out.value2, pairs.value2);
}
