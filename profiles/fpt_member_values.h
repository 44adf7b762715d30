// The value arrays at the end of a member record, handed to the caller as malloc'ed byte
// arrays that VemoFreeByteArray releases.
#pragma once

#include <cstdint>
#include <span>

#include "core/file_info.h"

// One array slot of a member record: the flag bit that announces it and the caller's output
// (may be null: the array is read all the same and dropped).
struct ValueArraySlot {
    uint8_t flagBit;
    uint8_t** output;
};

// Reads, in file order, the arrays of size bytes that flags announce. Only when every announced
// array was read does each given output receive its array, or null when it is not announced;
// on a failure everything read so far is freed and no output is written.
VemoStatus ReadValueArrays(FileInfo& record, uint16_t size, uint8_t flags,
                           std::span<const ValueArraySlot> slots);
