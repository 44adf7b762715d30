#include "platform/system_failure.h"

#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

// Counted per thread: a scan compares the count around each file, and a failure in another
// thread meanwhile is none of its business.
thread_local uint64_t failures = 0;

}  // namespace

// What a path or file may be in the normal course of things: absent, of another kind, not
// accessible, locked by another writer.
bool IsUnusableFileError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
        case ELOOP:
        case ENAMETOOLONG:
        case EACCES:
        case EPERM:
        case ENXIO:
        case ENODEV:
        case EROFS:
        case EWOULDBLOCK:
        case EEXIST:
            return true;
        default:
            return false;
    }
}

void NoteSystemFailure() {
    ++failures;
}

bool NoteFailure() {
    if (!IsUnusableFileError(errno)) NoteSystemFailure();
    return false;
}

uint64_t SystemFailures() {
    return failures;
}

}  // namespace platform
