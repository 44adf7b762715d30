// Binary file streams: the only place where the library calls the operating system for files.
//
// Modes are the standard I/O ones: "rb" reads an existing file, "r+b" reads and writes an
// existing file, "w+b" creates or truncates a file and then reads and writes it. A writable
// open takes an exclusive, non-blocking flock on the file and fails when another open file
// description holds it, so a second writable open of the same file fails while read-only opens
// (which take no lock) still work. Only regular files can be opened.
//
// Every call here counts for the fault switch (platform/fault_switch.h) and notes failures of
// the system (platform/system_failure.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/fault_switch.h"

namespace platform {

// Opens a regular file; the path goes through SystemPath. Null on any failure. Modes: "rb",
// "r+b", "w+b", and "w+bx", which creates the file only when nothing is at the path yet.
std::FILE* OpenFile(const char* path, const char* mode);

// Closes the stream (which also drops its lock); false when the close reported a failure, which
// may mean that written bytes were lost.
bool CloseFile(std::FILE* stream);

// Closes a stream whose outcome does not matter (nothing was written through it, or the work
// has failed already).
void ReleaseFile(std::FILE* stream);

// Moves to an absolute offset; false on failure.
bool SeekFile(std::FILE* stream, uint64_t offset);

// Moves to the end of the file and reports its size; false on failure.
bool SeekFileEnd(std::FILE* stream, uint64_t* size);

// Reads up to count bytes at the current offset into data and stores the number read in got.
// false on an I/O error; true with got below count when the end of the file came first.
bool ReadFile(std::FILE* stream, void* data, size_t count, size_t* got);

// Writes count bytes at the current offset; returns the number of bytes written.
size_t WriteFile(std::FILE* stream, const void* data, size_t count);

// Writes one byte at the current offset; false on failure.
bool PutFileByte(std::FILE* stream, uint8_t byte);

// Truncates or extends the file to size bytes (buffered output is written first).
bool ResizeFile(std::FILE* stream, uint64_t size);

}  // namespace platform
