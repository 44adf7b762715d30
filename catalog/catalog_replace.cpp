#include "catalog/catalog_replace.h"

#include "catalog/catalog_body.h"
#include "catalog/catalog_file.h"
#include "container/header.h"
#include "platform/file_replace.h"

namespace {

constexpr int kLockAttempts = 3;

std::unique_ptr<WindowFile> OpenWindow(const std::string& path, const char* mode) {
    return WindowOpen(path.c_str(), mode, 0, 1, 1, 1);
}

// Opens the catalog file for writing, which takes its lock, and makes sure the lock guards the
// file that the path names now (another writer may have replaced it meanwhile).
std::unique_ptr<WindowFile> LockCatalogFile(const std::string& path) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        std::unique_ptr<WindowFile> lock = OpenWindow(path, "r+b");
        bool same = false;
        if (!lock || !platform::StreamIsFileAt(lock->stream, path.c_str(), &same)) return nullptr;
        if (same) return lock;
    }
    return nullptr;
}

// A catalog file that this open created and never filled is removed again, while its lock
// still shows that it is the file created here.
void DiscardCreatedCatalog(CatalogReplacement& replacement) {
    if (!replacement.createdCatalog || !replacement.lock) return;
    replacement.createdCatalog = false;
    const char* path = replacement.catalogPath.c_str();
    bool same = false;
    if (replacement.lock->length == 0 &&
        platform::StreamIsFileAt(replacement.lock->stream, path, &same) && same) {
        platform::RemoveFile(path);
    }
}

}  // namespace

std::string WorkingCopyPath(const std::string& catalogPath) {
    return catalogPath + "$";
}

VemoStatus OpenWorkingCopy(FileInfo& record, const std::string& catalogPath) {
    CatalogReplacement& replacement = CatalogOf(record).replacement;
    if (!platform::ResolvePath(catalogPath.c_str(), &replacement.catalogPath)) {
        return VEMO_ERR_SYSTEM;
    }
    replacement.lock = LockCatalogFile(replacement.catalogPath);
    if (!replacement.lock) return VEMO_ERR_SYSTEM;
    // Named before it is made: whatever fails from here on, the record's release removes it.
    replacement.workingPath = WorkingCopyPath(replacement.catalogPath);
    const char* working = replacement.workingPath.c_str();
    if (!platform::CopyFileContents(replacement.catalogPath.c_str(), working)) {
        return VEMO_ERR_SYSTEM;
    }
    record.window = OpenWindow(working, "r+b");
    return record.window ? VEMO_OK : VEMO_ERR_SYSTEM;
}

VemoStatus CreateWorkingCopy(FileInfo& record, const std::string& catalogPath) {
    CatalogReplacement& replacement = CatalogOf(record).replacement;
    std::string created = catalogPath;
    // Created only if still absent: another process creating the same catalog at the same time
    // must not have its new catalog truncated (or later removed) by this one.
    replacement.lock = OpenWindow(catalogPath, "w+bx");
    if (!replacement.lock) return VEMO_ERR_SYSTEM;
    // Known at once (moving the path cannot fail), so that any failure from here on removes
    // the created file again.
    replacement.catalogPath = std::move(created);
    replacement.createdCatalog = true;
    std::string resolved;
    if (!platform::ResolvePath(replacement.catalogPath.c_str(), &resolved)) {
        return VEMO_ERR_SYSTEM;
    }
    replacement.catalogPath = std::move(resolved);
    replacement.workingPath = WorkingCopyPath(replacement.catalogPath);
    record.window = OpenWindow(replacement.workingPath, "w+b");
    return record.window ? VEMO_OK : VEMO_ERR_SYSTEM;
}

VemoStatus CatalogExtension::WriteBack(FileInfo& record) {
    if (unsound) return VEMO_ERR_WRITE;  // the catalog on disk stays as it was
    VemoStatus status = WriteCatalogBody(record);
    if (status == VEMO_OK && record.dataDirty) status = WriteDataCrc(record);
    record.dataDirty = false;  // written here, or not at all after a failure
    if (!replacement.lock) return status == VEMO_OK ? VEMO_ERR_INTERNAL : status;
    // The working copy is finished (and gains its trailing byte) and takes the catalog's
    // place; the record keeps the lock as its window, which the close drops without writing.
    bool done = WindowClose(std::move(record.window), 0) && status == VEMO_OK;
    bool durable = false;
    if (done) {
        done = platform::ReplaceFile(replacement.workingPath.c_str(),
                                     replacement.catalogPath.c_str(), &durable);
    }
    replacement.replaced = done;
    if (!done) DiscardCreatedCatalog(replacement);
    replacement.lock->writable = false;
    record.window = std::move(replacement.lock);
    if (status != VEMO_OK) return status;
    // The new catalog is in place even when its directory entry may not have reached the
    // disk; the caller still learns that the write is not known to be safe.
    return done && durable ? VEMO_OK : VEMO_ERR_WRITE;
}

CatalogExtension::~CatalogExtension() {
    if (replacement.replaced) return;
    if (!replacement.workingPath.empty()) platform::RemoveFile(replacement.workingPath.c_str());
    DiscardCreatedCatalog(replacement);
}
