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
#include "completion.h"
#include "tools/vemo/base/exit_status.h"
#include "help_footer.h"
#include "tools/vemo/base/output.h"
#include "tools/vemo/base/report.h"

namespace vemo {

CLI::App* AddCommand(CLI::App& app, Action& action, const std::string& name,
                     const std::string& description, Action run) {
    CLI::App* command = app.add_subcommand(name, description);
    command->callback([&action, run] { action = run; });
    return command;
}

namespace {

// The release of this tool and library, then the version the C interface reports, which
// stays fixed while releases add to it.
std::string VersionText() {
    uint16_t major = 0, minor = 0, build = 0;
    VemoGetZOTAPIVersion(&major, &minor, &build);
    return Format("vemo %s (C interface %u.%u.%u)", VEMO32R_VERSION, major, minor, build);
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
    AddHtmlCommand(app, action);
    AddValueCommand(app, action);
    AddDiffCommand(app, action);
}

// "unknown command 'NAME' (...)" when the first argument is a word that names no command; ""
// otherwise (CLI11 would say only that a command is required).
std::string UnknownCommand(CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return "";
    std::string names;
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name() == argv[1]) return "";
        names += (names.empty() ? "" : ", ") + command->get_name();
    }
    return "unknown command '" + std::string(argv[1]) + "' (the commands are " + names + ")";
}

int ParseAndRun(int argc, char** argv) {
    CLI::App app("Reads, checks and builds device resource files.", "vemo");
    app.set_version_flag("--version", VersionText(),
                         "Print the release and the C interface version and exit");
    app.require_subcommand(1);
    // The hidden --completion prints a shell's completion script, which the build installs;
    // like --version it ends parsing with success, before a subcommand is required.
    app.add_option_function<std::string>(
           "--completion",
           [&app](const std::string& shell) {
               Out(shell == "bash" ? BashCompletion(app) : ZshCompletion(app));
               throw CLI::Success();
           })
        ->check(CLI::IsMember({"bash", "zsh"}))
        ->group("");
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "vemo: " + std::string(error.what()) + "\nRun with --help for more information.\n";
    });
    Action action;
    AddCommands(app, action);
    AddHelpFooters(app);
    if (std::string unknown = UnknownCommand(app, argc, argv); !unknown.empty()) {
        ReportError("", unknown + "\nRun with --help for more information.");
        return kExitUsage;
    }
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
