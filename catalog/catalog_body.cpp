#include "catalog/catalog_body.h"

#include "catalog/catalog_check.h"
#include "catalog/catalog_entries.h"
#include "catalog/catalog_space.h"
#include "container/header.h"
#include "fileio/field_reader.h"
#include "fileio/field_writer.h"

namespace {

FieldReader& ReadCounts(FieldReader& in, CatalogExtension& catalog) {
    in.U8(&catalog.stale);
    for (OffsetList& list : catalog.lists) in.U16(&list.count);
    return in;
}

// Reads the offset tables of the lists; each list then has room for the entries it holds.
FieldReader& ReadOffsetTables(FieldReader& in, CatalogExtension& catalog) {
    for (OffsetList& list : catalog.lists) {
        if (in.status() != VEMO_OK) break;
        in.Table(list.count, list.count, &list.offsets);
        list.capacity = list.count;
    }
    return in;
}

}  // namespace

VemoStatus ReadCatalogBody(FileInfo& record) {
    CatalogExtension& catalog = CatalogOf(record);
    FieldReader in(record);
    in.Then([&] { return ReadHeader(record, true); });
    ReadCounts(in, catalog);
    in.Then([&] { return CheckCatalogIndex(record, FixedHeaderLength(record)); });
    ReadOffsetTables(in, catalog);
    in.Then([&] { return CheckCatalogRecords(record); }).Then([&] { return LoadEntries(record); });
    if (in.status() == VEMO_OK) catalog.stale = catalog.stale != 0 ? 1 : 0;
    return in.status();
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
    const CatalogExtension& catalog = CatalogOf(record);
    FieldWriter out(record);
    out.Then([&] { return WriteHeader(record); }).U8(catalog.stale);
    for (const OffsetList& list : catalog.lists) out.U16(list.count);
    for (const OffsetList& list : catalog.lists) out.Table(list.count, &list.offsets);
    return out.Then([&] { return FinishHeader(record); }).status();
}
