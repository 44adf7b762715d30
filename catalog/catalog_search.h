// Program-ID matching and the catalog search for the file that applies to a device.
#pragma once

#include <cstdint>

#include "core/file_info.h"

// VEMO_OK when the program ID lies in the set that the scope (low 8 bits) and template
// describe, VEMO_ERR_NOT_FOUND when not, VEMO_ERR_PARAMETER for a scope above 6. Scope 0 does
// not look at the program ID.
VemoStatus MatchProgramId(uint32_t scope, const uint8_t* programIdTemplate,
                          const uint8_t* programId);

// The outputs of a search: the path of the file found and its data version.
struct SearchOutputs {
    char* buffer = nullptr;
    uint16_t* length = nullptr;
    uint16_t* dataVersionMajor = nullptr;
    uint8_t* dataVersionMinor = nullptr;
};

// Finds the file that applies to the program ID: kind first (language, type, FPT, format when
// kind is 0), then scope (most specific first when scope is 255), then list position. Checks
// its arguments and refuses a stale catalog before anything is read.
VemoStatus SearchCatalog(FileInfo& record, const uint8_t* programId, uint32_t scope, uint32_t kind,
                         uint32_t locale, const SearchOutputs& outputs);
