// Damaged variants of a valid file, derived deterministically: truncations, single-byte
// changes at the header and index fields, and seeded random byte flips across the body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testing/valid_files.h"

namespace sweep {

struct Variant {
    std::string label;  // says how the file was damaged, for failure messages
    Bytes bytes;
    // Set when the damage made the magic name another kind: the reader of that kind gets it.
    std::optional<SweepKind> readAs = std::nullopt;
};

// Every variant of a valid file of this case. Binary kinds: truncation at every position of
// the index region (coarser through the header texts, sampled beyond), the values 0x00, 0xFF
// and +1 at each byte of the header fields and the index, random flips in the records, and
// the magic and format version of every other binary kind.
// Text files: truncation and the three changes at every byte, and random flips.
std::vector<Variant> DamagedVariants(const SweepCase& sweepCase, const SweepFile& valid);

// Stores both CRCs as the damaged header describes them (regions clipped to the file), so that
// a reader that checks CRCs still meets the damage. kind is the library's file kind.
Bytes Resigned(uint32_t kind, Bytes bytes);

}  // namespace sweep
