// Walking a complete type tree in pre-order, array elements with their own offsets and names,
// and positioning the walk by a path of member names and array indexes.
//
// The walk keeps one invariant: scanOffset is the sum, over the arrays being walked, of
// (iterIndex - 1) x element size, and every array not being walked has iterIndex 0. Each step
// that changes an iterIndex changes scanOffset by exactly the same amount, so offsets stay
// right whatever order the caller uses (collapsing an array twice, leaving a walk midway).
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

#include "types/type_tree.h"

namespace {

uint16_t ElementSize(const TypeNode& array) {
    return array.element != nullptr ? array.element->size : 0;
}

// Moves scanOffset by a number of elements of the array (negative to step back).
void ShiftScanOffset(TypeTree& tree, const TypeNode& array, int32_t elements) {
    int64_t shift = int64_t{elements} * ElementSize(array);
    tree.scanOffset = static_cast<uint16_t>(tree.scanOffset + shift);
}

// Forgets where earlier walks left the arrays: a new walk visits every element unless the
// caller collapses an array.
void ResetArrayWalks(TypeTree& tree) {
    for (auto& node : tree.nodes) node->iterIndex = 0;
}

// The node that follows the subtree of node in pre-order: its next sibling, the next element of
// an array it lies in, or what follows its parent. Null at the end of the tree.
TypeNode* NextAfter(TypeTree& tree, TypeNode* node) {
    while (node != nullptr) {
        if (node->nextSibling != nullptr) return node->nextSibling;
        TypeNode* parent = node->parent;
        if (parent != nullptr && parent->type == VEMO_TYPE_ARRAY) {
            if (parent->iterIndex < parent->count) {
                parent->iterIndex++;
                ShiftScanOffset(tree, *parent, 1);
                return parent->element;
            }
            if (parent->iterIndex > 1) ShiftScanOffset(tree, *parent, 1 - parent->iterIndex);
            parent->iterIndex = 0;
        }
        node = parent;
    }
    return nullptr;
}

// The first member of a structure or union whose name equals the segment.
TypeNode* MemberNamed(const TypeNode* container, std::string_view segment) {
    if (!IsStructOrUnion(container)) return nullptr;
    for (TypeNode* member = container->firstMember; member != nullptr;
         member = member->nextSibling) {
        if (member->name == segment) return member;
    }
    return nullptr;
}

// Reads what follows a "[": the decimal index n (no digits: element 0), "]" and one optional
// ".", and moves the search into element n of the array.
VemoStatus EnterIndexedElement(TypeTree& tree, TypeNode*& current, const char*& at) {
    uint32_t index = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)); ++at) {
        index = std::min<uint32_t>(index * 10 + static_cast<uint32_t>(*at - '0'), 0x10000);
    }
    if (index >= current->count || *at != ']') return VEMO_ERR_PARAMETER;
    ++at;
    if (*at == '.') ++at;
    current->iterIndex = static_cast<uint16_t>(index + 1);
    ShiftScanOffset(tree, *current, static_cast<int32_t>(index));
    current = current->element;
    return VEMO_OK;
}

// Follows the path from the start node; leaves the node it names (or null) in current.
VemoStatus FollowPath(TypeTree& tree, TypeNode*& current, const char* path) {
    const char* at = path != nullptr ? path : "";
    while (*at != '\0') {
        if (current == nullptr) return VEMO_ERR_NOT_FOUND;
        size_t length = std::strcspn(at, ".[");
        std::string_view segment(at, std::min(length, kMaxSegmentLength));
        char separator = at[length];
        at += length + (separator != '\0' ? 1 : 0);
        current = MemberNamed(current, segment);
        if (separator == '[' && IsArray(current)) {
            VemoStatus status = EnterIndexedElement(tree, current, at);
            if (status != VEMO_OK) return status;
        }
    }
    return current != nullptr ? VEMO_OK : VEMO_ERR_NOT_FOUND;
}

void EndWalk(TypeTree& tree) {
    tree.cursor = nullptr;
    tree.state = kTreeComplete;
}

// Moves the walk to the next node, or ends it when there is none.
VemoStatus MoveTo(TypeTree& tree, TypeNode* next) {
    if (next == nullptr) {
        EndWalk(tree);
        return VEMO_ERR_NO_MORE_NODES;
    }
    tree.cursor = next;
    return VEMO_OK;
}

}  // namespace

