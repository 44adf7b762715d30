// Turning an exception into a status, for the exported functions (api/guard.h) and for the
// few steps inside a call that the code goes on from when they fail.
#pragma once

#include <new>

#include "vemo32r.h"

// Runs step and returns its status. An exhausted allocation becomes VEMO_ERR_SYSTEM and any
// other exception VEMO_ERR_INTERNAL, so that a step whose failure is retried, passed over or
// followed by a close still ends in a status there.
template <typename Step>
VemoStatus StatusOf(Step&& step) noexcept {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return VEMO_ERR_SYSTEM;
    } catch (...) {
        return VEMO_ERR_INTERNAL;
    }
}
