// Every entry of an open type, FPT or language file read into JSON, for the commands that go
// through whole files (device, check). Empty entries are left out; every entry that cannot be
// read goes to `problem` with its name ("NVT 3") and status, and the walk goes on.
#pragma once

#include <vemo32r.h>

#include <functional>
#include <string>

#include "library.h"
#include "output.h"

namespace vemo {

using ProblemSink = std::function<void(const std::string& what, VemoStatus status)>;

// Opens a resource file of a kind with empty entries enabled; null and `status` on failure.
File OpenResourceFile(const std::string& path, uint32_t kind, bool verifyCrc, VemoStatus& status);

// "nvts", "cpts" and "enum_sets" of a type file. With a catalog, references in the trees are
// resolved through it for the device `programId`.
void ReadTypeEntries(FileInfoHandle file, FileInfoHandle catalog, const uint8_t* programId,
                     Json& out, const ProblemSink& problem);
// "profiles" of an FPT file.
void ReadProfileEntries(FileInfoHandle file, Json& out, const ProblemSink& problem);
// "locale" and "strings" of a language file.
void ReadStringEntries(FileInfoHandle file, Json& out, const ProblemSink& problem);

}  // namespace vemo
