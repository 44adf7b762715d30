// Reading profile records.
#include "profiles/fpt_profile.h"

#include <string>

#include "core/status_text.h"
#include "fileio/field_reader.h"
#include "profiles/fpt_file.h"

// Reads a profile record front to back, with the five count bytes last, so a successful read
// leaves the position just behind them. Key and name are found by offset from the record start;
// what follows the name is read in sequence. Lookup by index goes through the offset table into
// the same reader, asking for the counts alone.
uint32_t ProfileNameOffset(uint8_t formatVersion) {
    if (formatVersion <= 1) return 6;
    return formatVersion == 2 ? 7 : 8;
}

namespace {

// Collects all five bytes first, so a failed read delivers none of them.
VemoStatus ReadCounts(FieldReader& in, const ProfileOutputs& out) {
    MemberCounts counts;
    in.U8(&counts.nvCount1).U8(&counts.nvCount2).U8(&counts.cpCount1).U8(&counts.cpCount2);
    in.U8(&counts.tailByte);
    if (in.status() != VEMO_OK) return in.status();
    Put(out.nvCount1, counts.nvCount1);
    Put(out.nvCount2, counts.nvCount2);
    Put(out.cpCount1, counts.cpCount1);
    Put(out.cpCount2, counts.cpCount2);
    Put(out.tailByte, counts.tailByte);
    return VEMO_OK;
}

}  // namespace

VemoStatus ReadProfileRecord(FileInfo& record, uint32_t recordOffset, const ProfileOutputs& out) {
    FieldReader in(record);
    if (out.entryNumber != nullptr) in.Seek(recordOffset).U16(out.entryNumber);
    uint16_t key = 0;
    // Seeks from the record start, so the key is found at offset 4 whether or not the entry number
    // was read.
    in.Then([&] { return SeekPast(record, recordOffset, 4); }).U16(&key);
    if (in.status() != VEMO_OK) return in.status();
    Put(out.key, key);

    // The obsolete and inherit bytes lie between key and name; they are not delivered here.
    in.Then(
        [&] { return SeekPast(record, recordOffset, ProfileNameOffset(record.formatVersion)); });
    if (VemoStatus status = ReadNameOut(in, out.nameBuffer, out.nameLength)) return status;

    InfoPairs info;
    if (ReadInfoPairs(in, &info).status() != VEMO_OK) return in.status();
    DeliverInfoPairs(info, out.info);
    return ReadCounts(in, out);
}

VemoStatus ReadMemberCounts(FileInfo& record, uint32_t index, MemberCounts* counts) {
    const FptExtension& fpt = FptOf(record);
    // Index 65537 therefore reads profile 1, while 65536 becomes 0 and is refused.
    const uint16_t entry = static_cast<uint16_t>(index);
    if (entry == 0 || entry > fpt.fptCount) return VEMO_ERR_PARAMETER;
    // Entry n sits in slot n, so the table needs more than n slots.
    if (fpt.fptOffsets.size() <= entry || fpt.fptOffsets[entry] == 0) return VEMO_ERR_INTERNAL;

    ProfileOutputs out;
    out.nvCount1 = &counts->nvCount1;
    out.nvCount2 = &counts->nvCount2;
    out.cpCount1 = &counts->cpCount1;
    out.cpCount2 = &counts->cpCount2;
    out.tailByte = &counts->tailByte;
    return ReadProfileRecord(record, fpt.fptOffsets[entry], out);
}
