// Enumeration sets of an open type file: selecting one set (by entry number, tag or file
// name), which loads it in full, and reading the members of the selection.
#pragma once

#include <cstdint>

#include "core/file_info.h"

VemoStatus SelectEnumSet(FileInfo& record, uint32_t index, char* tagBuffer, uint16_t* tagLength,
                         char* fileNameBuffer, uint16_t* fileNameLength);
VemoStatus SelectEnumSetByTag(FileInfo& record, const char* tag, uint16_t* setNumber);
VemoStatus SelectEnumSetByFile(FileInfo& record, const char* fileName, uint16_t* setNumber);

// Frees the selection, if any; the type file's close step.
VemoStatus ReleaseEnumSelection(FileInfo& record);

VemoStatus GetEnumMemberCount(FileInfo& record, uint16_t* count);
VemoStatus GetEnumMember(FileInfo& record, uint32_t value, char* nameBuffer, uint16_t* nameLength,
                         uint8_t* infoByte, uint32_t* infoValue);
VemoStatus GetEnumValue(FileInfo& record, const char* name, uint8_t* value);
VemoStatus GetEnumMemberByIndex(FileInfo& record, uint32_t position, uint8_t* value,
                                char* nameBuffer, uint16_t* nameLength, uint8_t* infoByte,
                                uint32_t* infoValue);
