/*
 * Supplies the steps for rewriting a file through a copy: CopyFileContents fills the copy,
 * ReplaceFile syncs it and renames it over the target, and StreamIsFileAt, NothingAt and
 * ResolvePath examine what a path names. Failed system calls mostly end in NoteFailure, whose
 * false becomes the result. A stream still writing the source must be flushed or closed before
 * ReplaceFile, which syncs by path and cannot reach bytes held in a stdio buffer.
 */
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/file.h"
#include "platform/path.h"
#include "platform/system_failure.h"

namespace platform {

namespace {

// Forces the contents of the file or directory at path to disk; false on failure.
bool SyncPath(const std::string& path, int flags) {
    if (FaultFires(FaultKind::Sync)) return false;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return NoteFailure();
    // NoteFailure has to read errno here, before close can overwrite it.
    const bool synced = ::fsync(fd) == 0 || NoteFailure();
    ::close(fd);
    return synced;
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
std::string DirectoryOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

struct StreamCloser {
    void operator()(std::FILE* stream) const { ReleaseFile(stream); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// Copies without allocating, so that nothing can fail between creating and removing a copy.
bool CopyStream(std::FILE* source, std::FILE* target) {
    std::array<unsigned char, 16 * 1024> chunk;
    for (;;) {
        size_t got = 0;
        if (!ReadFile(source, chunk.data(), chunk.size(), &got)) return false;
        // A short read is still written out; the end shows as a read of 0 bytes on the next round.
        if (got == 0) return true;
        if (WriteFile(target, chunk.data(), got) != got) return false;
    }
}

bool SamePermissions(std::FILE* source, std::FILE* target) {
    struct stat status {};
    if (FaultFires(FaultKind::FileStatus) || ::fstat(::fileno(source), &status) != 0) {
        return NoteFailure();
    }
    // The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits.
    return ::fchmod(::fileno(target), status.st_mode & 07777) == 0 || NoteFailure();
}

}  // namespace

bool CopyFileContents(const char* from, const char* to) {
    // Converted before the target exists, because this allocates and the cleanup below needs the
    // result.
    const std::string removable = SystemPath(to);
    Stream source(OpenFile(from, "rb"));
    if (!source) return false;
    Stream target(OpenFile(to, "w+b"));
    if (!target) return false;
    bool copied = SeekFile(source.get(), 0) && CopyStream(source.get(), target.get()) &&
                  SamePermissions(source.get(), target.get());
    // Closing flushes buffered bytes, so a write error may appear only here; release() keeps the
    // Stream from closing it a second time.
    if (!CloseFile(target.release())) copied = false;
    if (!copied) ::unlink(removable.c_str());
    return copied;
}

bool ReplaceFile(const char* source, const char* target, bool* durable) {
    const std::string from = SystemPath(source);
    const std::string to = SystemPath(target);
    const std::string directory = DirectoryOf(to);  // nothing may fail after the rename
    *durable = false;
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    if (!SyncPath(from, O_RDONLY)) return false;
    if (FaultFires(FaultKind::Rename)) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) return NoteFailure();
    *durable = SyncPath(directory, O_RDONLY | O_DIRECTORY);
    // Still true when the directory sync failed, since the target has already been replaced.
    return true;
}

bool RemoveFile(const char* path) {
    if (FaultFires(FaultKind::Remove)) return false;
    const SystemPathBuffer target(path);
    return target.fits && (::unlink(target.text) == 0 || NoteFailure());
}

bool StreamIsFileAt(std::FILE* stream, const char* path, bool* same) {
    struct stat open {
    }, named{};
    *same = false;
    if (stream == nullptr) return false;
    // fstat follows the open file even after a rename, while stat below looks up the path afresh.
    if (FaultFires(FaultKind::FileStatus) || ::fstat(::fileno(stream), &open) != 0) {
        return NoteFailure();
    }
    const SystemPathBuffer namedPath(path);
    if (!namedPath.fits) return false;
    if (FaultFires(FaultKind::FileStatus) || ::stat(namedPath.text, &named) != 0) {
        return NoteFailure();
    }
    *same = open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    return true;
}

bool NothingAt(const char* path) {
    struct stat status {};
    if (FaultFires(FaultKind::FileStatus)) return false;
    if (::lstat(SystemPath(path).c_str(), &status) == 0) return false;
    // ENOENT alone counts as nothing there; EACCES, for example, gives false.
    return errno == ENOENT || NoteFailure();
}

bool ResolvePath(const char* path, std::string* resolved) {
    *resolved = path;
    if (FaultFires(FaultKind::FileStatus)) return false;
    // realpath allocates its result with malloc when given a null buffer, so free must release it.
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(SystemPath(path).c_str(), nullptr), &std::free);
    if (!real) return NoteFailure();
    *resolved = real.get();
    return true;
}

}  // namespace platform