VemoStatus StartWalk(TypeTree& tree, uint16_t* rootSize, bool* hasReferences) {
    if (tree.state != kTreeComplete && tree.state != kTreeWalking &&
        tree.state != kTreePositioned) {
        return VEMO_ERR_SEQUENCE;
    }
    ResetArrayWalks(tree);
    tree.cursor = nullptr;
    tree.scanOffset = 0;
    tree.state = kTreeWalking;
    if (rootSize != nullptr) *rootSize = tree.root != nullptr ? tree.root->size : 0;
    if (hasReferences != nullptr) *hasReferences = tree.referenceCount != 0;
    return VEMO_OK;
}

VemoStatus NavigateStep(TypeTree& tree) {
    if (tree.state == kTreePositioned) {
        tree.state = kTreeWalking;
        return VEMO_OK;
    }
    if (tree.state != kTreeWalking) return VEMO_ERR_SEQUENCE;
    TypeNode* current = tree.cursor;
    TypeNode* next = nullptr;
    if (current == nullptr) {
        next = tree.root;
    } else if (current->type == VEMO_TYPE_ARRAY) {
        current->iterIndex++;
        next = current->element;
    } else if (IsStructOrUnion(current)) {
        next = current->firstMember;
    } else {
        next = NextAfter(tree, current);
    }
    return MoveTo(tree, next);
}

VemoStatus SkipSubtree(TypeTree& tree) {
    if (tree.state != kTreeWalking || tree.cursor == nullptr) return VEMO_ERR_SEQUENCE;
    return MoveTo(tree, NextAfter(tree, tree.cursor));
}

VemoStatus WalkToNextReference(TypeTree& tree) {
    for (;;) {
        // One visit of each array's element finds every reference node.
        if (IsArray(tree.cursor)) SetArrayExpansion(tree, false, nullptr);
        VemoStatus status = NavigateStep(tree);
        if (status != VEMO_OK) return status;
        if (tree.cursor->type == VEMO_TYPE_REFERENCE) return VEMO_OK;
    }
}

const std::string& ReportedName(const TypeNode& node, std::string& scratch) {
    if (!node.name.empty() || !IsArray(node.parent)) return node.name;
    const TypeNode& array = *node.parent;
    const uint32_t index = array.iterIndex > 0 ? array.iterIndex - 1u : 0;
    std::array<char, 12> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), index).ptr;
    scratch.assign(array.name, 0, kMaxSegmentLength);
    scratch += '[';
    scratch.append(digits.data(), end);
    scratch += ']';
    return scratch;
}

TypeNode* CurrentNodeOf(TypeTree& tree, bool (*accepts)(uint32_t type)) {
    if (tree.state != kTreeWalking || tree.cursor == nullptr) return nullptr;
    return accepts(tree.cursor->type) ? tree.cursor : nullptr;
}

VemoStatus SetArrayExpansion(TypeTree& tree, bool expand, uint16_t* count) {
    TypeNode* array = CurrentNodeOf(tree, IsArrayCode);
    if (array == nullptr) return VEMO_ERR_SEQUENCE;
    // Undo an earlier choice for this array, then start it at its first or its last element.
    ShiftScanOffset(tree, *array, -int32_t{array->iterIndex});
    array->iterIndex = !expand && array->count > 0 ? static_cast<uint16_t>(array->count - 1) : 0;
    ShiftScanOffset(tree, *array, array->iterIndex);
    if (count != nullptr) *count = array->count;
    return VEMO_ERR_INCOMPLETE;
}

VemoStatus FindTypeTreeNode(TypeTree& tree, bool fromCurrent, const char* path) {
    // A tree under construction is left alone; a walk in the wrong place is ended.
    if (tree.state != kTreeComplete && tree.state != kTreeWalking &&
        tree.state != kTreePositioned) {
        return VEMO_ERR_SEQUENCE;
    }
    bool startsHere = tree.state == kTreeWalking && IsStructOrUnion(tree.cursor);
    if (tree.state == kTreePositioned || (fromCurrent && !startsHere)) {
        EndWalk(tree);
        return VEMO_ERR_SEQUENCE;
    }
    TypeNode* current = tree.cursor;
    if (!fromCurrent) {
        ResetArrayWalks(tree);
        tree.scanOffset = 0;
        current = tree.root;
    }
    VemoStatus status = FollowPath(tree, current, path);
    if (status != VEMO_OK) {
        EndWalk(tree);
        return status;
    }
    tree.cursor = current;
    tree.state = kTreePositioned;
    return VEMO_OK;
}
