// Type trees: the in-memory form of one data type, built node by node, walked, grafted and
// given value overrides. The exported Vemo*TypeTree* functions are thin wrappers around the
// functions declared here; the type file decoder, NVT and CPT retrieval and reference
// resolution use them directly.
//
// Ownership: a tree owns all its nodes through `nodes`; every link between nodes (parent,
// sibling, element, members, backLink) is a plain pointer into that list. A node is released
// only by dropping it from the list, so freeing never recurses, however deep or wide the tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/handle_registry.h"
#include "core/lock_order.h"
#include "vemo32r.h"

constexpr uint32_t kTypeTreeMagic = 0x19EE;

// Sizes and offsets are 16-bit: no node may end beyond this byte count.
constexpr uint32_t kMaxValueSize = 0xFFFF;

// Array and member names in paths and element names are cut to this many characters.
constexpr size_t kMaxSegmentLength = 64;

// The states of a tree.
enum TreeState : uint32_t {
    kTreeComplete = 0,         // complete and idle, or a walk has ended
    kTreeEmpty = 1,            // no node yet
    kTreeAwaitingChild = 2,    // the container at cursor awaits its element or next member
    kTreeAwaitingDetails = 3,  // the node at cursor awaits the setter of its kind
    kTreeWalking = 4,          // cursor is the node last read (null before the first read)
    kTreePositioned = 5,       // cursor is the node a path search found, not yet read
};

struct TypeNode {
    uint32_t type = VEMO_TYPE_UNKNOWN;
    uint16_t size = 0;    // 0 until the node is completed
    uint16_t offset = 0;  // from the start of the root's value
    std::string name;
    uint8_t infoByte1 = 0, infoByte2 = 0, infoByte3 = 0;
    uint32_t infoValue1 = 0, infoValue2 = 0, infoValue3 = 0;
    TypeNode* parent = nullptr;
    TypeNode* nextSibling = nullptr;

    // Scalars (codes 1 to 6, 13, 15), enumerations (7) and bitfields (11).
    int32_t minimum = 0;
    int32_t maximum = 0;
    uint16_t factorA = 0, factorB = 0, factorC = 0;  // scalars and bitfields
    uint32_t invalidValue = 0;                       // scalars
    bool invalidValueSet = false;                    // scalars
    // Enumerations.
    uint8_t enumByte = 0;
    uint16_t enumWord = 0;
    // Floats (12) and double floats (16).
    float floatMinimum = 0, floatMaximum = 0;
    double doubleMinimum = 0, doubleMaximum = 0;
    // Arrays (8): one element node shared by all elements.
    uint16_t count = 0;
    uint16_t iterIndex = 0;  // 1-based element being walked, 0 when not being walked
    TypeNode* element = nullptr;
    // Structures (9) and unions (10).
    uint16_t memberCount = 0;  // declared
    uint16_t membersAdded = 0;
    TypeNode* firstMember = nullptr;
    TypeNode* lastMember = nullptr;
    uint8_t bitPosition = 0;  // structures: bits used of the byte the last bitfield began
    // Bitfields.
    uint8_t width = 0;
    uint8_t bitOffset = 0;  // counted from the most significant bit
    bool isSigned = false;
    // References (14).
    uint8_t refScope = 0;
    uint16_t refNvtIndex = 0;
    TypeNode* backLink = nullptr;  // the node whose link points at this reference
};

struct TypeTree {
    uint32_t magic = 0;
    uint64_t handle = 0;  // the tree's handle value, set by the registry
    TypeNode* root = nullptr;
    TypeNode* cursor = nullptr;
    uint16_t scanOffset = 0;  // added to node offsets for the array elements being walked
    uint32_t referenceCount = 0;
    bool hasUnsignedQuad = false;
    bool hasDoubleFloat = false;
    uint32_t state = kTreeEmpty;
    std::vector<std::unique_ptr<TypeNode>> nodes;  // owns every node of the tree
    std::string reportedName;  // the name of an array element being walked, built here
};

inline TypeTreeHandle HandleOf(const TypeTree* tree) {
    return tree != nullptr ? reinterpret_cast<TypeTreeHandle>(tree->handle) : nullptr;
}

