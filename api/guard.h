// The guard of every exported function: calls are serialised by one process-wide lock, and no
// C++ exception crosses the C interface.
#pragma once

#include <mutex>

#include "core/status_of.h"
#include "vemo32r.h"

// The one lock every exported function holds for the duration of its call. It is not
// recursive: the subsystems never call an exported function, so a call never takes it twice.
std::mutex& LibraryLock() noexcept;

// Runs body under the library lock and returns its status; the lock is released before the
// status reaches the caller. An exhausted allocation becomes VEMO_ERR_SYSTEM and any other
// exception (a failure to take the lock included) VEMO_ERR_INTERNAL.
template <typename Body>
VemoStatus Guarded(Body&& body) noexcept {
    return StatusOf([&] {
        const std::lock_guard<std::mutex> hold(LibraryLock());
        return body();
    });
}
