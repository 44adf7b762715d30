/*
 * Treats element 0 of an offset table as no entry, so an index of count entries needs count + 1
 * elements.
 */
#include "fileio/index_entries.h"

VemoStatus CheckIndexEntry(const OffsetTable& table, uint32_t count, uint32_t entry) {
    if (entry == 0) return VEMO_ERR_PARAMETER;
    if (entry > count) return VEMO_ERR_NOT_FOUND;
    if (table.size() <= entry) return VEMO_ERR_INTERNAL;
    return table[entry] == 0 ? VEMO_ERR_EMPTY_RECORD : VEMO_OK;
}

uint32_t FirstFreeIndexEntry(const OffsetTable& table, uint32_t count) {
    if (count == 0) return 1;
    // With count 3 the loop reads table[3], so three elements are already too few.
    if (table.size() <= count) return 0;
    for (uint32_t entry = 1; entry <= count; ++entry) {
        if (table[entry] == 0) return entry;
    }
    return count + 1;
}

std::string EmptyEntryName(std::string_view prefix, uint32_t entry) {
    return std::string(prefix) + "empty" + std::to_string(entry) + "~";
}
