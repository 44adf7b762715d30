// Reading NV and CP member records.
#include "profiles/fpt_members.h"

#include <string>

#include "core/status_text.h"
#include "fileio/field_reader.h"
#include "profiles/fpt_member_values.h"
#include "profiles/fpt_member_walk.h"

namespace {

// The flag bits that announce the value arrays, in file order.
constexpr std::array<uint8_t, 3> kNvArrayBits = {0x02, 0x01, 0x04};
// The place in this list also selects the output: flags 0x06 announce an array for values[0] (bit
// 0x04), followed in the file by one for values[1] (bit 0x02).
constexpr std::array<uint8_t, 4> kCpArrayBits = {0x04, 0x02, 0x01, 0x08};

// The fields every member record has after its name.
struct LeadAndInfo {
    uint8_t leadByte = 0;
    InfoPairs info;
};

// Takes nine bytes: the lead byte, then two pairs of one byte and a 24-bit value.
FieldReader& ReadLeadAndInfo(FieldReader& in, LeadAndInfo* fields) {
    return ReadInfoPairs(in.U8(&fields->leadByte), &fields->info);
}

void DeliverLeadAndInfo(const LeadAndInfo& fields, const MemberOutputs& out) {
    Put(out.leadByte, fields.leadByte);
    DeliverInfoPairs(fields.info, out.info);
}

// Reads the name and hands it out, then the lead byte and info pairs.
VemoStatus ReadNameLeadAndInfo(FieldReader& in, const MemberOutputs& out) {
    // The name is handed out before the rest is read. If that fails, the lead byte and info pairs
    // are not delivered; if a later read fails, the name has already been written.
    if (VemoStatus status = ReadNameOut(in, out.nameBuffer, out.nameLength)) return status;
    LeadAndInfo fields;
    if (ReadLeadAndInfo(in, &fields).status() != VEMO_OK) return in.status();
    DeliverLeadAndInfo(fields, out);
    return VEMO_OK;
}

// Pairs bits[i] with out.values[i]. N comes from the bit list, so an NV member uses the first
// three outputs and leaves values[3] untouched.
template <size_t N>
VemoStatus ReadArrays(FileInfo& record, uint16_t size, uint8_t flags,
                      const std::array<uint8_t, N>& bits, const MemberOutputs& out) {
    std::array<ValueArraySlot, N> slots;
    for (size_t i = 0; i < N; ++i) slots[i] = ValueArraySlot{bits[i], out.values[i]};
    return ReadValueArrays(record, size, flags, slots);
}

// Reads the fields that CP records store between attribute word and name from format versions
// 3 and 4 on: the member number and the two array details.
VemoStatus SkipCpVersionedFields(FileInfo& record) {
    // Uses its own reader on the same record, so the file position moves on for the caller as
    // well. It passes 0 bytes before format version 3, 2 bytes in version 3 and 6 from version 4
    // on.
    FieldReader in(record);
    uint16_t memberNumber = 0, arrayDetail1 = 0, arrayDetail2 = 0;
    if (record.formatVersion >= 3) in.U16(&memberNumber);
    if (record.formatVersion >= 4) in.U16(&arrayDetail1).U16(&arrayDetail2);
    return in.status();
}

}  // namespace

// Outputs are written in stages as the fields are read, so a failure can leave the earlier ones
// filled. Only the value arrays are delivered all together or not at all.
VemoStatus ReadNvMember(FileInfo& record, uint32_t index, uint32_t member,
                        const MemberOutputs& out) {
    if (VemoStatus status = SeekNvMember(record, index, member)) return status;
    FieldReader in(record);
    uint16_t recordLength = 0, memberNumber = 0;
    // Read just to get past it; the seek has already used the lengths of the records before this
    // one.
    in.U16(&recordLength);
    if (record.formatVersion >= 3) in.U16(&memberNumber);
    if (in.status() != VEMO_OK) return in.status();
    if (VemoStatus status = ReadNameLeadAndInfo(in, out)) return status;

    uint8_t attributeByte = 0, flags = 0, size = 0;
    uint16_t attributeValue = 0;
    if (in.U8(&attributeByte).U16(&attributeValue).U8(&flags).U8(&size).status() != VEMO_OK) {
        return in.status();
    }
    Put(out.attributeByte, attributeByte);
    Put(out.attributeValue, attributeValue);
    // Removes the three bits that announce value arrays, leaving the others: flags 0x13 are
    // delivered as 0x10.
    Put(out.memberFlags, flags & ~0x07u);
    Put(out.valueLength, size);
    if (size == 0) return VEMO_OK;
    return ReadArrays(record, size, flags, kNvArrayBits, out);
}

