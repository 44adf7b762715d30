#include "core/file_registry.h"

#include <new>

#include "core/handle_registry.h"
#include "platform/system_failure.h"

namespace {

HandleRegistry<FileInfo> registry(handle_value::kFileTag);

std::shared_ptr<FileInfo> NewRecord() {
    try {
        return std::make_shared<FileInfo>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

VemoStatus RegisterFileInfo(uint32_t kind, FileInfo** record) {
    std::shared_ptr<FileInfo> created = NewRecord();
    if (created != nullptr) {
        created->kind = kind;
        created->magic = kFileInfoMagic;
        if (!registry.Add(created)) created = nullptr;
    }
    *record = created.get();
    if (created == nullptr) {
        platform::NoteSystemFailure();  // a scan must not take the file for an unusable one
        return VEMO_ERR_SYSTEM;
    }
    return BinaryFactsOf(kind) != nullptr ? VEMO_OK : VEMO_ERR_UNIMPLEMENTED;
}

VemoStatus ValidateFileInfo(const void* handle, uint32_t kind, FileInfo** record) {
    std::shared_ptr<FileInfo> pinned;
    FileInfo* found = record != nullptr ? *record : nullptr;
    if (found == nullptr || found->handle != reinterpret_cast<uintptr_t>(handle)) {
        pinned = registry.Find(handle);
        found = pinned.get();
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
    const std::shared_ptr<FileInfo> removed =
        registry.Remove(reinterpret_cast<const void*>(released->handle));
    released->magic = 0;
    released->DropOwned();
}

std::shared_ptr<FileInfo> FindFileInfo(const void* handle) {
    return registry.Find(handle);
}

size_t RegisteredFileCount() {
    return registry.Records().size();
}

const FileInfo* FileRegistryHead() {
    const auto all = registry.Records();
    return all.empty() ? nullptr : all.front().get();
}
