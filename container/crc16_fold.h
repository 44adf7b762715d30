// CRC-16/ARC by carry-less multiplication folding (x86-64 only): 16 bytes per lane and step
// with PCLMULQDQ, 64 bytes per lane and step with VPCLMULQDQ on AVX-512 registers. Both give
// exactly the results of the table method.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VEMO32R_CRC_FOLDING 1

uint16_t CrcByFolding128(uint16_t crc, const uint8_t* data, size_t length);
uint16_t CrcByFolding512(uint16_t crc, const uint8_t* data, size_t length);
bool FoldingAvailable128();
bool FoldingAvailable512();

#else
#define VEMO32R_CRC_FOLDING 0
#endif
