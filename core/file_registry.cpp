/*
 * Keeps the process-wide list of open-file records, which owns each record from creation to
 * release. A handle is the record's own address, looked up before it is used. Callers register a
 * record, give it a window, validate the handle on later calls and finally release it.
 */
#include "core/file_registry.h"

#include <new>

#include "core/handle_list.h"
#include "platform/system_failure.h"

namespace {

HandleList<FileInfo> registry;

}  // namespace

VemoStatus RegisterFileInfo(uint32_t kind, FileInfo** record) {
    FileInfo* created = new (std::nothrow) FileInfo;
    if (created != nullptr) {
        created->kind = kind;
        created->magic = kFileInfoMagic;
        // When the address cannot be stored nothing is linked, so a plain delete is enough here.
        if (!registry.PushFront(created)) {
            delete created;
            created = nullptr;
        }
    }
    *record = created;
    if (created == nullptr) {
        platform::NoteSystemFailure();  // a scan must not take the file for an unusable one
        return VEMO_ERR_SYSTEM;
    }
    return BinaryFactsOf(kind) != nullptr ? VEMO_OK : VEMO_ERR_UNIMPLEMENTED;
}

VemoStatus ValidateFileInfo(const void* handle, uint32_t kind, FileInfo** record) {
    FileInfo* found = registry.Find(handle);
    // The lookup result is tested first, so the magic is read from a registered record. One whose
    // window is not yet set is refused too.
    if (found == nullptr || found->magic != kFileInfoMagic || !found->window) {
        return VEMO_ERR_HANDLE;
    }
    if (kind != 0 && kind != found->kind) {
        const FileKindFacts* facts = FactsOf(kind);
        return facts != nullptr ? facts->wrongKind : VEMO_ERR_INTERNAL;
    }
    registry.MoveToFront(found);
    if (record != nullptr) *record = found;
    return VEMO_OK;
}

void ReleaseFileInfo(FileInfo** record) {
    if (record == nullptr || *record == nullptr) return;
    FileInfo* released = *record;
    *record = nullptr;
    registry.Unlink(released);
    released->magic = 0;
    delete released;
}

const FileInfo* FileRegistryHead() {
    return registry.Head();
}
