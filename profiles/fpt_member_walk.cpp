// Walking member records by their stored lengths, and the member number queries.
#include "profiles/fpt_member_walk.h"

#include "fileio/field_reader.h"
#include "profiles/fpt_fields.h"

// Leaves the position just after the length word, so a caller can go on with the record's fields.
// For a record at offset 100 with length 30, the position is 102 and next becomes 132.
VemoStatus ReadRecordLength(FileInfo& record, uint32_t* next) {
    uint16_t recordLength = 0;
    FieldReader in(record);
    if (in.U16(&recordLength).Tell().status() != VEMO_OK) return in.status();
    // Added in 64 bits so that a damaged length near the end of the offset range is noticed
    // instead of wrapping to a small offset.
    const uint64_t after = uint64_t{record.lastPosition} + recordLength;
    if (after > UINT32_MAX) return VEMO_ERR_SYSTEM;
    *next = static_cast<uint32_t>(after);
    return VEMO_OK;
}

// Records vary in length, so the only way to a later one is from record to record. A count of 0
// leaves the position unchanged.
VemoStatus SkipMemberRecords(FileInfo& record, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t next = 0;
        if (VemoStatus status = ReadRecordLength(record, &next)) return status;
        if (VemoStatus status = CodecSeek(record, next)) return status;
    }
    return VEMO_OK;
}

namespace {

// Positions on member (1-based) of the NV or CP list of profile index; the CP records follow
// all NV records.
VemoStatus SeekMember(FileInfo& record, MemberList list, uint32_t index, uint32_t member,
                      MemberCounts* counts) {
    MemberCounts read;
    // The walk below depends on ReadMemberCounts leaving the position at the first NV record.
    if (VemoStatus status = ReadMemberCounts(record, index, &read)) return status;
    // Delivered before the position is checked, so the caller has the counts even when member is
    // out of range.
    if (counts != nullptr) *counts = read;
    const uint16_t position = static_cast<uint16_t>(member);
    const uint32_t listCount = list == MemberList::kNv ? read.nvCount() : read.cpCount();
    // Rejecting 0 also protects the subtraction below, which would wrap for the first list.
    if (position == 0 || position > listCount) return VEMO_ERR_PARAMETER;
    const uint32_t before = list == MemberList::kNv ? 0 : read.nvCount();
    // With 5 NV records, CP member 2 lies behind 5 + 2 - 1 = 6 records.
    return SkipMemberRecords(record, before + position - 1u);
}

}  // namespace

VemoStatus SeekNvMember(FileInfo& record, uint32_t index, uint32_t member, MemberCounts* counts) {
    return SeekMember(record, MemberList::kNv, index, member, counts);
}

VemoStatus SeekCpMember(FileInfo& record, uint32_t index, uint32_t member, MemberCounts* counts) {
    return SeekMember(record, MemberList::kCp, index, member, counts);
}

namespace {

// From the start of a member record, reads up to and including its member number (a CP record
// has its attribute word before it). next receives the offset of the following record.
VemoStatus ReadStoredNumber(FileInfo& record, MemberList list, uint32_t* next,
                            uint16_t* memberNumber) {
    // Callers use this only from format version 3 on, since older records hold no number. Taking
    // next first lets them move on although reading stops in the middle of the record.
    if (VemoStatus status = ReadRecordLength(record, next)) return status;
    FieldReader in(record);
    uint16_t attributeWord = 0;
    if (list == MemberList::kCp) in.U16(&attributeWord);
    return in.U16(memberNumber).status();
}

// Walks the list from its first record for the stored number; any failure counts as not found.
VemoStatus FindStoredNumber(FileInfo& record, MemberList list, uint16_t count, uint16_t wanted,
                            uint16_t* member) {
    for (uint16_t position = 1; position <= count; ++position) {
        uint32_t next = 0;
        uint16_t stored = 0;
        if (ReadStoredNumber(record, list, &next, &stored) != VEMO_OK) return VEMO_ERR_NOT_FOUND;
        // If several members carry the same number, the first one in the list wins.
        if (stored == wanted) {
            Put(member, position);
            return VEMO_OK;
        }
        // The position is inside the current record here, so the next one is reached through its
        // stored offset.
        if (CodecSeek(record, next) != VEMO_OK) return VEMO_ERR_NOT_FOUND;
    }
    return VEMO_ERR_NOT_FOUND;
}

}  // namespace

VemoStatus GetMemberNumber(FileInfo& record, MemberList list, uint32_t index, uint32_t member,
                           uint16_t* memberNumber) {
    // The seek runs for old formats too: it is what rejects a bad profile index or member position
    // before the position is returned as the number.
    const VemoStatus seek = list == MemberList::kNv ? SeekNvMember(record, index, member)
                                                    : SeekCpMember(record, index, member);
    if (seek != VEMO_OK) return seek;
    if (record.formatVersion < 3) {
        Put(memberNumber, static_cast<uint16_t>(member));
        return VEMO_OK;
    }
    uint32_t next = 0;
    uint16_t stored = 0;
    if (VemoStatus status = ReadStoredNumber(record, list, &next, &stored)) return status;
    Put(memberNumber, stored);
    return VEMO_OK;
}

// An unknown number gives VEMO_ERR_PARAMETER before format version 3, where it is checked against
// the count, and VEMO_ERR_NOT_FOUND from version 3 on, where the records are searched.
VemoStatus GetMemberPosition(FileInfo& record, MemberList list, uint32_t index,
                             uint32_t memberNumber, uint16_t* member) {
    MemberCounts counts;
    if (VemoStatus status = ReadMemberCounts(record, index, &counts)) return status;
    const uint16_t count = list == MemberList::kNv ? counts.nvCount() : counts.cpCount();
    const uint16_t wanted = static_cast<uint16_t>(memberNumber);
    if (record.formatVersion < 3) {
        if (wanted == 0 || wanted > count) return VEMO_ERR_PARAMETER;
        Put(member, wanted);
        return VEMO_OK;
    }
    // The position is at the first NV record after the counts were read; a CP search has to pass
    // the whole NV list first. A failure here keeps its own status, unlike one during the search.
    if (list == MemberList::kCp) {
        if (VemoStatus status = SkipMemberRecords(record, counts.nvCount())) return status;
    }
    return FindStoredNumber(record, list, count, wanted, member);
}

VemoStatus GetCpArrayDetails(FileInfo& record, uint32_t index, uint32_t member,
                             uint16_t* arrayDetail1, uint16_t* arrayDetail2,
                             uint32_t* detailsAbsent) {
    uint16_t detail1 = 0;
    uint16_t detail2 = 0;
    bool absent = true;
    VemoStatus status = SeekCpMember(record, index, member);
    // For an older format the seek status is returned as it is, so VEMO_OK together with
    // detailsAbsent 1 means that the member exists but has no details.
    if (status == VEMO_OK && record.formatVersion >= 4) {
        FieldReader in(record);
        // The details go into temporaries first: if the second one cannot be read, the first is
        // not delivered either.
        uint16_t recordLength = 0, attributeWord = 0, memberNumber = 0, read1 = 0, read2 = 0;
        in.U16(&recordLength).U16(&attributeWord).U16(&memberNumber).U16(&read1).U16(&read2);
        status = in.status();
        if (status == VEMO_OK) {
            detail1 = read1;
            detail2 = read2;
            absent = false;
        }
    }
    Put(arrayDetail1, detail1);
    Put(arrayDetail2, detail2);
    Put(detailsAbsent, absent ? 1u : 0u);
    return status;
}
