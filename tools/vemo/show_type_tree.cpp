// Type trees: a walk over the nodes with one line per node, indented by depth, and the
// replacement of references by the types they name.
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "show.h"
#include "show_text.h"

namespace vemo {

namespace {

// A walk with every array element expanded can visit far more nodes than a tree holds; the
// tool stops printing a tree after this many nodes.
constexpr uint32_t kMaxNodesPerTree = 100000;

// A range, and the scaling factors when they are not the plain 1, 0, 0.
std::string RangeText(uint32_t type, int32_t minimum, int32_t maximum, uint16_t factorA = 1,
                      uint16_t factorB = 0, uint16_t factorC = 0) {
    // The limits of an unsigned 32-bit value come as its bit pattern.
    std::string text = type == VEMO_TYPE_UNSIGNED_QUAD
                           ? Format(", range %" PRIu32 "..%" PRIu32, static_cast<uint32_t>(minimum),
                                    static_cast<uint32_t>(maximum))
                           : Format(", range %d..%d", minimum, maximum);
    if (factorA != 1 || factorB != 0 || factorC != 0) {
        text += Format(", factors %u %u %u", factorA, factorB, factorC);
    }
    return text;
}

std::string ScalarDetails(TypeTreeHandle tree, uint32_t type) {
    int32_t minimum = 0, maximum = 0;
    uint16_t factorA = 1, factorB = 0, factorC = 0;
    uint8_t invalidSet = 0;
    uint32_t invalid = 0;
    VemoGetScalarDetails(tree, &minimum, &maximum, &factorA, &factorB, &factorC);
    VemoGetScalarInvalidValue(tree, &invalidSet, &invalid);
    std::string text = RangeText(type, minimum, maximum, factorA, factorB, factorC);
    if (invalidSet != 0) text += Format(", invalid 0x%" PRIX32, invalid);
    return text;
}

std::string BitfieldDetails(TypeTreeHandle tree) {
    uint8_t width = 0, bitOffset = 0;
    uint32_t isSigned = 0;
    int32_t minimum = 0, maximum = 0;
    uint16_t factorA = 1, factorB = 0, factorC = 0;
    VemoGetBitfieldDetails(tree, &width, &bitOffset, &isSigned, &minimum, &maximum, &factorA,
                           &factorB, &factorC);
    return Format(", %s at bit %u, %s", Counted(width, "bit", "bits").c_str(), bitOffset,
                  isSigned != 0 ? "signed" : "unsigned") +
           RangeText(VEMO_TYPE_BITFIELD, minimum, maximum, factorA, factorB, factorC);
}

std::string EnumDetails(TypeTreeHandle tree) {
    uint8_t enumByte = 0;
    uint16_t enumWord = 0;
    int32_t minimum = 0, maximum = 0;
    VemoGetEnumDetails(tree, &enumByte, &enumWord, &minimum, &maximum);
    return RangeText(VEMO_TYPE_ENUM, minimum, maximum) +
           Format(", enumeration byte %u word %u", enumByte, enumWord);
}

std::string FloatDetails(TypeTreeHandle tree, uint32_t type) {
    if (type == VEMO_TYPE_FLOAT) {
        float low = 0, high = 0;
        VemoGetFloatDetails(tree, &low, &high);
        return Format(", range %g..%g", low, high);
    }
    double low = 0, high = 0;
    VemoGetDoubleFloatDetails(tree, &low, &high);
    return Format(", range %.17g..%.17g", low, high);
}

// The details of the node the walk stands on, and how many node visits follow it before the
// walk climbs out of it (its members, or its element once or once per element). For an array
// this also decides whether the walk visits every element or one.
std::string NodeDetails(TypeTreeHandle tree, uint32_t type, bool expandArrays, uint32_t& children) {
    uint16_t count = 0;
    uint8_t scope = 0;
    children = 0;
    switch (type) {
        case VEMO_TYPE_ARRAY:
            VemoGetArrayDetails(tree, expandArrays ? 1 : 0, &count);
            children = expandArrays && count > 1 ? count : 1;
            return ", " + Counted(count, "element", "elements");
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            VemoGetStructUnionDetails(tree, &count);
            children = count > 1 ? count : 1;  // a container holds at least one member
            return ", " + Counted(count, "member", "members");
        case VEMO_TYPE_REFERENCE:
            VemoGetReferenceDetails(tree, &scope, &count);
            return Format(", refers to NVT %u of scope %u", count, scope);
        case VEMO_TYPE_FLOAT:
        case VEMO_TYPE_DOUBLE_FLOAT:
            return FloatDetails(tree, type);
        case VEMO_TYPE_ENUM:
            return EnumDetails(tree);
        case VEMO_TYPE_BITFIELD:
            return BitfieldDetails(tree);
        default:
            return ScalarDetails(tree, type);
    }
}

// The common fields of one node, as a walk delivers them.
struct NodeFields {
    uint32_t type = 0;
    uint16_t offset = 0;
    uint16_t size = 0;
    char name[1024] = "";
    uint8_t byte1 = 0, byte2 = 0, byte3 = 0;
    uint32_t value1 = 0, value2 = 0, value3 = 0;
};

// Advances the walk; VEMO_ERR_INCOMPLETE when a node was delivered (also with its name cut).
VemoStatus ReadNode(TypeTreeHandle tree, NodeFields& node) {
    uint16_t nameLength = sizeof node.name;
    VemoStatus status = VemoReadTypeTreeNode(tree, &node.type, &node.offset, &node.size, node.name,
                                             &nameLength, &node.byte1, &node.value1, &node.byte2,
                                             &node.value2, &node.byte3, &node.value3);
    return status == VEMO_ERR_TRUNCATED ? VEMO_ERR_INCOMPLETE : status;
}

// The depth of each node of a pre-order walk, from the number of visits each container
// announces for its children.
class WalkDepth {
  public:
    int Next() {  // the depth of the node read now
        while (!pending_.empty() && pending_.back() == 0) pending_.pop_back();
        int depth = static_cast<int>(pending_.size());
        if (!pending_.empty()) --pending_.back();
        return depth;
    }
    void Open(uint32_t children) {  // the node just read has this many visits below it
        if (children > 0) pending_.push_back(children);
    }

