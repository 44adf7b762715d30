// The value of the node a walk stands on, read from or written into a caller's value image of
// the whole value (types/value_image.h), with its scaled value and its limits.
#pragma once

#include <cstdint>

#include "types/type_tree.h"

// What a read delivers: the raw value (an integer, or the float itself), the scaled value, and
// the VEMO_VALUE_* flags.
struct NodeValue {
    double raw = 0;
    double scaled = 0;
    uint32_t flags = 0;
};

// Reads the value of the node last delivered by the walk (state 4) from an image of
// imageLength bytes. VEMO_ERR_INCOMPLETE when delivered; VEMO_ERR_PARAMETER for a null image
// or one that ends before the node's bytes; VEMO_ERR_SEQUENCE when the walk stands on no node
// that holds a value (arrays, structures, unions and references hold none of their own).
VemoStatus ReadNodeValue(TypeTree& tree, const uint8_t* image, uint32_t imageLength,
                         NodeValue* value);

// Writes a value (the scaled value when scaled is set) as the field of that node. Refused with
// VEMO_ERR_PARAMETER, nothing written, when it does not fit the field, lies outside the node's
// limits and is not its invalid value, or the image is null or too short; VEMO_ERR_SEQUENCE as
// for reading. VEMO_ERR_INCOMPLETE when written.
VemoStatus WriteNodeValue(TypeTree& tree, uint8_t* image, uint32_t imageLength, double value,
                          bool scaled);
