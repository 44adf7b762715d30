/*
 * Reads the header, the counts and both offset tables, then each profile at the offset its entry
 * gives. Alongside the fields, the member and profile readers add up how many bytes the writer
 * would produce, and RecordPlaces uses that sum to tell which profiles need their own place
 * recorded. A ReadError inside a profile only empties that entry, while one in the counts or
 * tables ends the whole read.
 */
#include "writer/fpt_reader.h"

#include <algorithm>

#include "vemo32r.h"

namespace vemo_writer {

namespace {

FptInfoPairs ReadInfoPairs(ByteReader& in) {
    FptInfoPairs info;
    info.byte1 = in.U8();
    info.value1 = in.U24();
    info.byte2 = in.U8();
    info.value2 = in.U24();
    return info;
}

// The order of `bits` is the order of the values in the file. With bits 02, 01, 04, flags 0x05 and
// length 4, values[1] and values[2] get four bytes each and values[0] stays empty.
template <size_t N>
void ReadValues(ByteReader& in, uint32_t length, uint8_t flags, const std::array<uint8_t, N>& bits,
                std::array<Bytes, N>& values) {
    if (length == 0) return;
    for (size_t i = 0; i < N; ++i)
        if (flags & bits[i]) values[i] = in.Raw(length);
}

// A member record is walked by its stored length: bytes it counts beyond the fields are the
// member's extra bytes, a length short of the fields is kept as stored. Returns the bytes the
// writer gives the member.
template <typename Member>
size_t EndMember(ByteReader& in, const Bytes& bytes, size_t start, uint16_t length,
                 Member& member) {
    const size_t fieldsEnd = in.At();
    // The stored length does not count its own two bytes. From start 100, length 30 ends at 132:
    // fields ending at 128 leave 4 extra bytes and 32 is returned. Length 20 ends at 122, so it is
    // kept as recordLength, 28 is returned, and the next member is read from 122.
    const size_t end = start + 2 + length;
    if (end >= fieldsEnd) {
        member.extra = ByteReader(bytes, fieldsEnd).Raw(end - fieldsEnd);
    } else {
        member.recordLength = length;
    }
    in = ByteReader(bytes, end);
    return fieldsEnd - start + member.extra.size();
}

size_t ReadNvMember(ByteReader& in, const Bytes& bytes, uint8_t version, FptNvMember& member) {
    const size_t start = in.At();
    const uint16_t length = in.U16();
    // Present only from version 3 on; reading it in an older file would shift every field after
    // it.
    if (version >= 3) member.memberNumber = in.U16();
    member.name = in.Counted();
    member.leadByte = in.U8();
    member.info = ReadInfoPairs(in);
    member.attributeByte = in.U8();
    member.attributeValue = in.U16();
    member.memberFlags = in.U8();
    member.valueLength = in.U8();
    ReadValues(in, member.valueLength, member.memberFlags, std::array<uint8_t, 3>{0x02, 0x01, 0x04},
               member.values);
    return EndMember(in, bytes, start, length, member);
}

size_t ReadCpMember(ByteReader& in, const Bytes& bytes, uint8_t version, FptCpMember& member) {
    const size_t start = in.At();
    const uint16_t length = in.U16();
    member.attributeWord = in.U16();
    if (version >= 3) member.memberNumber = in.U16();
    if (version >= 4) {
        member.arrayDetail1 = in.U16();
        member.arrayDetail2 = in.U16();
    }
    member.name = in.Counted();
    member.leadByte = in.U8();
    member.info = ReadInfoPairs(in);
    member.attributeByte = in.U8();
    member.attributeValue = in.U16();
    member.memberByte = in.U8();
    member.valueFlags = in.U8();
    // Two bytes wide here, but one byte in FptNvMember.
    member.valueLength = in.U16();
    ReadValues(in, member.valueLength, member.valueFlags,
               std::array<uint8_t, 4>{0x04, 0x02, 0x01, 0x08}, member.values);
    return EndMember(in, bytes, start, length, member);
}

// Reads the profile at offset; `written` receives the bytes the writer gives it.
FptProfile ReadProfile(const Bytes& bytes, uint32_t offset, uint8_t version, size_t entry,
                       size_t& written) {
    ByteReader in(bytes, offset);
    FptProfile profile;
    const uint16_t number = in.U16();
    // Kept only when it differs from the 1-based position, for example when entry 3 stores number
    // 7.
    if (number != entry) profile.entryNumber = number;
    profile.reserved = in.U16();
    profile.key = in.U16();
    if (version >= 2) profile.obsolete = in.U8();
    if (version >= 3) profile.inherit = in.U8();
    profile.name = in.Counted();
    profile.info = ReadInfoPairs(in);
    uint8_t counts[4];
    for (uint8_t& count : counts) count = in.U8();
    // Each pair of counts becomes one list plus its second count. Counts 5, 2, 1, 0 give seven
    // nvMembers with nvCount2 = 2 and one cpMember, so the first count is the list size less the
    // second.
    profile.nvCount2 = counts[1];
    profile.cpCount2 = counts[3];
    profile.tailByte = in.U8();
    written = in.At() - offset;
    profile.nvMembers.resize(size_t{counts[0]} + counts[1]);
    profile.cpMembers.resize(size_t{counts[2]} + counts[3]);
    for (FptNvMember& member : profile.nvMembers)
        written += ReadNvMember(in, bytes, version, member);
    for (FptCpMember& member : profile.cpMembers)
        written += ReadCpMember(in, bytes, version, member);
    return profile;
}

// The writer orders both indexes ascending unless told to reverse them.
bool ReversedIndexes(const FptFile& f, const std::vector<uint32_t>& entries,
                     const std::vector<uint32_t>& names) {
    if (names.size() < 2) return false;
    const FptProfile* first = nullptr;
    const FptProfile* last = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!f.entries[i]) continue;  // an empty entry names no profile, whatever its offset
        if (entries[i] == names.front()) first = &*f.entries[i];
        if (entries[i] == names.back()) last = &*f.entries[i];
    }
    // Comparing the two ends is enough to tell the direction. Equal names, or an end whose profile
    // was not read, count as ascending.
    return first != nullptr && last != nullptr && last->name < first->name;
}

}  // namespace

