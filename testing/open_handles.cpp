/*
 * Reads the open counts straight from the library's registries and turns a handle into its record
 * in two steps: find its slot, then pass slot and handle to RecordIn.
 */
#include "testing/open_handles.h"

#include "core/file_registry.h"
#include "strings/string_service.h"
#include "types/type_tree.h"

namespace vemo_testing {

size_t OpenFileCount() {
    return RegisteredFileCount();
}

size_t OpenTreeCount() {
    return RegisteredTreeCount();
}

}  // namespace vemo_testing

namespace vemo_testing {

FileInfo* FileRecordOf(const void* handle) {
    return RecordIn(FindFileSlot(handle), handle);
}

StringService* ServiceRecordOf(const void* handle) {
    return RecordIn(FindServiceSlot(handle), handle);
}

}  // namespace vemo_testing
