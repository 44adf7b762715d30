// Fetching NVTs and CPTs of an open type file as type trees, by entry number or by name, with
// the value block of a CPT.
#pragma once

#include <cstdint>
#include <string>

#include "core/file_info.h"
#include "vemo32r.h"

// The value outputs of the CPT queries; each may be null.
struct CptOutputs {
    uint32_t* cpFlag = nullptr;
    uint8_t** values[4] = {};  // cpValue1 to cpValue4
    uint16_t* size = nullptr;
};

VemoStatus GetNvt(FileInfo& record, uint32_t index, TypeTreeHandle* tree);
VemoStatus GetNvtByName(FileInfo& record, const char* name, uint16_t* entryNumber,
                        TypeTreeHandle* tree);
VemoStatus GetCpt(FileInfo& record, uint32_t index, TypeTreeHandle* tree, const CptOutputs& out);
VemoStatus GetCptByName(FileInfo& record, const char* name, uint16_t* entryNumber,
                        TypeTreeHandle* tree, const CptOutputs& out);

// Orders two stored texts byte by byte as unsigned characters: -1, 0 or 1.
int32_t CompareBytes(const std::string& key, const std::string& stored);
