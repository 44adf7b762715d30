// Exported functions of FPT files: the profile index, profile lookups and member queries.
#include "api/with_handle.h"
#include "container/info_words.h"
#include "core/output.h"
#include "profiles/fpt_extension.h"
#include "profiles/fpt_lookup.h"
#include "profiles/fpt_member_walk.h"
#include "profiles/fpt_members.h"

namespace {

// A name buffer without room even for its NUL has no sensible answer.
bool NoRoomForName(const char* nameBuffer, const uint16_t* nameLength) {
    // A null buffer means that the name is not wanted, and it passes. A length of 1 passes too,
    // having room for the NUL alone, while 0 is refused. *nameLength is read only after both
    // pointers are known to be set.
    return nameBuffer != nullptr && nameLength != nullptr && *nameLength == 0;
}

// Gathers the outputs shared by the three profile lookups. The key, the entry number and the name
// are left out because each lookup takes one of them as its input; the caller adds the other two
// as far as it delivers them.
ProfileOutputs ProfileValues(uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
                             uint32_t* infoValue2, uint8_t* nvCount1, uint8_t* nvCount2,
                             uint8_t* cpCount1, uint8_t* cpCount2, uint8_t* tailByte) {
    ProfileOutputs out;
    // The order is byte, value, byte, value, so each info byte stays next to the value that goes
    // with it.
    out.info = {infoByte1, infoValue1, infoByte2, infoValue2};
    out.nvCount1 = nvCount1;
    out.nvCount2 = nvCount2;
    out.cpCount1 = cpCount1;
    out.cpCount2 = cpCount2;
    out.tailByte = tailByte;
    return out;
}

// Gathers the outputs that NV and CP members have in common. The attributes, the value length and
// the value arrays differ between the callers, which fill them in afterwards.
MemberOutputs MemberHead(char* nameBuffer, uint16_t* nameLength, uint32_t* leadByte,
                         uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
                         uint32_t* infoValue2) {
    MemberOutputs out;
    out.nameBuffer = nameBuffer;
    out.nameLength = nameLength;
    out.leadByte = leadByte;
    out.info = {infoByte1, infoValue1, infoByte2, infoValue2};
    return out;
}

}  // namespace

