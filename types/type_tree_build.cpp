// Building a type tree node by node: adding nodes, the setters of each kind, and the layout
// (sizes, offsets, bitfield packing) computed as nodes complete.
#include <algorithm>

#include "core/type_names.h"
#include "types/type_tree.h"

namespace {

// The node at cursor when it awaits its details and is of an accepted kind, else null.
TypeNode* NodeAwaitingDetails(TypeTree& tree, bool (*accepts)(uint32_t type)) {
    if (tree.state != kTreeAwaitingDetails || tree.cursor == nullptr) return nullptr;
    return accepts(tree.cursor->type) ? tree.cursor : nullptr;
}

// Whether completing the node at this offset with this size keeps every node that grows with it
// (up to the first container that still awaits members) within kMaxValueSize bytes.
bool CompletionFits(const TypeNode& node, uint32_t offset, uint32_t size) {
    if (offset + size > kMaxValueSize) return false;
    uint32_t childSize = size;
    for (const TypeNode* p = node.parent; p != nullptr; p = p->parent) {
        uint32_t grown = 0;
        if (p->type == VEMO_TYPE_STRUCT) {
            grown = p->size + childSize;
        } else if (p->type == VEMO_TYPE_UNION) {
            grown = std::max<uint32_t>(p->size, childSize);
        } else {
            grown = uint32_t{p->count} * childSize;
        }
        if (p->offset + grown > kMaxValueSize) return false;
        if (!IsArray(p) && p->membersAdded < p->memberCount) return true;
        childSize = grown;
    }
    return true;
}

// Completes the leaf at cursor with this offset and size: fill stores its details, then the
// layout runs upward. A leaf that would carry a node beyond 16 bits changes nothing.
template <typename Fill>
VemoStatus CompleteLeaf(TypeTree& tree, TypeNode& node, uint16_t offset, uint16_t size,
                        Fill&& fill) {
    if (!CompletionFits(node, offset, size)) return VEMO_ERR_PARAMETER;
    fill(node);
    node.offset = offset;
    node.size = size;
    return CompleteNode(tree);
}

// Completes the leaf at cursor, if it is of an accepted kind, with the value size of its code.
template <typename Fill>
VemoStatus CompleteLeafOfKind(TypeTree& tree, bool (*accepts)(uint32_t type), Fill&& fill) {
    TypeNode* node = NodeAwaitingDetails(tree, accepts);
    if (node == nullptr) return VEMO_ERR_SEQUENCE;
    return CompleteLeaf(tree, *node, node->offset, ValueSizeOf(node->type), fill);
}

// The layout step of a completed node: grows its containers upward until one still awaits a
// member (state 2) or the root is passed (state 0, the tree is complete).
VemoStatus CompleteConstruction(TypeTree& tree) {
    TypeNode* c = tree.cursor;
    if (c == nullptr) return VEMO_ERR_INTERNAL;
    for (TypeNode* p = c->parent; p != nullptr; c = p, p = p->parent) {
        if (p->type == VEMO_TYPE_ARRAY) {
            p->size = static_cast<uint16_t>(uint32_t{p->count} * c->size);
            continue;
        }
        if (p->type == VEMO_TYPE_STRUCT) {
            uint32_t bitsUsed = uint32_t{c->bitOffset} + c->width;
            bool openByte = c->type == VEMO_TYPE_BITFIELD && bitsUsed < 8;
            p->bitPosition = openByte ? static_cast<uint8_t>(bitsUsed) : 0;
            p->size = static_cast<uint16_t>(p->size + c->size);
        } else if (p->type == VEMO_TYPE_UNION) {
            p->size = std::max(p->size, c->size);
        } else {
            return VEMO_ERR_INTERNAL;
        }
        if (p->membersAdded < p->memberCount) {
            tree.cursor = p;
            tree.state = kTreeAwaitingChild;
            return VEMO_ERR_INCOMPLETE;
        }
    }
    tree.cursor = nullptr;
    tree.state = kTreeComplete;
    return VEMO_OK;
}

// Links a new node at the construction point: as root, as an array's element, or appended to
// the members of a structure or union.
void LinkNode(TypeTree& tree, TypeNode* container, TypeNode& node) {
    if (container == nullptr) {
        tree.root = &node;
    } else if (container->type == VEMO_TYPE_ARRAY) {
        container->element = &node;
    } else {
        if (container->lastMember != nullptr) {
            container->lastMember->nextSibling = &node;
            if (node.type == VEMO_TYPE_REFERENCE) node.backLink = container->lastMember;
        } else {
            container->firstMember = &node;
        }
        container->lastMember = &node;
        container->membersAdded++;
    }
}

}  // namespace

