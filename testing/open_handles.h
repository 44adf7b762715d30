// How many handles the library holds open: the records in its registries, so that a test can
// check that a call left nothing open behind it.
#pragma once

#include <cstddef>

namespace vemo_testing {

// Open files, catalogs included.
size_t OpenFileCount();
// Type trees not yet freed.
size_t OpenTreeCount();

}  // namespace vemo_testing