extern "C" {

VEMO_API VemoStatus VemoGetFPTFileInfo(
    FileInfoHandle handle, uint16_t* infoWords1_0, uint16_t* infoWords1_1, uint16_t* infoWords1_2,
    uint16_t* infoWords1_3, uint16_t* infoWords1_4, uint16_t* infoWords1_5, uint16_t* infoWords1_6,
    uint16_t* infoWords2_0, uint16_t* infoWords2_1, uint16_t* infoWords2_2, uint16_t* infoWords2_3,
    uint16_t* infoWords2_4, uint16_t* infoWords2_5, uint16_t* infoWords2_6, uint16_t* fptCount) {
    return WithHandle(handle, FptFile, [&](FileInfo& record) {
        const FptExtension& fpt = FptOf(record);
        // The seven infoWords1 pointers come before the seven infoWords2 pointers, in the same
        // order as the two source arrays. They share one type, so a swapped pair would compile and
        // deliver words to the wrong outputs.
        DeliverInfoWords(fpt.infoWords1, fpt.infoWords2,
                         {infoWords1_0, infoWords1_1, infoWords1_2, infoWords1_3, infoWords1_4,
                          infoWords1_5, infoWords1_6, infoWords2_0, infoWords2_1, infoWords2_2,
                          infoWords2_3, infoWords2_4, infoWords2_5, infoWords2_6});
        Put(fptCount, fpt.fptCount);
        return VEMO_OK;
    });
}

VEMO_API VemoStatus VemoValidateFPT(FileInfoHandle handle, uint32_t index) {
    return WithHandle(handle, FptFile,
                      [&](FileInfo& record) { return ValidateFptEntry(record, index); });
}

VEMO_API VemoStatus VemoFindEmptyFPT(FileInfoHandle handle, uint16_t* index) {
    // Cleared before the handle is validated, so a caller with a bad handle finds 0 here and not a
    // leftover value.
    Put(index, 0);
    return WithHandle(handle, FptFile,
                      [&](FileInfo& record) { return FindEmptyFptEntry(record, index); });
}

VEMO_API VemoStatus VemoGetFPTObsolete(FileInfoHandle handle, uint32_t index, uint8_t* obsolete) {
    // Tested ahead of the handle, so a null output gives VEMO_ERR_PARAMETER even when the handle
    // is bad as well.
    if (obsolete == nullptr) return VEMO_ERR_PARAMETER;
    return WithHandle(handle, FptFile, [&](FileInfo& record) {
        return ReadProfileFlag(record, index, ProfileFlag::kObsolete, obsolete);
    });
}

VEMO_API VemoStatus VemoGetFPTInherit(FileInfoHandle handle, uint32_t index, uint8_t* inherit) {
    if (inherit == nullptr) return VEMO_ERR_PARAMETER;
    return WithHandle(handle, FptFile, [&](FileInfo& record) {
        // Shares ReadProfileFlag with VemoGetFPTObsolete; the ProfileFlag value alone decides
        // which flag is delivered, so a change in that function affects both calls.
        return ReadProfileFlag(record, index, ProfileFlag::kInherit, inherit);
    });
}

VEMO_API VemoStatus VemoGetFPT(FileInfoHandle handle, uint32_t index, uint16_t* key,
                               char* nameBuffer, uint16_t* nameLength, uint8_t* infoByte1,
                               uint32_t* infoValue1, uint8_t* infoByte2, uint32_t* infoValue2,
                               uint8_t* nvCount1, uint8_t* nvCount2, uint8_t* cpCount1,
                               uint8_t* cpCount2, uint8_t* tailByte) {
    // This reads the caller's *nameLength before the lock is taken and before the handle is
    // validated. An unusable name buffer is therefore reported ahead of a bad handle.
    if (NoRoomForName(nameBuffer, nameLength)) return VEMO_ERR_PARAMETER;
    ProfileOutputs out = ProfileValues(infoByte1, infoValue1, infoByte2, infoValue2, nvCount1,
                                       nvCount2, cpCount1, cpCount2, tailByte);
    // The entry number is not among the outputs, since the caller passed it in as index. The key
    // and the name complete what ProfileValues gathered.
    out.key = key;
    out.nameBuffer = nameBuffer;
    out.nameLength = nameLength;
    return WithHandle(handle, FptFile,
                      [&](FileInfo& record) { return GetProfileByEntry(record, index, out); });
}

VEMO_API VemoStatus VemoGetFPTByName(FileInfoHandle handle, const char* name, uint16_t* entryNumber,
                                     uint16_t* key, uint8_t* infoByte1, uint32_t* infoValue1,
                                     uint8_t* infoByte2, uint32_t* infoValue2, uint8_t* nvCount1,
                                     uint8_t* nvCount2, uint8_t* cpCount1, uint8_t* cpCount2,
                                     uint8_t* tailByte) {
    // The name is the search term here and not an output, so it must be present. For the same
    // reason there is no name buffer to test with NoRoomForName.
    if (name == nullptr) return VEMO_ERR_PARAMETER;
    ProfileOutputs out = ProfileValues(infoByte1, infoValue1, infoByte2, infoValue2, nvCount1,
                                       nvCount2, cpCount1, cpCount2, tailByte);
    // Gives the entry number, which VemoGetFPT takes as its index. A caller that knows just the
    // name can so go on to the calls that work by index.
    out.entryNumber = entryNumber;
    out.key = key;
    return WithHandle(handle, FptFile,
                      [&](FileInfo& record) { return GetProfileByName(record, name, out); });
}

VEMO_API VemoStatus VemoGetFPTByKey(FileInfoHandle handle, uint32_t key, uint16_t* entryNumber,
                                    char* nameBuffer, uint16_t* nameLength, uint8_t* infoByte1,
                                    uint32_t* infoValue1, uint8_t* infoByte2, uint32_t* infoValue2,
                                    uint8_t* nvCount1, uint8_t* nvCount2, uint8_t* cpCount1,
                                    uint8_t* cpCount2, uint8_t* tailByte) {
    // The same test as in VemoGetFPT, because a lookup by key also delivers the name.
    // VemoGetFPTByName has no need of it.
    if (NoRoomForName(nameBuffer, nameLength)) return VEMO_ERR_PARAMETER;
    ProfileOutputs out = ProfileValues(infoByte1, infoValue1, infoByte2, infoValue2, nvCount1,
                                       nvCount2, cpCount1, cpCount2, tailByte);
    // The key is the search term, so the entry number and the name are delivered in its place.
    out.entryNumber = entryNumber;
    out.nameBuffer = nameBuffer;
    out.nameLength = nameLength;
    return WithHandle(handle, FptFile,
                      [&](FileInfo& record) { return GetProfileByKey(record, key, out); });
}

VEMO_API VemoStatus VemoGetFPTNVEx(FileInfoHandle handle, uint32_t index, uint32_t member,
                                   char* nameBuffer, uint16_t* nameLength, uint32_t* leadByte,
                                   uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
                                   uint32_t* infoValue2, uint8_t* attributeByte,
                                   uint16_t* attributeValue, uint8_t* memberFlags,
                                   uint16_t* valueLength, uint8_t** value1, uint8_t** value2,
                                   uint8_t** value3) {
    // The common part is filled first and the NV fields are added below. attributeWord and
    // memberByte belong to the CP calls and are not set for an NV member.
    MemberOutputs out =
        MemberHead(nameBuffer, nameLength, leadByte, infoByte1, infoValue1, infoByte2, infoValue2);
    out.attributeByte = attributeByte;
    out.attributeValue = attributeValue;
    out.memberFlags = memberFlags;
    out.valueLength = valueLength;
    // The array has four slots and an NV member uses three, so the last one stays null. The
    // parameter names are one ahead of the slots: value1 goes to slot 0. In the CP calls value0
    // goes to slot 0.
    out.values = {value1, value2, value3, nullptr};
    return WithHandle(handle, FptFile,
                      [&](FileInfo& record) { return ReadNvMember(record, index, member, out); });
}

VEMO_API VemoStatus VemoGetFPTNV(FileInfoHandle handle, uint32_t index, uint32_t member,
                                 char* nameBuffer, uint16_t* nameLength, uint32_t* leadByte,
                                 uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
                                 uint32_t* infoValue2, uint8_t* attributeByte,
                                 uint16_t* attributeValue, uint8_t* memberFlags,
                                 uint16_t* valueLength, uint8_t** value1, uint8_t** value2) {
    // Forwards without a lock of its own. VemoGetFPTNVEx takes the library lock, which is not
    // recursive, so wrapping this call in Guarded would lock it twice from one thread. The null at
    // the end stands for the third value, which this call does not offer.
    return VemoGetFPTNVEx(handle, index, member, nameBuffer, nameLength, leadByte, infoByte1,
                          infoValue1, infoByte2, infoValue2, attributeByte, attributeValue,
                          memberFlags, valueLength, value1, value2, nullptr);
}

VEMO_API VemoStatus VemoGetFPTNVMemberNumber(FileInfoHandle handle, uint32_t index, uint32_t member,
                                             uint16_t* memberNumber) {
    return WithHandle(handle, FptFile, [&](FileInfo& record) {
        // Turns a position in the NV list into a member number. MemberList::kNv picks the list;
        // the CP call differs from this one in that argument alone.
        return GetMemberNumber(record, MemberList::kNv, index, member, memberNumber);
    });
}

VEMO_API VemoStatus VemoGetFPTNVIndex(FileInfoHandle handle, uint32_t index, uint32_t memberNumber,
                                      uint16_t* member) {
    return WithHandle(handle, FptFile, [&](FileInfo& record) {
        // The reverse of VemoGetFPTNVMemberNumber: a member number goes in and the position comes
        // out. That position is what the NV calls take as their member argument.
        return GetMemberPosition(record, MemberList::kNv, index, memberNumber, member);
    });
}

VEMO_API VemoStatus VemoGetFPTCPEx(FileInfoHandle handle, uint32_t index, uint32_t member,
                                   uint16_t* attributeWord, char* nameBuffer, uint16_t* nameLength,
                                   uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1,
                                   uint8_t* infoByte2, uint32_t* infoValue2, uint8_t* attributeByte,
                                   uint16_t* attributeValue, uint8_t* memberByte,
                                   uint16_t* valueLength, uint8_t** value0, uint8_t** value1,
                                   uint8_t** value2, uint8_t** value3) {
    // Starts from the same common part as the NV call. A CP member adds attributeWord and
    // memberByte, and has no memberFlags output.
    MemberOutputs out =
        MemberHead(nameBuffer, nameLength, leadByte, infoByte1, infoValue1, infoByte2, infoValue2);
    out.attributeWord = attributeWord;
    out.attributeByte = attributeByte;
    out.attributeValue = attributeValue;
    out.memberByte = memberByte;
    out.valueLength = valueLength;
    // A CP member uses all four slots, and here the parameter names agree with the slot numbers.
    out.values = {value0, value1, value2, value3};
    return WithHandle(handle, FptFile,
                      [&](FileInfo& record) { return ReadCpMember(record, index, member, out); });
}

VEMO_API VemoStatus VemoGetFPTCP(FileInfoHandle handle, uint32_t index, uint32_t member,
                                 uint16_t* attributeWord, char* nameBuffer, uint16_t* nameLength,
                                 uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1,
                                 uint8_t* infoByte2, uint32_t* infoValue2, uint8_t* attributeByte,
                                 uint16_t* attributeValue, uint8_t* memberByte,
                                 uint16_t* valueLength, uint8_t** value0, uint8_t** value1,
                                 uint8_t** value2) {
    // Forwards like VemoGetFPTNV and must likewise stay outside Guarded, because VemoGetFPTCPEx
    // takes the lock. The null at the end takes the place of value3.
    return VemoGetFPTCPEx(handle, index, member, attributeWord, nameBuffer, nameLength, leadByte,
                          infoByte1, infoValue1, infoByte2, infoValue2, attributeByte,
                          attributeValue, memberByte, valueLength, value0, value1, value2, nullptr);
}

VEMO_API VemoStatus VemoGetFPTCPByAttributesEx(
    FileInfoHandle handle, uint32_t index, uint32_t attributeWord, uint32_t attributeByte,
    uint32_t attributeValue, uint16_t* member, char* nameBuffer, uint16_t* nameLength,
    uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
    uint32_t* infoValue2, uint8_t* memberByte, uint16_t* valueLength, uint8_t** value0,
    uint8_t** value1, uint8_t** value2, uint8_t** value3) {
    // The casts keep the low 16, 8 and 16 bits. An attributeByte of 0x1FF is thus sought as 0xFF,
    // and attributes that differ only in higher bits find the same member.
    const CpAttributes sought{static_cast<uint16_t>(attributeWord),
                              static_cast<uint8_t>(attributeByte),
                              static_cast<uint16_t>(attributeValue)};
    // The three attribute outputs are left unset because the caller already supplied those values
    // as the search term. The position of the member found is reported through member instead,
    // outside this structure.
    MemberOutputs out =
        MemberHead(nameBuffer, nameLength, leadByte, infoByte1, infoValue1, infoByte2, infoValue2);
    out.memberByte = memberByte;
    out.valueLength = valueLength;
    out.values = {value0, value1, value2, value3};
    return WithHandle(handle, FptFile, [&](FileInfo& record) {
        return FindCpMemberByAttributes(record, index, sought, member, out);
    });
}

VEMO_API VemoStatus VemoGetFPTCPByAttributes(
    FileInfoHandle handle, uint32_t index, uint32_t attributeWord, uint32_t attributeByte,
    uint32_t attributeValue, uint16_t* member, char* nameBuffer, uint16_t* nameLength,
    uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
    uint32_t* infoValue2, uint8_t* memberByte, uint16_t* valueLength, uint8_t** value0,
    uint8_t** value1, uint8_t** value2) {
    // The forwarded call takes the lock, so none is taken here. The search and its narrowing of
    // the attributes are those of the Ex function, with value3 left out.
    return VemoGetFPTCPByAttributesEx(handle, index, attributeWord, attributeByte, attributeValue,
                                      member, nameBuffer, nameLength, leadByte, infoByte1,
                                      infoValue1, infoByte2, infoValue2, memberByte, valueLength,
                                      value0, value1, value2, nullptr);
}

VEMO_API VemoStatus VemoGetFPTCPMemberNumber(FileInfoHandle handle, uint32_t index, uint32_t member,
                                             uint16_t* memberNumber) {
    return WithHandle(handle, FptFile, [&](FileInfo& record) {
        // The CP counterpart of VemoGetFPTNVMemberNumber. Using MemberList::kNv here would compile
        // and quietly answer from the wrong list.
        return GetMemberNumber(record, MemberList::kCp, index, member, memberNumber);
    });
}

VEMO_API VemoStatus VemoGetFPTCPIndex(FileInfoHandle handle, uint32_t index, uint32_t memberNumber,
                                      uint16_t* member) {
    return WithHandle(handle, FptFile, [&](FileInfo& record) {
        // Here the argument is a member number and the result a position, the opposite of the call
        // above. The two look alike and take the same types, so mixing them up would not be caught
        // by the compiler.
        return GetMemberPosition(record, MemberList::kCp, index, memberNumber, member);
    });
}

VEMO_API VemoStatus VemoGetFPTCPArrayDetails(FileInfoHandle handle, uint32_t index, uint32_t member,
                                             uint16_t* arrayDetail1, uint16_t* arrayDetail2,
                                             uint32_t* detailsAbsent) {
    // The answer when the member cannot be read, also for a handle that fails validation.
    Put(arrayDetail1, 0);
    Put(arrayDetail2, 0);
    // Starts at 1, so a caller that gets an error sees the two zeros marked as absent and does not
    // take them for real details.
    Put(detailsAbsent, 1);
    return WithHandle(handle, FptFile, [&](FileInfo& record) {
        // Receives the same three pointers that were preset above, so what it writes replaces
        // those answers.
        return GetCpArrayDetails(record, index, member, arrayDetail1, arrayDetail2, detailsAbsent);
    });
}

}  // extern "C"
