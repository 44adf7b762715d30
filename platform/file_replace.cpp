#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/file.h"
#include "platform/path.h"

namespace platform {

namespace {

// Forces the contents of the file or directory at path to disk; false on failure.
bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string DirectoryOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

bool CopyStream(std::FILE* source, std::FILE* target) {
    std::vector<unsigned char> chunk(64 * 1024);
    for (;;) {
        size_t got = 0;
        if (!ReadFile(source, chunk.data(), chunk.size(), &got)) return false;
        if (got == 0) return true;
        if (WriteFile(target, chunk.data(), got) != got) return false;
    }
}

}  // namespace

bool CopyFileContents(const char* from, const char* to) {
    std::FILE* source = OpenFile(from, "rb");
    if (source == nullptr) return false;
    std::FILE* target = OpenFile(to, "w+b");
    bool copied = target != nullptr && SeekFile(source, 0) && CopyStream(source, target);
    struct stat status {};
    if (copied && ::fstat(::fileno(source), &status) == 0) {
        copied = ::fchmod(::fileno(target), status.st_mode & 07777) == 0;
    }
    if (target != nullptr && !CloseFile(target)) copied = false;
    CloseFile(source);
    if (!copied && target != nullptr) RemoveFile(to);
    return copied;
}

bool ReplaceFile(const char* source, const char* target) {
    const std::string from = SystemPath(source);
    const std::string to = SystemPath(target);
    if (!SyncPath(from, O_RDONLY)) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    SyncPath(DirectoryOf(to), O_RDONLY | O_DIRECTORY);
    return true;
}

bool RemoveFile(const char* path) {
    return ::unlink(SystemPath(path).c_str()) == 0;
}

bool StreamIsFileAt(std::FILE* stream, const char* path) {
    struct stat open {
    }, named{};
    if (stream == nullptr || ::fstat(::fileno(stream), &open) != 0) return false;
    if (::stat(SystemPath(path).c_str(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool NothingAt(const char* path) {
    struct stat status {};
    return ::lstat(SystemPath(path).c_str(), &status) != 0 && errno == ENOENT;
}

std::string ResolvedPath(const char* path) {
    char* resolved = ::realpath(SystemPath(path).c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

}  // namespace platform
