// The vemo tool's commands run in this process, as the fuzz targets and the agreement tests of
// the tool call them: a command line goes through the same code as the program's, with standard
// output and standard error caught (or thrown away) for the run.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

struct ToolRun {
    int exitStatus = 0;
    std::string out;  // standard output, when caught
    std::string err;  // standard error, when caught
};

// Runs `vemo ARGUMENTS...`. Sanitizer reports still reach the real standard error.
ToolRun RunTool(const std::vector<std::string>& arguments, bool catchOutput);

}  // namespace fuzz
