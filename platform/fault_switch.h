// The test-only fault switch of the platform layer: makes the nth call of one kind (counted
// from the moment it is armed) fail once, as the operating system would fail it with an I/O
// error (errno EIO). Every call of the platform layer that reaches the operating system counts
// as one kind below, so a test can fail each of them in turn.
#pragma once

#include <cstdint>

namespace platform {

enum class FaultKind {
    Read,           // reading a file's bytes
    Write,          // writing a file's bytes
    Seek,           // moving in a file, taking its size
    Open,           // opening a file
    Close,          // closing a file whose outcome matters (the close still happens)
    Truncate,       // resizing a file
    Sync,           // forcing a file or directory to disk
    Lock,           // locking a file opened for writing
    Rename,         // putting a file in another's place
    Remove,         // removing a file
    ListDirectory,  // opening and reading a directory
    FileStatus,     // examining a file or what a path names
    TextRead,       // reading a text file (the registry, language tables, format files)
};
constexpr int kFaultKinds = 13;

// Makes the nth call of the kind (1 = the next one) from now on fail once.
void ArmFault(FaultKind kind, uint32_t nth);

// Disarms every pending fault and resets the count of faults fired.
void ClearFaults();

// How many armed faults have fired since the last ClearFaults.
uint32_t FaultsFired();

// Counts one call of the kind; true (with errno set to EIO) when it is the one that must fail.
bool FaultFires(FaultKind kind);

// A test hook run each time a directory has been listed, before the listing is handed on: a
// test changes the directory there, as another process could between listing and opening.
using ListingHook = void (*)(void* context);
void SetListingHook(ListingHook hook, void* context);
void RunListingHook();

}  // namespace platform
