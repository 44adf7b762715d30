// The profile record of an FPT file: reading it field by field, and reaching the member list
// that follows it.
#pragma once

#include <cstdint>

#include "core/file_info.h"
#include "profiles/fpt_fields.h"

// Where ReadProfileRecord delivers; every output may be null.
struct ProfileOutputs {
    uint16_t* entryNumber = nullptr;
    uint16_t* key = nullptr;
    char* nameBuffer = nullptr;
    uint16_t* nameLength = nullptr;
    InfoPairOutputs info;
    uint8_t* nvCount1 = nullptr;
    uint8_t* nvCount2 = nullptr;
    uint8_t* cpCount1 = nullptr;
    uint8_t* cpCount2 = nullptr;
    uint8_t* tailByte = nullptr;
};

// The member counts of a profile, split in two parts each as stored.
struct MemberCounts {
    uint8_t nvCount1 = 0;
    uint8_t nvCount2 = 0;
    uint8_t cpCount1 = 0;
    uint8_t cpCount2 = 0;
    uint8_t tailByte = 0;

    uint16_t nvCount() const { return static_cast<uint16_t>(nvCount1 + nvCount2); }
    uint16_t cpCount() const { return static_cast<uint16_t>(cpCount1 + cpCount2); }
};

// Offset of the stored name from the start of a profile record: the obsolete and inherit bytes
// come before it from format versions 2 and 3 on.
uint32_t ProfileNameOffset(uint8_t formatVersion);

// Reads the profile record at recordOffset. A name that cannot be delivered (buffer without a
// length, or too short) ends the call: key and entry number are delivered then, nothing later.
VemoStatus ReadProfileRecord(FileInfo& record, uint32_t recordOffset, const ProfileOutputs& out);

// Reads the member counts of profile index (low 16 bits used) and leaves the position at the
// first member record. An index of 0 or above the profile count gives VEMO_ERR_PARAMETER; an
// empty entry VEMO_ERR_INTERNAL.
VemoStatus ReadMemberCounts(FileInfo& record, uint32_t index, MemberCounts* counts);
