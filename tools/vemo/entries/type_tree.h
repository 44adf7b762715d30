// Type trees as JSON: a walk over a tree's nodes into nested objects (members of structures and
// unions, the element of an array), and those objects as indented text lines.
#pragma once

#include <vemo32r.h>

#include <string>

#include "tools/vemo/base/output.h"

namespace vemo {

// The tool's fixed name of a base type code ("unsigned_char", "struct", ...).
std::string TypeCodeName(uint32_t code);

// Walks the whole tree from its root into `root`. An array shows one element.
VemoStatus TreeToJson(TypeTreeHandle tree, Json& root);

// One line per node, members indented two more than their container.
void PrintTreeText(const Json& node, int indent, const OutputOptions& output);

}  // namespace vemo
