// The tool's descriptions of files: the reader that turns any stored bytes into a description,
// and `vemo build`, which turns any description (the fuzz target mutates valid ones, see
// json_mutator.cpp) into a file. A description the reader made goes on through JSON and the
// writer; build must end in a clear exit status and leave the output whole or absent.
#include <filesystem>
#include <string>

#include "fuzz/drivers/fuzz_inputs.h"
#include "fuzz/tool_drivers/tool_run.h"
#include "testing/largest_allocation/largest_allocation.h"
#include "tools/vemo/description/description.h"

namespace fuzz {

namespace {

using vemo_writer::Bytes;

constexpr size_t kFixedAllocations = 64 * 1024;
constexpr size_t kAllocationsPerInputByte = 256;

void DescribeAs(const Bytes& bytes, const std::string& fileName, sweep::Checker& check) {
    check.SetContext("description of " + fileName);
    sweep::ResetLargestAllocation();
    vemo::Description description;
    try {
        description = vemo::DecodeDescription(bytes, fileName);
    } catch (const vemo::DescriptionError&) {
        return;  // no description: the tool says why
    }
    vemo::BuildDescription(description);
    // Its JSON goes back through the checks of a description; whether the reader keeps every
    // field is for the description tests to say, not this target.
    try {
        vemo::BuildDescription(vemo::DescriptionFromJson(vemo::DescriptionToJson(description)));
    } catch (const vemo::DescriptionError&) {
    }
    if (sweep::LargestAllocation() > kFixedAllocations + kAllocationsPerInputByte * bytes.size()) {
        check.Fail("an allocation of " + std::to_string(sweep::LargestAllocation()) +
                   " bytes for an input of " + std::to_string(bytes.size()));
    }
}

// Files the build left beside its output (its temporary file).
bool LeftoversBeside(const std::string& directory, const std::string& output) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
        const std::string path = entry.path().string();
        if (path != output && path.starts_with(output)) return true;
    }
    return false;
}

}  // namespace

void RunDescriptionReader(Input input, sweep::Checker& check) {
    const Bytes bytes(input.begin(), input.end());
    DescribeAs(bytes, "INPUT.FMT", check);
    // Text decides between a format file and a language table by the file's name.
    if (bytes.empty() || (bytes[0] != 'S' && bytes[0] != 'U'))
        DescribeAs(bytes, "tessel32.inf", check);
}

void RunBuildCommand(Input input, sweep::Checker& check) {
    check.SetContext("build");
    const std::string directory = FreshDirectory("build");
    const std::string description = directory + "/description.json";
    const std::string output = directory + "/OUTPUT";
    WriteInput(description, input, check);
    // The sample type file's description names the types that profile members of the sample
    // profiles (and what the mutator makes of them) give by name.
    const std::string types = std::string(VEMO32R_SAMPLES) + "/STANDARD.TYP.json";
    const ToolRun run = RunTool({"build", "--types", types, description, "-o", output});
    const int status = run.ExitStatus();
    if (status != 0 && status != 1) check.Fail("exit status " + std::to_string(status));
    if (std::filesystem::exists(output) != (status == 0))
        check.Fail(status == 0 ? "build succeeds without its output"
                               : "build fails but leaves its output");
    if (LeftoversBeside(directory, output)) check.Fail("build leaves a temporary file");
    CheckNothingRegistered(check);
}

}  // namespace fuzz
