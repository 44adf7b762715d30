// Exported functions of the catalog: opening and closing, the directory and file lists, the
// refresh, program-ID matching and the search.
#include "api/guard.h"
#include "api/with_handle.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_lists.h"
#include "catalog/catalog_open.h"
#include "catalog/catalog_refresh.h"
#include "catalog/catalog_search.h"
#include "container/file_open.h"
#include "core/output.h"

namespace {

// The validator of a catalog to be changed: an open catalog that is writable.
VemoStatus WritableCatalog(const void* handle, FileInfo** record) {
    // The kind check comes first because the writable test reads the record it delivers. When
    // validation fails, its own status is returned and *record is not looked at.
    VemoStatus status = ValidateFileInfo(handle, VEMO_FILE_CATALOG, record);
    if (status == VEMO_OK && !(*record)->writable) status = VEMO_ERR_NO_MODIFY;
    return status;
}

// Whether a change that failed with this status may have changed the catalog part way. The
// other failures refuse the change before anything is changed; a refresh that fails for any
// other reason than being refused has changed the catalog part way.
bool MayBePartial(VemoStatus status, bool refresh) {
    // VEMO_OK also gives true here, so the caller has to rule out success first. The same status
    // can be judged both ways: VEMO_ERR_PARAMETER counts as partial for a refresh, but as a
    // refusal for an add or a remove.
    if (refresh) return status != VEMO_ERR_UNIMPLEMENTED;
    return status == VEMO_ERR_SYSTEM || status == VEMO_ERR_WRITE || status == VEMO_ERR_INTERNAL;
}

// Runs a change of a writable catalog. A change that fails part way (or throws) leaves the
// catalog unsound, so that the close keeps the catalog on disk as it was.
template <typename Change>
VemoStatus ChangeCatalog(FileInfoHandle handle, bool refresh, Change&& change) {
    // The validator refuses a read-only catalog before the lambda runs, so a refused handle leaves
    // the unsound mark untouched.
    return WithHandle(handle, WritableCatalog, [&](FileInfo& record) {
        CatalogExtension& catalog = CatalogOf(record);
        // Saved before the mark is overwritten, because an earlier partial failure has to outlast
        // later changes that succeed.
        const bool wasUnsound = catalog.unsound;
        // Set before the change runs, not after it fails: an exception skips the assignment below,
        // and the mark then simply stays set.
        catalog.unsound = true;
        const VemoStatus status = change(record);
        // Reached when the change returns normally. From a sound catalog, an add that ends in
        // VEMO_ERR_WRITE leaves the mark set, and one that ends in VEMO_ERR_PARAMETER clears it
        // again. If the catalog was already unsound, even VEMO_OK leaves it unsound.
        catalog.unsound = wasUnsound || (status != VEMO_OK && MayBePartial(status, refresh));
        return status;
    });
}

}  // namespace

