// Reading the NV and CP members of a profile: by position, and a CP member by its attributes.
// The record has been validated as an FPT file; positions use their low 16 bits.
#pragma once

#include <array>
#include <cstdint>

#include "core/file_info.h"
#include "profiles/fpt_fields.h"

// Where the member readers deliver; every output may be null.
struct MemberOutputs {
    uint16_t* attributeWord = nullptr;  // CP members
    char* nameBuffer = nullptr;
    uint16_t* nameLength = nullptr;
    uint32_t* leadByte = nullptr;
    InfoPairOutputs info;
    uint8_t* attributeByte = nullptr;
    uint16_t* attributeValue = nullptr;
    uint8_t* memberFlags = nullptr;  // NV members: the flags without the three array bits
    uint8_t* memberByte = nullptr;   // CP members
    uint16_t* valueLength = nullptr;
    // The value arrays in file order: value1, value2, value3 of an NV member; value0 to value3
    // of a CP member.
    std::array<uint8_t**, 4> values{};
};

// The three attributes by which a CP member is found.
struct CpAttributes {
    uint16_t attributeWord = 0;
    uint8_t attributeByte = 0;
    uint16_t attributeValue = 0;

    bool operator==(const CpAttributes&) const = default;
};

VemoStatus ReadNvMember(FileInfo& record, uint32_t index, uint32_t member,
                        const MemberOutputs& out);
VemoStatus ReadCpMember(FileInfo& record, uint32_t index, uint32_t member,
                        const MemberOutputs& out);

// Finds the first CP member, in file order, with the sought attributes; member receives its
// position. out.attributeWord, attributeByte and attributeValue are not used.
VemoStatus FindCpMemberByAttributes(FileInfo& record, uint32_t index, const CpAttributes& sought,
                                    uint16_t* member, const MemberOutputs& out);
