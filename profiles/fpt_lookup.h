// Profile lookups of an open FPT file: checking entries, finding a free entry number, the
// obsolete and inherit flags, and fetching a profile by entry number, name or key. The record
// has been validated as an FPT file; entry numbers and keys use their low 16 bits.
#pragma once

#include <cstdint>
#include <string>

#include "core/file_info.h"
#include "profiles/fpt_profile.h"

// VEMO_OK for a used entry; 1 for entry 0, 4 above the count, 29 for an empty entry.
VemoStatus ValidateFptEntry(FileInfo& record, uint32_t index);

// The entry number at which a new profile could be stored; index receives 0 on failure.
VemoStatus FindEmptyFptEntry(FileInfo& record, uint16_t* index);

enum class ProfileFlag { kObsolete, kInherit };

// Reads the obsolete or inherit byte of a profile. Formats without the byte give 0; an empty
// entry counts as set unless empty entries are reported.
VemoStatus ReadProfileFlag(FileInfo& record, uint32_t index, ProfileFlag flag, uint8_t* value);

// The name that stands for an empty entry: SFPTempty12~ for entry 12 of a standard-scope file.
std::string EmptyProfileName(const FileInfo& record, uint16_t index);

// Profile by entry number (out.entryNumber is not used). An empty entry gets the placeholder
// answer unless empty entries are reported.
VemoStatus GetProfileByEntry(FileInfo& record, uint32_t index, const ProfileOutputs& out);

// Profile by stored name through the name index (out.nameBuffer is not used).
VemoStatus GetProfileByName(FileInfo& record, const char* name, const ProfileOutputs& out);

// Profile by key through the key index (out.key is not used).
VemoStatus GetProfileByKey(FileInfo& record, uint32_t key, const ProfileOutputs& out);

// The orders of the two index searches: the sought value against the record at recordOffset.
VemoStatus CompareProfileName(FileInfo& record, const char* name, uint32_t recordOffset,
                              int32_t* order);
VemoStatus CompareProfileKey(FileInfo& record, uint16_t key, uint32_t recordOffset, int32_t* order);
