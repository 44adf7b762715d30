// Value overrides: the limits and invalid values of every node, read from byte images of the
// whole value at the offsets the walk reports.
#include <bit>

#include "core/type_names.h"
#include "types/type_tree.h"

namespace {

struct Images {
    const uint8_t* minimum;
    const uint8_t* maximum;
    const uint8_t* invalid;
};

uint64_t ReadBigEndian(const uint8_t* at, uint32_t count) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < count; ++i) value = value << 8 | at[i];
    return value;
}

// An integer of a scalar or enumeration, signed or unsigned by its code.
int32_t ReadInteger(uint32_t type, const uint8_t* at) {
    switch (type) {
        case VEMO_TYPE_SIGNED_CHAR:
        case VEMO_TYPE_SIGNED_SHORT:
        case VEMO_TYPE_ENUM:
            return static_cast<int8_t>(at[0]);
        case VEMO_TYPE_SIGNED_LONG:
            return static_cast<int16_t>(ReadBigEndian(at, 2));
        case VEMO_TYPE_UNSIGNED_LONG:
            return static_cast<int32_t>(ReadBigEndian(at, 2));
        case VEMO_TYPE_SIGNED_QUAD:
        case VEMO_TYPE_UNSIGNED_QUAD:
            return static_cast<int32_t>(ReadBigEndian(at, 4));
        default:  // unsigned char, unsigned short
            return at[0];
    }
}

// The bits of a bitfield, counted from the most significant bit of its byte; a signed field's
// top bit is its sign.
int32_t ReadBitfield(const TypeNode& node, const uint8_t* at) {
    uint32_t width = node.width;
    uint32_t bits = (uint32_t{at[0]} >> (8 - width - node.bitOffset)) & ((1u << width) - 1);
    if (node.isSigned && width > 0 && (bits & (1u << (width - 1))) != 0) {
        return static_cast<int32_t>(bits) - static_cast<int32_t>(1u << width);
    }
    return static_cast<int32_t>(bits);
}

void OverrideNode(TypeNode& node, const Images& images, uint32_t offset) {
    uint32_t type = node.type;
    if (IsScalarCode(type) || type == VEMO_TYPE_ENUM) {
        if (images.minimum != nullptr) node.minimum = ReadInteger(type, images.minimum + offset);
        if (images.maximum != nullptr) node.maximum = ReadInteger(type, images.maximum + offset);
        if (images.invalid != nullptr && type != VEMO_TYPE_ENUM) {
            node.invalidValue = static_cast<uint32_t>(ReadInteger(type, images.invalid + offset));
            node.invalidValueSet = true;
        }
    } else if (type == VEMO_TYPE_BITFIELD) {
        if (images.minimum != nullptr) node.minimum = ReadBitfield(node, images.minimum + offset);
        if (images.maximum != nullptr) node.maximum = ReadBitfield(node, images.maximum + offset);
    } else if (type == VEMO_TYPE_FLOAT) {
        auto read = [&](const uint8_t* image) {
            return std::bit_cast<float>(static_cast<uint32_t>(ReadBigEndian(image + offset, 4)));
        };
        if (images.minimum != nullptr) node.floatMinimum = read(images.minimum);
        if (images.maximum != nullptr) node.floatMaximum = read(images.maximum);
    } else if (type == VEMO_TYPE_DOUBLE_FLOAT) {
        auto read = [&](const uint8_t* image) {
            return std::bit_cast<double>(ReadBigEndian(image + offset, 8));
        };
        if (images.minimum != nullptr) node.doubleMinimum = read(images.minimum);
        if (images.maximum != nullptr) node.doubleMaximum = read(images.maximum);
    }
}

}  // namespace

VemoStatus ApplyValueOverride(TypeTree& tree, const uint8_t* minimumImage,
                              const uint8_t* maximumImage, const uint8_t* invalidImage) {
    if (minimumImage == nullptr && maximumImage == nullptr && invalidImage == nullptr) {
        return VEMO_OK;
    }
    bool walkable =
        tree.state == kTreeComplete || tree.state == kTreeWalking || tree.state == kTreePositioned;
    if (!walkable || tree.referenceCount != 0) return VEMO_ERR_SEQUENCE;
    Images images{minimumImage, maximumImage, invalidImage};
    uint16_t rootSize = 0;
    VemoStatus status = StartWalk(tree, &rootSize, nullptr);
    if (status == VEMO_OK) status = NavigateStep(tree);
    while (status == VEMO_OK) {
        TypeNode& node = *tree.cursor;
        if (IsArray(&node) && node.count == 0) {
            status = SkipSubtree(tree);  // no element holds a byte of the value
            continue;
        }
        if (IsArray(&node)) {
            // The element node, shared by all elements, is visited once: at the last element.
            SetArrayExpansion(tree, false, nullptr);
        } else {
            // Only bytes within the root's size are read: the images hold no more.
            uint32_t offset = ReportedOffset(tree, node);
            uint32_t bytes = ValueSizeOf(node.type);
            if (bytes != 0 && offset + bytes <= rootSize) OverrideNode(node, images, offset);
        }
        status = NavigateStep(tree);
    }
    return status == VEMO_ERR_NO_MORE_NODES ? VEMO_OK : status;
}