VemoStatus AddTypeNode(TypeTree& tree, uint32_t type, const char* name, const NodeInfo& info) {
    if (tree.state != kTreeEmpty && tree.state != kTreeAwaitingChild) return VEMO_ERR_SEQUENCE;
    if (name == nullptr) return VEMO_ERR_SYSTEM;
    TypeNode* container = tree.state == kTreeAwaitingChild ? tree.cursor : nullptr;
    if (type == VEMO_TYPE_ARRAY && tree.state == kTreeEmpty) return VEMO_ERR_PARAMETER;
    if (type == VEMO_TYPE_BITFIELD &&
        (container == nullptr || container->type != VEMO_TYPE_STRUCT)) {
        return VEMO_ERR_PARAMETER;
    }
    if (tree.state == kTreeAwaitingChild && !IsArray(container) && !IsStructOrUnion(container)) {
        return VEMO_ERR_TREE_HANDLE;
    }

    // Every allocation happens before the tree changes, so a failure leaves it as it was.
    if (tree.nodes.size() == tree.nodes.capacity()) {
        tree.nodes.reserve(std::max<size_t>(16, tree.nodes.capacity() * 2));
    }
    auto node = std::make_unique<TypeNode>();
    node->name = name;

    node->type = type;
    node->infoByte1 = info.infoByte1;
    node->infoByte2 = info.infoByte2;
    node->infoByte3 = info.infoByte3;
    node->infoValue1 = info.infoValue1;
    node->infoValue2 = info.infoValue2;
    node->infoValue3 = info.infoValue3;
    node->parent = container;
    if (container != nullptr) {
        bool appended = container->type == VEMO_TYPE_STRUCT;
        node->offset = static_cast<uint16_t>(container->offset + (appended ? container->size : 0));
    }
    if (type == VEMO_TYPE_REFERENCE) {
        node->backLink = container;
        tree.referenceCount++;
    }
    if (type == VEMO_TYPE_DOUBLE_FLOAT) tree.hasDoubleFloat = true;
    if (type == VEMO_TYPE_UNSIGNED_QUAD) tree.hasUnsignedQuad = true;
    LinkNode(tree, container, *node);

    tree.cursor = node.get();
    tree.state = kTreeAwaitingDetails;
    tree.nodes.push_back(std::move(node));
    return VEMO_ERR_INCOMPLETE;
}

VemoStatus AddOwnedTypeNode(OwnedTypeTree& tree, uint32_t type, const char* name,
                            const NodeInfo& info) {
    if (!tree) {
        TypeTree* created = nullptr;
        const VemoStatus status = RegisterTypeTree(&created);
        tree.reset(created);
        if (status != VEMO_OK) return status;
    }
    return AddTypeNode(*tree, type, name, info);
}

VemoStatus SetScalarDetails(TypeTree& tree, int32_t minimum, int32_t maximum, uint16_t factorA,
                            uint16_t factorB, uint16_t factorC) {
    return CompleteLeafOfKind(tree, IsScalarCode, [&](TypeNode& node) {
        node.minimum = minimum;
        node.maximum = maximum;
        node.factorA = factorA;
        node.factorB = factorB;
        node.factorC = factorC;
    });
}

VemoStatus SetScalarInvalidValue(TypeTree& tree, uint32_t invalidValue) {
    TypeNode* node = NodeAwaitingDetails(tree, IsScalarCode);
    if (node == nullptr) return VEMO_ERR_SEQUENCE;
    node->invalidValue = invalidValue;
    node->invalidValueSet = true;
    return VEMO_OK;
}

