// Walking the member list of a profile: NV member records first, then CP member records, each
// starting with the 16-bit length of what follows it. Member positions are 1-based within their
// list; member numbers are stored from format version 3 on and equal the position before.
// The record has been validated as an FPT file; positions and numbers use their low 16 bits.
#pragma once

#include <cstdint>

#include "core/file_info.h"
#include "profiles/fpt_profile.h"

// Reads a member record's length and stores the offset of the record after it in next.
VemoStatus ReadRecordLength(FileInfo& record, uint32_t* next);

// Skips count member records from the current position.
VemoStatus SkipMemberRecords(FileInfo& record, uint32_t count);

// Leave the position at the start of the NV or CP member at a position (1 to the list's count;
// anything else gives VEMO_ERR_PARAMETER). counts (may be null) receives the profile's counts.
VemoStatus SeekNvMember(FileInfo& record, uint32_t index, uint32_t member,
                        MemberCounts* counts = nullptr);
VemoStatus SeekCpMember(FileInfo& record, uint32_t index, uint32_t member,
                        MemberCounts* counts = nullptr);

enum class MemberList { kNv, kCp };

// The member number of the member at a position.
VemoStatus GetMemberNumber(FileInfo& record, MemberList list, uint32_t index, uint32_t member,
                           uint16_t* memberNumber);

// The position of the member that carries a member number.
VemoStatus GetMemberPosition(FileInfo& record, MemberList list, uint32_t index,
                             uint32_t memberNumber, uint16_t* member);

// The two array details of a CP member, stored from format version 4 on. The outputs are
// written in every case: 0, 0 and detailsAbsent 1 unless both details were read.
VemoStatus GetCpArrayDetails(FileInfo& record, uint32_t index, uint32_t member,
                             uint16_t* arrayDetail1, uint16_t* arrayDetail2,
                             uint32_t* detailsAbsent);
