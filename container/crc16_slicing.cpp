/*
 * Computes the CRC from eight tables built at compile time. Whole 8-byte groups take one lookup
 * per byte, all combined by exclusive or, and the remaining bytes go through the first table
 * alone.
 */
#include "container/crc16_slicing.h"

#include <array>

namespace {

using SliceTables = std::array<std::array<uint16_t, 256>, 8>;

// tables[0][b]: the CRC of byte b from 0; tables[k][b]: the same followed by k zero bytes.
constexpr SliceTables MakeSliceTables() {
    SliceTables tables{};
    for (uint16_t byte = 0; byte < 256; ++byte) {
        uint16_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<uint16_t>(crc >> 1);
        }
        // For byte 1 the eight shifts end in 0xC0C1.
        tables[0][byte] = crc;
    }
    for (size_t k = 1; k < tables.size(); ++k) {
        for (size_t byte = 0; byte < 256; ++byte) {
            const uint16_t previous = tables[k - 1][byte];
            tables[k][byte] = static_cast<uint16_t>((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    }
    return tables;
}

constexpr SliceTables kSliceTables = MakeSliceTables();

uint64_t LoadLittleEndian64(const uint8_t* data) {
    uint64_t value = 0;
    // Assembled byte by byte, so the result does not depend on the processor's byte order or on
    // alignment.
    for (int i = 7; i >= 0; --i) value = (value << 8) | data[i];
    return value;
}

}  // namespace

uint16_t CrcBySlicing(uint16_t crc, const uint8_t* data, size_t length) {
    const SliceTables& t = kSliceTables;
    for (; length >= 8; data += 8, length -= 8) {
        // The running CRC joins the first two bytes. The first byte uses t[7] because seven more
        // bytes follow it in the group; the last uses t[0].
        const uint64_t word = LoadLittleEndian64(data) ^ crc;
        crc = static_cast<uint16_t>(t[7][word & 0xFF] ^ t[6][(word >> 8) & 0xFF] ^
                                    t[5][(word >> 16) & 0xFF] ^ t[4][(word >> 24) & 0xFF] ^
                                    t[3][(word >> 32) & 0xFF] ^ t[2][(word >> 40) & 0xFF] ^
                                    t[1][(word >> 48) & 0xFF] ^ t[0][word >> 56]);
    }
    for (; length > 0; ++data, --length) {
        crc = static_cast<uint16_t>((crc >> 8) ^ t[0][(crc ^ *data) & 0xFF]);
    }
    return crc;
}
