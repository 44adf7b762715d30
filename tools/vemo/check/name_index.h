// The name indexes of a type file as a lookup by name meets them. A lookup by name goes down
// the index entry by entry until a name sorts at or after the one sought, so asking the library
// once per entry takes time quadratic in the entries. check reads the two indexes from the
// file's bytes instead and answers every lookup from them in one pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vemo {

// The NVT or CPT name index of a type file.
struct NameIndex {
    std::vector<uint32_t> chain;        // the entry numbers in index order; 0: no entry's record
    std::vector<uint16_t> storedEntry;  // by entry number: the number its record stores
};

struct TypeNameIndexes {
    bool userSet = false;  // names begin with 'U', else with 'S'
    NameIndex nvts, cpts;
};

// Reads both indexes from the bytes of a type file; false, with `problem` set, when the file
// is too short for them.
bool ReadTypeNameIndexes(const std::vector<uint8_t>& bytes, TypeNameIndexes& indexes,
                         std::string& problem);

// What a lookup by name finds for each entry of `names` (by entry number, as stored, "" for
// an entry without a name): the entry number the lookup reports, or 0 when it finds nothing.
std::vector<uint32_t> LookupResults(const NameIndex& index, bool userSet,
                                    const std::vector<std::string>& names);

}  // namespace vemo
