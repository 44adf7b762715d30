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
    return kind >= VEMO_FILE_CATALOG && kind <= VEMO_FILE_FPT ? VEMO_OK : VEMO_ERR_UNIMPLEMENTED;
}

VemoStatus ValidateFileInfo(const void* handle, uint32_t kind, FileInfo** record) {
    FileInfo* found = registry.Find(handle);
    if (found == nullptr || found->magic != kFileInfoMagic || !found->window) {
        return VEMO_ERR_HANDLE;
    }
    if (kind != 0 && kind != found->kind) return WrongKindStatus(kind);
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

VemoStatus WrongKindStatus(uint32_t kind) {
    switch (kind) {
        case VEMO_FILE_CATALOG:
            return VEMO_ERR_NOT_CATALOG;
        case VEMO_FILE_LANGUAGE:
            return VEMO_ERR_NOT_LANGUAGE_FILE;
        case VEMO_FILE_TYPE:
            return VEMO_ERR_NOT_TYPE_FILE;
        case VEMO_FILE_FPT:
            return VEMO_ERR_NOT_FPT_FILE;
        case VEMO_FILE_FORMAT:
            return VEMO_ERR_NOT_FMT_FILE;
        default:
            return VEMO_ERR_INTERNAL;
    }
}
