// Value overrides: the limits and invalid values of every node, read from byte images of the
// whole value at the offsets the walk reports.
#include <bit>

#include "core/type_names.h"
#include "types/type_tree.h"
#include "types/value_image.h"

namespace {

struct Images {
    const uint8_t* minimum;
    const uint8_t* maximum;
    const uint8_t* invalid;
};

// A limit of an integer node: the image's integer in the node's 32-bit field (the bit pattern
// for an unsigned quad).
int32_t ReadLimit(const TypeNode& node, const uint8_t* at) {
    return static_cast<int32_t>(ReadImageInteger(node, at));
}

void OverrideNode(TypeNode& node, const Images& images, uint32_t offset) {
    uint32_t type = node.type;
    if (IsScalarCode(type) || type == VEMO_TYPE_ENUM || type == VEMO_TYPE_BITFIELD) {
        if (images.minimum != nullptr) node.minimum = ReadLimit(node, images.minimum + offset);
        if (images.maximum != nullptr) node.maximum = ReadLimit(node, images.maximum + offset);
        if (images.invalid != nullptr && IsScalarCode(type)) {
            node.invalidValue = static_cast<uint32_t>(ReadLimit(node, images.invalid + offset));
            node.invalidValueSet = true;
        }
    } else if (type == VEMO_TYPE_FLOAT) {
        auto read = [&](const uint8_t* image) {
            // The bits as they are: a float limit keeps even a signalling NaN's payload.
            return std::bit_cast<float>(static_cast<uint32_t>(ReadImageBits(node, image + offset)));
        };
        if (images.minimum != nullptr) node.floatMinimum = read(images.minimum);
        if (images.maximum != nullptr) node.floatMaximum = read(images.maximum);
    } else if (type == VEMO_TYPE_DOUBLE_FLOAT) {
        if (images.minimum != nullptr)
            node.doubleMinimum = ReadImageFloat(node, images.minimum + offset);
        if (images.maximum != nullptr)
            node.doubleMaximum = ReadImageFloat(node, images.maximum + offset);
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
