// Valid resource files in forms the project's writer would not choose by default, as another
// writer might make them: every field the library does not read set to non-zero values, records
// out of order with gaps and bytes in them, bytes of a record that no index names, bytes after
// the data region, both header forms and every format version, and the largest and empty cases.
// The files are made with the writer's records and its layout switches, so each is as valid as
// what the writer makes; the tests of the readers check that every one is read back whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "writer/file_writer.h"

namespace vemo_testing {

// The forms of a generated file; the variant number picks one, in this order.
enum class ForeignForm {
    kEmpty,      // no entries, or the least a kind holds
    kScrambled,  // unread fields set, records shuffled with gaps and bytes in them
    kLargest,    // the longest texts and most members a record holds
    kCluttered,  // scrambled, plus a record no index names and bytes after the data region
};
inline constexpr unsigned kForeignForms = 4;

struct ForeignFile {
    std::string what;  // "type file v3, scrambled #5"
    uint32_t kind = 0;
    vemo_writer::Bytes bytes;
    // Bytes the generator put where no record field holds them (gaps, copies, trailing bytes):
    // a reader that carries every field leaves at most these to its raw remainder.
    size_t looseBytes = 0;
};

// A file of `kind` (language, type, FPT or catalog) at `formatVersion`; `variant` picks the form
// (variant % kForeignForms) and seeds the values, so every call with the same arguments gives
// the same file.
ForeignFile MakeForeignFile(uint32_t kind, uint8_t formatVersion, unsigned variant);

}  // namespace vemo_testing
