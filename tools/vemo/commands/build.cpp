// vemo build: makes a resource file from its description (the JSON that `vemo show --json`
// prints). The description is checked whole before anything is written; the file is written
// beside its final name and renamed into place, so a failure never leaves a partial file.
// Values the library reads but an author likely did not mean are warnings naming their JSON
// path; --strict makes them errors.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "commands.h"
#include "tools/vemo/base/arguments.h"
#include "tools/vemo/base/exit_status.h"
#include "tools/vemo/base/output.h"
#include "tools/vemo/base/report.h"
#include "tools/vemo/description/build_readback.h"
#include "tools/vemo/description/description.h"
#include "tools/vemo/description/description_member_types.h"
#include "tools/vemo/json/json_text.h"

namespace vemo {

namespace {

struct BuildOptions {
    std::string description;
    std::string output;
    std::vector<std::string> typeFiles;
    bool strict = false;
};

// Writes bytes to a new file beside `path`, then renames it to `path`; "" or the reason.
std::string WriteBeside(const std::string& path, const vemo_writer::Bytes& bytes) {
    std::string temporary = path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return std::strerror(errno);
    std::string error;
    size_t done = 0;
    while (done < bytes.size() && error.empty()) {
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR) error = std::strerror(errno);
        if (wrote > 0) done += static_cast<size_t>(wrote);
    }
    if (error.empty() && ::fchmod(descriptor, 0644) != 0) error = std::strerror(errno);
    if (error.empty() && ::fsync(descriptor) != 0) error = std::strerror(errno);
    if (::close(descriptor) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = std::strerror(errno);
    if (!error.empty()) ::unlink(temporary.c_str());
    return error;
}

int RunBuild(const BuildOptions& options) {
    TypeFileNames types;
    try {
        types = ReadTypeFileNames(options.typeFiles);
    } catch (const DescriptionError& error) {
        ReportError("--types", error.what());
        return kExitFailure;
    }
    InputFile input(options.description);
    NoteSubject(input.Name());
    if (!input.Error().empty()) {
        ReportError(input.Name(), input.Error());
        return kExitFailure;
    }
    std::ifstream stream(input.Path(), std::ios::binary);
    if (!stream) {
        ReportError(input.Name(), UnreadableReason(input.Path(), PathUse::kFile));
        return kExitFailure;
    }
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    vemo_writer::Bytes bytes;
    std::string syntaxError;
    const std::optional<Json> json = ParseJsonText(text, syntaxError);
    if (!json) {
        ReportError(input.Name(), "not JSON: " + syntaxError);
        return kExitFailure;
    }
    try {
        const Description description = DescriptionFromJson(*json, &types);
        for (const std::string& warning : description.warnings)
            ReportError(input.Name(), (options.strict ? "" : "warning: ") + warning);
        if (options.strict && !description.warnings.empty()) return kExitFailure;
        bytes = BuildDescription(description);
        if (!description.givesStoredBytes) {
            const std::vector<std::string> problems = ReadBackProblems(description, bytes);
            for (const std::string& problem : problems) ReportError(input.Name(), problem);
            if (!problems.empty()) return kExitFailure;
        }
    } catch (const DescriptionError& error) {
        ReportError(input.Name(), error.what());
        return kExitFailure;
    }
    if (options.output.empty() || options.output == "-") {
        Out(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return kExitOk;
    }
    const std::string error = WriteBeside(options.output, bytes);
    if (!error.empty()) {
        ReportError(options.output, "cannot write: " + error);
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

void AddBuildCommand(CLI::App& app, Action& action) {
    auto options = std::make_shared<BuildOptions>();
    CLI::App* command =
        AddCommand(app, action, "build",
                   "Build a resource file from its description (the JSON of `vemo show --json`)",
                   [options] { return RunBuild(*options); });
    command
        ->add_option("DESCRIPTION", options->description, "The description; - reads standard input")
        ->required();
    command->add_option("-o,--output", options->output,
                        "The file to write (default: standard output)");
    command
        ->add_option("--types", options->typeFiles,
                     "A type file, or its description, whose NVT and CPT names profile members "
                     "may give as their types (\"type\": \"SNVTtemp\"); may be repeated")
        // One file each time it is given, so that it never takes the positional arguments.
        ->allow_extra_args(false);
    command->add_flag("--strict", options->strict,
                      "Refuse values the library reads but an author likely did not mean");
}

}  // namespace vemo
