// Shared fixtures of the FPT tests: a sample file written at any format version, and every
// output of the profile and member queries (the files are opened by testing/open_file.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "testing/open_file.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/fpt_writer.h"

namespace profiles_test {

using vemo_testing::OpenedFile;
using vemo_writer::Bytes;
using vemo_writer::FptCpMember;
using vemo_writer::FptFile;
using vemo_writer::FptLayout;
using vemo_writer::FptNvMember;
using vemo_writer::FptProfile;

inline FptProfile Profile(uint16_t key, std::string name) {
    FptProfile profile;
    profile.key = key;
    profile.name = std::move(name);
    return profile;
}

inline FptNvMember NvMember(std::string name, uint16_t memberNumber) {
    FptNvMember member;
    member.name = std::move(name);
    member.memberNumber = memberNumber;
    return member;
}

inline FptCpMember CpMember(std::string name, uint16_t memberNumber, uint16_t attributeWord,
                            uint8_t attributeByte, uint16_t attributeValue) {
    FptCpMember member;
    member.name = std::move(name);
    member.memberNumber = memberNumber;
    member.attributeWord = attributeWord;
    member.attributeByte = attributeByte;
    member.attributeValue = attributeValue;
    return member;
}

// The profile "Lamp" of the sample file: three NV members, the last one in the second count
// part, and three CP members, the last two in the second count part.
//   NV 1 "nviLampValue" number 5: flags 0x83, value1 and value2 of 4 bytes
//   NV 2 "nvoLampValueFb" number 7: flags 0x04, value3 of 2 bytes
//   NV 3 "nvoLampState" number 2: flags 0x07 but value length 0
//   CP 1 "cpDefault" number 9: attributes 0x0101/0x41/0x4142, all four arrays of 3 bytes,
//        array details 4 and 16
//   CP 2 "cpSecond" number 1: attributes 0x0202/0x42/0x0007, flags 0x0F but value length 0
//   CP 3 "cpThird" number 3: the same attributes, value1 of 1 byte
inline FptProfile LampProfile() {
    FptProfile lamp = Profile(20, "Lamp");
    lamp.obsolete = 1;
    lamp.inherit = 1;
    lamp.info = {0x11, 0x123456, 0x22, 0xABCDEF};
    lamp.tailByte = 0x5A;
    lamp.nvCount2 = 1;
    lamp.cpCount2 = 2;

    FptNvMember value = NvMember("nviLampValue", 5);
    value.leadByte = 0xC1;
    value.info = {1, 0x010203, 2, 0x040506};
    value.attributeByte = 0x31;
    value.attributeValue = 0x3132;
    value.memberFlags = 0x83;
    value.valueLength = 4;
    value.values = {Bytes{1, 2, 3, 4}, Bytes{5, 6, 7, 8}, Bytes{}};
    FptNvMember feedback = NvMember("nvoLampValueFb", 7);
    feedback.memberFlags = 0x04;
    feedback.valueLength = 2;
    feedback.values = {Bytes{}, Bytes{}, Bytes{9, 10}};
    FptNvMember state = NvMember("nvoLampState", 2);
    state.memberFlags = 0x07;
    lamp.nvMembers = {value, feedback, state};

    FptCpMember defaults = CpMember("cpDefault", 9, 0x0101, 0x41, 0x4142);
    defaults.arrayDetail1 = 4;
    defaults.arrayDetail2 = 16;
    defaults.leadByte = 0xD1;
    defaults.info = {3, 0x070809, 4, 0x0A0B0C};
    defaults.memberByte = 0x0F;
    defaults.valueFlags = 0x0F;
    defaults.valueLength = 3;
    defaults.values = {Bytes{0xA0, 0xA1, 0xA2}, Bytes{0xB0, 0xB1, 0xB2}, Bytes{0xC0, 0xC1, 0xC2},
                       Bytes{0xD0, 0xD1, 0xD2}};
    FptCpMember second = CpMember("cpSecond", 1, 0x0202, 0x42, 0x0007);
    second.valueFlags = 0x0F;
    FptCpMember third = CpMember("cpThird", 3, 0x0202, 0x42, 0x0007);
    third.memberByte = 0x33;
    third.valueFlags = 0x02;
    third.valueLength = 1;
    third.values = {Bytes{}, Bytes{0xEE}, Bytes{}, Bytes{}};
    lamp.cpMembers = {defaults, second, third};
    return lamp;
}

// The sample file of the tests, at a format version, scope 3:
//   entry 1 "Lamp", key 20 (LampProfile)
//   entry 2 empty
//   entry 3 "Dimmer", key 10, no members
//   entry 4 "alarm", key 30, one NV member "nvoAlarm", counted in the second part
inline FptFile SampleFile(uint8_t version) {
    FptFile file;
    file.formatVersion = version;
    file.scope = 3;
    file.programId = {0x9F, 0xFF, 0xFF, 0x05, 0x00, 0x01, 0x04, 0x01};
    file.infoWords1 = {1, 2, 3, 4, 5, 6, 7};
    file.infoWords2 = {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0xFFFF};
    file.entries.push_back(LampProfile());
    file.entries.push_back(std::nullopt);
    file.entries.push_back(Profile(10, "Dimmer"));
    FptProfile alarm = Profile(30, "alarm");
    alarm.nvMembers = {NvMember("nvoAlarm", 1)};
    alarm.nvCount2 = 1;
    file.entries.push_back(alarm);
    return file;
}

// The format versions an FPT file may have.
inline const auto kAllVersions = ::testing::Values(1, 2, 3, 4);

}  // namespace profiles_test

