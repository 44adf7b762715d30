// The entry point of one fuzz target: VEMO32R_FUZZ_INPUT names the input kind it drives.
#include <cstdio>
#include <cstdlib>

#include "fuzz/drivers/fuzz_inputs.h"

namespace {

const fuzz::FuzzInput& TargetInput() {
    static const fuzz::FuzzInput* const input = fuzz::FindFuzzInput(VEMO32R_FUZZ_INPUT);
    if (input == nullptr) {
        std::fprintf(stderr, "no fuzz input named %s\n", VEMO32R_FUZZ_INPUT);
        std::abort();
    }
    return *input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sweep::Checker check;
    TargetInput().run(fuzz::Input(data, size), check);
    return 0;
}