extern "C" {

VEMO_API VemoStatus VemoOpenCatalog(const char* directory, uint32_t readOnly,
                                    FileInfoHandle* handle) {
    return Guarded([&] {
        if (directory == nullptr || handle == nullptr || directory[0] == '\0') {
            return VEMO_ERR_PARAMETER;
        }
        FileInfo* record = nullptr;
        VemoStatus status = OpenCatalog(directory, readOnly != 0, &record);
        if (status == VEMO_OK) *handle = HandleOfFile(record);
        return status;
    });
}

// Validates with CatalogFile, not WritableCatalog, so that a catalog opened read-only can be
// closed too.
VEMO_API VemoStatus VemoCloseCatalog(FileInfoHandle handle) {
    return WithHandle(handle, CatalogFile, [](FileInfo& record) { return CloseFileInfo(&record); });
}

VEMO_API VemoStatus VemoGetCatalogInfo(FileInfoHandle handle, uint32_t* stale,
                                       uint16_t* directories, uint16_t* languageFiles,
                                       uint16_t* typeFiles, uint16_t* fptFiles,
                                       uint16_t* formatFiles) {
    return WithHandleShared(handle, CatalogFile, [&](FileInfo& record) {
        CatalogExtension& catalog = CatalogOf(record);
        Put(stale, catalog.stale != 0 ? 1 : 0);
        uint16_t* counts[kCatalogListCount] = {directories, languageFiles, typeFiles, fptFiles,
                                               formatFiles};
        for (size_t i = 0; i < kCatalogListCount; ++i) Put(counts[i], catalog.lists[i].count);
        return VEMO_OK;
    });
}

VEMO_API VemoStatus VemoCatalogAddDir(FileInfoHandle handle, const char* directory) {
    return ChangeCatalog(handle, false,
                         [&](FileInfo& record) { return AddDirectory(record, directory); });
}

VEMO_API VemoStatus VemoCatalogRmvDir(FileInfoHandle handle, const char* directory) {
    return ChangeCatalog(handle, false,
                         [&](FileInfo& record) { return RemoveDirectory(record, directory); });
}

VEMO_API VemoStatus VemoCatalogAddFile(FileInfoHandle handle, const char* path) {
    return ChangeCatalog(handle, false,
                         [&](FileInfo& record) { return AddFileEntry(record, path, 0); });
}

VEMO_API VemoStatus VemoCatalogRmvFile(FileInfoHandle handle, const char* /*path*/) {
    return WithHandle(handle, WritableCatalog, [](FileInfo&) { return VEMO_ERR_UNIMPLEMENTED; });
}

VEMO_API VemoStatus VemoCatalogGetDir(FileInfoHandle handle, uint32_t index, char* buffer,
                                      uint16_t* length) {
    return WithHandle(handle, CatalogFile, [&](FileInfo& record) {
        // The low 16 bits of the index count, so 0x10002 asks for the same directory as 2.
        return GetDirectoryPath(record, index & 0xFFFF, buffer, length);
    });
}

VEMO_API VemoStatus VemoCatalogGetFile(FileInfoHandle handle, uint32_t kind, uint32_t index,
                                       uint8_t* scope, uint8_t** programIdTemplate,
                                       uint16_t* directoryNumber, uint16_t* dataVersionMajor,
                                       uint8_t* dataVersionMinor, uint32_t* locale, char* buffer,
                                       uint16_t* length) {
    Put(programIdTemplate, nullptr);  // also when the handle fails validation
    return WithHandle(handle, CatalogFile, [&](FileInfo& record) {
        // Filled by position, so the order must match the members of FileEntryOutputs. Several
        // neighbours differ in type, but not all mistakes would fail to compile: dataVersionMajor
        // and directoryNumber are both uint16_t pointers.
        const FileEntryOutputs outputs{scope,
                                       programIdTemplate,
                                       directoryNumber,
                                       dataVersionMajor,
                                       dataVersionMinor,
                                       locale,
                                       buffer,
                                       length};
        return GetFileEntry(record, kind, index & 0xFFFF, outputs);
    });
}

VEMO_API VemoStatus VemoCatalogRefresh(FileInfoHandle handle) {
    // Passing true selects the stricter rule of MayBePartial: a refresh refused with
    // VEMO_ERR_UNIMPLEMENTED restores the earlier mark, while any other failure leaves the catalog
    // unsound.
    return ChangeCatalog(handle, true, [](FileInfo& record) { return RefreshCatalog(record); });
}

VEMO_API VemoStatus VemoMatchProgID(uint32_t scope, const uint8_t* programIdTemplate,
                                    const uint8_t* programId) {
    return Guarded([&] {
        if (programIdTemplate == nullptr) return VEMO_ERR_PARAMETER;
        // A program ID may be left out when the low byte of scope is zero. Scope 0x100 with a null
        // programId therefore passes this test, while 0x101 is refused.
        if (programId == nullptr && (scope & 0xFF) != 0) return VEMO_ERR_PARAMETER;
        return MatchProgramId(scope, programIdTemplate, programId);
    });
}

VEMO_API VemoStatus VemoSearchCatalog(FileInfoHandle handle, const uint8_t* programId,
                                      uint32_t scope, uint32_t kind, uint32_t locale, char* buffer,
                                      uint16_t* length, uint16_t* dataVersionMajor,
                                      uint8_t* dataVersionMinor) {
    return WithHandleShared(handle, CatalogFile, [&](FileInfo& record) {
        const SearchOutputs outputs{buffer, length, dataVersionMajor, dataVersionMinor};
        return SearchCatalog(record, programId, scope, kind, locale, outputs);
    });
}

}  // extern "C"
