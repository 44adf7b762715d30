/*
 * Builds an FPT image in one pass over the entries, then fills in the tables that point at them.
 * BuildFptImage writes the header words and counts, reserves three offset tables and appends each
 * profile with its members. Profile offsets are collected in an FptLayout on the way and only
 * afterwards patched into the entry table and the two sorted indexes. The helpers append to one
 * shared ByteWriter, so the order of their calls is the order of the fields.
 */
#include "writer/fpt_writer.h"

#include <algorithm>

#include "vemo32r.h"

namespace vemo_writer {

namespace {

void WriteInfoPairs(ByteWriter& out, const FptInfoPairs& info) {
    out.U8(info.byte1).U24(info.value1).U8(info.byte2).U24(info.value2);
}

// Writes the arrays whose flag bit is set, in file order.
template <size_t N>
void WriteValues(ByteWriter& out, uint32_t valueLength, uint8_t flags,
                 const std::array<uint8_t, N>& bits, const std::array<Bytes, N>& values) {
    // A zero length suppresses the arrays even when their flag bits are set.
    if (valueLength == 0) return;
    for (size_t i = 0; i < N; ++i) {
        if ((flags & bits[i]) != 0) out.Raw(values[i]);
    }
}

// Starts a length-framed member record; EndRecord stores its length.
size_t BeginRecord(ByteWriter& out) {
    const size_t start = out.Size();
    out.U16(0);
    return start;
}

// The length leaves out its own two bytes: a record begun at 100 with the writer now at 130 stores
// 28. Call it after the last field, since it measures up to the current end.
void EndRecord(ByteWriter& out, size_t start, const std::optional<uint16_t>& storedLength) {
    out.PatchU16(start, storedLength.value_or(static_cast<uint16_t>(out.Size() - start - 2)));
}

void WriteNvMember(ByteWriter& out, uint8_t version, const FptNvMember& member) {
    const size_t start = BeginRecord(out);
    if (version >= 3) out.U16(member.memberNumber);
    out.CountedText(member.name).U8(member.leadByte);
    WriteInfoPairs(out, member.info);
    out.U8(member.attributeByte).U16(member.attributeValue).U8(member.memberFlags);
    out.U8(member.valueLength);
    // The bits stand in the order of the arrays, not of their values: flags 0x03 write values[0]
    // for 0x02 first, then values[1] for 0x01.
    WriteValues(out, member.valueLength, member.memberFlags,
                std::array<uint8_t, 3>{0x02, 0x01, 0x04}, member.values);
    out.Raw(member.extra);
    EndRecord(out, start, member.recordLength);
}

void WriteCpMember(ByteWriter& out, uint8_t version, const FptCpMember& member) {
    const size_t start = BeginRecord(out);
    out.U16(member.attributeWord);
    if (version >= 3) out.U16(member.memberNumber);
    if (version >= 4) out.U16(member.arrayDetail1).U16(member.arrayDetail2);
    out.CountedText(member.name).U8(member.leadByte);
    WriteInfoPairs(out, member.info);
    out.U8(member.attributeByte).U16(member.attributeValue).U8(member.memberByte);
    out.U8(member.valueFlags).U16(member.valueLength);
    // Paired as for NV members but with other bits: flags 0x09 write values[2] for 0x01, then
    // values[3] for 0x08.
    WriteValues(out, member.valueLength, member.valueFlags,
                std::array<uint8_t, 4>{0x04, 0x02, 0x01, 0x08}, member.values);
    out.Raw(member.extra);
    EndRecord(out, start, member.recordLength);
}

// Splits each member total into two parts: five NV members with nvCount2 of 2 give 3 and 2. The
// second part must not exceed the total, and totals must fit in 8 bits.
std::array<uint8_t, 4> MemberCounts(const FptProfile& profile) {
    if (profile.storedCounts) return *profile.storedCounts;
    const auto nv = static_cast<uint8_t>(profile.nvMembers.size());
    const auto cp = static_cast<uint8_t>(profile.cpMembers.size());
    return {static_cast<uint8_t>(nv - profile.nvCount2), profile.nvCount2,
            static_cast<uint8_t>(cp - profile.cpCount2), profile.cpCount2};
}

void WriteProfile(ByteWriter& out, uint8_t version, uint16_t entry, const FptProfile& profile,
                  std::vector<uint32_t>* nvOffsets, std::vector<uint32_t>* cpOffsets) {
    out.U16(profile.entryNumber.value_or(entry)).U16(profile.reserved).U16(profile.key);
    if (version >= 2) out.U8(profile.obsolete);
    if (version >= 3) out.U8(profile.inherit);
    out.CountedText(profile.name);
    WriteInfoPairs(out, profile.info);
    for (uint8_t count : MemberCounts(profile)) out.U8(count);
    out.U8(profile.tailByte);
    for (const FptNvMember& member : profile.nvMembers) {
        nvOffsets->push_back(static_cast<uint32_t>(out.Size()));
        WriteNvMember(out, version, member);
    }
    for (const FptCpMember& member : profile.cpMembers) {
        cpOffsets->push_back(static_cast<uint32_t>(out.Size()));
        WriteCpMember(out, version, member);
    }
}

// The entries of one ordered index: the record offsets of the indexed profiles sorted by less,
// filled up to size with the last one (or 0).
template <typename Less>
std::vector<uint32_t> OrderedIndex(const FptFile& file, const std::vector<uint32_t>& offsets,
                                   size_t size, Less less) {
    // Entry positions are sorted rather than profiles, so that each one still finds its offset in
    // the parallel vector.
    std::vector<size_t> indexed;
    for (size_t i = 0; i < file.entries.size(); ++i) {
        if (file.entries[i] && file.entries[i]->indexed) indexed.push_back(i);
    }
    // Stable, so profiles with equal names or keys keep their entry order.
    std::stable_sort(indexed.begin(), indexed.end(),
                     [&](size_t a, size_t b) { return less(*file.entries[a], *file.entries[b]); });
    std::vector<uint32_t> index;
    for (size_t i : indexed) index.push_back(offsets[i]);
    // With size 4, offsets 100 and 200 become 100, 200, 200, 200.
    index.resize(std::max(index.size(), size), index.empty() ? 0 : index.back());
    // Runs after the filling, so the repeated offset moves to the front: 200, 200, 200, 100.
    if (file.reverseIndexes) std::reverse(index.begin(), index.end());
    return index;
}

}  // namespace

FileImage BuildFptImage(const FptFile& file, FptLayout* layout) {
    const uint8_t version = file.formatVersion;
    FileImage image(VEMO_FILE_FPT, version);
    image.Header().userSet = file.userSet;
    image.Header().scope = file.scope;
    image.Header().programId = file.programId;

    ByteWriter& out = image.Out();
    for (uint16_t word : file.infoWords1) out.U16(word);
    for (uint16_t word : file.infoWords2) out.U16(word);
    const size_t count = file.entries.size();
    size_t indexedCount = 0;
    for (const auto& entry : file.entries) indexedCount += entry && entry->indexed ? 1 : 0;
    // With five entries of which three are indexed, version 4 gets indexes of 3 and an unindexed
    // count of 2; version 3 gets indexes of 5. Empty entries count as unindexed.
    const size_t indexSize = version >= 4 ? indexedCount : count;
    out.U16(file.storedCount.value_or(static_cast<uint16_t>(count)));
    if (version >= 4)
        out.U16(file.storedUnindexed.value_or(static_cast<uint16_t>(count - indexSize)));

    FptLayout written;
    written.entryTable = image.ReserveOffsetTable(count);
    written.nameIndex = image.ReserveOffsetTable(indexSize);
    written.keyIndex = image.ReserveOffsetTable(indexSize);
    image.EndHeaderRegion();
    image.BeginData();

    written.profiles.assign(count, 0);
    written.nvMembers.resize(count);
    written.cpMembers.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!file.entries[i]) continue;
        const size_t start = out.Size();
        WriteProfile(out, version, static_cast<uint16_t>(i + 1), *file.entries[i],
                     &written.nvMembers[i], &written.cpMembers[i]);
        // The result of PlaceRecord is recorded, not start, because a profile with its own place
        // can end up elsewhere. Empty entries keep the 0 assigned above.
        written.profiles[i] = static_cast<uint32_t>(PlaceRecord(out, start, file.entries[i]->at));
    }

    for (size_t i = 0; i < count; ++i) {
        const auto entry = static_cast<uint16_t>(i + 1);
        const auto stored = file.storedOffsets.find(entry);
        // A stored offset replaces the value in the entry table only; both indexes and the
        // returned layout keep the one recorded above.
        image.PatchOffsetEntry(
            written.entryTable, entry,
            stored != file.storedOffsets.end() ? stored->second : written.profiles[i]);
    }
    const auto byName = [](const FptProfile& a, const FptProfile& b) { return a.name < b.name; };
    const auto byKey = [](const FptProfile& a, const FptProfile& b) { return a.key < b.key; };
    const std::vector<uint32_t> names = OrderedIndex(file, written.profiles, indexSize, byName);
    const std::vector<uint32_t> keys = OrderedIndex(file, written.profiles, indexSize, byKey);
    // Both vectors hold exactly indexSize offsets: version 4 counted the same profiles above, and
    // in earlier versions the filling makes up the rest.
    for (size_t i = 0; i < indexSize; ++i) {
        image.PatchOffsetEntry(written.nameIndex, static_cast<uint32_t>(i + 1), names[i]);
        image.PatchOffsetEntry(written.keyIndex, static_cast<uint32_t>(i + 1), keys[i]);
    }
    if (layout != nullptr) *layout = std::move(written);
    return image;
}

}  // namespace vemo_writer
