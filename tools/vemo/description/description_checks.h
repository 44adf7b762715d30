// The checks of a description that look past one value: names, numbers and references within
// a file, and the name prefixes the library adds. Mistakes the library would refuse or read
// otherwise are errors (DescriptionError naming the JSON path); what it reads but an author
// likely did not mean is a warning, "path: message".
#pragma once

#include <string>
#include <vector>

#include "description_fields.h"
#include "writer/file_writer.h"

namespace vemo {

// An NVT or CPT name must not start with a prefix the library puts before every stored name
// ("UNVTpump_state" would read as UNVTUNVTpump_state).
void CheckStoredTypeName(const DescJson& entry, const std::string& path);

// A type file: errors for an NVT or CPT of no name and one entry number twice (the library
// finds entries by name and number); warnings for empty and repeated names, repeated
// enumeration values,
// enumeration sets and NVTs that are named but not in the file, arrays of no element, a CPT
// value outside its type's limits, a user set at the standard scope.
void CheckTypeFile(const DescJson& root, const vemo_writer::HeaderFields& header,
                   std::vector<std::string>& warnings);

// An FPT file: empty and repeated profile names, repeated keys, repeated member names and
// member numbers within a profile.
void CheckFptFile(const DescJson& root, std::vector<std::string>& warnings);

}  // namespace vemo
