// Resolving the references of a type tree: each reference node is replaced by the NVT it names,
// found through a catalog for a device's program ID, until the tree has none left.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/file_info.h"
#include "types/type_tree.h"

// The most nodes that grafted types may bring into a tree in one resolution. Types that embed
// each other many times over (without a cycle) could otherwise grow a tree far beyond anything
// their files describe; a real type stays well below this.
constexpr size_t kMaxGraftedNodes = 16384;

// Grafts the referenced NVT into every reference of the tree, repeatedly, so that references
// brought in by grafted types are resolved as well. On success the walk has ended (state 0) and
// rootSize (may be null) receives the root's size. Any failure ends the resolution with its
// status; what was grafted before stays grafted, and the walk stands on the reference that
// failed. A type that would contain itself through its references gives VEMO_ERR_INTERNAL;
// grafts beyond kMaxGraftedNodes nodes give VEMO_ERR_SYSTEM.
VemoStatus ResolveAllReferences(FileInfo& catalog, const uint8_t* programId, TypeTree& tree,
                                uint16_t* rootSize);
