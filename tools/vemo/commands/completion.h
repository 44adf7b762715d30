// Shell completion for vemo, written from the command line's own definition (its subcommands
// and their options), so that a new subcommand or option is offered without further work.
// The build runs `vemo --completion bash` and `vemo --completion zsh` to make the scripts it
// installs.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace vemo {

// The completion script for bash (bash-completion's completions/vemo).
std::string BashCompletion(const CLI::App& app);
// The completion function for zsh (a file _vemo on the fpath).
std::string ZshCompletion(const CLI::App& app);

}  // namespace vemo
