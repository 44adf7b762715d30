// Damaged variants of a valid file, derived deterministically: truncations, single-byte
// changes at the header and index fields, and seeded random byte flips across the body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/sweep/sweep_files.h"

namespace sweep {

struct Variant {
    std::string label;  // says how the file was damaged, for failure messages
    Bytes bytes;
};

// Every variant of a valid file of this case. Binary kinds: truncation at every position of
// the index region (coarser through the header texts, sampled beyond), the values 0x00, 0xFF
// and +1 at each byte of the header fields and the index, and random flips in the records.
// Text files: truncation and the three changes at every byte, and random flips.
std::vector<Variant> DamagedVariants(const SweepCase& sweepCase, const SweepFile& valid);

// Stores both CRCs as the damaged header describes them (regions clipped to the file), so that
// a reader that checks CRCs still meets the damage. kind is the library's file kind.
Bytes Resigned(uint32_t kind, Bytes bytes);

}  // namespace sweep