VemoStatus ReadCpMember(FileInfo& record, uint32_t index, uint32_t member,
                        const MemberOutputs& out) {
    if (VemoStatus status = SeekCpMember(record, index, member)) return status;
    FieldReader in(record);
    uint16_t recordLength = 0, attributeWord = 0;
    if (in.U16(&recordLength).U16(&attributeWord).status() != VEMO_OK) return in.status();
    Put(out.attributeWord, attributeWord);
    // The versioned fields must be passed even though they are not delivered, or the name would be
    // read from the wrong offset.
    if (in.Then([&] { return SkipCpVersionedFields(record); }).status() != VEMO_OK) {
        return in.status();
    }
    if (VemoStatus status = ReadNameLeadAndInfo(in, out)) return status;

    uint8_t attributeByte = 0, memberByte = 0, flags = 0;
    uint16_t attributeValue = 0, size = 0;
    // Differs from an NV record in the extra member byte before the flags and in a 16-bit size
    // instead of an 8-bit one.
    in.U8(&attributeByte).U16(&attributeValue).U8(&memberByte).U8(&flags).U16(&size);
    if (in.status() != VEMO_OK) return in.status();
    Put(out.attributeByte, attributeByte);
    Put(out.attributeValue, attributeValue);
    Put(out.memberByte, memberByte);
    Put(out.valueLength, size);
    if (size == 0) return VEMO_OK;
    return ReadArrays(record, size, flags, kCpArrayBits, out);
}

namespace {

// The fields of a CP record up to its attribute value, as the attribute search reads them.
struct CpCandidate {
    uint32_t next = 0;  // offset of the following record
    CpAttributes attributes;
    std::string name;
    LeadAndInfo fields;
};

VemoStatus ReadCpCandidate(FileInfo& record, CpCandidate* candidate) {
    FieldReader lead(record);
    // Stores the following record's offset first, so FindCandidate can leave this record after a
    // mismatch without reading the rest of it.
    lead.Then([&] { return ReadRecordLength(record, &candidate->next); });
    if (lead.U16(&candidate->attributes.attributeWord).status() != VEMO_OK) return lead.status();
    // The search does not rely on these fields; a damaged one shows in the reads that follow.
    (void)SkipCpVersionedFields(record);
    FieldReader in(record);
    in.Text(&candidate->name);
    ReadLeadAndInfo(in, &candidate->fields);
    in.U8(&candidate->attributes.attributeByte).U16(&candidate->attributes.attributeValue);
    return in.status();
}

// Finds the matching CP record from the first one; leaves the position after its attribute
// value.
VemoStatus FindCandidate(FileInfo& record, uint16_t cpCount, const CpAttributes& sought,
                         uint16_t* position, CpCandidate* found) {
    // The same found object is refilled for each record and describes the match only when VEMO_OK
    // is returned. With several matching records the first one wins.
    for (uint16_t candidate = 1; candidate <= cpCount; ++candidate) {
        if (VemoStatus status = ReadCpCandidate(record, found)) return status;
        if (found->attributes == sought) {
            *position = candidate;
            return VEMO_OK;
        }
        if (VemoStatus status = CodecSeek(record, found->next)) return status;
    }
    return VEMO_ERR_NOT_FOUND;
}

}  // namespace

// Searches the CP list by attributes and delivers the match without reading its record again. The
// attribute outputs in out are not written, as the caller already knows those values from sought.
VemoStatus FindCpMemberByAttributes(FileInfo& record, uint32_t index, const CpAttributes& sought,
                                    uint16_t* member, const MemberOutputs& out) {
    MemberCounts counts;
    if (VemoStatus status = ReadMemberCounts(record, index, &counts)) return status;
    // CP records start behind all NV records, so these are passed even when the CP list turns out
    // to be empty.
    if (VemoStatus status = SkipMemberRecords(record, counts.nvCount())) return status;
    if (counts.cpCount() == 0) return VEMO_ERR_NOT_FOUND;
    uint16_t position = 0;
    CpCandidate found;
    if (VemoStatus status = FindCandidate(record, counts.cpCount(), sought, &position, &found)) {
        return status;
    }

    // Written as soon as the match is known; a failure further down leaves it set.
    Put(member, position);
    if (VemoStatus status = CopyTextOut(out.nameBuffer, out.nameLength, found.name.c_str())) {
        return status;
    }
    DeliverLeadAndInfo(found.fields, out);
    // Continues right after the attribute value, where FindCandidate stopped. The steps in between
    // only fill outputs; one that moved the file position would make these fields come from the
    // wrong place.
    FieldReader in(record);
    uint8_t memberByte = 0, flags = 0;
    uint16_t size = 0;
    if (in.U8(&memberByte).U8(&flags).U16(&size).status() != VEMO_OK) return in.status();
    Put(out.memberByte, memberByte);
    Put(out.valueLength, size);
    if (size == 0) {
        // Without value bytes ReadArrays is not called, so the outputs are set to null here,
        // whatever the flags announce.
        for (uint8_t** value : out.values) Put(value, nullptr);
        return VEMO_OK;
    }
    return ReadArrays(record, size, flags, kCpArrayBits, out);
}
