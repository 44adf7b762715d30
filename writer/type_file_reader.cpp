/*
 * Rebuilds the content of a type file from its bytes, going from the header to the index and then
 * through the index's offsets to the records. The offset tables and the record vectors stay
 * parallel throughout, so later steps can look up a record's offset by its position. Once the
 * records exist, two passes compare them with the tables to find index membership, order and
 * places. Values that match the writer's defaults are kept as defaults, so the content mostly
 * carries deviations. A failure in the index ends the read, while a failure in one record costs
 * only that entry.
 */
#include "writer/type_file_reader.h"

#include <algorithm>

#include "vemo32r.h"

namespace vemo_writer {

namespace {

struct TypeIndex {
    std::vector<uint32_t> tables[7];  // in file order, as TypeFileLayout::tables
};

// Needs c.formatVersion set beforehand, because it decides both whether the unindexed counts are
// present and how the offset tables are read.
TypeIndex ReadIndex(ByteReader& in, TypeFileContent& c) {
    for (uint16_t& word : c.infoWords1) word = in.U16();
    for (uint16_t& word : c.infoWords2) word = in.U16();
    size_t counts[3], lengths[3];
    for (size_t& count : counts) count = in.U16();
    std::copy(std::begin(counts), std::end(counts), std::begin(lengths));
    if (c.formatVersion >= 4) {
        for (size_t i = 0; i < 3; ++i) {
            const size_t unindexed = in.U16();
            // Without this check the unsigned subtraction below would wrap to a huge table length.
            // The reader has already passed the word, hence the 2 bytes back.
            if (unindexed > counts[i]) ByteReader::Fail(in.At() - 2, "more unindexed than entries");
            lengths[i] = counts[i] - unindexed;
        }
    }
    const bool large = HasLargeHeaderForm(VEMO_FILE_TYPE, c.formatVersion);
    // Sets left out of the tag order are left out of the file-name order too, so both take
    // lengths[2]. With 5 sets and 2 unindexed, the last three tables have 5, 3 and 3 entries.
    const size_t tableLengths[7] = {counts[0], lengths[0], counts[1], lengths[1],
                                    counts[2], lengths[2], lengths[2]};
    TypeIndex index;
    for (size_t t = 0; t < 7; ++t) index.tables[t] = ReadOffsetTable(in, tableLengths[t], large);
    return index;
}

// Three 16-bit words, plus the obsolete byte from format version 3. It has to agree with what
// ReadTypeRecord consumes and WriteTypeRecord emits, or the places worked out from it shift.
size_t RecordHeaderSize(uint8_t version) {
    return version >= 3 ? 7 : 6;
}

// The definition is not parsed for its length: everything up to end goes into it. A CPT's value
// block therefore lands in definition and afterDefinition stays empty, which writes back as the
// same run of bytes.
StoredTypeRecord ReadTypeRecord(const Bytes& bytes, uint32_t offset, size_t end, uint8_t version,
                                size_t entry) {
    ByteReader in(bytes, offset);
    const uint16_t number = in.U16();
    const uint16_t reserved1 = in.U16();
    const uint8_t obsolete = version >= 3 ? in.U8() : 0;
    const uint16_t reserved2 = in.U16();
    // The next record may start inside this header. With a header at 100 to 107 and end at 105 the
    // definition is empty, where a plain subtraction would wrap.
    StoredTypeRecord record(in.Raw(end > in.At() ? end - in.At() : 0));
    record.entryNumber = number == entry ? 0 : number;
    record.obsolete = obsolete;
    record.reserved = {reserved1, reserved2};
    return record;
}

// The member count: least significant byte first in format version 2.
uint16_t MemberCount(ByteReader& in, uint8_t version) {
    if (version != 2) return in.U16();
    // The low byte is read in a statement of its own because C++ does not fix which operand of |
    // is evaluated first. Bytes 3, 1 give 259.
    const uint16_t low = in.U8();
    return static_cast<uint16_t>(low | in.U8() << 8);
}

StoredEnumSet ReadEnumSet(const Bytes& bytes, uint32_t offset, uint8_t version, size_t entry) {
    ByteReader in(bytes, offset);
    const uint16_t number = in.U16();
    const uint16_t reserved = in.U16();
    std::string tag = in.Counted();
    std::string fileName = in.Counted();
    StoredEnumSet set(std::move(tag), std::move(fileName));
    set.setNumber = number == entry ? 0 : number;
    set.reserved = reserved;
    const uint16_t count = MemberCount(in, version);
    // Where the first name lies by default, counted from the record start: just past a table of 7
    // bytes per member. With tag "ab", file name "c.h" and two members, that is 13 + 14 = 27.
    size_t nameOffset = in.At() - offset + 7 * size_t{count};
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t value = in.U8();
        const uint16_t storedOffset = in.U16();
        const uint8_t infoByte = in.U8();
        const uint32_t infoValue = in.U24();
        // A separate reader follows the offset, so the main one keeps its place in the member
        // table. A ReadError here makes the whole set an empty entry.
        ByteReader name(bytes, size_t{offset} + storedOffset);
        StoredEnumMember member(value, name.Counted(), infoByte, infoValue);
        // The expected offset moves on by this name's length even when the name is stored
        // elsewhere, in step with WriteEnumSet. Otherwise later members would get needless or
        // wrong overrides.
        if (storedOffset != nameOffset) member.nameOffset = storedOffset;
        nameOffset += 1 + member.name.size();
        set.members.push_back(std::move(member));
    }
    return set;
}

// The length the writer gives a set: its fields, the member table and the names in order.
size_t EnumSetLength(const StoredEnumSet& set) {
    // The member count takes 2 bytes in either byte order, so the version does not matter. Tag
    // "ab", file name "c.h" and members "on" and "off" give 13 + 10 + 11 = 34.
    size_t length = 4 + 1 + set.tag.size() + 1 + set.fileName.size() + 2;
    for (const StoredEnumMember& member : set.members) length += 7 + 1 + member.name.size();
    return length;
}

// Reads the records of one table, in entry order; unreadable ones are empty.
template <typename T, typename Read>
std::vector<std::optional<T>> ReadRecords(const std::vector<uint32_t>& offsets, size_t fileSize,
                                          Read read) {
    // Gets one element per offset, empty or not, since the later passes index the tables and the
    // records with the same i.
    std::vector<std::optional<T>> records;
    for (size_t i = 0; i < offsets.size(); ++i) {
        std::optional<T> record;
        if (!Unreadable(offsets[i], fileSize)) {
            try {
                record = read(offsets[i], i + 1);
            } catch (const ReadError&) {
                record.reset();
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

// The places of the records, in the order the writer writes them.
void NoteRecordPlaces(TypeFileContent& c, const TypeIndex& index, size_t dataStart) {
    // The three loops must follow the order in which TypeFileWriter's constructor writes the
    // records, and pass the lengths it would write. Empty entries are skipped because they take no
    // space.
    RecordPlaces places(dataStart + 2);
    const size_t header = RecordHeaderSize(c.formatVersion);
    for (size_t i = 0; i < c.nvts.size(); ++i)
        if (auto& r = c.nvts[i])
            r->at = places.Place(index.tables[0][i], header + r->definition.size());
    for (size_t i = 0; i < c.cpts.size(); ++i)
        if (auto& r = c.cpts[i])
            r->at = places.Place(index.tables[2][i], header + r->definition.size());
    for (size_t i = 0; i < c.enumSets.size(); ++i)
        if (auto& set = c.enumSets[i])
            set->at = places.Place(index.tables[4][i], EnumSetLength(*set));
}

// The writer orders the NVT name index by the stored names, or reversed when told to.
bool ReversedNameIndex(const TypeFileContent& c, const TypeIndex& index) {
    // Only the two ends are compared: "speed" first and "alpha" last means reversed. Padding does
    // not disturb this, as it merely repeats one end.
    const std::vector<uint32_t>& names = index.tables[1];
    if (names.size() < 2) return false;
    // Either stays empty when that end of the index matches no readable NVT, and the order then
    // counts as not reversed.
    std::optional<std::string> first, last;
    for (size_t i = 0; i < c.nvts.size(); ++i) {
        if (!c.nvts[i]) continue;
        if (index.tables[0][i] == names.front()) first = StoredName(c.nvts[i]->definition);
        if (index.tables[0][i] == names.back()) last = StoredName(c.nvts[i]->definition);
    }
    return first && last && *last < *first;
}

// A record is indexed when its own offset occurs in the order table. With offsets {100, 160} and a
// padded name table {160, 160}, entry 1 is out and entry 2 is in.
void NoteIndexMembership(TypeFileContent& c, const TypeIndex& index) {
    const auto members = [](const std::vector<uint32_t>& t) {
        return std::set<uint32_t>(t.begin(), t.end());
    };
    const std::set<uint32_t> nvtNames = members(index.tables[1]);
    const std::set<uint32_t> cptNames = members(index.tables[3]);
    const std::set<uint32_t> tags = members(index.tables[5]);
    for (size_t i = 0; i < c.nvts.size(); ++i)
        if (c.nvts[i]) c.nvts[i]->inNameIndex = nvtNames.count(index.tables[0][i]) != 0;
    for (size_t i = 0; i < c.cpts.size(); ++i)
        if (c.cpts[i]) c.cpts[i]->inNameIndex = cptNames.count(index.tables[2][i]) != 0;
    for (size_t i = 0; i < c.enumSets.size(); ++i)
        if (c.enumSets[i]) c.enumSets[i]->indexed = tags.count(index.tables[4][i]) != 0;
    c.unsortedNameIndex = ReversedNameIndex(c, index);
}

}  // namespace

TypeFileContent ReadTypeFile(const Bytes& bytes, HeaderFields& header) {
    const StoredFrame frame = ReadHeaderFields(bytes, VEMO_FILE_TYPE, header);
    TypeFileContent c;
    // Has to come before ReadIndex, which chooses the index layout by the version in c.
    CopyHeaderIdentity(header, c);
    ByteReader in(bytes, frame.bodyStart);
    const TypeIndex index = ReadIndex(in, c);

    // A type record runs to the next record (of any table) or the end of the data region (the
    // end of the file for a record after it).
    std::set<uint32_t> starts;
    for (size_t t : {0, 2, 4})
        for (uint32_t offset : index.tables[t])
            if (offset != 0) starts.insert(offset);
    const uint8_t version = c.formatVersion;
    const size_t fileSize = bytes.size();
    const auto readType = [&](uint32_t offset, size_t entry) {
        // The data region may claim to reach past the bytes at hand, so its end is capped at the
        // file size.
        const size_t end =
            offset < frame.dataEnd() ? std::min(frame.dataEnd(), fileSize) : fileSize;
        return ReadTypeRecord(bytes, offset, NextStart(starts, offset, end), version, entry);
    };
    c.nvts = ReadRecords<StoredTypeRecord>(index.tables[0], fileSize, readType);
    c.cpts = ReadRecords<StoredTypeRecord>(index.tables[2], fileSize, readType);
    // Sets need no end offset: their counted texts and member count delimit them.
    c.enumSets = ReadRecords<StoredEnumSet>(
        index.tables[4], fileSize,
        [&](uint32_t offset, size_t entry) { return ReadEnumSet(bytes, offset, version, entry); });
    NoteIndexMembership(c, index);
    NoteRecordPlaces(c, index, frame.dataStart);
    return c;
}

}  // namespace vemo_writer
