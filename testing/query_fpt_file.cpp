// Every query of an FPT file: profiles by entry number, name and key, and every member query
// over every member position and member number.
#include <array>
#include <string>
#include <vector>

#include "testing/queries.h"

namespace sweep {

namespace {

// The outputs every profile query delivers.
struct ProfileOutputs {
    uint16_t key = 0;
    uint16_t entry = 0;
    char name[64] = {};
    // Goes in as the room in name, 64 bytes, and is passed by pointer, so each query needs a fresh
    // value; the callers declare a new ProfileOutputs for every call.
    uint16_t nameLength = sizeof name;
    uint8_t infoByte1 = 0, infoByte2 = 0, tailByte = 0;
    uint32_t infoValue1 = 0, infoValue2 = 0;
    // These start at zero because QueryProfile adds them up even when VemoGetFPT fails; if that
    // call leaves them alone, the member queries get a count of 0.
    uint8_t nvCount1 = 0, nvCount2 = 0, cpCount1 = 0, cpCount2 = 0;
};

// The outputs of the member queries; the value arrays are freed by Release.
struct MemberOutputs {
    uint16_t attributeWord = 0, attributeValue = 0, valueLength = 0, member = 0;
    char name[64] = {};
    uint16_t nameLength = sizeof name;
    uint32_t leadByte = 0, infoValue1 = 0, infoValue2 = 0;
    uint8_t infoByte1 = 0, infoByte2 = 0, attributeByte = 0, memberByte = 0;
    // Null until a query fills them. The queries take two, three or four of these slots, and
    // Release passes all four to VemoFreeByteArray, the unfilled ones as null.
    std::array<uint8_t*, 4> values{};

