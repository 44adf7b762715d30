#include "core/handle_value.h"

#include <atomic>

namespace handle_value {

size_t PartOfThisThread() {
    static std::atomic<size_t> nextPart{0};
    thread_local const size_t part = nextPart.fetch_add(1, std::memory_order_relaxed) % kParts;
    return part;
}

}  // namespace handle_value
