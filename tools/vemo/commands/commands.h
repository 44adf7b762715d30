// The subcommands of vemo. Each Add*Command function registers one subcommand with its
// options on the application; when the command line names that subcommand, parsing sets
// `action` to the code that runs it, which returns the exit status (see exit_status.h).
#pragma once

#include <CLI/CLI.hpp>

#include <functional>

namespace vemo {

using Action = std::function<int()>;

void AddShowCommand(CLI::App& app, Action& action);
void AddBuildCommand(CLI::App& app, Action& action);
void AddCheckCommand(CLI::App& app, Action& action);
void AddCatalogCommand(CLI::App& app, Action& action);
void AddFindCommand(CLI::App& app, Action& action);
void AddDepcodeCommand(CLI::App& app, Action& action);
void AddStringCommand(CLI::App& app, Action& action);
void AddLanguagesCommand(CLI::App& app, Action& action);
void AddDeviceCommand(CLI::App& app, Action& action);
void AddHtmlCommand(CLI::App& app, Action& action);
void AddValueCommand(CLI::App& app, Action& action);
void AddDiffCommand(CLI::App& app, Action& action);

// Parses a whole command line (argv[0] is the program's name) and runs the subcommand it names;
// the exit status. Any exception is reported and gives kExitFailure. Standard output is not
// flushed (FinishOutput does that), so it may be called again in the same process.
int RunCommandLine(int argc, char** argv);

// Registers a subcommand whose run, once chosen, is `run`.
CLI::App* AddCommand(CLI::App& app, Action& action, const std::string& name,
                     const std::string& description, Action run);

}  // namespace vemo
