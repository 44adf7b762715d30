// CRC-16/ARC by the table method, eight bytes per step (slicing-by-8): it runs on every
// processor, and the folding methods finish their last bytes with it.
#pragma once

#include <cstddef>
#include <cstdint>

uint16_t CrcBySlicing(uint16_t crc, const uint8_t* data, size_t length);
