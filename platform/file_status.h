// The status of a file by its path: size and time stamps.
#pragma once

#include <cstdint>

namespace platform {

struct FileStatus {
    uint64_t size = 0;
    int64_t modifiedTime = 0;  // last modification, seconds since 1970-01-01 00:00 UTC
    int64_t changedTime = 0;   // last status change, seconds since 1970-01-01 00:00 UTC
};

// Fills status for the file at path (links followed); false when the file cannot be examined.
bool ReadFileStatus(const char* path, FileStatus* status);

}  // namespace platform
