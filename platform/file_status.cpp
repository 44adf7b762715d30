#include "platform/file_status.h"

#include <sys/stat.h>

#include <string>

bool ReadFileStatus(const char* path, FileStatus* status) {
    if (path == nullptr || status == nullptr) return false;
    std::string osPath = path;
    for (char& c : osPath) {
        if (c == '\\') c = '/';
    }
    struct stat info {};
    if (stat(osPath.c_str(), &info) != 0) return false;
    status->size = static_cast<uint64_t>(info.st_size);
    status->modifiedTime = static_cast<int64_t>(info.st_mtime);
    status->changedTime = static_cast<int64_t>(info.st_ctime);
    return true;
}
