/*
 * Counts open files and type trees by walking each registry from its head along the next links; an
 * empty registry gives 0.
 */
#include "testing/open_handles.h"

#include "core/file_registry.h"
#include "types/type_tree.h"

namespace vemo_testing {

namespace {

template <typename Record>
size_t CountFrom(const Record* head) {
    size_t count = 0;
    for (const Record* at = head; at != nullptr; at = at->next) ++count;
    return count;
}

}  // namespace

size_t OpenFileCount() {
    return CountFrom(FileRegistryHead());
}

size_t OpenTreeCount() {
    return CountFrom(TypeTreeRegistryHead());
}

}  // namespace vemo_testing
