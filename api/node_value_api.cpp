// Exported functions of node values: the value of the node a walk stands on, read from or
// written into a caller's value image.
#include "api/with_handle.h"
#include "core/output.h"
#include "types/node_value.h"

extern "C" {

VEMO_API VemoStatus VemoReadNodeValue(TypeTreeHandle tree, const uint8_t* image,
                                      uint32_t imageLength, double* value, double* scaledValue,
                                      uint32_t* valueFlags) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        NodeValue read;
        const VemoStatus status = ReadNodeValue(t, image, imageLength, &read);
        if (status == VEMO_ERR_INCOMPLETE) {
            Put(value, read.raw);
            Put(scaledValue, read.scaled);
            Put(valueFlags, read.flags);
        }
        return status;
    });
}

VEMO_API VemoStatus VemoWriteNodeValue(TypeTreeHandle tree, uint8_t* image, uint32_t imageLength,
                                       double value, uint32_t scaled) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        return WriteNodeValue(t, image, imageLength, value, scaled != 0);
    });
}

}  // extern "C"
