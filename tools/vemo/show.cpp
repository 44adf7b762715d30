// vemo show: a placeholder until the command is built; it only says so.
#include "commands.h"
#include "exit_status.h"
#include "report.h"

namespace vemo {

void AddShowCommand(CLI::App& app, Action& action) {
    CLI::App* command = AddCommand(app, action, "show", "Not built yet", [] {
        ReportError("show", "not built yet");
        return kExitFailure;
    });
    command->allow_extras();
}

}  // namespace vemo
