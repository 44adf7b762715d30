// Folding: the message is a polynomial over GF(2) and the CRC depends only on its remainder
// modulo P(x) = x^16 + x^15 + x^2 + 1, so a 128-bit block may be replaced by any polynomial
// congruent to it once moved D bits further on: block * x^D mod P, added into the block found
// there. A block is held bit-reflected, as the bytes lie in memory (bit t of the register is
// the coefficient of x^(127-t)); its low 64 bits H are the high half, its high 64 bits L the
// low half, so block * x^D = H * x^(D+64) + L * x^D. A carry-less product of two reflected
// 64-bit values comes out multiplied by x once more, so the constants are x^(D+63) mod P and
// x^(D-1) mod P. A starting value other than 0 is the same as that value added into the first
// two bytes. The folded register, stored as 16 bytes, is a message with the same remainder as
// everything folded into it; the table method finishes it from 0, then the bytes left.
#include "container/crc16_fold.h"

#if VEMO32R_CRC_FOLDING

#include <immintrin.h>

#include <array>

#include "container/crc16_slicing.h"

namespace {

constexpr uint32_t kPolynomial = 0x18005;  // x^16 + x^15 + x^2 + 1, not reflected

// x^n mod P, not reflected.
constexpr uint32_t PowerOfXModP(uint32_t n) {
    uint32_t remainder = 1;
    for (uint32_t i = 0; i < n; ++i) {
        remainder <<= 1;
        if ((remainder & 0x10000) != 0) remainder ^= kPolynomial;
    }
    return remainder;
}

// A polynomial of degree below 16 as a bit-reflected 64-bit value (x^d at bit 63 - d).
constexpr uint64_t Reflect64(uint32_t polynomial) {
    uint64_t reflected = 0;
    for (int degree = 0; degree < 16; ++degree) {
        if ((polynomial >> degree & 1) != 0) reflected |= uint64_t{1} << (63 - degree);
    }
    return reflected;
}

struct FoldConstants {
    uint64_t forHigh;  // multiplies the low 64 bits of a block
    uint64_t forLow;   // multiplies the high 64 bits
};

// The constants that move a block distance bits further on.
constexpr FoldConstants ConstantsFor(uint32_t distance) {
    return {Reflect64(PowerOfXModP(distance + 63)), Reflect64(PowerOfXModP(distance - 1))};
}

constexpr FoldConstants kBy128 = ConstantsFor(128);
constexpr FoldConstants kBy512 = ConstantsFor(512);
constexpr FoldConstants kBy4096 = ConstantsFor(4096);

#define VEMO_TARGET_128 __attribute__((target("sse4.2,pclmul")))
#define VEMO_TARGET_512 \
    __attribute__((target("sse4.2,pclmul,avx512f,avx512bw,avx512vl,vpclmulqdq")))

VEMO_TARGET_128 inline __m128i Constants128(FoldConstants k) {
    return _mm_set_epi64x(static_cast<long long>(k.forLow), static_cast<long long>(k.forHigh));
}

VEMO_TARGET_128 inline __m128i Fold128(__m128i block, __m128i k, __m128i target) {
    const __m128i high = _mm_clmulepi64_si128(block, k, 0x00);
    const __m128i low = _mm_clmulepi64_si128(block, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), target);
}

VEMO_TARGET_128 inline __m128i Load128(const uint8_t* data) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

// Folds the register over the remaining whole blocks, then finishes with the table method.
VEMO_TARGET_128 uint16_t FinishFolding(__m128i folded, const uint8_t* data, size_t length) {
    const __m128i by128 = Constants128(kBy128);
    for (; length >= 16; data += 16, length -= 16) folded = Fold128(folded, by128, Load128(data));
    alignas(16) std::array<uint8_t, 16> stored{};
    _mm_store_si128(reinterpret_cast<__m128i*>(stored.data()), folded);
    const uint16_t crc = CrcBySlicing(0, stored.data(), stored.size());
    return CrcBySlicing(crc, data, length);
}

VEMO_TARGET_512 inline __m512i Fold512(__m512i block, __m512i k, __m512i target) {
    const __m512i high = _mm512_clmulepi64_epi128(block, k, 0x00);
    const __m512i low = _mm512_clmulepi64_epi128(block, k, 0x11);
    return _mm512_ternarylogic_epi64(high, low, target, 0x96);  // three-way exclusive or
}

VEMO_TARGET_512 inline __m512i Load512(const uint8_t* data) {
    return _mm512_loadu_si512(data);
}

VEMO_TARGET_512 inline __m512i Constants512(FoldConstants k) {
    const auto high = static_cast<long long>(k.forHigh);
    const auto low = static_cast<long long>(k.forLow);
    return _mm512_set_epi64(low, high, low, high, low, high, low, high);
}

}  // namespace

// Four 16-byte lanes, each folded 512 bits on per step, then folded into one.
VEMO_TARGET_128 uint16_t CrcByFolding128(uint16_t crc, const uint8_t* data, size_t length) {
    if (length < 64) return CrcBySlicing(crc, data, length);
    __m128i lanes[4] = {Load128(data), Load128(data + 16), Load128(data + 32), Load128(data + 48)};
    lanes[0] = _mm_xor_si128(lanes[0], _mm_cvtsi32_si128(crc));
    data += 64;
    length -= 64;
    const __m128i by512 = Constants128(kBy512);
    for (; length >= 64; data += 64, length -= 64) {
        for (size_t i = 0; i < 4; ++i) {
            lanes[i] = Fold128(lanes[i], by512, Load128(data + 16 * i));
        }
    }
    const __m128i by128 = Constants128(kBy128);
    __m128i folded = lanes[0];
    for (size_t i = 1; i < 4; ++i) folded = Fold128(folded, by128, lanes[i]);
    return FinishFolding(folded, data, length);
}

// Eight 64-byte lanes (32 blocks), each folded 4096 bits on per step, then folded into one.
VEMO_TARGET_512 uint16_t CrcByFolding512(uint16_t crc, const uint8_t* data, size_t length) {
    constexpr size_t kLanes = 8;
    constexpr size_t kStep = 64 * kLanes;
    if (length < kStep) return CrcByFolding128(crc, data, length);
    __m512i lanes[kLanes];
    for (size_t i = 0; i < kLanes; ++i) lanes[i] = Load512(data + 64 * i);
    lanes[0] = _mm512_xor_si512(lanes[0], _mm512_set_epi64(0, 0, 0, 0, 0, 0, 0, crc));
    data += kStep;
    length -= kStep;
    const __m512i byStep = Constants512(kBy4096);
    for (; length >= kStep; data += kStep, length -= kStep) {
        for (size_t i = 0; i < kLanes; ++i) {
            lanes[i] = Fold512(lanes[i], byStep, Load512(data + 64 * i));
        }
    }
    const __m512i by512 = Constants512(kBy512);
    __m512i wide = lanes[0];
    for (size_t i = 1; i < kLanes; ++i) wide = Fold512(wide, by512, lanes[i]);
    alignas(64) std::array<uint8_t, 64> blocks{};
    _mm512_store_si512(blocks.data(), wide);
    const __m128i by128 = Constants128(kBy128);
    __m128i folded = Load128(blocks.data());
    for (size_t i = 1; i < 4; ++i) folded = Fold128(folded, by128, Load128(blocks.data() + 16 * i));
    return FinishFolding(folded, data, length);
}

bool FoldingAvailable128() {
    __builtin_cpu_init();  // the first use may come before the run time's own start-up code
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.2");
}

bool FoldingAvailable512() {
    return FoldingAvailable128() && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("vpclmulqdq");
}

#endif
