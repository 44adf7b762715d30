// vemo check: not written yet.
#include "commands.h"
#include "exit_status.h"
#include "report.h"

namespace vemo {

void AddCheckCommand(CLI::App& app, Action& action) {
    AddCommand(app, action, "check", "Not built yet", [] {
        ReportError("check", "not built yet");
        return kExitFailure;
    });
}

}  // namespace vemo
