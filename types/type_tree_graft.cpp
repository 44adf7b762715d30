// Grafting: the reference node a walk stands on is replaced by the whole of another tree.
#include <algorithm>
#include <iterator>

#include "types/type_tree.h"

namespace {

// Whether the reference is still linked where its backLink says (or is the root).
bool LinkedAsRecorded(const TypeTree& tree, const TypeNode& reference) {
    const TypeNode* link = reference.backLink;
    if (link == nullptr) return tree.root == &reference;
    if (link == reference.parent) {
        return IsArray(link) ? link->element == &reference : link->firstMember == &reference;
    }
    return link->parent == reference.parent && link->nextSibling == &reference;
}

// The farthest byte any grafted node would be reported at: the reference's offset, the steps of
// the arrays around it (with the grafted root as element where it replaces one) and the extent
// of the subtree. A graft beyond 16-bit offsets is refused.
bool GraftFits(const TypeNode& reference, const TypeTree& subtree) {
    uint32_t extent = 0;
    for (const auto& node : subtree.nodes) {
        extent = std::max<uint32_t>(extent, uint32_t{node->offset} + node->size);
    }
    uint32_t farthest = uint32_t{reference.offset} + extent;
    const TypeNode* inner = &reference;
    for (const TypeNode* p = reference.parent; p != nullptr; inner = p, p = p->parent) {
        if (!IsArray(p) || p->count == 0) continue;
        uint32_t elementSize = inner == &reference ? subtree.root->size : inner->size;
        farthest += (p->count - 1u) * elementSize;
        if (farthest > kMaxValueSize) return false;
    }
    return farthest <= kMaxValueSize;
}

// Step 1: the link that pointed at the reference now points at the grafted root.
void Relink(TypeTree& tree, TypeNode& reference, TypeNode& root) {
    TypeNode* link = reference.backLink;
    if (link == nullptr) {
        tree.root = &root;
    } else if (link == reference.parent && IsArray(link)) {
        link->element = &root;
    } else if (link == reference.parent) {
        link->firstMember = &root;
    } else {
        link->nextSibling = &root;
    }
    TypeNode* container = reference.parent;
    if (IsStructOrUnion(container) && container->lastMember == &reference) {
        container->lastMember = &root;
    }
}

// Steps 4 to 6: the grafted root takes the reference's place, its non-zero info pairs and its
// name (the member keeps the name it was declared with).
void TakePlace(TypeNode& reference, TypeNode& root) {
    root.parent = reference.parent;
    root.nextSibling = reference.nextSibling;
    if (root.type == VEMO_TYPE_REFERENCE) root.backLink = reference.backLink;
    TypeNode* after = root.nextSibling;
    if (after != nullptr && after->type == VEMO_TYPE_REFERENCE && after->backLink == &reference) {
        after->backLink = &root;
    }
    if (reference.infoValue1 != 0) {
        root.infoByte1 = reference.infoByte1;
        root.infoValue1 = reference.infoValue1;
    }
    if (reference.infoValue2 != 0) {
        root.infoByte2 = reference.infoByte2;
        root.infoValue2 = reference.infoValue2;
    }
    if (reference.infoValue3 != 0) {
        root.infoByte3 = reference.infoByte3;
        root.infoValue3 = reference.infoValue3;
    }
    root.name = std::move(reference.name);
}

}  // namespace

VemoStatus GraftReference(TypeTree& tree, TypeTree** subtreeHandle) {
    TypeTree* subtree = subtreeHandle != nullptr ? *subtreeHandle : nullptr;
    if (subtree == nullptr || subtree == &tree) return VEMO_ERR_PARAMETER;
    TypeNode* reference = tree.cursor;
    if (tree.state != kTreeWalking || reference == nullptr ||
        reference->type != VEMO_TYPE_REFERENCE) {
        return VEMO_ERR_SEQUENCE;
    }
    bool subtreeIdle = subtree->state == kTreeComplete || subtree->state == kTreeWalking;
    if (!subtreeIdle || subtree->root == nullptr) return VEMO_ERR_SEQUENCE;
    if (tree.referenceCount == 0 || !LinkedAsRecorded(tree, *reference)) return VEMO_ERR_INTERNAL;
    if (!GraftFits(*reference, *subtree)) return VEMO_ERR_PARAMETER;
    tree.nodes.reserve(tree.nodes.size() + subtree->nodes.size());  // the last allocation

    TypeNode& root = *subtree->root;
    // A reference that stands for an array element: the walk's offset steps by the new size.
    TypeNode* container = reference->parent;
    if (IsArray(container) && container->iterIndex > 1) {
        int64_t change = int64_t{root.size} - reference->size;
        int64_t shift = (container->iterIndex - 1) * change;
        tree.scanOffset = static_cast<uint16_t>(tree.scanOffset + shift);
    }
    Relink(tree, *reference, root);
    for (auto& node : subtree->nodes) {
        node->offset = static_cast<uint16_t>(node->offset + reference->offset);
        node->iterIndex = 0;  // the subtree's own walk is over
    }
    tree.referenceCount = tree.referenceCount - 1 + subtree->referenceCount;
    tree.hasUnsignedQuad = tree.hasUnsignedQuad || subtree->hasUnsignedQuad;
    tree.hasDoubleFloat = tree.hasDoubleFloat || subtree->hasDoubleFloat;
    TakePlace(*reference, root);

    auto released = std::find_if(tree.nodes.begin(), tree.nodes.end(),
                                 [&](const auto& node) { return node.get() == reference; });
    if (released != tree.nodes.end()) tree.nodes.erase(released);
    std::move(subtree->nodes.begin(), subtree->nodes.end(), std::back_inserter(tree.nodes));
    subtree->nodes.clear();
    subtree->root = nullptr;
    subtree->cursor = nullptr;
    tree.cursor = &root;
    ReleaseTypeTree(subtreeHandle);
    return VEMO_OK;
}