FptFile ReadFptFile(const Bytes& bytes, HeaderFields& header) {
    const StoredFrame frame = ReadHeaderFields(bytes, VEMO_FILE_FPT, header);
    FptFile f;
    CopyHeaderIdentity(header, f);
    ByteReader in(bytes, frame.bodyStart);
    for (uint16_t& word : f.infoWords1) word = in.U16();
    for (uint16_t& word : f.infoWords2) word = in.U16();
    const size_t count = in.U16();
    size_t indexSize = count;
    if (f.formatVersion >= 4) {
        const size_t unindexed = in.U16();
        // Guards the subtraction below, which would wrap to a huge table size. With 10 entries, 3
        // of them unindexed, the name table has 7. The offset reported is that of the count just
        // read.
        if (unindexed > count) ByteReader::Fail(in.At() - 2, "more unindexed than entries");
        indexSize = count - unindexed;
    }
    const bool large = HasLargeHeaderForm(VEMO_FILE_FPT, f.formatVersion);
    const std::vector<uint32_t> entries = ReadOffsetTable(in, count, large);
    const std::vector<uint32_t> names = ReadOffsetTable(in, indexSize, large);
    const std::set<uint32_t> indexed(names.begin(), names.end());
    // Records start behind the two CRC bytes, as BeginData() leaves them.
    RecordPlaces places(size_t{frame.dataStart} + 2);
    for (size_t i = 0; i < count; ++i) {
        std::optional<FptProfile> profile;
        size_t written = 0;
        if (!Unreadable(entries[i], bytes.size())) {
            // Caught for each profile, so that a damaged one does not cost the others.
            try {
                profile = ReadProfile(bytes, entries[i], f.formatVersion, i + 1, written);
            } catch (const ReadError&) {
                profile.reset();
            }
        }
        if (profile) {
            profile->indexed = indexed.count(entries[i]) != 0;
            // Called in entry order and only for profiles that were read, so empty entries take up
            // no place.
            profile->at = places.Place(entries[i], written);
        }
        // Empty entries are added too, keeping f.entries in step with the offset table, which
        // ReversedIndexes() relies on.
        f.entries.push_back(std::move(profile));
    }
    f.reverseIndexes = ReversedIndexes(f, entries, names);
    return f;
}

}  // namespace vemo_writer
