// Runs a built program of the project as a user would, for the end-to-end tests of the tools.
#pragma once

#include <string>
#include <vector>

namespace vemo_testing {

struct ProgramRun {
    int exitStatus = -1;  // -1 when the program crashed or a sanitizer reported a fault
    std::string out;      // standard output, unless it went to a file
    std::string err;
};

// Runs program with the arguments, standard input from `input` (default /dev/null) and
// standard output to `output` when given.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input = "", const std::string& output = "");

}  // namespace vemo_testing
