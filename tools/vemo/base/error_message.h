// One error message on standard error, as "vemo: SUBJECT: message", where SUBJECT is the file
// or directory concerned (none when empty). It needs nothing else of the tool, so that the
// writing of standard output (output.h) reports its own failures this way too.
#pragma once

#include <string_view>

namespace vemo {

void ReportError(std::string_view subject, std::string_view message);

}  // namespace vemo
