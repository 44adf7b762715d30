/*
 * Runs a program through the shell with its words quoted and its streams redirected to files, then
 * reads the captured text back. The temporary directory that holds those files goes when the
 * function returns, so their text is copied into the result before that.
 */
#include "testing/program_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "testing/temp_dir.h"
#include "writer/file_writer.h"

namespace vemo_testing {

namespace {

std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: a'b becomes 'a'\''b'.
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string FileText(const std::string& path) {
    vemo_writer::Bytes bytes = vemo_writer::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input, const std::string& output) {
    TempDir outputs;
    std::string command = Quoted(program);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    const std::string outPath = output.empty() ? outputs.File("out") : output;
    command += " <" + Quoted(input.empty() ? "/dev/null" : input);
    command += " >" + Quoted(outPath) + " 2>" + Quoted(outputs.File("err"));
    const int status = std::system(command.c_str());
    ProgramRun run;
    if (output.empty()) run.out = FileText(outPath);
    run.err = FileText(outputs.File("err"));
    // A sanitizer ends the program with an exit status of its own choice, often 1.
    const bool sanitizerReport = run.err.find("Sanitizer") != std::string::npos ||
                                 run.err.find("runtime error:") != std::string::npos;
    // WEXITSTATUS has a meaning only after a normal exit; in the other cases exitStatus keeps its
    // initial -1.
    if (status != -1 && WIFEXITED(status) && !sanitizerReport) run.exitStatus = WEXITSTATUS(status);
    return run;
}

}  // namespace vemo_testing
