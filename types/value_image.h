// The fields of single nodes in value images: byte arrays laid out like the value a tree
// describes, each node's bytes at the offset the walk reports, multi-byte numbers big-endian,
// floats IEEE 754. Value overrides read limits from images; node values are read from and
// written into them.
#pragma once

#include <cstdint>

#include "types/type_tree.h"

// Whether a node of this code holds a value of its own in an image: the scalars, enumerations,
// bitfields, floats and double floats.
bool HoldsValueCode(uint32_t type);

// Whether a scalar or enumeration code is read as a signed number (codes 1, 3, 5, 7 and 13).
bool IsSignedValueCode(uint32_t type);

// The integer a scalar, enumeration or bitfield node holds at `at` (its first byte): signed or
// unsigned by its code (code 15 unsigned); a bitfield's bits taken from its byte by width and
// offset (counted from the most significant bit), sign-extended when the field is signed.
int64_t ReadImageInteger(const TypeNode& node, const uint8_t* at);

// The number a float or double float node holds at `at`.
double ReadImageFloat(const TypeNode& node, const uint8_t* at);

// The raw bits of the node's field at `at`, as many bytes as its code takes, most significant
// first; for a bitfield the bits of the field alone.
uint64_t ReadImageBits(const TypeNode& node, const uint8_t* at);

// Writes the low bits of `bits` as the node's field at `at`; a bitfield changes only its own
// bits of its byte.
void WriteImageBits(const TypeNode& node, uint8_t* at, uint64_t bits);
