// Paths as the operating system sees them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The path to hand to the operating system: every backslash becomes a slash, so paths written
// the Windows way still resolve. Stored and reported paths keep their original form.
std::string SystemPath(std::string_view path);

}  // namespace platform
