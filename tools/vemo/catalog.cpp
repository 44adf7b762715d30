// vemo catalog: not written yet.
#include "commands.h"
#include "exit_status.h"
#include "report.h"

namespace vemo {

void AddCatalogCommand(CLI::App& app, Action& action) {
    AddCommand(app, action, "catalog", "Not built yet", [] {
        ReportError("catalog", "not built yet");
        return kExitFailure;
    });
}

}  // namespace vemo