    // Must run after every member query that takes value arrays: the next one writes into the same
    // slots, and arrays still held there would leak. Setting each slot to null keeps a later
    // Release from freeing an array twice when the next query fills fewer slots or fails. The
    // scalar fields keep their old values.
    void Release(Checker& check) {
        for (uint8_t*& value : values) {
            check(VemoFreeByteArray(value), "VemoFreeByteArray");
            value = nullptr;
        }
        nameLength = sizeof name;
    }
};

// Counts the two fixed triples of QueryCpMembers too, so at most six triples read from members are
// searched for.
constexpr size_t kSearchedAttributes = 8;

struct CpAttributes {
    uint16_t word;
    uint8_t byte;
    uint16_t value;
};

// Reads each sampled member through both forms of the query, then looks up member numbers in the
// opposite direction, from number to position. The members come first because they supply the
// numbers that exist.
void QueryNvMembers(FileInfoHandle file, uint32_t index, uint32_t count, Checker& check) {
    // These are looked up even when the profile has no members or no member number could be read.
    std::vector<uint32_t> numbers = {0, 1, 0xFFFF};
    MemberOutputs m;
    for (uint32_t member : SampledPositions(count)) {
        check(VemoGetFPTNVEx(file, index, member, m.name, &m.nameLength, &m.leadByte, &m.infoByte1,
                             &m.infoValue1, &m.infoByte2, &m.infoValue2, &m.attributeByte,
                             &m.attributeValue, &m.memberByte, &m.valueLength, &m.values[0],
                             &m.values[1], &m.values[2]),
              "VemoGetFPTNVEx");
        m.Release(check);
        // Offers only three of the 64 bytes, so that a longer name meets the case of a buffer too
        // small for it. The Release after the call restores the full size.
        m.nameLength = 3;
        check(VemoGetFPTNV(file, index, member, m.name, &m.nameLength, &m.leadByte, &m.infoByte1,
                           &m.infoValue1, &m.infoByte2, &m.infoValue2, &m.attributeByte,
                           &m.attributeValue, &m.memberByte, &m.valueLength, &m.values[0],
                           &m.values[1]),
              "VemoGetFPTNV");
        m.Release(check);
        uint16_t number = 0;
        // The checker hands the status back, so a refused position passes the check but adds no
        // number to the list.
        if (check(VemoGetFPTNVMemberNumber(file, index, member, &number),
                  "VemoGetFPTNVMemberNumber") == VEMO_OK) {
            numbers.push_back(number);
        }
    }
    for (uint32_t number : numbers) {
        uint16_t member = 0;
        check(VemoGetFPTNVIndex(file, index, number, &member), "VemoGetFPTNVIndex");
    }
}

// Searches for one triple with both forms of the query. The first fills four value arrays and the
// second three, so the Release between them is what frees the fourth.
void QueryCpByAttributes(FileInfoHandle file, uint32_t index, const CpAttributes& a,
                         Checker& check) {
    MemberOutputs m;
    check(VemoGetFPTCPByAttributesEx(file, index, a.word, a.byte, a.value, &m.member, m.name,
                                     &m.nameLength, &m.leadByte, &m.infoByte1, &m.infoValue1,
                                     &m.infoByte2, &m.infoValue2, &m.memberByte, &m.valueLength,
                                     &m.values[0], &m.values[1], &m.values[2], &m.values[3]),
          "VemoGetFPTCPByAttributesEx");
    m.Release(check);
    check(VemoGetFPTCPByAttributes(file, index, a.word, a.byte, a.value, &m.member, m.name,
                                   &m.nameLength, &m.leadByte, &m.infoByte1, &m.infoValue1,
                                   &m.infoByte2, &m.infoValue2, &m.memberByte, &m.valueLength,
                                   &m.values[0], &m.values[1], &m.values[2]),
          "VemoGetFPTCPByAttributes");
    m.Release(check);
}

void QueryCpMembers(FileInfoHandle file, uint32_t index, uint32_t count, Checker& check) {
    std::vector<uint32_t> numbers = {0, 1, 0xFFFF};
    // Two fixed triples, searched for even when no member can be read.
    std::vector<CpAttributes> attributes = {{0, 0, 0}, {0x0202, 0x42, 0x0007}};
    MemberOutputs m;
    for (uint32_t member : SampledPositions(count)) {
        VemoStatus status = check(
            VemoGetFPTCPEx(file, index, member, &m.attributeWord, m.name, &m.nameLength,
                           &m.leadByte, &m.infoByte1, &m.infoValue1, &m.infoByte2, &m.infoValue2,
                           &m.attributeByte, &m.attributeValue, &m.memberByte, &m.valueLength,
                           &m.values[0], &m.values[1], &m.values[2], &m.values[3]),
            "VemoGetFPTCPEx");
        // The triple must be taken here, before the shorter query below overwrites the fields.
        // After a failure they may still hold the previous member's triple, since Release does not
        // clear them.
        if (status == VEMO_OK)
            attributes.push_back({m.attributeWord, m.attributeByte, m.attributeValue});
        m.Release(check);
        m.nameLength = 3;
        check(VemoGetFPTCP(file, index, member, &m.attributeWord, m.name, &m.nameLength,
                           &m.leadByte, &m.infoByte1, &m.infoValue1, &m.infoByte2, &m.infoValue2,
                           &m.attributeByte, &m.attributeValue, &m.memberByte, &m.valueLength,
                           &m.values[0], &m.values[1], &m.values[2]),
              "VemoGetFPTCP");
        m.Release(check);
        uint16_t number = 0, detail1 = 0, detail2 = 0;
        uint32_t absent = 0;
        if (check(VemoGetFPTCPMemberNumber(file, index, member, &number),
                  "VemoGetFPTCPMemberNumber") == VEMO_OK) {
            numbers.push_back(number);
        }
        check(VemoGetFPTCPArrayDetails(file, index, member, &detail1, &detail2, &absent),
              "VemoGetFPTCPArrayDetails");
    }
    for (uint32_t number : numbers) {
        uint16_t member = 0;
        check(VemoGetFPTCPIndex(file, index, number, &member), "VemoGetFPTCPIndex");
    }
    // Each search walks the member list: the attributes of the first members are enough.
    if (attributes.size() > kSearchedAttributes) attributes.resize(kSearchedAttributes);
    for (const CpAttributes& a : attributes) QueryCpByAttributes(file, index, a, check);
}

// A profile by entry number, then its members; collects its name and key.
void QueryProfile(FileInfoHandle file, uint32_t index, Checker& check, Lookups& found) {
    // Receives both flags in turn; their values are not looked at, only the statuses of the calls.
    uint8_t flag = 0;
    check(VemoValidateFPT(file, index), "VemoValidateFPT");
    check(VemoGetFPTObsolete(file, index, &flag), "VemoGetFPTObsolete");
    check(VemoGetFPTInherit(file, index, &flag), "VemoGetFPTInherit");
    ProfileOutputs p;
    VemoStatus status = check(VemoGetFPT(file, index, &p.key, p.name, &p.nameLength, &p.infoByte1,
                                         &p.infoValue1, &p.infoByte2, &p.infoValue2, &p.nvCount1,
                                         &p.nvCount2, &p.cpCount1, &p.cpCount2, &p.tailByte),
                              "VemoGetFPT");
    // Only a profile that was read adds its name and key, so the later searches by name and key
    // include ones the file really holds.
    if (status == VEMO_OK) {
        found.names.push_back(p.name);
        found.keys.push_back(p.key);
    }
    // The counts are bytes but are added as int, so two full ones give 255 + 255 = 510 and do not
    // wrap to 254.
    QueryNvMembers(file, index, p.nvCount1 + p.nvCount2, check);
    QueryCpMembers(file, index, p.cpCount1 + p.cpCount2, check);
}

void QueryProfiles(FileInfoHandle file, const Lookups& lookups, Checker& check) {
    // The fourteen words are read only to exercise the call; count alone is used further on. If
    // the call fails and leaves it at 0, the entry numbers tried are still 0, 1 and 0xFFFF.
    std::array<uint16_t, 14> words{};
    uint16_t count = 0;
    check(VemoGetFPTFileInfo(file, &words[0], &words[1], &words[2], &words[3], &words[4], &words[5],
                             &words[6], &words[7], &words[8], &words[9], &words[10], &words[11],
                             &words[12], &words[13], &count),
          "VemoGetFPTFileInfo");
    // A copy, because the caller's lookups are const and serve a second pass, which then starts
    // again without the names and keys this pass collects.
    Lookups found = lookups;
    // Has to finish before the searches below, as it fills found. With a count of 3 it queries
    // entries 0, 1, 2, 3, 4 and 0xFFFF.
    for (uint32_t index : EntryNumbers(count)) QueryProfile(file, index, check, found);
    found.names.insert(found.names.end(), {"", "lamp", "\xFF"});
    // The last key does not fit in 16 bits: its low half is 0x14, so a search that cut the key
    // short would take it for key 20.
    found.keys.insert(found.keys.end(), {0, 0xFFFF, 0x10014});
    for (const std::string& name : found.names) {
        ProfileOutputs p;
        check(VemoGetFPTByName(file, name.c_str(), &p.entry, &p.key, &p.infoByte1, &p.infoValue1,
                               &p.infoByte2, &p.infoValue2, &p.nvCount1, &p.nvCount2, &p.cpCount1,
                               &p.cpCount2, &p.tailByte),
              "VemoGetFPTByName");
    }
    for (uint32_t key : found.keys) {
        ProfileOutputs p;
        check(VemoGetFPTByKey(file, key, &p.entry, p.name, &p.nameLength, &p.infoByte1,
                              &p.infoValue1, &p.infoByte2, &p.infoValue2, &p.nvCount1, &p.nvCount2,
                              &p.cpCount1, &p.cpCount2, &p.tailByte),
              "VemoGetFPTByKey");
    }
    uint16_t empty = 0;
    check(VemoFindEmptyFPT(file, &empty), "VemoFindEmptyFPT");
}

}  // namespace

void QueryFptFile(FileInfoHandle file, const Lookups& lookups, bool again, Checker& check) {
    QueryHeader(file, check);
    QueryProfiles(file, lookups, check);
    if (!again) return;
    // The order matters: the first pass has to run before this call changes how the open file
    // answers, and the second repeats the same queries under the new setting. The header queries
    // are not repeated.
    check(VemoEnableEmptyEntries(file), "VemoEnableEmptyEntries");
    QueryProfiles(file, lookups, check);
}

}  // namespace sweep
