// Error messages on standard error.
#include "error_message.h"

#include <cstdio>
#include <string>

namespace vemo {

void ReportError(std::string_view subject, std::string_view message) {
    // What was printed so far comes first, so that a message follows the lines it concerns.
    std::fflush(stdout);
    std::string line = "vemo: ";
    if (!subject.empty()) line.append(subject).append(": ");
    line.append(message).append("\n");
    std::fputs(line.c_str(), stderr);
}

}  // namespace vemo
