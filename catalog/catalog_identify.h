// Identifying a file for its catalog entry: its kind, data version, scope, template and, for a
// language file, its locale value.
#pragma once

#include "catalog/catalog_entry.h"
#include "vemo32r.h"

// Identifies the file by its magic (or, failing that, as a format file by its name) and reads
// the fields of its entry, opening the file once. VEMO_ERR_NOT_FOUND when it cannot be opened,
// VEMO_ERR_FILE_TYPE when it is of no kind the catalog lists, VEMO_ERR_NOT_FMT_FILE for a
// format file whose header does not scan, VEMO_ERR_SYSTEM when the system failed while the
// file was read (as platform/system_failure.h counts failures), or any status of opening and
// reading the file.
VemoStatus IdentifyFile(const char* path, FileRecordFields* fields);
