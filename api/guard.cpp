// The process-wide lock of the exported functions.
#include "api/guard.h"

std::mutex& LibraryLock() noexcept {
    // Made on first use, so a call made while another library's static objects are being built
    // still finds it.
    static std::mutex lock;
    return lock;
}
