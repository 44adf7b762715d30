// Replaces the global operator new of the program that links it (the sweep, the fuzz drivers)
// to note the largest request; the memory still comes from malloc, so the sanitizers see every
// allocation as before.
#include "testing/largest_allocation/largest_allocation.h"

#include <cstdlib>
#include <new>

namespace sweep {

namespace {

size_t largest = 0;

void* Allocate(size_t size) {
    if (size > largest) largest = size;
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

void* AllocateNoThrow(size_t size) noexcept {
    if (size > largest) largest = size;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void ResetLargestAllocation() {
    largest = 0;
}

size_t LargestAllocation() {
    return largest;
}

}  // namespace sweep

void* operator new(size_t size) {
    return sweep::Allocate(size);
}
void* operator new[](size_t size) {
    return sweep::Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return sweep::AllocateNoThrow(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return sweep::AllocateNoThrow(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
