// The types of profile members by name. A member of an FPT description may name its type
// ("type": "SNVTtemp", the NVT or CPT name as the library shows it, its prefix first) in place
// of the first info pair (the scope of the type file and the entry number there); "type_scope"
// gives the scope where it is not the FPT file's own, and "info" then holds the second pair
// alone. An FPT file does not hold its types, so the names come from the type files given
// with --types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "description_fields.h"

namespace vemo {

// The named NVTs and CPTs of the type files given: each entry by the scope of its file, its
// list and its number, with its name as the library shows it.
struct TypeFileNames {
    struct Entry {
        uint8_t scope = 0;
        bool cpt = false;
        uint32_t number = 0;
        std::string name;
    };
    std::vector<Entry> entries;
    bool given = false;  // whether any type file was given

    // Adds the entries of a type file's description (as DescriptionToJson makes it).
    void Add(const DescJson& typeFile);
};

// Reads each file, a type file or its description. A file that cannot be read, or is neither,
// is an error naming the file.
TypeFileNames ReadTypeFileNames(const std::vector<std::string>& paths);

// The FPT description with every member's type name replaced by the numbers of its info. A name
// that no type file given has, or that names two entries, or any name when no type file is
// given, is an error at its path.
DescJson ResolveMemberTypes(const DescJson& root, uint8_t scope, const TypeFileNames& names);

// The other way, for `show --json`: a member's first info pair becomes its type's name where
// the type files given have exactly one name for it and that name names this entry alone;
// others stay numbers.
void NameMemberTypes(DescJson& root, uint8_t scope, const TypeFileNames& names);

}  // namespace vemo
