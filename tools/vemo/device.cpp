// vemo device: not written yet.
#include "commands.h"
#include "exit_status.h"
#include "report.h"

namespace vemo {

void AddDeviceCommand(CLI::App& app, Action& action) {
    AddCommand(app, action, "device", "Not built yet", [] {
        ReportError("device", "not built yet");
        return kExitFailure;
    });
}

}  // namespace vemo
