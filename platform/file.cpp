#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/path.h"
#include "platform/system_failure.h"

namespace platform {

namespace {

struct OpenMode {
    int flags = 0;
    bool create = false;
    bool writable = false;
    std::string streamMode;  // the mode for the stream, without "x"
};

// Reads a standard I/O mode text ("rb", "r+b", "w+b", also without the "b"); a "w" mode with
// "x" ("w+bx") creates the file only when nothing is at the path yet.
bool ParseMode(const char* mode, OpenMode* parsed) {
    if (mode == nullptr) return false;
    const std::string text(mode);
    const bool update = text.find('+') != std::string::npos;
    if (text.empty() || text.find_first_not_of("rwb+x", 1) != std::string::npos) return false;
    if (text.find('x') != std::string::npos) {
        if (text[0] != 'w') return false;
        parsed->flags |= O_EXCL;
    }
    parsed->streamMode = text.substr(0, text.find('x'));
    if (text[0] == 'r') {
        parsed->flags |= update ? O_RDWR : O_RDONLY;
    } else if (text[0] == 'w') {
        parsed->flags |= update ? O_RDWR : O_WRONLY;
        parsed->create = true;
    } else {
        return false;
    }
    parsed->writable = update || parsed->create;
    return true;
}

// The checks and steps after the open; false (errno telling why) when the file is not kept.
bool KeepDescriptor(int fd, const OpenMode& mode) {
    struct stat status {};
    if (FaultFires(FaultKind::FileStatus) || ::fstat(fd, &status) != 0) return NoteFailure();
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : ENXIO;  // usable only as a regular file
        return false;
    }
    if (mode.writable && (FaultFires(FaultKind::Lock) || ::flock(fd, LOCK_EX | LOCK_NB) != 0)) {
        return NoteFailure();
    }
    if (mode.create && (FaultFires(FaultKind::Truncate) || ::ftruncate(fd, 0) != 0)) {
        return NoteFailure();
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return NoteFailure();
    return true;
}

// Opens the descriptor without blocking (a FIFO must not hang the open) and keeps it only for
// a regular file; a writable one gets its lock before anything is truncated.
int OpenDescriptor(const std::string& path, const OpenMode& mode) {
    if (FaultFires(FaultKind::Open)) return -1;
    const int flags = mode.flags | O_CLOEXEC | O_NONBLOCK | (mode.create ? O_CREAT : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        NoteFailure();
        return -1;
    }
    if (!KeepDescriptor(fd, mode)) {
        const int error = errno;
        ::close(fd);
        // A file this open created exclusively is nobody else's: it goes again.
        if ((mode.flags & O_EXCL) != 0) ::unlink(path.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

std::FILE* OpenFile(const char* path, const char* mode) {
    OpenMode parsed;
    if (path == nullptr || !ParseMode(mode, &parsed)) return nullptr;
    const int fd = OpenDescriptor(SystemPath(path), parsed);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, parsed.streamMode.c_str());
    if (stream == nullptr) {
        NoteFailure();
        ::close(fd);
    }
    return stream;
}

bool CloseFile(std::FILE* stream) {
    if (stream == nullptr) return false;
    const bool closed = std::fclose(stream) == 0 || NoteFailure();
    return !FaultFires(FaultKind::Close) && closed;
}

void ReleaseFile(std::FILE* stream) {
    if (stream != nullptr) std::fclose(stream);
}

bool SeekFile(std::FILE* stream, uint64_t offset) {
    if (FaultFires(FaultKind::Seek)) return false;
    return ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0 || NoteFailure();
}

bool SeekFileEnd(std::FILE* stream, uint64_t* size) {
    if (FaultFires(FaultKind::Seek)) return false;
    if (::fseeko(stream, 0, SEEK_END) != 0) return NoteFailure();
    const off_t end = ::ftello(stream);
    if (end < 0) return NoteFailure();
    *size = static_cast<uint64_t>(end);
    return true;
}

bool ReadFile(std::FILE* stream, void* data, size_t count, size_t* got) {
    *got = 0;
    if (FaultFires(FaultKind::Read)) return false;
    *got = std::fread(data, 1, count, stream);
    return *got == count || !std::ferror(stream) || NoteFailure();
}

size_t WriteFile(std::FILE* stream, const void* data, size_t count) {
    if (FaultFires(FaultKind::Write)) return 0;
    const size_t written = std::fwrite(data, 1, count, stream);
    if (written != count) NoteFailure();
    return written;
}

bool PutFileByte(std::FILE* stream, uint8_t byte) {
    if (FaultFires(FaultKind::Write)) return false;
    return std::fputc(byte, stream) != EOF || NoteFailure();
}

bool ResizeFile(std::FILE* stream, uint64_t size) {
    if (std::fflush(stream) != 0) return NoteFailure();
    if (FaultFires(FaultKind::Truncate)) return false;
    return ::ftruncate(::fileno(stream), static_cast<off_t>(size)) == 0 || NoteFailure();
}

}  // namespace platform
