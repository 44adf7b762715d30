// References by name in a type file's description: an enumeration node may name its set by tag
// ("enum_set": "hvac_t") and a reference node its NVT by name ("ref_nvt": "temp"), both within
// the file, in place of the numbers (enum_byte and enum_word; ref_scope and ref_nvt).
#pragma once

#include <cstdint>

#include "description_fields.h"

namespace vemo {

// The description with every name replaced by its numbers; a name that is not in the file, or
// names two entries, is an error at its path, and so is a node that gives both forms.
DescJson ResolveTypeFileNames(const DescJson& root, uint8_t scope);

// The other way, for `show --json`: numbers that name one set or NVT of the file without doubt
// (one entry of that number, its name given once and not empty) become its name; others stay.
void NameTypeFileReferences(DescJson& root, uint8_t scope);

}  // namespace vemo
