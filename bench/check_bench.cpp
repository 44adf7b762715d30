// vemo check over a type file against vemo show of the same file: both are the built program
// reading every NVT once, so the ratio stays the same from 1,000 to 20,000 NVTs exactly when
// check takes time linear in the entries, as show does.
#include <memory>
#include <string>

#include "bench_files.h"
#include "bench_pairs.h"
#include "testing/program_run.h"

#ifdef VEMO_PROGRAM

namespace {

using namespace vemo_bench;

// Runs vemo with the arguments, output to /dev/null; fails the benchmark on a failure.
void RunVemo(benchmark::State& state, const std::string& command, const std::string& path) {
    for (auto _ : state) {
        vemo_testing::ProgramRun run =
            vemo_testing::RunProgram(VEMO_PROGRAM, {command, path}, "", "/dev/null");
        if (run.exitStatus != 0) state.SkipWithError((command + ": " + run.err).c_str());
    }
}

void RegisterCheck(uint64_t types) {
    auto dir = std::make_shared<vemo_testing::TempDir>();
    auto path = std::make_shared<std::string>(WriteTypeFile(*dir, "types.typ", types));
    RegisterPair(
        "vemo check over vemo show", SizeLabel(types, false) + " NVTs",
        [dir, path](benchmark::State& state) { RunVemo(state, "show", *path); },
        [dir, path](benchmark::State& state) { RunVemo(state, "check", *path); },
        benchmark::kMillisecond);
}

const bool registered = [] {
    for (uint64_t types : Sizes("CHECK_TYPES", {1000, 20000})) RegisterCheck(types);
    return true;
}();

}  // namespace

#endif  // VEMO_PROGRAM
