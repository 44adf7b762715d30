// vemo: answers the everyday questions about device resource files (what applies to a device,
// what its types and profiles hold, what a string says) and builds resource files from text.
//
// It uses only the library's public C interface. Every subcommand follows the same rules:
// errors on standard error as "vemo: FILE: message", exit status 0 when all went well, 1 for a
// failure, 2 for a usage error; a failed write to standard output is a failure.
#include <vemo32r.h>

#include <exception>
#include <new>
#include <string>

#include "commands.h"
#include "exit_status.h"
#include "output.h"
#include "report.h"

namespace vemo {

CLI::App* AddCommand(CLI::App& app, Action& action, const std::string& name,
                     const std::string& description, Action run) {
    CLI::App* command = app.add_subcommand(name, description);
    command->callback([&action, run] { action = run; });
    return command;
}

namespace {

std::string VersionText() {
    uint16_t major = 0, minor = 0, build = 0;
    VemoGetZOTAPIVersion(&major, &minor, &build);
    return Format("vemo %u.%u.%u", major, minor, build);
}

void AddCommands(CLI::App& app, Action& action) {
    AddShowCommand(app, action);
    AddCheckCommand(app, action);
    AddCatalogCommand(app, action);
    AddFindCommand(app, action);
    AddDepcodeCommand(app, action);
    AddStringCommand(app, action);
    AddLanguagesCommand(app, action);
    AddDeviceCommand(app, action);
    AddBuildCommand(app, action);
}

int ParseAndRun(int argc, char** argv) {
    CLI::App app("Reads, checks and builds device resource files.", "vemo");
    app.set_version_flag("--version", VersionText(), "Print the library version and exit");
    app.require_subcommand(1);
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "vemo: " + std::string(error.what()) + "\nRun with --help for more information.\n";
    });
    Action action;
    AddCommands(app, action);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version end parsing with an exit code of 0; everything else is a usage
        // error, whatever code CLI11 gives it.
        return app.exit(error) == 0 ? kExitOk : kExitUsage;
    }
    try {
        return action ? action() : kExitUsage;
    } catch (const UsageError& error) {
        ReportError("", error.what());
        return kExitUsage;
    }
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    NoteSubject("");
    // No exception leaves the tool: what a command did not handle ends the run with a message
    // naming the file it was working on.
    try {
        return ParseAndRun(argc, argv);
    } catch (const std::bad_alloc&) {
        ReportError(NotedSubject(), "out of memory");
    } catch (const std::exception& error) {
        ReportError(NotedSubject(), std::string("internal error: ") + error.what());
    } catch (...) {
        ReportError(NotedSubject(), "internal error");
    }
    return kExitFailure;
}

}  // namespace vemo
