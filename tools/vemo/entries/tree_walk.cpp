// The walk over a type tree and its nodes' details.
#include "tree_walk.h"

#include <charconv>

namespace vemo {

namespace {

void ReadScalar(TypeTreeHandle tree, NodeDetails& details) {
    uint8_t invalidSet = 0;
    VemoGetScalarDetails(tree, &details.minimum, &details.maximum, &details.factors[0],
                         &details.factors[1], &details.factors[2]);
    VemoGetScalarInvalidValue(tree, &invalidSet, &details.invalid);
    details.invalidSet = invalidSet != 0;
}

void ReadBitfield(TypeTreeHandle tree, NodeDetails& details) {
    uint32_t isSigned = 0;
    VemoGetBitfieldDetails(tree, &details.width, &details.bitOffset, &isSigned, &details.minimum,
                           &details.maximum, &details.factors[0], &details.factors[1],
                           &details.factors[2]);
    details.isSigned = isSigned != 0;
}

// The double nearest to the shortest decimal that reads back as `value`: 0.1f becomes 0.1, not
// 0.100000001490116, so that whatever prints the double prints the float's own short form.
double ShortestAsDouble(float value) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

void ReadFloat(TypeTreeHandle tree, uint32_t type, NodeDetails& details) {
    if (type == VEMO_TYPE_FLOAT) {
        float low = 0, high = 0;
        VemoGetFloatDetails(tree, &low, &high);
        details.low = ShortestAsDouble(low);
        details.high = ShortestAsDouble(high);
    } else {
        VemoGetDoubleFloatDetails(tree, &details.low, &details.high);
    }
}

}  // namespace

std::string ShortestText(double value) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

VemoStatus TreeWalk::Start() {
    return VemoScanTypeTree(tree_, nullptr, nullptr);
}

VemoStatus TreeWalk::Next(TreeNode& node) {
    ++advances_;
    char name[1024] = "";
    uint16_t nameLength = sizeof name;
    VemoStatus status =
        VemoReadTypeTreeNode(tree_, &node.type, &node.offset, &node.size, name, &nameLength,
                             &node.infoBytes[0], &node.infoValues[0], &node.infoBytes[1],
                             &node.infoValues[1], &node.infoBytes[2], &node.infoValues[2]);
    if (status == VEMO_ERR_TRUNCATED) status = VEMO_ERR_INCOMPLETE;
    if (status != VEMO_ERR_INCOMPLETE) return status;
    node.name = name;
    node.depth = NextDepth();
    ReadDetails(node);
    if (node.children > 0) pending_.push_back(node.children);
    return status;
}

// The depth of the node read now, from the visits each open container still has below it.
int TreeWalk::NextDepth() {
    while (!pending_.empty() && pending_.back() == 0) pending_.pop_back();
    int depth = static_cast<int>(pending_.size());
    if (!pending_.empty()) --pending_.back();
    return depth;
}

// The details of the node the walk stands on and the visits below it. For an array this also
// decides whether the walk visits every element or one.
void TreeWalk::ReadDetails(TreeNode& node) {
    NodeDetails& details = node.details;
    switch (node.type) {
        case VEMO_TYPE_ARRAY:
            VemoGetArrayDetails(tree_, expandArrays_ ? 1 : 0, &details.count);
            node.children = expandArrays_ && details.count > 1 ? details.count : 1;
            return;
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            VemoGetStructUnionDetails(tree_, &details.count);
            node.children = details.count > 1 ? details.count : 1;  // at least one member
            return;
        case VEMO_TYPE_REFERENCE:
            VemoGetReferenceDetails(tree_, &details.refScope, &details.refNvt);
            return;
        case VEMO_TYPE_FLOAT:
        case VEMO_TYPE_DOUBLE_FLOAT:
            ReadFloat(tree_, node.type, details);
            return;
        case VEMO_TYPE_ENUM:
            VemoGetEnumDetails(tree_, &details.enumByte, &details.enumWord, &details.minimum,
                               &details.maximum);
            return;
        case VEMO_TYPE_BITFIELD:
            ReadBitfield(tree_, details);
            return;
        default:
            ReadScalar(tree_, details);
            return;
    }
}

}  // namespace vemo
