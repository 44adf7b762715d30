/*
 * Finds a list's entries by path through a hash table with linear probing. PathKey hashes the
 * folded characters, SlotOf turns the key into a starting slot, and Place and Find walk on from
 * there in the same way, so that Find meets what Place stored. Both walks end at a free slot, so
 * the table must not fill up; Reserve sees to that.
 */
#include "catalog/catalog_entry.h"

#include <algorithm>

#include "catalog/catalog_paths.h"

namespace {

constexpr size_t kSmallestTable = 16;

// The key's bits mixed so that paths that differ only near their end spread over the table.
size_t SlotOf(uint64_t key, size_t tableSize) {
    key = (key ^ key >> 33) * 0xff51afd7ed558ccd;
    key = (key ^ key >> 33) * 0xc4ceb9fe1a85ec53;
    // The mask works as a remainder because table sizes are powers of two.
    return static_cast<size_t>(key ^ key >> 33) & (tableSize - 1);
}

void Place(std::vector<uint32_t>& slots, uint64_t key, uint32_t position) {
    size_t slot = SlotOf(key, slots.size());
    while (slots[slot] != 0) slot = (slot + 1) & (slots.size() - 1);
    slots[slot] = position;
}

void Fill(std::vector<uint32_t>& slots, const std::vector<CatalogEntry>& entries) {
    // With an empty table, the mask slots.size() - 1 would wrap around.
    if (slots.empty()) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        Place(slots, entries[i].pathKey, static_cast<uint32_t>(i + 1));
    }
}

}  // namespace

uint64_t PathKey(const std::string& path) {
    uint64_t key = 0xcbf29ce484222325;  // 64-bit FNV-1a over the characters as they compare
    for (char c : path) {
        key = (key ^ static_cast<uint8_t>(FoldedPathChar(c))) * 0x100000001b3;
    }
    return key;
}

void PathIndex::Reserve(const std::vector<CatalogEntry>& entries, size_t count) {
    if (slots_.size() >= 2 * count) return;
    // For a count of 9 the size goes from 16 to 32, as 18 slots are needed.
    size_t size = kSmallestTable;
    while (size < 2 * count) size *= 2;
    std::vector<uint32_t> larger(size, 0);
    Fill(larger, entries);
    slots_.swap(larger);
}

void PathIndex::Insert(uint64_t key, uint32_t position) {
    Place(slots_, key, position);
}

void PathIndex::Rebuild(const std::vector<CatalogEntry>& entries) {
    std::fill(slots_.begin(), slots_.end(), 0);
    Fill(slots_, entries);
}

uint32_t PathIndex::Find(const std::vector<CatalogEntry>& entries, const std::string& path) const {
    if (slots_.empty()) return 0;
    const uint64_t key = PathKey(path);
    uint32_t first = 0;
    for (size_t slot = SlotOf(key, slots_.size()); slots_[slot] != 0;
         slot = (slot + 1) & (slots_.size() - 1)) {
        const uint32_t position = slots_[slot];
        const CatalogEntry& entry = entries[position - 1];
        // Different paths can share a key, so the text decides. The walk goes on after a match
        // because an equal path at a lower position may stand in a later slot.
        if (entry.pathKey == key && (first == 0 || position < first) &&
            SamePathIgnoringCase(entry.path, path)) {
            first = position;
        }
    }
    return first;
}
