// The guard of every exported function: calls are serialised by one process-wide lock, and no
// C++ exception crosses the C interface.
#pragma once

#include <mutex>
#include <new>

#include "vemo32r.h"

// The one lock every exported function holds for the duration of its call. It is recursive
// because the library's own subsystems call exported functions (tree construction, catalog and
// file calls of the string service) while a call is already under way.
std::recursive_mutex& LibraryLock() noexcept;

// Runs body under the library lock and returns its status; the lock is released before the
// status reaches the caller. An exhausted allocation becomes VEMO_ERR_SYSTEM and any other
// exception (a failure to take the lock included) VEMO_ERR_INTERNAL.
template <typename Body>
VemoStatus Guarded(Body&& body) noexcept {
    try {
        const std::lock_guard<std::recursive_mutex> hold(LibraryLock());
        return body();
    } catch (const std::bad_alloc&) {
        return VEMO_ERR_SYSTEM;
    } catch (...) {
        return VEMO_ERR_INTERNAL;
    }
}
