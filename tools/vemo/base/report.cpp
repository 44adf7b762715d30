// Messages on standard error and the reasons behind them.
#include "report.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "exit_status.h"
#include "resource_kind.h"

namespace vemo {

namespace {

// Kept per thread, so a subject noted on one thread is not seen by NotedSubject on another.
thread_local std::string notedSubject;

}  // namespace

void NoteSubject(std::string_view subject) {
    notedSubject = subject;
}

const std::string& NotedSubject() {
    return notedSubject;
}

std::string StatusText(VemoStatus status) {
    char text[160] = "";
    uint16_t length = sizeof text;
    VemoGetZOTAPIErrorString(status, text, &length);  // every text fits
    return text;
}

std::string UnreadableReason(const std::string& path, PathUse use) {
    struct stat info {};
    // stat follows symbolic links, so a link is judged by what it points to, and a dangling one
    // gives the reason for its missing target.
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    bool isDirectory = S_ISDIR(info.st_mode);
    if (use == PathUse::kFile && isDirectory) return std::strerror(EISDIR);
    if (use == PathUse::kDirectory && !isDirectory) return std::strerror(ENOTDIR);
    // Listing a directory takes read permission, and reaching the files in it takes search
    // permission (X_OK) as well.
    int mode = use == PathUse::kFile ? R_OK : R_OK | X_OK;
    if (::access(path.c_str(), mode) != 0) return std::strerror(errno);
    return "";
}

std::string FailureText(VemoStatus status, const std::string& path, PathUse use) {
    std::string text = StatusText(status);
    if (path.empty()) return text;
    if (use == PathUse::kFile) {
        // A file shorter than its header says fails to read with a bare system error.
        std::string cutShort = CutShortText(path);
        if (!cutShort.empty()) return cutShort;
    }
    std::string reason = UnreadableReason(path, use);
    // UnreadableReason tests reading alone, so a directory that lists well but refuses writing
    // still has no reason here. Only write and system statuses ask further, or an unrelated
    // failure in a read-only directory would be put down to its permissions.
    if (reason.empty() && use == PathUse::kDirectory &&
        (status == VEMO_ERR_WRITE || status == VEMO_ERR_SYSTEM)) {
        if (::access(path.c_str(), W_OK) != 0) reason = std::strerror(errno);
    }
    return reason.empty() ? text : text + ": " + reason;
}

void Failures::Add(std::string_view subject, std::string_view message) {
    ReportError(subject, message);
    ++count_;
}

int Failures::ExitStatus() const {
    return count_ > 0 ? kExitFailure : kExitOk;
}

}  // namespace vemo
