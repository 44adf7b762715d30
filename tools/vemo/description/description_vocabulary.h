// The field names of older descriptions. Version 1, and version 2 as vemo 2.32.0 first wrote
// it, named fields in camelCase ("formatVersion", "enumByte") and the range and parts of a type
// node by their own words ("min", "fields", a reference's "scope" and "index"); descriptions now
// use the names of the --json outputs ("format_version", "enum_byte", "minimum", "members",
// "ref_scope"). The reader renames the older names first, so it knows only the current ones.
#pragma once

#include "description_fields.h"

namespace vemo {

// The description with every older field name replaced by its current one, in place, and the
// kind "languageTable" by "language_table". A field given under both its older and its current
// name is an error at the older one's path. The values of CPTs, which hold the field names of
// their own types, are left as they are.
DescJson CurrentVocabulary(const DescJson& description);

}  // namespace vemo