// Node kinds by base type code.
inline bool IsScalarCode(uint32_t type) {
    return (type >= VEMO_TYPE_SIGNED_CHAR && type <= VEMO_TYPE_UNSIGNED_LONG) ||
           type == VEMO_TYPE_SIGNED_QUAD || type == VEMO_TYPE_UNSIGNED_QUAD;
}
inline bool IsEnumCode(uint32_t type) {
    return type == VEMO_TYPE_ENUM;
}
inline bool IsFloatCode(uint32_t type) {
    return type == VEMO_TYPE_FLOAT;
}
inline bool IsDoubleFloatCode(uint32_t type) {
    return type == VEMO_TYPE_DOUBLE_FLOAT;
}
inline bool IsBitfieldCode(uint32_t type) {
    return type == VEMO_TYPE_BITFIELD;
}
inline bool IsArrayCode(uint32_t type) {
    return type == VEMO_TYPE_ARRAY;
}
inline bool IsStructOrUnionCode(uint32_t type) {
    return type == VEMO_TYPE_STRUCT || type == VEMO_TYPE_UNION;
}
inline bool IsReferenceCode(uint32_t type) {
    return type == VEMO_TYPE_REFERENCE;
}
inline bool IsStructOrUnion(const TypeNode* node) {
    return node != nullptr && (node->type == VEMO_TYPE_STRUCT || node->type == VEMO_TYPE_UNION);
}
inline bool IsArray(const TypeNode* node) {
    return node != nullptr && node->type == VEMO_TYPE_ARRAY;
}

// ---- Registry (process-wide, core/handle_registry.h) ----

using TreeSlot = HandleSlot<TypeTree, ObjectLock>;

// Creates an empty tree and registers it; VEMO_ERR_SYSTEM with *tree null when memory runs out.
VemoStatus RegisterTypeTree(TypeTree** tree);

// Finds the handle in the registry (it is never dereferenced before) and checks its magic; on
// success stores the tree in tree (which may be null). VEMO_ERR_TREE_HANDLE otherwise. On entry
// *tree may already hold the tree that the caller found and holds for this handle
// (api/held_record.h), which is then checked without a second search.
VemoStatus ValidateTypeTree(const void* handle, TypeTree** tree = nullptr);

// Takes the tree out of the caller's variable (clearing it) and out of the registry (its handle
// is refused from now on) and frees it with all its nodes. A null variable or tree does nothing.
void ReleaseTypeTree(TypeTree** tree);

// The registry slot a tree handle could name (api/held_record.h locks it); null when none.
TreeSlot* FindTreeSlot(const void* handle);

// How many trees are registered, and one of them or null (for tests).
size_t RegisteredTreeCount();
const TypeTree* TypeTreeRegistryHead();

// A tree that the code building or fetching it still owns: released unless handed on.
struct TypeTreeReleaser {
    void operator()(TypeTree* tree) const { ReleaseTypeTree(&tree); }
};
using OwnedTypeTree = std::unique_ptr<TypeTree, TypeTreeReleaser>;

// ---- Construction (states 1 to 3) ----

struct NodeInfo {
    uint8_t infoByte1 = 0, infoByte2 = 0, infoByte3 = 0;
    uint32_t infoValue1 = 0, infoValue2 = 0, infoValue3 = 0;
};

// Adds a node at the construction point of a tree in state 1 or 2. VEMO_ERR_INCOMPLETE on
// success (the node awaits its details); on refusal the tree is unchanged.
VemoStatus AddTypeNode(TypeTree& tree, uint32_t type, const char* name, const NodeInfo& info);

// The same for a tree the caller owns; an empty one is first given a new registered tree, which
// it keeps also when the node is refused.
VemoStatus AddOwnedTypeNode(OwnedTypeTree& tree, uint32_t type, const char* name,
                            const NodeInfo& info);

// The setters: each needs state 3 and a node of its kind at cursor (else VEMO_ERR_SEQUENCE).
// The leaf setters complete the node: VEMO_ERR_INCOMPLETE while the tree needs more nodes,
// VEMO_OK when it became complete. A node whose completion would carry any node beyond
// kMaxValueSize bytes is refused with VEMO_ERR_PARAMETER and the tree is unchanged.
VemoStatus SetScalarDetails(TypeTree& tree, int32_t minimum, int32_t maximum, uint16_t factorA,
                            uint16_t factorB, uint16_t factorC);
