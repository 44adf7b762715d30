/*
 * Registers a record, probes the catalog file with a read window and takes one of two paths: read
 * the body of an existing catalog, or create a new one when nothing is at the path. For an update,
 * the record's window is a working copy and the probe window is given up; for reading, the probe
 * window itself becomes the record's window. A stale catalog opened for update is refreshed before
 * it is handed out.
 */
#include "catalog/catalog_open.h"

#include <memory>
#include <string>

#include "catalog/catalog_body.h"
#include "catalog/catalog_lists.h"
#include "catalog/catalog_paths.h"
#include "catalog/catalog_refresh.h"
#include "catalog/catalog_replace.h"
#include "catalog/catalog_settings.h"
#include "container/file_open.h"
#include "container/header_info.h"
#include "core/file_registry.h"
#include "platform/file_replace.h"
#include "platform/system_failure.h"

namespace {

// Lets a unique_ptr give an unfinished record to AbandonFileInfo instead of deleting it.
struct AbandonRecord {
    void operator()(FileInfo* record) const { AbandonFileInfo(record); }
};

// The header texts and version of a new catalog, through the setters behind the exported ones.
VemoStatus SetNewCatalogHeader(FileInfo& record) {
    const HeaderInfo info{.creator = kCatalogCreator,
                          .telephone = kCatalogTelephone,
                          .webAddress = kCatalogWebAddress,
                          .description = kCatalogDescription,
                          .infoByteA = kCatalogInfoByteA,
                          .infoValueA = kCatalogInfoValueA,
                          .infoByteB = kCatalogInfoByteB,
                          .infoValueB = kCatalogInfoValueB};
    VemoStatus status = SetFileHdrInfo(record, info);
    if (status != VEMO_OK) return status;
    const uint8_t noProgramId[8] = {};
    return SetFileVersion(record, kCatalogDataVersionMajor, kCatalogDataVersionMinor, 0,
                          noProgramId);
}

VemoStatus CreateCatalog(FileInfo& record, const std::string& catalogPath, const char* directory) {
    VemoStatus status = CreateWorkingCopy(record, catalogPath);
    if (status == VEMO_OK) status = InitCatalogBody(record);
    if (status != VEMO_OK) return status;
    record.userSet = false;
    record.writable = true;
    // The window exists only once CreateWorkingCopy has succeeded, so the flag cannot be set
    // earlier.
    record.window->resizeAllowed = true;
    status = SetNewCatalogHeader(record);
    // Adding the directory also marks the catalog stale, so the check at the end of OpenRegistered
    // scans it during this same open.
    if (status == VEMO_OK) status = AddDirectory(record, directory);
    return status;
}

VemoStatus OpenExistingCatalog(FileInfo& record, const std::string& catalogPath, bool readOnly,
                               std::unique_ptr<WindowFile> readWindow) {
    if (readOnly) {
        record.window = std::move(readWindow);
    } else {
        // The probe window is closed before OpenWorkingCopy opens the same file again for writing
        // and takes its lock.
        WindowClose(std::move(readWindow), 0);
        record.writable = true;
        VemoStatus status = OpenWorkingCopy(record, catalogPath);
        if (status != VEMO_OK) return status;
    }
    // Set after the branches because OpenWorkingCopy installs a different window.
    record.window->resizeAllowed = true;
    return ReadCatalogBody(record);
}

VemoStatus OpenRegistered(FileInfo& record, const char* directory, bool readOnly) {
    const std::string catalogPath = CatalogFilePath(directory);
    // Taken before the open: a null window with an unchanged count goes on to the missing-file
    // checks, while a higher count ends in VEMO_ERR_SYSTEM.
    const uint64_t failures = platform::SystemFailures();
    std::unique_ptr<WindowFile> readWindow = WindowOpen(catalogPath.c_str(), "rb", 0, 1, 1, 1);
    VemoStatus status = VEMO_OK;
    if (!readWindow && platform::SystemFailures() != failures) {
        return VEMO_ERR_SYSTEM;  // not known to be missing
    } else if (readWindow) {
        status = OpenExistingCatalog(record, catalogPath, readOnly, std::move(readWindow));
    } else if (readOnly) {
        return VEMO_ERR_NOT_FOUND;
    } else if (!platform::NothingAt(catalogPath.c_str())) {
        return VEMO_ERR_SYSTEM;  // a catalog that cannot be read is never replaced by a new one
    } else {
        status = CreateCatalog(record, catalogPath, directory);
    }
    // A read-only catalog stays stale, and SearchCatalog then answers VEMO_ERR_STALE_CATALOG.
    if (status == VEMO_OK && record.writable && CatalogOf(record).stale != 0) {
        status = RefreshCatalog(record);
    }
    return status;
}

}  // namespace

VemoStatus OpenCatalog(const char* directory, bool readOnly, FileInfo** opened) {
    FileInfo* registered = nullptr;
    VemoStatus status = RegisterFileInfo(VEMO_FILE_CATALOG, &registered);
    // Every way out other than success, an exception included, releases the record: its
    // window and lock are closed, and its working copy or newly created catalog removed.
    std::unique_ptr<FileInfo, AbandonRecord> record(registered);
    // Any registration failure is reported as VEMO_ERR_SYSTEM; if no record was handed over, the
    // unique_ptr is null and skips its deleter.
    if (status != VEMO_OK) return VEMO_ERR_SYSTEM;
    status = OpenRegistered(*record, directory, readOnly);
    if (status != VEMO_OK) return status;
    *opened = record.release();
    return VEMO_OK;
}
