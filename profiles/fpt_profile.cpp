// Reading profile records.
#include "profiles/fpt_profile.h"

#include <string>

#include "core/status_text.h"
#include "profiles/fpt_file.h"

uint32_t ProfileNameOffset(uint8_t formatVersion) {
    if (formatVersion <= 1) return 6;
    return formatVersion == 2 ? 7 : 8;
}

namespace {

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
    if (out.entryNumber != nullptr) {
        if (VemoStatus status = CodecSeek(record, recordOffset)) return status;
        if (VemoStatus status = CodecReadU16(record, out.entryNumber)) return status;
    }
    if (VemoStatus status = SeekPast(record, recordOffset, 4)) return status;
    uint16_t key = 0;
    if (VemoStatus status = CodecReadU16(record, &key)) return status;
    Put(out.key, key);

    // The obsolete and inherit bytes lie between key and name; they are not delivered here.
    if (VemoStatus status =
            SeekPast(record, recordOffset, ProfileNameOffset(record.formatVersion))) {
        return status;
    }
    FieldReader in(record);
    if (VemoStatus status = ReadNameOut(in, out.nameBuffer, out.nameLength)) return status;

    InfoPairs info;
    if (ReadInfoPairs(in, &info).status() != VEMO_OK) return in.status();
    DeliverInfoPairs(info, out.info);
    return ReadCounts(in, out);
}

VemoStatus ReadMemberCounts(FileInfo& record, uint32_t index, MemberCounts* counts) {
    const FptExtension& fpt = FptOf(record);
    const uint16_t entry = static_cast<uint16_t>(index);
    if (entry == 0 || entry > fpt.fptCount) return VEMO_ERR_PARAMETER;
    if (fpt.fptOffsets.size() <= entry || fpt.fptOffsets[entry] == 0) return VEMO_ERR_INTERNAL;

    ProfileOutputs out;
    out.nvCount1 = &counts->nvCount1;
    out.nvCount2 = &counts->nvCount2;
    out.cpCount1 = &counts->cpCount1;
    out.cpCount2 = &counts->cpCount2;
    out.tailByte = &counts->tailByte;
    return ReadProfileRecord(record, fpt.fptOffsets[entry], out);
}
