// Writes FPT files: profiles with their NV and CP members at any supported format
// version, with the entry table, the name and key indexes and, from version 4, the count of
// entries the indexes leave out. Fields a format version does not store are simply not
// written. Fields marked "damage" store something other than the truth on purpose.
//
//     FptFile file;
//     file.formatVersion = 3;
//     FptProfile lamp;
//     lamp.key = 10;
//     lamp.name = "Lamp";
//     lamp.nvMembers.resize(1);
//     lamp.nvMembers[0].name = "nviLamp";
//     file.entries.push_back(lamp);
//     WriteFileBytes(dir.File("test.fpt"), BuildFptImage(file).Build());
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "writer/file_writer.h"

namespace vemo_writer {

// The two carried 8-bit/24-bit pairs of profile and member records.
struct FptInfoPairs {
    uint8_t byte1 = 0;
    uint32_t value1 = 0;
    uint8_t byte2 = 0;
    uint32_t value2 = 0;
};

struct FptNvMember {
    std::string name;
    uint16_t memberNumber = 0;  // stored from version 3 on
    uint8_t leadByte = 0;
    FptInfoPairs info;
    uint8_t attributeByte = 0;
    uint16_t attributeValue = 0;
    // Stored as given: bits 1, 0 and 2 announce value1, value2 and value3.
    uint8_t memberFlags = 0;
    uint8_t valueLength = 0;
    // value1, value2, value3 in file order; each is written as given when its bit is set and
    // valueLength is not 0 (an array shorter than valueLength damages the record).
    std::array<Bytes, 3> values;
    Bytes extra;  // bytes after the fields that the record length still counts
    std::optional<uint16_t> recordLength;  // damage: stored in place of the true length
};

struct FptCpMember {
    uint16_t attributeWord = 0;
    uint16_t memberNumber = 0;  // stored from version 3 on
    uint16_t arrayDetail1 = 0;  // the two array details are stored from version 4 on
    uint16_t arrayDetail2 = 0;
    std::string name;
    uint8_t leadByte = 0;
    FptInfoPairs info;
    uint8_t attributeByte = 0;
    uint16_t attributeValue = 0;
    uint8_t memberByte = 0;
    // Stored as given: bits 2, 1, 0 and 3 announce value0, value1, value2 and value3.
    uint8_t valueFlags = 0;
    uint16_t valueLength = 0;
    std::array<Bytes, 4> values;           // value0 to value3, written as for NV members
    Bytes extra;                           // as for NV members
    std::optional<uint16_t> recordLength;  // damage: stored in place of the true length
};

struct FptProfile {
    uint16_t key = 0;
    std::string name;
    std::optional<uint16_t> entryNumber;  // the record's own entry number; default its entry
    uint8_t obsolete = 0;                 // stored from version 2 on
    uint8_t inherit = 0;                  // stored from version 3 on
    FptInfoPairs info;
    std::vector<FptNvMember> nvMembers;
    std::vector<FptCpMember> cpMembers;
    uint8_t nvCount2 = 0;  // how many of the NV members the second count part holds
    uint8_t cpCount2 = 0;  // the same for CP members
    uint8_t tailByte = 0;
    bool indexed = true;         // listed in the name and key indexes (version 4 may leave it out)
    uint16_t reserved = 0;       // the word after the entry number, which the readers skip
    std::optional<uint32_t> at;  // its own place; default after the profile before
    // Damage: nvCount1, nvCount2, cpCount1, cpCount2 stored in place of the true counts.
    std::optional<std::array<uint8_t, 4>> storedCounts;
};

struct FptFile {
    uint8_t formatVersion = 4;
    bool userSet = false;
    uint8_t scope = 0;
    std::array<uint8_t, 8> programId{};
    std::array<uint16_t, 7> infoWords1{};
    std::array<uint16_t, 7> infoWords2{};
    // Entry n is entries[n - 1]; an entry without a profile is empty (offset 0).
    std::vector<std::optional<FptProfile>> entries;

    // Damage.
    std::optional<uint16_t> storedCount;         // fptCount stored in place of entries.size()
    std::optional<uint16_t> storedUnindexed;     // version 4: in place of the true count
    bool reverseIndexes = false;                 // both ordered indexes written descending
    std::map<uint16_t, uint32_t> storedOffsets;  // entry number -> offset stored for it
};

// Where the writer put things, as absolute file offsets.
struct FptLayout {
    std::vector<uint32_t> profiles;                // by entry number - 1; 0 for an empty entry
    std::vector<std::vector<uint32_t>> nvMembers;  // by entry number - 1, then position - 1
    std::vector<std::vector<uint32_t>> cpMembers;
    size_t entryTable = 0;  // offsets of the three tables
    size_t nameIndex = 0;
    size_t keyIndex = 0;
};

// The file image of an FPT file; further damage can be applied before Build().
//
// With format versions 1 to 3 both ordered indexes have as many entries as the entry table;
// the entries for empty entries and unindexed profiles repeat the last record in the index's
// order (or are 0 when there is none), so the indexes stay sorted. With version 4 they hold
// only the indexed profiles and the unindexed count makes up the difference.
FileImage BuildFptImage(const FptFile& file, FptLayout* layout = nullptr);

}  // namespace vemo_writer
