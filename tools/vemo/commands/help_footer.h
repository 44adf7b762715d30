// The end of every subcommand's --help: examples of its use and what its exit statuses mean.
#pragma once

#include <CLI/CLI.hpp>

namespace vemo {

// Gives every subcommand of `app` (and theirs, at any depth) its examples, where the table of
// examples has some, and the meaning of its exit statuses.
void AddHelpFooters(CLI::App& app);

}  // namespace vemo
