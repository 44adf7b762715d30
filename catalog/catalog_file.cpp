/*
 * Gives the directory list its own limit and path offset in place of the file-list defaults, and
 * maps a file kind to its list.
 */
#include "catalog/catalog_file.h"

CatalogExtension::CatalogExtension() {
    lists[kDirectoryList].limit = kDirectoryLimit;
    lists[kDirectoryList].pathOffset = 4;
}

VemoStatus ListForKind(FileInfo& record, uint32_t kind, OffsetList** list) {
    if (kind < VEMO_FILE_LANGUAGE || kind > VEMO_FILE_FORMAT) return VEMO_ERR_FILE_TYPE;
    *list = &CatalogOf(record).lists[kind - VEMO_FILE_LANGUAGE + kLanguageList];
    return VEMO_OK;
}