namespace profiles_test {

// Every output of a profile query, pre-set to a marker so that untouched outputs show.
struct ProfileAnswer {
    uint16_t entryNumber = 0xEEEE;
    uint16_t key = 0xEEEE;
    char name[64] = "untouched";
    uint16_t nameLength = sizeof(name);
    uint8_t infoByte1 = 0xEE;
    uint32_t infoValue1 = 0xEEEEEEEE;
    uint8_t infoByte2 = 0xEE;
    uint32_t infoValue2 = 0xEEEEEEEE;
    uint8_t nvCount1 = 0xEE;
    uint8_t nvCount2 = 0xEE;
    uint8_t cpCount1 = 0xEE;
    uint8_t cpCount2 = 0xEE;
    uint8_t tailByte = 0xEE;
};

inline VemoStatus GetFpt(FileInfoHandle handle, uint32_t index, ProfileAnswer* a) {
    return VemoGetFPT(handle, index, &a->key, a->name, &a->nameLength, &a->infoByte1,
                      &a->infoValue1, &a->infoByte2, &a->infoValue2, &a->nvCount1, &a->nvCount2,
                      &a->cpCount1, &a->cpCount2, &a->tailByte);
}

inline VemoStatus GetFptByName(FileInfoHandle handle, const char* name, ProfileAnswer* a) {
    return VemoGetFPTByName(handle, name, &a->entryNumber, &a->key, &a->infoByte1, &a->infoValue1,
                            &a->infoByte2, &a->infoValue2, &a->nvCount1, &a->nvCount2, &a->cpCount1,
                            &a->cpCount2, &a->tailByte);
}

inline VemoStatus GetFptByKey(FileInfoHandle handle, uint32_t key, ProfileAnswer* a) {
    return VemoGetFPTByKey(handle, key, &a->entryNumber, a->name, &a->nameLength, &a->infoByte1,
                           &a->infoValue1, &a->infoByte2, &a->infoValue2, &a->nvCount1,
                           &a->nvCount2, &a->cpCount1, &a->cpCount2, &a->tailByte);
}

// A byte array handed out by the library, released with VemoFreeByteArray. Starts as a marker
// pointer that must never be freed, so that an output left untouched shows.
class HandedArray {
  public:
    HandedArray() = default;
    HandedArray(const HandedArray&) = delete;
    HandedArray& operator=(const HandedArray&) = delete;
    ~HandedArray() {
        if (!Untouched()) VemoFreeByteArray(pointer);
    }

    bool Untouched() const { return pointer == Marker(); }
    // The array's bytes, or nothing when it is null or untouched.
    Bytes Contents(size_t size) const {
        if (pointer == nullptr || Untouched()) return {};
        return Bytes(pointer, pointer + size);
    }

    uint8_t* pointer = Marker();

