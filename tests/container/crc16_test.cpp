// Every CRC method the processor can run gives the bitwise definition's result for every
// length from 0 to 1,024, every alignment, any starting value, and over pieces of every split.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "container/crc16.h"

namespace {

// The definition, one bit at a time.
uint16_t BitwiseCrc(uint16_t crc, uint8_t byte) {
    // The byte goes into the low half and bits leave from the low end, so 0xA001 is the polynomial
    // 0x8005 with its bits reversed. From crc 0 and byte 0x01, the eight steps end at 0xC0C1.
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                             : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// A fixed seed gives the same mt19937 sequence on each run, so a failing length or split can be
// reproduced.
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

std::vector<const CrcMethod*> RunnableMethods() {
    std::vector<const CrcMethod*> methods;
    for (const CrcMethod& method : CrcMethods()) {
        // A method the processor lacks would stop the test with an illegal instruction, so
        // availability is asked before anything is computed. The pointers refer to the entries of
        // CrcMethods, which must outlive this call.
        if (method.available()) methods.push_back(&method);
    }
    return methods;
}

TEST(Crc16Test, EveryMethodMatchesTheDefinitionAtEveryLengthAndAlignment) {
    constexpr size_t kLongest = 1024;
    // The 64 spare bytes cover the largest offset used: 48 + 1024 is 1072, within the 1088
    // available.
    const std::vector<uint8_t> bytes = RandomBytes(kLongest + 64, 1);
    const std::vector<const CrcMethod*> methods = RunnableMethods();
    ASSERT_FALSE(methods.empty());
    // Offsets 0 to 16 are taken one by one, then 32 and 48.
    for (size_t alignment = 0; alignment < 64; alignment += alignment < 16 ? 1 : 16) {
        for (uint16_t start : {uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x1D0F}}) {
            const uint8_t* data = bytes.data() + alignment;
            uint16_t expected = start;  // the definition over the first length bytes
            for (size_t length = 0; length <= kLongest; ++length) {
                for (const CrcMethod* method : methods) {
                    ASSERT_EQ(method->compute(start, data, length), expected)
                        << method->name << " length " << length << " alignment " << alignment
                        << " start " << start;
                }
                // Extending after the comparison keeps expected in step with length: at length 0
                // it is still the start value. The guard stops the read at the end of the tested
                // range.
                if (length < kLongest) expected = BitwiseCrc(expected, data[length]);
            }
        }
    }
}

TEST(Crc16Test, PiecesOfEverySplitGiveTheWholeResult) {
    for (size_t length : {size_t{300}, size_t{1024}}) {
        const std::vector<uint8_t> bytes = RandomBytes(length, 2 + static_cast<uint32_t>(length));
        uint16_t whole = 0x5A5A;
        for (uint8_t byte : bytes) whole = BitwiseCrc(whole, byte);
        for (const CrcMethod* method : RunnableMethods()) {
            // Splits 0 and length leave one piece empty, which must hand the CRC through
            // unchanged.
            for (size_t split = 0; split <= length; ++split) {
                const uint16_t first = method->compute(0x5A5A, bytes.data(), split);
                ASSERT_EQ(method->compute(first, bytes.data() + split, length - split), whole)
                    << method->name << " split " << split << " of " << length;
            }
        }
    }
}

TEST(Crc16Test, LongBuffersAndTheKnownCheckValue) {
    // The 77 extra bytes leave a tail after any block of 2 to 64 bytes: 13 bytes remain after
    // 64-byte blocks.
    const std::vector<uint8_t> bytes = RandomBytes((1 << 20) + 77, 3);
    uint16_t expected = 0;
    for (uint8_t byte : bytes) expected = BitwiseCrc(expected, byte);
    for (const CrcMethod* method : RunnableMethods()) {
        EXPECT_EQ(method->compute(0, bytes.data(), bytes.size()), expected) << method->name;
    }
    EXPECT_EQ(ContinueCrc(0, bytes), expected);
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0xBB3D is the published CRC-16/ARC result for these digits, so it also catches a mistake
    // that BitwiseCrc would share.
    EXPECT_EQ(ContinueCrc(0, digits), 0xBB3D);
}

}  // namespace
