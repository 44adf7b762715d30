/*
 * Replaces the global operator new and delete with malloc and free, behind one countdown that can
 * make a single chosen allocation fail. The throwing forms turn the null into std::bad_alloc,
 * while the nothrow forms return it.
 */
#include "testing/allocation_failure.h"

#include <cstdlib>
#include <new>

namespace {

// 0: no allocation fails; n: the n-th allocation from now on fails.
long allocationsUntilFailure = 0;

void* Allocate(std::size_t size) {
    // After FailAllocation(2) the first call lowers the count to 1 and allocates, the second
    // lowers it to 0 and fails, and later calls find 0 and allocate again.
    if (allocationsUntilFailure > 0 && --allocationsUntilFailure == 0) return nullptr;
    // malloc(0) may return null, which would look like a failure.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace vemo_testing {

void FailAllocation(long nth) {
    allocationsUntilFailure = nth > 0 ? nth : 0;
}

bool AllocationFailurePending() {
    return allocationsUntilFailure > 0;
}

}  // namespace vemo_testing

void* operator new(std::size_t size) {
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
