// A catalog opened for update is changed in a working copy beside the catalog file, while a
// lock on the catalog file keeps other writers out. Writing the catalog back puts the finished
// copy in the catalog's place in one step, so a failure at any point before leaves the catalog
// file exactly as it was; readers meanwhile keep seeing the old catalog.
#pragma once

#include <string>

#include "core/file_info.h"

// The working copy's name: the catalog file's name with a "$" appended, which a refresh never
// takes for a resource file.
std::string WorkingCopyPath(const std::string& catalogPath);

// Takes the lock on the existing catalog file, copies it to the working copy and opens the
// copy as the record's window. VEMO_ERR_SYSTEM when any of it fails.
VemoStatus OpenWorkingCopy(FileInfo& record, const std::string& catalogPath);

// Creates the catalog file empty (taking its lock) and an empty working copy as the record's
// window. VEMO_ERR_SYSTEM when either cannot be created.
VemoStatus CreateWorkingCopy(FileInfo& record, const std::string& catalogPath);
