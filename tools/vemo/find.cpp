// vemo find: not written yet.
#include "commands.h"
#include "exit_status.h"
#include "report.h"

namespace vemo {

void AddFindCommand(CLI::App& app, Action& action) {
    AddCommand(app, action, "find", "Not built yet", [] {
        ReportError("find", "not built yet");
        return kExitFailure;
    });
}

}  // namespace vemo
