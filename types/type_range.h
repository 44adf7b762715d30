// The range part of a stored scalar, enumeration, bitfield or float definition: limits chosen
// by flags or read, scaling factors and, from format version 3, an invalid value.
#pragma once

#include <cstdint>

#include "core/file_info.h"

// Width and signedness of a bitfield, which decide its limits.
struct BitfieldShape {
    uint8_t width = 0;
    uint8_t bitOffset = 0;
    bool isSigned = false;
};

struct RangePart {
    int32_t minimum = 0;  // integer codes (all but float and double float)
    int32_t maximum = 0;
    double floatMinimum = 0;  // float and double float
    double floatMaximum = 0;
    uint16_t factorA = 1;
    uint16_t factorB = 0;
    uint16_t factorC = 0;
    bool invalidValueSet = false;
    uint32_t invalidValue = 0;
};

// Splits the stored bitfield byte: bit 7 signed, bits 6 to 4 offset, bits 3 to 0 width.
BitfieldShape SplitBitfieldByte(uint8_t stored);

// Reads the range part of a node of the stored code at the current position. shape is needed
// for a bitfield only.
VemoStatus ReadRangePart(FileInfo& record, uint8_t code, const BitfieldShape& shape,
                         RangePart* range);
