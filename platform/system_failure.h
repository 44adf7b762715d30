// Failures of the system, told apart from files that are merely absent or unusable. A scan of
// a directory passes over a file it cannot use (gone, not a regular file, not readable, not a
// resource file), but an I/O error or a lack of resources must not silently drop a file from
// the catalog: every platform call notes such a failure here, and the scan compares the count
// before and after each file.
#pragma once

#include <cstdint>

namespace platform {

// True when errno value error means an absent or unusable file (no such file or directory,
// not a directory, a loop of links, no permission, a busy lock), not a failure of the system.
bool IsUnusableFileError(int error);

// Notes a failure of the system.
void NoteSystemFailure();

// Notes the failure that errno describes when it is a failure of the system (an I/O error,
// no memory, too many open files). Returns false, so that a failing call can end with
// "return NoteFailure();".
bool NoteFailure();

// How many failures of the system the process has noted so far.
uint64_t SystemFailures();

}  // namespace platform
