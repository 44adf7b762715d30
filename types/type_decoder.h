// The decoder of stored type definitions: turns the node-by-node encoding of an NVT or CPT
// record into a type tree through the tree's construction functions.
#pragma once

#include <cstdint>

#include "core/file_info.h"
#include "types/type_tree.h"

// Decodes the definition of the record at recordOffset into a new tree, registered like every
// tree. The root is named by the first four characters of prefix followed by the stored name.
// entryNumber (may be null) receives the record's own entry number. On failure nothing is left
// built and tree is not written.
VemoStatus DecodeTypeDefinition(FileInfo& record, const char* prefix, uint32_t recordOffset,
                                uint16_t* entryNumber, TypeTree** tree);
