/*
 * Routes CRC requests to one of the listed methods: ChooseFastest walks the list from CrcMethods,
 * and ContinueCrc keeps its choice for all later calls.
 */
#include "container/crc16.h"

#include "container/crc16_fold.h"
#include "container/crc16_slicing.h"

namespace {

bool Always() {
    return true;
}

CrcFunction ChooseFastest() {
    CrcFunction chosen = CrcBySlicing;
    for (const CrcMethod& method : CrcMethods()) {
        if (method.available()) chosen = method.compute;  // listed slowest first
    }
    return chosen;
}

}  // namespace

std::span<const CrcMethod> CrcMethods() {
    static constexpr CrcMethod kMethods[] = {
        {"slicing-by-8", CrcBySlicing, Always},
#if VEMO32R_CRC_FOLDING
        {"pclmulqdq", CrcByFolding128, FoldingAvailable128},
        {"vpclmulqdq", CrcByFolding512, FoldingAvailable512},
#endif
    };
    return kMethods;
}

uint16_t ContinueCrc(uint16_t crc, std::span<const uint8_t> bytes) {
    // A local static is initialised on the first call, so callers running during static
    // initialisation also get a valid function.
    static const CrcFunction fastest = ChooseFastest();
    return fastest(crc, bytes.data(), bytes.size());
}
