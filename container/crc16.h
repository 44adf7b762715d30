// CRC-16/ARC (reflected polynomial 0xA001, no final inversion), continued from any value.
// Several methods compute the same results: a bytewise table method that runs everywhere, and
// carry-less multiplication folding on x86-64 processors that have it. The fastest method the
// processor can run is chosen once, at the first use.
#pragma once

#include <cstdint>
#include <span>

using CrcFunction = uint16_t (*)(uint16_t crc, const uint8_t* data, size_t length);

struct CrcMethod {
    const char* name;
    CrcFunction compute;
    bool (*available)();  // whether this processor can run it
};

// Every method, portable first; tests run each one the processor can run.
std::span<const CrcMethod> CrcMethods();

// CRC-16/ARC over the bytes, continued from crc, with the fastest available method.
uint16_t ContinueCrc(uint16_t crc, std::span<const uint8_t> bytes);
