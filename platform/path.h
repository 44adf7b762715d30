// Paths as the operating system sees them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The path to hand to the operating system: every backslash becomes a slash, so paths written
// the Windows way still resolve. Stored and reported paths keep their original form.
std::string SystemPath(std::string_view path);

// The same path in a buffer of the largest path length the system takes, so that cleanup code
// (run by destructors, where an allocation must not fail) allocates nothing.
struct SystemPathBuffer {
    explicit SystemPathBuffer(const char* path);
    bool fits = false;  // false for a path longer than the system takes
    char text[4096];
};

}  // namespace platform
