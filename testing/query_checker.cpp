// In the test suite a failed check is a test failure; the fuzz targets stop at the first one.
#include <gtest/gtest.h>

#include <string>

#include "testing/queries.h"

namespace sweep {

void Checker::Fail(const std::string& what) {
    // The first failures of a case tell what is wrong; the rest only add to the count.
    constexpr size_t kReported = 20;
    if (++failures_ <= kReported) ADD_FAILURE() << context_ << ": " << what;
}

}  // namespace sweep