  private:
    static uint8_t* Marker() {
        static uint8_t marker;
        return &marker;
    }
};

// Every output of a member query, pre-set to markers.
struct MemberAnswer {
    uint16_t attributeWord = 0xEEEE;
    uint16_t member = 0xEEEE;
    char name[64] = "untouched";
    uint16_t nameLength = sizeof(name);
    uint32_t leadByte = 0xEEEEEEEE;
    uint8_t infoByte1 = 0xEE;
    uint32_t infoValue1 = 0xEEEEEEEE;
    uint8_t infoByte2 = 0xEE;
    uint32_t infoValue2 = 0xEEEEEEEE;
    uint8_t attributeByte = 0xEE;
    uint16_t attributeValue = 0xEEEE;
    uint8_t flagsOrByte = 0xEE;  // memberFlags of an NV member, memberByte of a CP member
    uint16_t valueLength = 0xEEEE;
    HandedArray values[4];  // NV: value1 to value3; CP: value0 to value3
};

inline VemoStatus GetNvEx(FileInfoHandle handle, uint32_t index, uint32_t member, MemberAnswer* a) {
    return VemoGetFPTNVEx(handle, index, member, a->name, &a->nameLength, &a->leadByte,
                          &a->infoByte1, &a->infoValue1, &a->infoByte2, &a->infoValue2,
                          &a->attributeByte, &a->attributeValue, &a->flagsOrByte, &a->valueLength,
                          &a->values[0].pointer, &a->values[1].pointer, &a->values[2].pointer);
}

inline VemoStatus GetNv(FileInfoHandle handle, uint32_t index, uint32_t member, MemberAnswer* a) {
    return VemoGetFPTNV(handle, index, member, a->name, &a->nameLength, &a->leadByte, &a->infoByte1,
                        &a->infoValue1, &a->infoByte2, &a->infoValue2, &a->attributeByte,
                        &a->attributeValue, &a->flagsOrByte, &a->valueLength, &a->values[0].pointer,
                        &a->values[1].pointer);
}

inline VemoStatus GetCpEx(FileInfoHandle handle, uint32_t index, uint32_t member, MemberAnswer* a) {
    return VemoGetFPTCPEx(handle, index, member, &a->attributeWord, a->name, &a->nameLength,
                          &a->leadByte, &a->infoByte1, &a->infoValue1, &a->infoByte2,
                          &a->infoValue2, &a->attributeByte, &a->attributeValue, &a->flagsOrByte,
                          &a->valueLength, &a->values[0].pointer, &a->values[1].pointer,
                          &a->values[2].pointer, &a->values[3].pointer);
}

inline VemoStatus GetCp(FileInfoHandle handle, uint32_t index, uint32_t member, MemberAnswer* a) {
    return VemoGetFPTCP(handle, index, member, &a->attributeWord, a->name, &a->nameLength,
                        &a->leadByte, &a->infoByte1, &a->infoValue1, &a->infoByte2, &a->infoValue2,
                        &a->attributeByte, &a->attributeValue, &a->flagsOrByte, &a->valueLength,
                        &a->values[0].pointer, &a->values[1].pointer, &a->values[2].pointer);
}

inline VemoStatus GetCpByAttributesEx(FileInfoHandle handle, uint32_t index, uint32_t attributeWord,
                                      uint32_t attributeByte, uint32_t attributeValue,
                                      MemberAnswer* a) {
    return VemoGetFPTCPByAttributesEx(
        handle, index, attributeWord, attributeByte, attributeValue, &a->member, a->name,
        &a->nameLength, &a->leadByte, &a->infoByte1, &a->infoValue1, &a->infoByte2, &a->infoValue2,
        &a->flagsOrByte, &a->valueLength, &a->values[0].pointer, &a->values[1].pointer,
        &a->values[2].pointer, &a->values[3].pointer);
}

inline VemoStatus GetCpByAttributes(FileInfoHandle handle, uint32_t index, uint32_t attributeWord,
                                    uint32_t attributeByte, uint32_t attributeValue,
                                    MemberAnswer* a) {
    return VemoGetFPTCPByAttributes(handle, index, attributeWord, attributeByte, attributeValue,
                                    &a->member, a->name, &a->nameLength, &a->leadByte,
                                    &a->infoByte1, &a->infoValue1, &a->infoByte2, &a->infoValue2,
                                    &a->flagsOrByte, &a->valueLength, &a->values[0].pointer,
                                    &a->values[1].pointer, &a->values[2].pointer);
}

}  // namespace profiles_test
