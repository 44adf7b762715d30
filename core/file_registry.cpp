/*
 * Wraps one process-wide registry of open-file records. Registering stores a handle in the record,
 * validating turns that handle back into the record, and releasing destroys it. No slot is locked
 * here, so whoever validates or releases must own the record or hold its slot.
 */
#include "core/file_registry.h"

#include <new>

#include "platform/system_failure.h"

namespace {

HandleRegistry<FileInfo, FileLock> registry(handle_value::kFileTag);

}  // namespace

VemoStatus RegisterFileInfo(uint32_t kind, FileInfo** record) {
    auto created = std::unique_ptr<FileInfo>(new (std::nothrow) FileInfo);
    if (created != nullptr) {
        // Filled in before Add, which publishes the handle and makes the record findable.
        created->kind = kind;
        created->magic = kFileInfoMagic;
    }
    *record = created != nullptr ? registry.Add(std::move(created)) : nullptr;
    if (*record == nullptr) {
        platform::NoteSystemFailure();  // a scan must not take the file for an unusable one
        return VEMO_ERR_SYSTEM;
    }
    return BinaryFactsOf(kind) != nullptr ? VEMO_OK : VEMO_ERR_UNIMPLEMENTED;
}

VemoStatus ValidateFileInfo(const void* handle, uint32_t kind, FileInfo** record) {
    FileInfo* found = record != nullptr ? *record : nullptr;
    // A record passed in for a different handle is ignored and the registry searched instead.
    if (found == nullptr || found->handle != reinterpret_cast<uintptr_t>(handle)) {
        found = registry.Find(handle);
    }
    if (found == nullptr || found->magic != kFileInfoMagic || !found->window) {
        return VEMO_ERR_HANDLE;
    }
    if (kind != 0 && kind != found->kind) {
        const FileKindFacts* facts = FactsOf(kind);
        return facts != nullptr ? facts->wrongKind : VEMO_ERR_INTERNAL;
    }
    if (record != nullptr) *record = found;
    return VEMO_OK;
}

void ReleaseFileInfo(FileInfo** record) {
    if (record == nullptr || *record == nullptr) return;
    FileInfo* released = *record;
    *record = nullptr;
    // The handle must stay intact here, since Remove finds the slot through it.
    released->magic = 0;
    registry.Remove(released);
}

FileSlot* FindFileSlot(const void* handle) {
    return registry.FindSlot(handle);
}

size_t RegisteredFileCount() {
    return registry.Count();
}

const FileInfo* FileRegistryHead() {
    return registry.Any();
}
