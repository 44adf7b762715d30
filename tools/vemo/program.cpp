// The vemo program: the command line run by the commands' code (main.cpp and the files of each
// subcommand), then standard output flushed and its failures turned into the exit status.
#include "tools/vemo/commands/commands.h"
#include "tools/vemo/base/output.h"

int main(int argc, char** argv) {
    return vemo::FinishOutput(vemo::RunCommandLine(argc, argv));
}
