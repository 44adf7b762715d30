/*
 * Carries a catalog's index between its file and the extension in memory. Reading and writing
 * follow the same order: header, stale flag, counts, then the offset tables in list order, so a
 * change to one side needs the same change on the other. Once a step fails, the later ones are
 * skipped and its status is returned.
 */
#include "catalog/catalog_body.h"

#include "catalog/catalog_check.h"
#include "catalog/catalog_entries.h"
#include "catalog/catalog_space.h"
#include "container/header.h"

namespace {

VemoStatus ReadCounts(FileInfo& record, CatalogExtension& catalog) {
    VemoStatus status = CodecReadU8(record, &catalog.stale);
    for (OffsetList& list : catalog.lists) {
        if (status == VEMO_OK) status = CodecReadU16(record, &list.count);
    }
    return status;
}

}  // namespace

CatalogExtension::CatalogExtension() {
    lists[kDirectoryList].limit = kDirectoryLimit;
    lists[kDirectoryList].pathOffset = 4;
}

// The file lists stand behind the directory list in the order of the kinds, so VEMO_FILE_LANGUAGE
// lands on index 1.
VemoStatus ListForKind(FileInfo& record, uint32_t kind, OffsetList** list) {
    if (kind < VEMO_FILE_LANGUAGE || kind > VEMO_FILE_FORMAT) return VEMO_ERR_FILE_TYPE;
    *list = &CatalogOf(record).lists[kind - VEMO_FILE_LANGUAGE + kLanguageList];
    return VEMO_OK;
}

VemoStatus ReadCatalogBody(FileInfo& record) {
    CatalogExtension& catalog = CatalogOf(record);
    VemoStatus status = ReadHeader(record, true);
    if (status == VEMO_OK) status = ReadCounts(record, catalog);
    // The counts come from the file, so they are checked against the header region before they
    // size the tables read below.
    if (status == VEMO_OK) status = CheckCatalogIndex(record, FixedHeaderLength(record));
    for (OffsetList& list : catalog.lists) {
        if (status != VEMO_OK) break;
        status = ReadOffsetTable(record, list.count, list.count, &list.offsets);
        // This leaves no spare slots: at the first append after a read, count equals capacity and
        // the list has to grow.
        list.capacity = list.count;
    }
    if (status == VEMO_OK) status = CheckCatalogRecords(record);
    if (status == VEMO_OK) status = LoadEntries(record);
    if (status == VEMO_OK) catalog.stale = catalog.stale != 0 ? 1 : 0;
    return status;
}

VemoStatus InitCatalogBody(FileInfo& record) {
    VemoStatus status = InitHeader(record, kCatalogFormatVersion);
    if (status != VEMO_OK) return status;
    record.headerLength += kCatalogCountsSize;
    for (OffsetList& list : CatalogOf(record).lists) {
        status = GrowList(record, list);
        if (status != VEMO_OK) return status;
    }
    return VEMO_OK;
}

VemoStatus WriteCatalogBody(FileInfo& record) {
    CatalogExtension& catalog = CatalogOf(record);
    VemoStatus status = WriteHeader(record);
    if (status == VEMO_OK) status = CodecWriteU8(record, catalog.stale);
    for (OffsetList& list : catalog.lists) {
        if (status == VEMO_OK) status = CodecWriteU16(record, &list.count);
    }
    for (OffsetList& list : catalog.lists) {
        if (status == VEMO_OK) status = WriteOffsetTable(record, list.count, &list.offsets);
    }
    if (status == VEMO_OK) status = FinishHeader(record);
    return status;
}
