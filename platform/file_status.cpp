/*
 * Looks up a path with stat and copies its size and whole-second times into status, which stays
 * untouched on failure.
 */
#include "platform/file_status.h"

#include <sys/stat.h>

#include "platform/fault_switch.h"
#include "platform/path.h"
#include "platform/system_failure.h"

namespace platform {

bool ReadFileStatus(const char* path, FileStatus* status) {
    if (path == nullptr || status == nullptr) return false;
    struct stat info {};
    if (FaultFires(FaultKind::FileStatus)) return false;
    // A missing file also gives false, but NoteFailure does not count it as a system failure.
    if (::stat(SystemPath(path).c_str(), &info) != 0) return NoteFailure();
    status->size = static_cast<uint64_t>(info.st_size);
    status->modifiedTime = static_cast<int64_t>(info.st_mtime);
    status->changedTime = static_cast<int64_t>(info.st_ctime);
    return true;
}

}  // namespace platform
