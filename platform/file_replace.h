// Replacing a file as a whole: the catalog is rewritten in a copy that takes the original's
// place in one step, so a failed write-back never leaves a half-written catalog behind.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Copies the file at from into a new file at to (created or truncated), with the permission
// bits of the original. False on failure, after which to is removed.
bool CopyFileContents(const char* from, const char* to);

// Forces the contents of source to disk and renames it to target, which it replaces in one
// step; then forces the directory entry to disk. False when source could not be forced to disk
// or the rename failed: target is then as it was. After the rename, durable tells whether the
// directory entry reached the disk as well.
bool ReplaceFile(const char* source, const char* target, bool* durable);

// Removes the file; false when it could not be removed. Allocates nothing.
bool RemoveFile(const char* path);

// Tells in same whether the open stream is the file that path names at this moment (same device
// and inode), so that a lock taken on the stream guards that path. False when either cannot be
// examined. Allocates nothing.
bool StreamIsFileAt(std::FILE* stream, const char* path, bool* same);

// True only when nothing at all is at the path (not even a broken link): the one case in which a
// file may be created there without putting anything at risk.
bool NothingAt(const char* path);

// The path with every link resolved into resolved; false (resolved then the path as given)
// when it does not resolve.
bool ResolvePath(const char* path, std::string* resolved);

}  // namespace platform
