// Reading and writing the field of one node in a value image.
#include "types/value_image.h"

#include <bit>

#include "core/type_names.h"

namespace {

// Each byte pushes the earlier ones up by eight bits, so 0x12 0x34 gives 0x1234. At most eight
// bytes fit the result; a count of 0 gives 0.
uint64_t ReadBigEndian(const uint8_t* at, uint32_t count) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < count; ++i) value = value << 8 | at[i];
    return value;
}

// Fills from the last byte back, taking the low byte of value each time. Bits above count bytes
// are dropped: 0x12345 in two bytes is stored as 0x23 0x45.
void WriteBigEndian(uint8_t* at, uint32_t count, uint64_t value) {
    for (uint32_t i = count; i > 0; --i) {
        at[i - 1] = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

// The mask of a bitfield's bits once shifted down to bit 0.
uint32_t BitfieldMask(const TypeNode& node) {
    return (1u << node.width) - 1;
}

// How far a bitfield's bits lie above bit 0 of its byte.
uint32_t BitfieldShift(const TypeNode& node) {
    // Width and bitOffset together must not exceed 8, or the unsigned subtraction wraps. Width 3
    // at bitOffset 2 gives a shift of 3, so the field covers bits 5 to 3.
    return 8u - node.width - node.bitOffset;
}

}  // namespace

bool IsSignedValueCode(uint32_t type) {
    return type == VEMO_TYPE_SIGNED_CHAR || type == VEMO_TYPE_SIGNED_SHORT ||
           type == VEMO_TYPE_ENUM || type == VEMO_TYPE_SIGNED_LONG || type == VEMO_TYPE_SIGNED_QUAD;
}

bool HoldsValueCode(uint32_t type) {
    return IsScalarCode(type) || IsEnumCode(type) || IsBitfieldCode(type) || IsFloatCode(type) ||
           IsDoubleFloatCode(type);
}

uint64_t ReadImageBits(const TypeNode& node, const uint8_t* at) {
    if (node.type == VEMO_TYPE_BITFIELD) return (at[0] >> BitfieldShift(node)) & BitfieldMask(node);
    return ReadBigEndian(at, ValueSizeOf(node.type));
}

void WriteImageBits(const TypeNode& node, uint8_t* at, uint64_t bits) {
    if (node.type == VEMO_TYPE_BITFIELD) {
        const uint32_t mask = BitfieldMask(node) << BitfieldShift(node);
        // Masking after the shift keeps surplus high bits of the value out of neighbouring fields.
        // With width 3 and shift 3 the mask is 0x38; writing 5 into 0xFF gives 0xC7 | 0x28 = 0xEF.
        const uint32_t field = (static_cast<uint32_t>(bits) << BitfieldShift(node)) & mask;
        at[0] = static_cast<uint8_t>((at[0] & ~mask) | field);
        return;
    }
    WriteBigEndian(at, ValueSizeOf(node.type), bits);
}

int64_t ReadImageInteger(const TypeNode& node, const uint8_t* at) {
    const uint64_t bits = ReadImageBits(node, at);
    uint32_t width = node.width;  // the bits that carry the number
    bool isSigned = node.isSigned;
    // A bitfield brings its own width and sign; for other nodes both follow from the type code.
    if (node.type != VEMO_TYPE_BITFIELD) {
        width = 8u * ValueSizeOf(node.type);
        isSigned = IsSignedValueCode(node.type);
    }
    if (isSigned && width > 0 && (bits >> (width - 1) & 1) != 0) {
        return static_cast<int64_t>(bits) - (int64_t{1} << width);
    }
    return static_cast<int64_t>(bits);
}

double ReadImageFloat(const TypeNode& node, const uint8_t* at) {
    const uint64_t bits = ReadImageBits(node, at);
    // The float pattern sits in the low 32 bits and widens to double without loss. Any other type
    // is taken as a double, so callers must pass only float or double float nodes.
    if (node.type == VEMO_TYPE_FLOAT) return std::bit_cast<float>(static_cast<uint32_t>(bits));
    return std::bit_cast<double>(bits);
}
