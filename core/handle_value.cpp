#include "core/handle_value.h"

#include <atomic>

namespace handle_value {

size_t NextPart() {
    static std::atomic<size_t> threads{0};
    // Each thread starts at a part of its own and moves on by one with each record, so that the
    // records of one thread, and those of different threads, spread over every part.
    thread_local size_t next = threads.fetch_add(1, std::memory_order_relaxed);
    return next++ % kParts;
}

}  // namespace handle_value
