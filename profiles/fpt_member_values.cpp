// Reading member value arrays.
#include "profiles/fpt_member_values.h"

#include <array>
#include <cstdlib>
#include <memory>

#include "fileio/codec.h"

namespace {

struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using OwnedBytes = std::unique_ptr<uint8_t, FreeBytes>;

constexpr size_t kMaxSlots = 4;

// Reads one array at the position into a new allocation. A size beyond what is left of the file
// fails before anything is allocated.
VemoStatus ReadOneArray(FileInfo& record, uint16_t size, OwnedBytes* array) {
    if (VemoStatus status = CodecTell(record)) return status;
    const uint32_t length = record.window->length;
    if (record.lastPosition > length || size > length - record.lastPosition) {
        return VEMO_ERR_SYSTEM;
    }
    array->reset(static_cast<uint8_t*>(std::malloc(size)));
    if (!*array) return VEMO_ERR_SYSTEM;
    return CodecRead(record, array->get(), size);
}

}  // namespace

VemoStatus ReadValueArrays(FileInfo& record, uint16_t size, uint8_t flags,
                           std::span<const ValueArraySlot> slots) {
    if (slots.size() > kMaxSlots) return VEMO_ERR_INTERNAL;
    std::array<OwnedBytes, kMaxSlots> arrays;
    for (size_t i = 0; i < slots.size(); ++i) {
        if ((flags & slots[i].flagBit) == 0) continue;
        if (VemoStatus status = ReadOneArray(record, size, &arrays[i])) return status;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].output != nullptr) *slots[i].output = arrays[i].release();
    }
    return VEMO_OK;
}
