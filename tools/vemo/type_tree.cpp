// The walk over a type tree and its nodes' details.
#include "type_tree.h"

#include <iterator>

namespace vemo {

namespace {

// A walk stops after this many nodes, whatever the tree claims.
constexpr int kMaxNodes = 100000;

// Turns a type tree into nested JSON objects and prints such objects as indented text. TreeToJson
// starts a walk that visits one element per array, and ReadSubtree consumes it recursively, each
// call taking one node and then as many subtrees as the node has children. AddDetails writes the
// keys that belong to the node's type. PrintTreeText later works from the JSON alone, and
// NodeDetailsText tells the kinds apart by which keys are present. This table is indexed by type
// code, so its order is fixed.
const char* const kTypeNames[] = {"unknown",        "signed_char", "unsigned_char", "signed_short",
                                  "unsigned_short", "signed_long", "unsigned_long", "enum",
                                  "array",          "struct",      "union",         "bitfield",
                                  "float",          "signed_quad", "reference",     "unsigned_quad",
                                  "double_float"};

Json Factors(uint16_t a, uint16_t b, uint16_t c) {
    return Json::array({a, b, c});
}

void AddScalarDetails(TypeTreeHandle tree, uint32_t type, Json& node) {
    int32_t minimum = 0, maximum = 0;
    uint16_t a = 1, b = 0, c = 0;
    uint8_t invalidSet = 0;
    uint32_t invalid = 0;
    VemoGetScalarDetails(tree, &minimum, &maximum, &a, &b, &c);
    VemoGetScalarInvalidValue(tree, &invalidSet, &invalid);
    // The limits of an unsigned 32-bit value come as its bit pattern.
    if (type == VEMO_TYPE_UNSIGNED_QUAD) {
        node["minimum"] = static_cast<uint32_t>(minimum);
        node["maximum"] = static_cast<uint32_t>(maximum);
    } else {
        node["minimum"] = minimum;
        node["maximum"] = maximum;
    }
    node["factors"] = Factors(a, b, c);
    node["invalid"] = invalidSet != 0 ? Json(invalid) : Json(nullptr);
}

void AddBitfieldDetails(TypeTreeHandle tree, Json& node) {
    uint8_t width = 0, bitOffset = 0;
    uint32_t isSigned = 0;
    int32_t minimum = 0, maximum = 0;
    uint16_t a = 1, b = 0, c = 0;
    VemoGetBitfieldDetails(tree, &width, &bitOffset, &isSigned, &minimum, &maximum, &a, &b, &c);
    node["width"] = width;
    node["bit_offset"] = bitOffset;
    node["signed"] = isSigned != 0;
    node["minimum"] = minimum;
    node["maximum"] = maximum;
    node["factors"] = Factors(a, b, c);
}

void AddEnumDetails(TypeTreeHandle tree, Json& node) {
    uint8_t enumByte = 0;
    uint16_t enumWord = 0;
    int32_t minimum = 0, maximum = 0;
    VemoGetEnumDetails(tree, &enumByte, &enumWord, &minimum, &maximum);
    node["enum_byte"] = enumByte;
    node["enum_word"] = enumWord;
    node["minimum"] = minimum;
    node["maximum"] = maximum;
}

void AddFloatDetails(TypeTreeHandle tree, uint32_t type, Json& node) {
    if (type == VEMO_TYPE_FLOAT) {
        float low = 0, high = 0;
        VemoGetFloatDetails(tree, &low, &high);
        node["minimum"] = low;
        node["maximum"] = high;
    } else {
        double low = 0, high = 0;
        VemoGetDoubleFloatDetails(tree, &low, &high);
        node["minimum"] = low;
        node["maximum"] = high;
    }
}

// The details of the node the walk stands on; returns how many nodes follow below it (its
// members, or its one element).
int AddDetails(TypeTreeHandle tree, uint32_t type, Json& node) {
    uint16_t count = 0;
    uint8_t scope = 0;
    switch (type) {
        case VEMO_TYPE_ARRAY:
            VemoGetArrayDetails(tree, 0, &count);
            node["count"] = count;
            return 1;
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            VemoGetStructUnionDetails(tree, &count);
            node["member_count"] = count;
            return count > 1 ? count : 1;  // a container holds at least one member
        case VEMO_TYPE_REFERENCE:
            VemoGetReferenceDetails(tree, &scope, &count);
            node["ref_scope"] = scope;
            node["ref_nvt"] = count;
            return 0;
        case VEMO_TYPE_FLOAT:
        case VEMO_TYPE_DOUBLE_FLOAT:
            AddFloatDetails(tree, type, node);
            return 0;
        case VEMO_TYPE_ENUM:
            AddEnumDetails(tree, node);
            return 0;
        case VEMO_TYPE_BITFIELD:
            AddBitfieldDetails(tree, node);
            return 0;
        default:
            AddScalarDetails(tree, type, node);
            return 0;
    }
}

// Reads the next node of the walk and, below it, all of its nodes.
VemoStatus ReadSubtree(TypeTreeHandle tree, Json& node, int& visits) {
    if (++visits > kMaxNodes) return VEMO_ERR_INTERNAL;
    uint32_t type = 0;
    uint16_t offset = 0, size = 0;
    char name[1024] = "";
    uint16_t nameLength = sizeof name;
    uint8_t byte1 = 0, byte2 = 0, byte3 = 0;
    uint32_t value1 = 0, value2 = 0, value3 = 0;
    VemoStatus status = VemoReadTypeTreeNode(tree, &type, &offset, &size, name, &nameLength, &byte1,
                                             &value1, &byte2, &value2, &byte3, &value3);
    // A node was delivered: the walk reports that as incomplete, as it is not over yet.
    if (status != VEMO_ERR_INCOMPLETE && status != VEMO_ERR_TRUNCATED) {
        return status == VEMO_OK ? VEMO_ERR_INTERNAL : status;
    }
    node = {{"name", Latin1ToUtf8(name)},
            {"type", TypeCodeName(type)},
            {"code", type},
            {"offset", offset},
            {"size", size}};
    node["info"] = Json::array({byte1, value1, byte2, value2, byte3, value3});
    int children = AddDetails(tree, type, node);
    if (children == 0) return VEMO_OK;
    Json below = Json::array();
    for (int i = 0; i < children; ++i) {
        Json child;
        status = ReadSubtree(tree, child, visits);
        if (status != VEMO_OK) return status;
        below.push_back(child);
    }
    if (type == VEMO_TYPE_ARRAY) {
        node["element"] = below[0];
    } else {
        node["members"] = below;
    }
    return VEMO_OK;
}

// Builds the text from the keys that AddDetails wrote. The order of the tests fixes the order of
// the parts: a bitfield shows its width before its range, and an enumeration its range before its
// numbers.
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
        // Dumping the JSON values serves integers, unsigned limits and floating-point limits
        // alike, without a test of the type.
        text += ", range " + node["minimum"].dump() + ".." + node["maximum"].dump();
    }
    // The key can be there with a null value, which get<unsigned>() could not convert.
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

std::string TypeCodeName(uint32_t code) {
    // Codes beyond the table still get a usable name: 9 gives "struct", while 17, one past the
    // last entry, gives "code_17".
    return code < std::size(kTypeNames) ? kTypeNames[code] : Format("code_%u", code);
}

VemoStatus TreeToJson(TypeTreeHandle tree, Json& root) {
    VemoStatus status = VemoScanTypeTree(tree, nullptr, nullptr);
    if (status != VEMO_OK) return status;
    int visits = 0;
    return ReadSubtree(tree, root, visits);
}

void PrintTreeText(const Json& node, int indent, const OutputOptions& output) {
    std::string shown = ShownJsonText(node["name"].get<std::string>(), output);
    // A nameless node, such as an array's element may be, shows "(element)" so that the line does
    // not begin with a bare colon.
    OutLine(Format("%*s%s: %s, offset %u, size %u", indent, "",
                   shown.empty() ? "(element)" : shown.c_str(),
                   node["type"].get<std::string>().c_str(), node["offset"].get<unsigned>(),
                   node["size"].get<unsigned>()) +
            NodeDetailsText(node));
    // Container nodes carry either "element" or "members", and the recursion ends at nodes with
    // neither.
    if (node.contains("element")) PrintTreeText(node["element"], indent + 2, output);
    if (node.contains("members")) {
        for (const Json& member : node["members"]) PrintTreeText(member, indent + 2, output);
    }
}

}  // namespace vemo
