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

struct FileInfo;
struct StringService;

namespace vemo_testing {

// The record a handle names, for tests that look inside it; null when it names none. The
// record stays valid while the handle is open.
FileInfo* FileRecordOf(const void* handle);
StringService* ServiceRecordOf(const void* handle);

}  // namespace vemo_testing
