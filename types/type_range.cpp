/*
 * Decodes the range part at the current read position into a RangePart. ReadRangePart drives the
 * work: a flags byte tells which limits are implied and which are stored, then come the minimum,
 * the maximum, the factors and the invalid value. No step seeks, so the order of the calls is the
 * layout of the file, and leaving one out or swapping two would shift everything read after it.
 * The first failing status ends the decoding and is returned to the caller.
 */
#include "types/type_range.h"

#include <bit>
#include <limits>

#include "fileio/codec.h"
#include "fileio/field_reader.h"

namespace {

// Flag bits of a range part.
constexpr uint8_t kMinimumIsTypeMinimum = 0x80;
constexpr uint8_t kMinimumIsMinusOne = 0x40;
constexpr uint8_t kMinimumIsZero = 0x20;
constexpr uint8_t kMaximumIsTypeMaximum = 0x10;
constexpr uint8_t kMaximumIsZero = 0x08;
constexpr uint8_t kHasFactorA = 0x04;
constexpr uint8_t kHasFactorB = 0x02;
constexpr uint8_t kHasFactorC = 0x01;

// How the limits of an integer code are stored, and the limits of the type itself.
struct IntegerLimits {
    // Bytes taken by a limit stored in the file: 1, 2 or 4. It can be smaller than the type
    // suggests, since the limits of a bitfield of up to 15 bits take one byte.
    uint8_t width;
    bool isSigned;
    int32_t typeMinimum;
    int32_t typeMaximum;
};

// Derives the limits from the width: 3 bits give 0 to 7 unsigned and -4 to 3 signed, and a signed
// field of 1 bit gives -1 to 0. SplitBitfieldByte keeps the width at 15 or below, so the shifts
// fit an int32_t.
IntegerLimits BitfieldLimits(const BitfieldShape& shape) {
    if (!shape.isSigned) return {1, false, 0, (1 << shape.width) - 1};
    // Width 0 has to leave here, because the next line would shift by -1, which is undefined.
    if (shape.width == 0) return {1, true, 0, 0};
    int32_t half = 1 << (shape.width - 1);
    return {1, true, -half, shape.width <= 1 ? 0 : half - 1};
}

IntegerLimits LimitsOf(uint8_t code, const BitfieldShape& shape) {
    switch (code) {
        case VEMO_TYPE_SIGNED_CHAR:
        case VEMO_TYPE_SIGNED_SHORT:
        case VEMO_TYPE_ENUM:
            return {1, true, -128, 127};
        case VEMO_TYPE_UNSIGNED_CHAR:
        case VEMO_TYPE_UNSIGNED_SHORT:
            return {1, false, 0, 255};
        case VEMO_TYPE_SIGNED_LONG:
            return {2, true, -32768, 32767};
        case VEMO_TYPE_UNSIGNED_LONG:
            return {2, false, 0, 65535};
        case VEMO_TYPE_SIGNED_QUAD:
            return {4, true, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max()};
        case VEMO_TYPE_UNSIGNED_QUAD:
            return {4, false, 0, -1};  // the maximum has all 32 bits set
        default:
            // Every code without a case of its own ends up here, and this is the one place where
            // shape matters.
            return BitfieldLimits(shape);
    }
}

// Widens the stored limit by its signedness: the byte 0xFF becomes -1 for a signed type and 255
// for an unsigned one. The value is assigned even when the read fails, so callers must go by the
// status.
VemoStatus ReadInteger(FileInfo& record, const IntegerLimits& limits, int32_t* value) {
    VemoStatus status = VEMO_OK;
    if (limits.width == 1) {
        uint8_t byte = 0;
        status = CodecReadU8(record, &byte);
        *value = limits.isSigned ? static_cast<int8_t>(byte) : byte;
    } else if (limits.width == 2) {
        uint16_t word = 0;
        status = CodecReadU16(record, &word);
        *value = limits.isSigned ? static_cast<int16_t>(word) : word;
    } else {
        // Four-byte limits keep their bit pattern, so an unsigned limit of 0xFFFFFFFF is held as
        // -1 and has to be read back as unsigned.
        uint32_t bits = 0;
        status = CodecReadU32(record, &bits);
        *value = static_cast<int32_t>(bits);
    }
    return status;
}

// Integer codes pick the minimum by the first of bits 6, 5 and 7 that is set.
VemoStatus ReadIntegerLimits(FileInfo& record, uint8_t flags, const IntegerLimits& limits,
                             RangePart* range) {
    VemoStatus status = VEMO_OK;
    if (flags & kMinimumIsMinusOne) {
        range->minimum = -1;
    } else if (flags & kMinimumIsZero) {
        range->minimum = 0;
    } else if (flags & kMinimumIsTypeMinimum) {
        range->minimum = limits.typeMinimum;
    } else {
        status = ReadInteger(record, limits, &range->minimum);
    }
    // Without this return, reading a stored maximum would replace the failed status of the minimum
    // with its own.
    if (status != VEMO_OK) return status;
    // Zero wins over the type maximum here, the reverse of ReadFloatingLimits: flags 0x18 give a
    // maximum of 0 for an integer and the largest value for a float.
    if (flags & kMaximumIsZero) {
        range->maximum = 0;
    } else if (flags & kMaximumIsTypeMaximum) {
        range->maximum = limits.typeMaximum;
    } else {
        status = ReadInteger(record, limits, &range->maximum);
    }
    return status;
}

VemoStatus ReadFloating(FileInfo& record, bool isDouble, double* value) {
    uint32_t high = 0;
    VemoStatus status = CodecReadU32(record, &high);
    if (status != VEMO_OK) return status;
    if (!isDouble) {
        *value = std::bit_cast<float>(high);
        return VEMO_OK;
    }
    // A double is stored as two 32-bit words, the high one first: 0x3FF00000 followed by 0 gives
    // 1.0.
    uint32_t low = 0;
    status = CodecReadU32(record, &low);
    *value = std::bit_cast<double>(static_cast<uint64_t>(high) << 32 | low);
    return status;
}

// Float codes pick the minimum by the first of bits 7, 6 and 5 and the maximum by the first
// of bits 4 and 3.
VemoStatus ReadFloatingLimits(FileInfo& record, uint8_t flags, bool isDouble, RangePart* range) {
    double typeMaximum =
        isDouble ? std::numeric_limits<double>::max() : std::numeric_limits<float>::max();
    VemoStatus status = VEMO_OK;
    // The order of these tests differs from the integer codes. Flags 0xA0, with bits 7 and 5 set,
    // give the lowest value of the type here but 0 in ReadIntegerLimits. The lowest value is the
    // negated maximum, as numeric_limits min() is the smallest positive number for floating types.
    if (flags & kMinimumIsTypeMinimum) {
        range->floatMinimum = -typeMaximum;
    } else if (flags & kMinimumIsMinusOne) {
        range->floatMinimum = -1.0;
    } else if (flags & kMinimumIsZero) {
        range->floatMinimum = 0.0;
    } else {
        status = ReadFloating(record, isDouble, &range->floatMinimum);
    }
    if (status != VEMO_OK) return status;
    if (flags & kMaximumIsTypeMaximum) {
        range->floatMaximum = typeMaximum;
    } else if (flags & kMaximumIsZero) {
        range->floatMaximum = 0.0;
    } else {
        status = ReadFloating(record, isDouble, &range->floatMaximum);
    }
    return status;
}

// A factor whose bit is clear takes no space in the file and keeps its default of 1, 0 or 0. Flags
// 0x05 read factorA and factorC and leave factorB at 0.
VemoStatus ReadFactors(FileInfo& record, uint8_t flags, RangePart* range) {
    FieldReader in(record);
    if (flags & kHasFactorA) in.U16(&range->factorA);
    if (flags & kHasFactorB) in.U16(&range->factorB);
    if (flags & kHasFactorC) in.U16(&range->factorC);
    return in.status();
}

bool HasInvalidValueField(const FileInfo& record, uint8_t code) {
    bool scalar = (code >= VEMO_TYPE_SIGNED_CHAR && code <= VEMO_TYPE_UNSIGNED_LONG) ||
                  code == VEMO_TYPE_SIGNED_QUAD || code == VEMO_TYPE_UNSIGNED_QUAD;
    return scalar && record.formatVersion >= 3;
}

// A presence byte comes first, and the 32-bit value follows it only when that byte is not 0.
// invalidValueSet is raised before the value is read, so it means nothing if the status is a
// failure.
VemoStatus ReadInvalidValue(FileInfo& record, RangePart* range) {
    uint8_t present = 0;
    VemoStatus status = CodecReadU8(record, &present);
    if (status != VEMO_OK || present == 0) return status;
    range->invalidValueSet = true;
    return CodecReadU32(record, &range->invalidValue);
}

}  // namespace

