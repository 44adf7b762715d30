// Error messages on standard error, as "vemo: SUBJECT: message", where SUBJECT is the file or
// directory concerned; the library's status texts; and the system's reason when a path cannot
// be read.
#pragma once

#include <vemo32r.h>

#include <string>
#include <string_view>

#include "error_message.h"

namespace vemo {

// The file or directory a command is working on, noted as it starts on each one, so that an
// exception that ends the run is reported against it.
void NoteSubject(std::string_view subject);
const std::string& NotedSubject();

// The library's text for a status ("CRC fails [ZOT#3]").
std::string StatusText(VemoStatus status);

// What a path must be before the tool hands it to the library.
enum class PathUse { kFile, kDirectory };

// The system's reason why `path` cannot be read as a file or listed as a directory ("No such
// file or directory", "Permission denied", "Is a directory"), or "" when it can. The library
// reports such cases with its own broader statuses (a file that cannot be opened is "Not
// found"), so the tool asks the system first.
std::string UnreadableReason(const std::string& path, PathUse use);

// The message for a library call on `path` that failed with `status`: the status text, and
// after it the system's reason when the path cannot be read (or written, for a directory); for
// a file cut short, what its size is and what its header expects in place of either.
std::string FailureText(VemoStatus status, const std::string& path = "",
                        PathUse use = PathUse::kFile);

// The failures of one command run: each is reported when it happens, and the command's exit
// status says whether there was any.
class Failures {
  public:
    void Add(std::string_view subject, std::string_view message);
    void AddStatus(std::string_view subject, VemoStatus status) {
        Add(subject, StatusText(status));
    }
    bool Any() const { return count_ > 0; }
    int ExitStatus() const;

  private:
    int count_ = 0;
};

}  // namespace vemo
