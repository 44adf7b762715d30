// vemo string: not written yet.
#include "commands.h"
#include "exit_status.h"
#include "report.h"

namespace vemo {

void AddStringCommand(CLI::App& app, Action& action) {
    AddCommand(app, action, "string", "Not built yet", [] {
        ReportError("string", "not built yet");
        return kExitFailure;
    });
}

}  // namespace vemo
