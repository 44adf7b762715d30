// The values the library hands out as handles. A handle is never a record's address: it names
// a registry (its tag), a part of that registry, a slot in the part, and the generation of the
// slot, counted up each time the slot is given back. A closed or freed handle therefore never
// names a record again, whatever is registered after it.
//
// On a 64-bit machine the bits are: 2 for the tag, 4 for the part (16 parts), 20 for the slot
// (about a million records per part) and 38 for the generation. A slot is handed out at most
// 2^38 - 1 (about 275 billion) times; after that it is retired and never used again, so no
// handle value is ever made twice.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 8, "handle values need 64-bit pointers");

namespace handle_value {

constexpr unsigned kTagBits = 2;
constexpr unsigned kPartBits = 4;
constexpr unsigned kSlotBits = 20;
constexpr unsigned kGenerationShift = kTagBits + kPartBits + kSlotBits;

constexpr size_t kParts = size_t{1} << kPartBits;
constexpr uint32_t kSlotsPerPart = uint32_t{1} << kSlotBits;
constexpr uint64_t kLastGeneration = (uint64_t{1} << (64 - kGenerationShift)) - 1;

// The registries' tags; 0 is never a tag, so no handle is null.
constexpr uint32_t kFileTag = 1;
constexpr uint32_t kTreeTag = 2;
constexpr uint32_t kServiceTag = 3;

struct Parts {
    uint32_t tag = 0;
    uint32_t part = 0;
    uint32_t slot = 0;
    uint64_t generation = 0;
};

constexpr uint64_t Encode(const Parts& parts) {
    return parts.tag | uint64_t{parts.part} << kTagBits |
           uint64_t{parts.slot} << (kTagBits + kPartBits) | parts.generation << kGenerationShift;
}

constexpr Parts Decode(uint64_t value) {
    return {static_cast<uint32_t>(value & ((1u << kTagBits) - 1)),
            static_cast<uint32_t>((value >> kTagBits) & (kParts - 1)),
            static_cast<uint32_t>((value >> (kTagBits + kPartBits)) & (kSlotsPerPart - 1)),
            value >> kGenerationShift};
}

// The part of a registry in which the calling thread registers its records: one of its own at
// first (round robin over the threads), so that threads registering at the same time seldom
// share a part's lock.
size_t HomePart();

// Makes part the calling thread's home part: the one it found free when another thread held its
// own (core/handle_registry.h), so two threads that were given one part go apart after they met.
void MoveHomePart(size_t part);

}  // namespace handle_value
