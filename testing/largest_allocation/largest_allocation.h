// The largest single allocation made through operator new since the last reset, so that the
// sweep and the fuzz drivers can tell when a damaged file makes a reader allocate out of
// proportion to its size.
#pragma once

#include <cstddef>

namespace sweep {

void ResetLargestAllocation();
size_t LargestAllocation();

}  // namespace sweep
