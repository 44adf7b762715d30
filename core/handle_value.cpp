#include "core/handle_value.h"

#include <atomic>

namespace handle_value {

size_t NextPart() {
    static std::atomic<size_t> threads{0};
    // Each thread registers in a part of its own (round robin over the threads), so that the
    // part's lock stays with the thread that uses it. Finding a handle takes no part lock, so
    // where a record was registered does not matter to the calls on it.
    thread_local const size_t part = threads.fetch_add(1, std::memory_order_relaxed) % kParts;
    return part;
}

}  // namespace handle_value
