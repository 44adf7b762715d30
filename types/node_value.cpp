// Reading and writing the value of one node: its field in the image, its scaling, its limits
// and its invalid value.
#include "types/node_value.h"

#include <bit>
#include <cfloat>
#include <cmath>

#include "core/type_names.h"
#include "types/value_image.h"
#include "types/value_scaling.h"

namespace {

bool HasFactors(uint32_t type) {
    return IsScalarCode(type) || IsBitfieldCode(type);
}

bool IsIntegerNode(const TypeNode& node) {
    return IsScalarCode(node.type) || IsEnumCode(node.type) || IsBitfieldCode(node.type);
}

ScaleFactors FactorsOfNode(const TypeNode& node) {
    if (!HasFactors(node.type)) return {};
    return FactorsOf(node.factorA, node.factorB, node.factorC);
}

struct IntegerRange {
    int64_t low = 0;
    int64_t high = 0;
    bool Holds(double value) const { return value >= double(low) && value <= double(high); }
};

// The integers the node's field can hold.
IntegerRange FieldRange(const TypeNode& node) {
    if (node.type == VEMO_TYPE_BITFIELD) {
        if (!node.isSigned) return {0, (int64_t{1} << node.width) - 1};
        if (node.width == 0) return {0, 0};
        return {-(int64_t{1} << (node.width - 1)), (int64_t{1} << (node.width - 1)) - 1};
    }
    const int64_t bits = 8 * int64_t{ValueSizeOf(node.type)};
    if (IsSignedValueCode(node.type)) {
        return {-(int64_t{1} << (bits - 1)), (int64_t{1} << (bits - 1)) - 1};
    }
    return {0, (int64_t{1} << bits) - 1};
}

// The node's limits as integers: those of an unsigned quad are the bit patterns of 32-bit
// unsigned numbers.
IntegerRange LimitsOf(const TypeNode& node) {
    if (node.type == VEMO_TYPE_UNSIGNED_QUAD) {
        return {static_cast<uint32_t>(node.minimum), static_cast<uint32_t>(node.maximum)};
    }
    return {node.minimum, node.maximum};
}

// Whether the field's bits are the node's invalid value, compared in the field's width.
bool IsInvalidValue(const TypeNode& node, uint64_t bits) {
    if (!IsScalarCode(node.type) || !node.invalidValueSet) return false;
    const uint32_t width = 8u * ValueSizeOf(node.type);
    const uint64_t mask = width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
    return (bits & mask) == (node.invalidValue & mask);
}

// NaN lies outside no limit: it is written and read as it is.
template <typename T>
bool OutsideLimits(T value, T minimum, T maximum) {
    return value < minimum || value > maximum;
}

bool OutsideNodeLimits(const TypeNode& node, double value) {
    if (node.type == VEMO_TYPE_FLOAT) {
        return OutsideLimits<double>(value, node.floatMinimum, node.floatMaximum);
    }
    if (node.type == VEMO_TYPE_DOUBLE_FLOAT) {
        return OutsideLimits(value, node.doubleMinimum, node.doubleMaximum);
    }
    const IntegerRange limits = LimitsOf(node);
    return OutsideLimits<double>(value, double(limits.low), double(limits.high));
}

// The node the walk stands on when it holds a value, after the image checks.
VemoStatus ValueNodeOf(TypeTree& tree, const void* image, uint32_t imageLength, TypeNode** node,
                       uint32_t* offset) {
    if (image == nullptr) return VEMO_ERR_PARAMETER;
    *node = CurrentNodeOf(tree, HoldsValueCode);
    if (*node == nullptr) return VEMO_ERR_SEQUENCE;
    *offset = ReportedOffset(tree, **node);
    if (*offset + ValueSizeOf((*node)->type) > imageLength) return VEMO_ERR_PARAMETER;
    return VEMO_OK;
}

// The bits a value takes in an integer field, or false when it is no integer the field holds.
bool IntegerBits(const TypeNode& node, double value, uint64_t* bits) {
    if (value != std::trunc(value) || !FieldRange(node).Holds(value)) return false;
    *bits = static_cast<uint64_t>(static_cast<int64_t>(value));
    if (node.type == VEMO_TYPE_BITFIELD) *bits &= (uint64_t{1} << node.width) - 1;
    return true;
}

// The bits a value takes in a float or double float field; false when it does not fit.
bool FloatBits(const TypeNode& node, double value, uint64_t* bits) {
    if (node.type == VEMO_TYPE_DOUBLE_FLOAT) {
        *bits = std::bit_cast<uint64_t>(value);
        return true;
    }
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return false;
    *bits = std::bit_cast<uint32_t>(static_cast<float>(value));
    return true;
}

// The bits of a raw value for the node's field, checked against its limits (which its invalid
// value may lie outside).
bool FieldBits(const TypeNode& node, double raw, uint64_t* bits) {
    if (IsIntegerNode(node)) {
        if (!IntegerBits(node, raw, bits)) return false;
        return IsInvalidValue(node, *bits) || !OutsideNodeLimits(node, raw);
    }
    if (!FloatBits(node, raw, bits)) return false;
    // A float is checked as it is stored, after rounding to single precision.
    const double stored = node.type == VEMO_TYPE_FLOAT
                              ? double{std::bit_cast<float>(static_cast<uint32_t>(*bits))}
                              : raw;
    return !OutsideNodeLimits(node, stored);
}

}  // namespace

VemoStatus ReadNodeValue(TypeTree& tree, const uint8_t* image, uint32_t imageLength,
                         NodeValue* value) {
    TypeNode* node = nullptr;
    uint32_t offset = 0;
    VemoStatus status = ValueNodeOf(tree, image, imageLength, &node, &offset);
    if (status != VEMO_OK) return status;
    const uint8_t* at = image + offset;
    NodeValue read;
    read.raw =
        IsIntegerNode(*node) ? double(ReadImageInteger(*node, at)) : ReadImageFloat(*node, at);
    read.scaled = HasFactors(node->type) ? ScaledValue(read.raw, FactorsOfNode(*node)) : read.raw;
    // The invalid value is no value, so it lies outside no limit either.
    if (IsInvalidValue(*node, ReadImageBits(*node, at))) {
        read.flags = VEMO_VALUE_INVALID;
    } else if (OutsideNodeLimits(*node, read.raw)) {
        read.flags = VEMO_VALUE_OUT_OF_RANGE;
    }
    if (value != nullptr) *value = read;
    return VEMO_ERR_INCOMPLETE;
}

VemoStatus WriteNodeValue(TypeTree& tree, uint8_t* image, uint32_t imageLength, double value,
                          bool scaled) {
    TypeNode* node = nullptr;
    uint32_t offset = 0;
    VemoStatus status = ValueNodeOf(tree, image, imageLength, &node, &offset);
    if (status != VEMO_OK) return status;
    double raw = value;
    if (scaled && HasFactors(node->type) && !RawOfScaled(value, FactorsOfNode(*node), &raw)) {
        return VEMO_ERR_PARAMETER;
    }
    uint64_t bits = 0;
    if (!FieldBits(*node, raw, &bits)) return VEMO_ERR_PARAMETER;
    WriteImageBits(*node, image + offset, bits);
    return VEMO_ERR_INCOMPLETE;
}
