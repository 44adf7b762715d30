// vemo build: a placeholder until the command is built; it only says so.
#include "commands.h"
#include "exit_status.h"
#include "report.h"

namespace vemo {

void AddBuildCommand(CLI::App& app, Action& action) {
    CLI::App* command = AddCommand(app, action, "build", "Not built yet", [] {
        ReportError("build", "not built yet");
        return kExitFailure;
    });
    command->allow_extras();
}

}  // namespace vemo
