// Every entry of an open type, FPT or language file read into JSON one at a time, for the
// commands that go through whole files (device, check): each entry is handed on as soon as it
// is read, so that no command holds a whole file's entries at once. Empty entries are left
// out; every entry that cannot be read goes to `problem` with its name ("NVT 3") and status,
// and the walk goes on.
#pragma once

#include <vemo32r.h>

#include <functional>
#include <string>

#include "tools/vemo/base/library.h"
#include "tools/vemo/base/output.h"

namespace vemo {

using ProblemSink = std::function<void(const std::string& what, VemoStatus status)>;

// Receives the lists of a file in order, each once (also when it is empty), and after each
// list's start its entries.
struct EntryVisitor {
    std::function<void(const char* list)> beginList;
    std::function<void(Json& entry)> entry;
    // Whether a CPT's value arrays are also decoded by its type ("decoded_values"); the
    // commands that only look for entries that cannot be read leave that work out.
    bool decodeValues = true;
};

// The lists "nvts", "cpts" and "enum_sets" of a type file. With a catalog, references in the
// trees are resolved through it for the device `programId`.
void VisitTypeEntries(FileInfoHandle file, FileInfoHandle catalog, const uint8_t* programId,
                      const EntryVisitor& visitor, const ProblemSink& problem);
// The list "profiles" of an FPT file.
void VisitProfileEntries(FileInfoHandle file, const EntryVisitor& visitor,
                         const ProblemSink& problem);
// The list "strings" of a language file; `locale` receives its locale.
void VisitStringEntries(FileInfoHandle file, uint32_t& locale, const EntryVisitor& visitor,
                        const ProblemSink& problem);

// The same lists gathered whole into `out` (one array per list; a language file's "locale"
// too), for the commands that show a file's entries together (html).
void ReadTypeEntries(FileInfoHandle file, FileInfoHandle catalog, const uint8_t* programId,
                     Json& out, const ProblemSink& problem);
void ReadProfileEntries(FileInfoHandle file, Json& out, const ProblemSink& problem);
void ReadStringEntries(FileInfoHandle file, Json& out, const ProblemSink& problem);

// The name of a type entry as JSON holds it ("" for none).
std::string EntryName(const Json& entry);

}  // namespace vemo
