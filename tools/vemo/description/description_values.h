// CPT value arrays as values of their type. A description may give each array of `cpValues`
// as hex (its stored bytes) or as a value in the form `vemo value` reads and prints (3600,
// {"low": 20, "high": 25}, an enumeration name); the library's node value functions turn a
// value into bytes and back. `show --json` prints a value where the bytes decode to one that
// encodes to the same bytes again, and hex otherwise.
#pragma once

#include <string>
#include <vector>

#include "description.h"

namespace vemo {

// Whether an item of "values" is stored bytes written as hex; any other item is a value.
bool IsHexItem(const nlohmann::ordered_json& item);

// Replaces each CPT value given as a value in the description's "cpts" list by its bytes,
// encoded with the CPT's type as the library reads it from the built file. A value that does
// not encode, or does not read back as given (a scaled value the factors do not reach
// exactly), is an error at its path, and so is a hex array of another size than the type.
void EncodeGivenValues(const nlohmann::ordered_json& cpts, Description& description);

// For each CPT of a type file, its value arrays as values where they encode back to the same
// bytes (null where not), into `description.cptValueForms`, with the size of the type.
void DecodeCptValues(const vemo_writer::Bytes& bytes, Description& description);

}  // namespace vemo
