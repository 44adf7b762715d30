// The vemo tool's commands run in this process, as the fuzz targets and the agreement tests of
// the tool call them: a command line goes through the same code as the program's, with standard
// output and standard error caught for the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fuzz {

// What one run wrote, kept in memory files and read only when asked for, so that reading it
// back is no allocation of the run.
class ToolRun {
  public:
    ToolRun(int exitStatus, int out, int err) : exitStatus_(exitStatus), out_(out), err_(err) {}
    ToolRun(const ToolRun&) = delete;
    ToolRun& operator=(const ToolRun&) = delete;
    ~ToolRun();

    int ExitStatus() const { return exitStatus_; }
    bool PrintedNothing() const;  // on standard output
    std::string Out() const;
    std::string Err() const;

  private:
    int exitStatus_;
    int out_;
    int err_;
};

// Runs `vemo ARGUMENTS...`; `justBefore`, when given, is called right before the command line
// runs. Sanitizer reports still reach the real standard error.
ToolRun RunTool(const std::vector<std::string>& arguments,
                const std::function<void()>& justBefore = {});

}  // namespace fuzz
