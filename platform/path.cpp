/*
 * Turns backslashes into slashes, either in an allocated string or in a fixed buffer.
 */
#include "platform/path.h"

#include <cstring>

#include <algorithm>

namespace platform {

std::string SystemPath(std::string_view path) {
    std::string system(path);
    std::replace(system.begin(), system.end(), '\\', '/');
    return system;
}

SystemPathBuffer::SystemPathBuffer(const char* path) {
    text[0] = '\0';
    const size_t length = std::strlen(path);
    // The NUL needs a place too: 4095 characters fit, 4096 do not.
    if (length >= sizeof text) return;
    for (size_t i = 0; i <= length; ++i) text[i] = path[i] == '\\' ? '/' : path[i];
    fits = true;
}

}  // namespace platform
