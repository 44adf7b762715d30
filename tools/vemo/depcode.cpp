// vemo depcode: not written yet.
#include "commands.h"
#include "exit_status.h"
#include "report.h"

namespace vemo {

void AddDepcodeCommand(CLI::App& app, Action& action) {
    AddCommand(app, action, "depcode", "Not built yet", [] {
        ReportError("depcode", "not built yet");
        return kExitFailure;
    });
}

}  // namespace vemo
