// Running the tool's command line in process with its output streams pointed elsewhere.
#include "fuzz/tool_drivers/tool_run.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tools/vemo/commands/commands.h"

// Where sanitizers write their reports; present only in a sanitized build.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace fuzz {

namespace {

// The process's own standard error, kept for sanitizer reports while a run's goes elsewhere.
int SavedStandardError() {
    // The duplicate is made once, on the first call, and stays open for the life of the process.
    // That call must come while descriptor 2 is still the real standard error.
    static const int saved = [] {
        const int fd = ::dup(2);
        if (fd < 0) std::abort();
        if (__sanitizer_set_report_fd != nullptr)
            __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
        return fd;
    }();
    return saved;
}

int MemoryFile() {
    const int fd = ::memfd_create("vemo-output", 0);
    if (fd < 0) std::abort();
    return fd;
}

// Rewinds first, because the run's writes and PrintedNothing leave the shared file offset at the
// end; repeated calls therefore return the same text.
std::string ReadBack(int fd) {
    std::string text;
    char buffer[65536];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

}  // namespace

ToolRun::~ToolRun() {
    ::close(out_);
    ::close(err_);
}

// The end offset is the file's size, so nothing is read or copied.
bool ToolRun::PrintedNothing() const {
    return ::lseek(out_, 0, SEEK_END) == 0;
}

std::string ToolRun::Out() const {
    return ReadBack(out_);
}

std::string ToolRun::Err() const {
    return ReadBack(err_);
}

ToolRun RunTool(const std::vector<std::string>& arguments,
                const std::function<void()>& justBefore) {
    const int savedError = SavedStandardError();
    const int savedOutput = ::dup(1);
    const int out = MemoryFile(), err = MemoryFile();
    // Text still buffered from before the run would otherwise land in the run's files.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<std::string> words = {"vemo"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers refer to the strings in `words`, which must not change until the command line
    // returns.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (justBefore) justBefore();
    const int status = vemo::RunCommandLine(static_cast<int>(words.size()), argv.data());
    // Must precede the restoring dup2 calls, or the run's buffered output would go to the real
    // streams.
    std::fflush(stdout);
    std::fflush(stderr);
    // A write error during this run would otherwise stay set on stdout for the next.
    std::clearerr(stdout);
    ::dup2(savedOutput, 1);
    ::dup2(savedError, 2);
    ::close(savedOutput);
    // Hands both descriptors to the result, whose destructor closes them.
    return ToolRun(status, out, err);
}

}  // namespace fuzz
