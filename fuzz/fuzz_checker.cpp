// In a fuzz target the first failed check is a finding: it is reported and the process stops,
// so that the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/queries.h"

namespace sweep {

void Checker::Fail(const std::string& what) {
    ++failures_;
    std::fprintf(stderr, "check failed: %s: %s\n", context_.c_str(), what.c_str());
    std::abort();
}

}  // namespace sweep
