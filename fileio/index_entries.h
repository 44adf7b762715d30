// Entry checks shared by the indexes of every resource file kind: entries are numbered from 1,
// and an entry whose offset is 0 is unused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fileio/codec.h"

// Checks an entry number of an index of count entries kept in table: VEMO_ERR_PARAMETER for 0,
// VEMO_ERR_NOT_FOUND beyond count, VEMO_ERR_INTERNAL when the table lacks the entry,
// VEMO_ERR_EMPTY_RECORD for an unused entry, else VEMO_OK.
VemoStatus CheckIndexEntry(const OffsetTable& table, uint32_t count, uint32_t entry);

// The first unused entry of the index, or count + 1 when every entry is used (1 for an empty
// index); 0 when the table lacks entries it should hold.
uint32_t FirstFreeIndexEntry(const OffsetTable& table, uint32_t count);

// The name that stands for an unused entry when unused entries are not reported: the kind's
// prefix, "empty", the entry number and "~" (the mark no stored name ends in).
std::string EmptyEntryName(std::string_view prefix, uint32_t entry);
