// Rebuilding the catalog's file lists by scanning every listed directory.
#pragma once

#include "core/file_info.h"

// Drops the entries of earlier scans, compacts the directory records, cuts the data region
// behind them and catalogues every resource file found in the directories, in directory
// order. VEMO_ERR_UNIMPLEMENTED, with nothing changed, when the catalog holds files added by
// themselves. Files that cannot be catalogued are passed over; a failure of the catalog itself
// ends the refresh with the catalog still stale.
VemoStatus RefreshCatalog(FileInfo& record);
