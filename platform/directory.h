// Directory enumeration and file names: the entries of a directory with their hidden, system
// and subdirectory attributes, delivered in a fixed order, and the split of a name into base
// name and extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DirectoryEntry {
    std::string name;
    bool hidden = false;        // the name starts with "."
    bool system = false;        // neither a regular file nor a directory (a broken link too)
    bool subdirectory = false;  // a directory, after following links
};

// Lists the entries of the directory named by the pattern's leading path whose names match
// its last component ("*" any run, "?" one character, letter case ignored; "*.*" matches
// every name). The path may use "\" or "/" as separator. Entries come sorted by name, compared
// without regard to ASCII letter case, ties by byte order; "." and ".." are left out. False
// when the directory cannot be read or an entry cannot be examined (a failure of the system
// is noted, see platform/system_failure.h).
bool ListDirectory(std::string_view pattern, std::vector<DirectoryEntry>* entries);

// Splits a file name at its last ".": the base name before it and the extension after it.
// A name without "." is all base name and has an empty extension.
void SplitFileName(std::string_view name, std::string* base, std::string* extension);

// True when the name matches the wildcard pattern as ListDirectory matches it.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform
