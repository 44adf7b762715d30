/*
 * Wraps the library's node-by-node walk in functions that collect nodes, details or text. A scan
 * starts the walk, each read moves it to the next node, and the detail calls answer for the node
 * it stands on, so they must come before the next read. VEMO_ERR_INCOMPLETE is the status of a
 * delivered node, not a failure.
 */
#include "testing/tree_walk.h"

#include <gtest/gtest.h>

#include <functional>

namespace vemo_testing {

namespace {

// No walk of a test's tree delivers this many nodes: a walk that does is taken not to end, and
// stops there.
constexpr size_t kNodeLimit = 100000;

// Reads on until the walk ends and hands every node delivered to take, while the walk stands
// on it; the first info pair of each goes to info when given.
void ReadOn(TypeTreeHandle tree, DetailedNode* info,
            const std::function<void(const WalkedNode&)>& take) {
    for (size_t n = 0; n < kNodeLimit; ++n) {
        WalkedNode node;
        const VemoStatus status =
            info == nullptr ? ReadWalkedNode(tree, &node)
                            : ReadWalkedNode(tree, &node, &info->infoByte1, &info->infoValue1);
        if (status == VEMO_ERR_NO_MORE_NODES) return;
        // Any status but the two expected ones is recorded as a test failure and ends the walk
        // before take sees the node.
        EXPECT_EQ(status, VEMO_ERR_INCOMPLETE);
        if (status != VEMO_ERR_INCOMPLETE) return;
        take(node);
    }
}

// Fills the fields that belong to the node's kind and leaves the others at their defaults. The
// type must be set already, and the walk must still stand on this node.
void ReadDetails(TypeTreeHandle tree, DetailedNode* node) {
    switch (node->type) {
        case VEMO_TYPE_ENUM:
            VemoGetEnumDetails(tree, &node->enumByte, &node->enumWord, &node->minimum,
                               &node->maximum);
            break;
        case VEMO_TYPE_ARRAY:
            VemoGetArrayDetails(tree, 0, &node->count);
            break;
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            VemoGetStructUnionDetails(tree, &node->count);
            break;
        case VEMO_TYPE_BITFIELD:
            VemoGetBitfieldDetails(tree, &node->width, &node->bitOffset, &node->isSigned,
                                   &node->minimum, &node->maximum, &node->factorA, &node->factorB,
                                   &node->factorC);
            break;
        case VEMO_TYPE_FLOAT: {
            // The library fills floats here but doubles for the double float, and the record keeps
            // doubles for both.
            float minimum = 0;
            float maximum = 0;
            VemoGetFloatDetails(tree, &minimum, &maximum);
            node->floatMinimum = minimum;
            node->floatMaximum = maximum;
            break;
        }
        case VEMO_TYPE_DOUBLE_FLOAT:
            VemoGetDoubleFloatDetails(tree, &node->floatMinimum, &node->floatMaximum);
            break;
        case VEMO_TYPE_REFERENCE:
            VemoGetReferenceDetails(tree, &node->refScope, &node->refNvtIndex);
            break;
        default:
            VemoGetScalarDetails(tree, &node->minimum, &node->maximum, &node->factorA,
                                 &node->factorB, &node->factorC);
            VemoGetScalarInvalidValue(tree, &node->invalidSet, &node->invalidValue);
            break;
    }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const WalkedNode& node) {
    return out << "{" << node.type << ", " << node.offset << ", " << node.size << ", \""
               << node.name << "\"}";
}

VemoStatus ReadWalkedNode(TypeTreeHandle tree, WalkedNode* node, uint8_t* infoByte1,
                          uint32_t* infoValue1) {
    // The length goes in as the buffer's size, so it is set anew for each read.
    char name[300] = {};
    uint16_t length = sizeof name;
    WalkedNode read;
    const VemoStatus status =
        VemoReadTypeTreeNode(tree, &read.type, &read.offset, &read.size, name, &length, infoByte1,
                             infoValue1, nullptr, nullptr, nullptr, nullptr);
    if (status == VEMO_ERR_INCOMPLETE) read.name = name;
    // A node reused from read to read is overwritten whatever the status, so the previous name
    // does not linger.
    if (node != nullptr) *node = read;
    return status;
}

void ReadWalkUntil(TypeTreeHandle tree, const std::string& name) {
    WalkedNode node;
    // The search starts after the current node, so an earlier node of the same name is not found.
    while (ReadWalkedNode(tree, &node) == VEMO_ERR_INCOMPLETE) {
        if (node.name == name) return;
    }
    ADD_FAILURE() << "no node named " << name;
}

std::vector<WalkedNode> ReadRestOfWalk(TypeTreeHandle tree, bool expand) {
    std::vector<WalkedNode> nodes;
    ReadOn(tree, nullptr, [&](const WalkedNode& node) {
        nodes.push_back(node);
        if (node.type == VEMO_TYPE_ARRAY) {
            // Made while the walk stands on the array, because it decides what the next reads
            // deliver: an array of eight gives eight element nodes when expanded, and only the
            // last one when collapsed.
            EXPECT_EQ(VemoGetArrayDetails(tree, expand ? 1 : 0, nullptr), VEMO_ERR_INCOMPLETE);
        }
    });
    return nodes;
}

std::vector<WalkedNode> WalkTree(TypeTreeHandle tree, bool expand) {
    EXPECT_EQ(VemoScanTypeTree(tree, nullptr, nullptr), VEMO_OK);
    return ReadRestOfWalk(tree, expand);
}

std::vector<DetailedNode> WalkTreeWithDetails(TypeTreeHandle tree) {
    std::vector<DetailedNode> nodes;
    EXPECT_EQ(VemoScanTypeTree(tree, nullptr, nullptr), VEMO_OK);
    // One object serves all reads: ReadOn puts the info pair of the current node here before it
    // calls the lambda, which starts each record as a copy.
    DetailedNode info;
    ReadOn(tree, &info, [&](const WalkedNode& node) {
        DetailedNode detailed = info;
        // Assigns the base part alone, so the info pair stays. It comes before ReadDetails, which
        // chooses its call by the type.
        static_cast<WalkedNode&>(detailed) = node;
        ReadDetails(tree, &detailed);
        nodes.push_back(detailed);
    });
    return nodes;
}

std::string WalkTreeText(TypeTreeHandle tree, VemoStatus* end) {
    std::string text;
    *end = VemoScanTypeTree(tree, nullptr, nullptr);
    if (*end != VEMO_OK) return text;
    WalkedNode node;
    // Each status goes to end, so after the loop it holds the one that stopped the walk. A node of
    // type 3 at offset 4 with size 8, named energy, gives the line "3 4 8 energy".
    while ((*end = ReadWalkedNode(tree, &node)) == VEMO_ERR_INCOMPLETE) {
        text += std::to_string(node.type) + " " + std::to_string(node.offset) + " " +
                std::to_string(node.size) + " " + node.name + "\n";
    }
    return text;
}

}  // namespace vemo_testing
