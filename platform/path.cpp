#include "platform/path.h"

#include <algorithm>

namespace platform {

std::string SystemPath(std::string_view path) {
    std::string system(path);
    std::replace(system.begin(), system.end(), '\\', '/');
    return system;
}

}  // namespace platform
