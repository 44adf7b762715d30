// The exception guard of every exported function: no C++ exception crosses the C interface.
#pragma once

#include <new>

#include "vemo32r.h"

// Runs body and returns its status; an exhausted allocation becomes VEMO_ERR_SYSTEM and any
// other exception VEMO_ERR_INTERNAL.
template <typename Body>
VemoStatus Guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return VEMO_ERR_SYSTEM;
    } catch (...) {
        return VEMO_ERR_INTERNAL;
    }
}
