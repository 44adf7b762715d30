#include "core/handle_value.h"

#include <atomic>

namespace handle_value {

namespace {

// Finding a handle takes no part lock, so where a record was registered does not matter to the
// calls on it.
size_t& Home() {
    static std::atomic<size_t> threads{0};
    thread_local size_t part = threads.fetch_add(1, std::memory_order_relaxed) % kParts;
    return part;
}

}  // namespace

size_t HomePart() {
    return Home();
}

void MoveHomePart(size_t part) {
    Home() = part % kParts;
}

}  // namespace handle_value