VemoStatus SetFloatDetails(TypeTree& tree, float minimum, float maximum) {
    return CompleteLeafOfKind(tree, IsFloatCode, [&](TypeNode& node) {
        node.floatMinimum = minimum;
        node.floatMaximum = maximum;
    });
}

VemoStatus SetDoubleFloatDetails(TypeTree& tree, double minimum, double maximum) {
    return CompleteLeafOfKind(tree, IsDoubleFloatCode, [&](TypeNode& node) {
        node.doubleMinimum = minimum;
        node.doubleMaximum = maximum;
    });
}

VemoStatus SetBitfieldDetails(TypeTree& tree, uint8_t width, uint8_t bitOffset, bool isSigned,
                              int32_t minimum, int32_t maximum, uint16_t factorA, uint16_t factorB,
                              uint16_t factorC) {
    TypeNode* node = NodeAwaitingDetails(tree, IsBitfieldCode);
    if (node == nullptr) return VEMO_ERR_SEQUENCE;
    const TypeNode* structure = node->parent;
    if (structure == nullptr || structure->type != VEMO_TYPE_STRUCT) return VEMO_ERR_INTERNAL;
    if (uint32_t{width} + bitOffset > 8) return VEMO_ERR_PARAMETER;

    // A bitfield that starts at or after the bits the previous one used shares its byte.
    uint8_t used = structure->bitPosition;
    bool sharesByte = used != 0 && used <= bitOffset && node->offset > 0;
    uint16_t offset = sharesByte ? static_cast<uint16_t>(node->offset - 1) : node->offset;
    return CompleteLeaf(tree, *node, offset, sharesByte ? 0 : 1, [&](TypeNode& bitfield) {
        bitfield.width = width;
        bitfield.bitOffset = bitOffset;
        bitfield.isSigned = isSigned;
        bitfield.minimum = minimum;
        bitfield.maximum = maximum;
        bitfield.factorA = factorA;
        bitfield.factorB = factorB;
        bitfield.factorC = factorC;
    });
}

VemoStatus SetEnumDetails(TypeTree& tree, uint8_t enumByte, uint16_t enumWord, int32_t minimum,
                          int32_t maximum) {
    return CompleteLeafOfKind(tree, IsEnumCode, [&](TypeNode& node) {
        node.enumByte = enumByte;
        node.enumWord = enumWord;
        node.minimum = minimum;
        node.maximum = maximum;
    });
}

VemoStatus SetArrayDetails(TypeTree& tree, uint16_t count) {
    TypeNode* node = NodeAwaitingDetails(tree, IsArrayCode);
    if (node == nullptr) return VEMO_ERR_SEQUENCE;
    node->count = count;
    tree.state = kTreeAwaitingChild;
    return VEMO_ERR_INCOMPLETE;
}

VemoStatus SetStructUnionDetails(TypeTree& tree, uint16_t memberCount) {
    TypeNode* node = NodeAwaitingDetails(tree, IsStructOrUnionCode);
    if (node == nullptr) return VEMO_ERR_SEQUENCE;
    node->memberCount = memberCount;
    tree.state = kTreeAwaitingChild;
    return VEMO_ERR_INCOMPLETE;
}

VemoStatus SetReferenceDetails(TypeTree& tree, uint8_t refScope, uint16_t refNvtIndex,
                               uint16_t size) {
    TypeNode* node = NodeAwaitingDetails(tree, IsReferenceCode);
    if (node == nullptr) return VEMO_ERR_SEQUENCE;
    return CompleteLeaf(tree, *node, node->offset, size, [&](TypeNode& reference) {
        reference.refScope = refScope;
        reference.refNvtIndex = refNvtIndex;
    });
}

VemoStatus CompleteNode(TypeTree& tree) {
    switch (tree.state) {
        case kTreeAwaitingDetails:
            return CompleteConstruction(tree);
        case kTreeWalking:
        case kTreePositioned:
            return NavigateStep(tree);
        default:
            return VEMO_ERR_SEQUENCE;
    }
}
