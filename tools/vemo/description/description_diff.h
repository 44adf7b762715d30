// What changed between two descriptions, by description path: a value changed
// ("nvts[3].fields[1].max: 100 -> 200"), an entry or field added or removed. Lists compare
// entry by entry, so an entry's place is its identity, as in the file; an empty entry (null)
// that gets a record is an entry added. Texts of several lines (a format file) compare line by
// line.
#pragma once

#include <string>
#include <vector>

#include "tools/vemo/base/output.h"

namespace vemo {

struct DescriptionChange {
    enum class Kind { kChanged, kAdded, kRemoved };
    Kind kind = Kind::kChanged;
    std::string path;  // "" for the whole description
    Json from;         // null when added
    Json to;           // null when removed
};

std::vector<DescriptionChange> DiffDescriptions(const Json& from, const Json& to);

// "path: FROM -> TO", "path: added TO", "path: removed FROM"; long values are cut short.
std::string ChangeText(const DescriptionChange& change);
const char* ChangeKindName(DescriptionChange::Kind kind);  // "changed", "added", "removed"

}  // namespace vemo
