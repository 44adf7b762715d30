// The guard of every exported function: no C++ exception crosses the C interface. Calls take
// no process-wide lock; a call on a handle holds the lock of what the handle names
// (api/held_record.h).
#pragma once

#include "core/status_of.h"
#include "vemo32r.h"

// Runs body and returns its status. An exhausted allocation becomes VEMO_ERR_SYSTEM and any
// other exception (a failure to take a lock included) VEMO_ERR_INTERNAL.
template <typename Body>
VemoStatus Guarded(Body&& body) noexcept {
    return StatusOf(body);
}