  private:
    std::vector<uint32_t> pending_;  // visits still to come at each open container level
};

void PrintNode(const NodeFields& node, const std::string& details, int indent) {
    Print("%*s%s: %s, offset %u, size %u%s%s\n", indent, "", Escaped(node.name).c_str(),
          TypeName(node.type).c_str(), node.offset, node.size, details.c_str(),
          InfoText(node.byte1, node.value1, node.byte2, node.value2, node.byte3, node.value3)
              .c_str());
}

}  // namespace

void PrintTree(ShowJob& job, const std::string& what, TypeTreeHandle tree, int indent) {
    VemoStatus status = VemoScanTypeTree(tree, nullptr, nullptr);
    if (status != VEMO_OK) {
        job.Fail(what + ": walk", status);
        return;
    }
    WalkDepth depth;
    for (uint32_t visited = 0; visited < kMaxNodesPerTree; ++visited) {
        NodeFields node;
        status = ReadNode(tree, node);
        if (status == VEMO_ERR_NO_MORE_NODES) return;
        if (status != VEMO_ERR_INCOMPLETE) {
            job.Fail(what + ": reading a node", status);
            return;
        }
        int level = depth.Next();
        uint32_t children = 0;
        std::string details = NodeDetails(tree, node.type, job.Settings().expandArrays, children);
        depth.Open(children);
        PrintNode(node, details, indent + 2 * level);
    }
    Print("%*s... (walk stopped after %u nodes)\n", indent, "", kMaxNodesPerTree);
}

void ResolveReferences(ShowJob& job, const std::string& what, FileInfoHandle catalog,
                       FileInfoHandle file, TypeTreeHandle tree) {
    uint32_t hasReferences = 0;
    // The scan tells whether the tree holds references at all, so a tree without them skips the
    // version query. PrintTree starts its own walk afterwards and does not depend on where this
    // scan leaves the tree.
    if (catalog == nullptr || VemoScanTypeTree(tree, nullptr, &hasReferences) != VEMO_OK ||
        hasReferences == 0) {
        return;
    }
    uint8_t* programId = nullptr;
    VemoStatus status =
        VemoGetFileVersion(file, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, &programId);
    // The program ID is the context for the resolution, so this step is skipped when it could not
    // be read. Either failure ends in the single report below.
    if (status == VEMO_OK) status = VemoResolveAllTypeTreeRefs(catalog, programId, tree, nullptr);
    // Released after its last use and before the report, on the success and failure paths alike.
    VemoFreeByteArray(programId);
    if (status != VEMO_OK) job.Fail(what + ": resolving references", status);
}

}  // namespace vemo