VemoStatus SetScalarInvalidValue(TypeTree& tree, uint32_t invalidValue);  // VEMO_OK, no completion
VemoStatus SetFloatDetails(TypeTree& tree, float minimum, float maximum);
VemoStatus SetDoubleFloatDetails(TypeTree& tree, double minimum, double maximum);
VemoStatus SetBitfieldDetails(TypeTree& tree, uint8_t width, uint8_t bitOffset, bool isSigned,
                              int32_t minimum, int32_t maximum, uint16_t factorA, uint16_t factorB,
                              uint16_t factorC);
VemoStatus SetEnumDetails(TypeTree& tree, uint8_t enumByte, uint16_t enumWord, int32_t minimum,
                          int32_t maximum);
VemoStatus SetArrayDetails(TypeTree& tree, uint16_t count);              // VEMO_ERR_INCOMPLETE
VemoStatus SetStructUnionDetails(TypeTree& tree, uint16_t memberCount);  // VEMO_ERR_INCOMPLETE
VemoStatus SetReferenceDetails(TypeTree& tree, uint8_t refScope, uint16_t refNvtIndex,
                               uint16_t size);

// State 3: completes the node at cursor (layout upward); states 4 and 5: one navigation step of
// a walk (see NavigateStep). Any other state: VEMO_ERR_SEQUENCE.
VemoStatus CompleteNode(TypeTree& tree);

// ---- Walking (states 0, 4, 5) ----

// Starts a walk in state 0, 4 or 5 (else VEMO_ERR_SEQUENCE): cursor null, state 4, scanOffset 0,
// every array's iterIndex 0. Delivers the root's size and whether references remain.
VemoStatus StartWalk(TypeTree& tree, uint16_t* rootSize, bool* hasReferences);

// Moves the walk to the next node in pre-order: VEMO_OK with the node at cursor, or
// VEMO_ERR_NO_MORE_NODES (cursor null, state 0) at the end. In state 5 it stays on the found
// node and enters state 4. Other states: VEMO_ERR_SEQUENCE.
VemoStatus NavigateStep(TypeTree& tree);

// Moves the walk (state 4, standing on a node) past everything below the current node, to the
// node that follows it; results as for NavigateStep.
VemoStatus SkipSubtree(TypeTree& tree);

// Walks on until the cursor stands on a reference node: VEMO_OK there, VEMO_ERR_NO_MORE_NODES at
// the end of the walk. Used by reference resolution after StartWalk.
VemoStatus WalkToNextReference(TypeTree& tree);

// The offset the walk reports for a node: scanOffset plus the node's own offset.
inline uint32_t ReportedOffset(const TypeTree& tree, const TypeNode& node) {
    return uint32_t{tree.scanOffset} + node.offset;
}

// The name the walk reports for the current node: an unnamed array element is named by its
// array, e.g. data[2], built in scratch (so a walk allocates no name per node).
const std::string& ReportedName(const TypeNode& node, std::string& scratch);

// The node a detail query may read: the current node in state 4 if its kind is accepted.
TypeNode* CurrentNodeOf(TypeTree& tree, bool (*accepts)(uint32_t type));

// Standing on an array in state 4: with expand the walk visits every element, without only the
// last one (at its offset, under its name). Calling it again replaces the earlier choice.
VemoStatus SetArrayExpansion(TypeTree& tree, bool expand, uint16_t* count);

// Positions the walk on the node the path names (state 5); see VemoFindTypeTreeNode.
VemoStatus FindTypeTreeNode(TypeTree& tree, bool fromCurrent, const char* path);

// ---- References and value overrides ----

// Replaces the reference node the walk of tree stands on by the whole of subtree. On success the
// subtree's nodes belong to tree, *subtree is released and cleared, and the walk stands on the
// grafted root. On failure both trees are unchanged and *subtree stays the caller's.
VemoStatus GraftReference(TypeTree& tree, TypeTree** subtree);

// Sets the limits (and invalid values) of every node from value images of the whole value, any
// of which may be null. The tree must be complete or walking, without references.
VemoStatus ApplyValueOverride(TypeTree& tree, const uint8_t* minimumImage,
                              const uint8_t* maximumImage, const uint8_t* invalidImage);
