// The value of a type in an image of its bytes, decoded through the library's node value calls
// into JSON and encoded back. Two JSON forms:
// - plain: what a user writes, and what `vemo show` and `vemo device` print: the scaled value
//   of a number, the name of an enumeration value (its number when the set has no name for
//   it), an object of members for a structure, a union as its first member, a list of
//   elements for an array; "NaN", "Infinity" and "-Infinity" stand for the floats JSON lacks;
// - detailed (`vemo value decode --json`): each leaf an object {"value", "raw"} (an
//   enumeration {"value", "name"}), with "invalid": true where the field holds its invalid
//   value and a "warning" where the value lies outside its limits.
// Encoding takes either form; a leaf given as an object is written from its "raw" field when it
// has one, else from its "value" or "name".
#pragma once

#include <vemo32r.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/vemo/base/library.h"
#include "tools/vemo/base/output.h"

namespace vemo {

using ValueBytes = std::vector<uint8_t>;

// The names of enumeration values: an enumeration node names the set `enumWord` of the type
// file of scope `enumByte`: the file its type came from when that file has this scope (or no
// catalog is given), else the type file of that scope the catalog finds for the device. Sets
// are read once and kept.
class EnumNames {
  public:
    explicit EnumNames(FileInfoHandle typeFile, FileInfoHandle catalog = nullptr,
                       const uint8_t* programId = nullptr);
    // The name of a value, or "" when its set has none for it (or there is no such set).
    std::string NameOf(uint8_t scope, uint16_t set, int64_t value);
    // The value of the first member of the set with this name.
    std::optional<int64_t> ValueOf(uint8_t scope, uint16_t set, const std::string& name);

  private:
    using Members = std::vector<std::pair<uint8_t, std::string>>;  // in stored order
    const Members& SetOf(uint8_t scope, uint16_t set);
    FileInfoHandle FileOfScope(uint8_t scope);

    FileInfoHandle file_;
    uint8_t fileScope_ = 0;
    FileInfoHandle catalog_;
    const uint8_t* programId_;
    std::map<uint8_t, File> others_;  // files of other scopes, opened on first use
    std::map<std::pair<uint8_t, uint16_t>, Members> sets_;
};

struct DecodedValue {
    Json plain;
    Json detailed;
    std::vector<std::string> warnings;  // "low: 40 is outside its limits 5 to 35"
};

// Decodes an image of the tree's value, every array element. On failure returns false with
// `problem` saying where and why (an image that ends before a field, a reference not resolved,
// or the library's status text).
bool DecodeValue(TypeTreeHandle tree, const ValueBytes& image, EnumNames& names,
                 DecodedValue& value, std::string& problem);

// Encodes a value in either JSON form into an image of the root's size. On failure returns
// false with `problem` saying where and why ("high: 36 is outside its limits or does not fit").
bool EncodeValue(TypeTreeHandle tree, const Json& value, EnumNames& names, ValueBytes& image,
                 std::string& problem);

// The plain form of a value image, or null when it cannot be decoded.
Json PlainValueOf(TypeTreeHandle tree, const uint8_t* bytes, size_t size, EnumNames& names);

// The plain form on one line: {"low": 5, "high": 35}.
std::string PlainValueText(const Json& plain);

}  // namespace vemo
