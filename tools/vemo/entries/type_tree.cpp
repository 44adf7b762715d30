// Type trees as JSON, made from the nodes of a walk, and that JSON as text.
#include "type_tree.h"

#include <iterator>

#include "tree_walk.h"

namespace vemo {

namespace {

// Indexed by the type code, so the order is part of the meaning: code 0 is "unknown", 9 is
// "struct", 16 is "double_float". A name put in the middle would shift those after it.
const char* const kTypeNames[] = {"unknown",        "signed_char", "unsigned_char", "signed_short",
                                  "unsigned_short", "signed_long", "unsigned_long", "enum",
                                  "array",          "struct",      "union",         "bitfield",
                                  "float",          "signed_quad", "reference",     "unsigned_quad",
                                  "double_float"};

Json Factors(const NodeDetails& details) {
    return Json::array({details.factors[0], details.factors[1], details.factors[2]});
}

void AddRange(uint32_t type, const NodeDetails& details, Json& node) {
    // The limits of an unsigned 32-bit value come as its bit pattern.
    if (type == VEMO_TYPE_UNSIGNED_QUAD) {
        // The cast keeps the bits and drops the sign: a maximum held as -1 is written as
        // 4294967295.
        node["minimum"] = static_cast<uint32_t>(details.minimum);
        node["maximum"] = static_cast<uint32_t>(details.maximum);
    } else {
        node["minimum"] = details.minimum;
        node["maximum"] = details.maximum;
    }
}

void AddBitfieldDetails(const NodeDetails& details, Json& node) {
    node["width"] = details.width;
    node["bit_offset"] = details.bitOffset;
    node["signed"] = details.isSigned;
    AddRange(VEMO_TYPE_BITFIELD, details, node);
    node["factors"] = Factors(details);
}

void AddEnumDetails(const NodeDetails& details, Json& node) {
    node["enum_byte"] = details.enumByte;
    node["enum_word"] = details.enumWord;
    AddRange(VEMO_TYPE_ENUM, details, node);
}

// The details of a node as the fields of its kind.
void AddDetails(const TreeNode& read, Json& node) {
    const NodeDetails& details = read.details;
    // NodeDetailsText later recognises a node by the keys set here, not by its type, so a renamed
    // key has to be changed there too.
    switch (read.type) {
        case VEMO_TYPE_ARRAY:
            node["count"] = details.count;
            return;
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            node["member_count"] = details.count;
            return;
        case VEMO_TYPE_REFERENCE:
            node["ref_scope"] = details.refScope;
            node["ref_nvt"] = details.refNvt;
            return;
        case VEMO_TYPE_FLOAT:
        case VEMO_TYPE_DOUBLE_FLOAT:
            // The limits of floats come from `low` and `high` but go under the same keys as
            // integer limits, so the text output treats both alike.
            node["minimum"] = details.low;
            node["maximum"] = details.high;
            return;
        case VEMO_TYPE_ENUM:
            AddEnumDetails(details, node);
            return;
        case VEMO_TYPE_BITFIELD:
            AddBitfieldDetails(details, node);
            return;
        default:
            // The node's own type is passed on, because this branch also handles the unsigned
            // 32-bit type, whose limits need the cast.
            AddRange(read.type, details, node);
            node["factors"] = Factors(details);
            // The key is present for these types even when no invalid value is set; it is then
            // null, which the text output has to test for.
            node["invalid"] = details.invalidSet ? Json(details.invalid) : Json(nullptr);
            return;
    }
}

// Reads the next node of the walk and, below it, all of its nodes. An array's one element goes
// into "element", the members of a structure or union into "members".
VemoStatus ReadSubtree(TreeWalk& walk, Json& node) {
    // Checked before each node, so a tree that claims too many nodes ends in an error that passes
    // up through the recursion.
    if (walk.AtLimit()) return VEMO_ERR_INTERNAL;
    TreeNode read;
    VemoStatus status = walk.Next(read);
    // VEMO_ERR_INCOMPLETE is the answer for a delivered node. VEMO_OK would let an empty node pass
    // as read, so it is turned into a failure. An end of the walk is a failure here too: the
    // container above had announced this node.
    if (status != VEMO_ERR_INCOMPLETE) return status == VEMO_OK ? VEMO_ERR_INTERNAL : status;
    node = {{"name", Latin1ToUtf8(read.name)},
            {"type", TypeCodeName(read.type)},
            {"code", read.type},
            {"offset", read.offset},
            {"size", read.size}};
    node["info"] = Json::array({read.infoBytes[0], read.infoValues[0], read.infoBytes[1],
                                read.infoValues[1], read.infoBytes[2], read.infoValues[2]});
    AddDetails(read, node);
    if (read.children == 0) return VEMO_OK;
    Json below = Json::array();
    // All levels share one walk that moves forward only. Each call uses up a whole subtree, so the
    // next call starts at the next sibling. A structure of an array and a number is read as
    // structure, array, element, number.
    for (uint32_t i = 0; i < read.children; ++i) {
        Json child;
        status = ReadSubtree(walk, child);
        if (status != VEMO_OK) return status;
        below.push_back(child);
    }
    if (read.type == VEMO_TYPE_ARRAY) {
        // TreeToJson starts the walk without expanding arrays, so there is exactly one entry here,
        // even for an array whose count is 0.
        node["element"] = below[0];
    } else {
        node["members"] = below;
    }
    return VEMO_OK;
}

// Puts together a phrase for each key found. A scalar from 0 to 200 with invalid value 255 gives
// ", range 0..200, invalid 0xFF".
std::string NodeDetailsText(const Json& node) {
    std::string text;
    if (node.contains("count")) text += Format(", %u elements", node["count"].get<unsigned>());
    if (node.contains("ref_nvt")) {
        text += Format(", refers to NVT %u of scope %u", node["ref_nvt"].get<unsigned>(),
                       node["ref_scope"].get<unsigned>());
    }
    if (node.contains("width")) {
        text += Format(", %u bits at bit %u", node["width"].get<unsigned>(),
                       node["bit_offset"].get<unsigned>());
    }
    if (node.contains("minimum")) {
        // dump() prints integers and floating limits alike, so no choice by type is needed.
        text += ", range " + node["minimum"].dump() + ".." + node["maximum"].dump();
    }
    if (node.contains("invalid") && !node["invalid"].is_null()) {
        text += Format(", invalid 0x%X", node["invalid"].get<unsigned>());
    }
    if (node.contains("enum_word")) {
        text += Format(", enumeration %u/%u", node["enum_byte"].get<unsigned>(),
                       node["enum_word"].get<unsigned>());
    }
    return text;
}

}  // namespace

// Codes past the table still get a distinct name: 17 becomes "code_17".
std::string TypeCodeName(uint32_t code) {
    return code < std::size(kTypeNames) ? kTypeNames[code] : Format("code_%u", code);
}

// After a failure `root` can already hold the root node's own fields without anything below them,
// so it counts only when the status is VEMO_OK.
VemoStatus TreeToJson(TypeTreeHandle tree, Json& root) {
    TreeWalk walk(tree, false);
    VemoStatus status = walk.Start();
    return status == VEMO_OK ? ReadSubtree(walk, root) : status;
}

void PrintTreeText(const Json& node, int indent, const OutputOptions& output) {
    std::string shown = ShownJsonText(node["name"].get<std::string>(), output);
    // A node without a name is shown as "(element)". The details already begin with a comma and
    // are joined to the end of the line.
    OutLine(Format("%*s%s: %s, offset %u, size %u", indent, "",
                   shown.empty() ? "(element)" : shown.c_str(),
                   node["type"].get<std::string>().c_str(), node["offset"].get<unsigned>(),
                   node["size"].get<unsigned>()) +
            NodeDetailsText(node));
    if (node.contains("element")) PrintTreeText(node["element"], indent + 2, output);
    if (node.contains("members")) {
        for (const Json& member : node["members"]) PrintTreeText(member, indent + 2, output);
    }
}

}  // namespace vemo