// For example, 0xA3 splits into signed, offset 2 and width 3.
BitfieldShape SplitBitfieldByte(uint8_t stored) {
    return {static_cast<uint8_t>(stored & 0x0F), static_cast<uint8_t>((stored >> 4) & 0x07),
            (stored & 0x80) != 0};
}

// Resets range first, so the defaults hold for whatever the flags leave out and nothing survives
// from an earlier use. After a failure it contains the fields decoded up to that point.
VemoStatus ReadRangePart(FileInfo& record, uint8_t code, const BitfieldShape& shape,
                         RangePart* range) {
    *range = RangePart{};
    uint8_t flags = 0;
    VemoStatus status = CodecReadU8(record, &flags);
    if (status != VEMO_OK) return status;
    if (code == VEMO_TYPE_FLOAT || code == VEMO_TYPE_DOUBLE_FLOAT) {
        status = ReadFloatingLimits(record, flags, code == VEMO_TYPE_DOUBLE_FLOAT, range);
    } else {
        status = ReadIntegerLimits(record, flags, LimitsOf(code, shape), range);
    }
    if (status == VEMO_OK) status = ReadFactors(record, flags, range);
    if (status == VEMO_OK && HasInvalidValueField(record, code)) {
        status = ReadInvalidValue(record, range);
    }
    return status;
}
