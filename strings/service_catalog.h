// Where the string functions find their catalog, and a language's name through it.
#pragma once

#include <cstdint>

#include "core/file_info.h"

// Opens the catalog of catalogDirectory, or, when that is null or empty, of the "TYPES"
// directory of the installation directory named in the configuration store. A catalog that
// cannot be opened read-only is created or brought up to date and opened for update. catalog
// receives the open catalog, or null on failure.
VemoStatus OpenServiceCatalog(const char* catalogDirectory, FileInfo** catalog);

// Fetches string nameIndex of the standard language file of displayLocale, found through the
// catalog of catalogDirectory; buffer and length as for VemoGetResourceString.
VemoStatus ReadLanguageName(const char* catalogDirectory, uint32_t nameIndex,
                            uint32_t displayLocale, char* buffer, uint16_t* length);
