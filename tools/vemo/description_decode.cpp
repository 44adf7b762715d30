// Reading a stored file back into the writer's records: the common header, then the body of
// each kind as the writer lays it out. Whatever the writer cannot have made is an error naming
// the file offset; the caller then knows the file has no exact description.
#include <vemo32r.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "description_fields.h"

namespace vemo {

namespace {

using namespace vemo_writer;

// A cursor over the file's bytes that reads numbers high byte first and turns a read past the end
// into an error with its offset. Positions count from the start of the file, also for a reader
// started at a record. It borrows the bytes, which must outlive it.
class Reader {
  public:
    explicit Reader(const Bytes& bytes, size_t at = 0) : bytes_(bytes), at_(at) {}

    size_t At() const { return at_; }
    // The end of the file itself is a valid position; the next read of a byte there fails.
    void Seek(size_t at) {
        if (at > bytes_.size()) Fail(at, "beyond the end of the file");
        at_ = at;
    }
    uint32_t Take(size_t width) {
        // The position is tested first because the constructor takes any offset, and the
        // subtraction would wrap for one beyond the end. Subtracting also avoids an overflow that
        // adding `width` to the position could cause.
        if (at_ > bytes_.size() || bytes_.size() - at_ < width) Fail(at_, "the file ends here");
        uint32_t value = 0;
        // Bytes 12 34 give 0x1234. A width above 4 would push the first bytes out of the 32-bit
        // result.
        for (size_t i = 0; i < width; ++i) value = value << 8 | bytes_[at_++];
        return value;
    }
    uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
    uint32_t U32LE() {
        // Reads high byte first and then swaps: bytes 10 02 00 00 are taken as 0x10020000 and
        // returned as 0x210.
        const uint32_t big = Take(4);
        return (big >> 24) | ((big >> 8) & 0xFF00) | ((big << 8) & 0xFF0000) | (big << 24);
    }
    Bytes Raw(size_t count) {
        if (at_ > bytes_.size() || bytes_.size() - at_ < count) Fail(at_, "the file ends here");
        Bytes raw(bytes_.begin() + static_cast<ptrdiff_t>(at_),
                  bytes_.begin() + static_cast<ptrdiff_t>(at_ + count));
        at_ += count;
        return raw;
    }
    std::string Text(size_t count) {
        // Built from the byte range, so NUL bytes inside the text are kept.
        Bytes raw = Raw(count);
        return std::string(raw.begin(), raw.end());
    }
    // One length byte and then that many characters, so at most 255.
    std::string Counted() { return Text(U8()); }
    // A fixed block written as text, blanks to fill, NUL last.
    std::string Block(size_t width) {
        // The width must be at least 1, as the last character is looked at without a test for
        // empty text.
        std::string text = Text(width);
        if (text.back() != '\0') Fail(at_ - 1, "a header text block that does not end in NUL");
        // The NUL goes first, since the blanks stand before it: "AB", 249 blanks and a NUL in a
        // block of 252 give "AB".
        text.pop_back();
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // The offset takes the place of the field path that errors in a description carry.
    [[noreturn]] static void Fail(size_t at, const std::string& what) {
        throw DescriptionError("offset " + std::to_string(at), what);
    }

  private:
    const Bytes& bytes_;
    size_t at_;
};

// The kinds whose header goes on with a program ID and a scope byte. A catalog's header has
// neither, so its body begins 9 bytes earlier.
bool IsResource(uint32_t kind) {
    return kind == VEMO_FILE_LANGUAGE || kind == VEMO_FILE_TYPE || kind == VEMO_FILE_FPT;
}

// The stored lengths that the writer works out itself.
struct Frame {
    uint32_t headerLength = 0;
    uint32_t dataStart = 0;
    uint32_t dataLength = 0;
    // The first byte after the common header, where the reader of each kind takes over.
    size_t bodyStart = 0;
};

// Reads the fields strictly in stored order, as each position follows from the reads before it.
// Decoders call this first, since the format version and the start of the body come from here.
Frame ReadHeader(const Bytes& bytes, uint32_t kind, HeaderFields& header) {
    Reader in(bytes);
    const std::string magic = in.Text(4);
    header.userSet = magic[0] == 'U';
    // Set just when the magic differs from the usual one of this kind, so that the odd spelling
    // can be written back.
    if (magic != KindMagic(kind, header.userSet)) header.magic = magic;
    // With the 4 bytes of the magic this block fills 256 bytes, so the three text blocks end at
    // offset 768.
    header.versionText = in.Block(252);
    header.creatorText = in.Block(256);
    header.descriptionText = in.Block(256);
    header.infoByteA = in.U8();
    header.infoValueA = in.Take(3);
    header.infoByteB = in.U8();
    header.infoValueB = in.Take(3);
    header.dataVersionMajor = in.U16();
    header.stampYear = in.U16();
    header.stampMonth = in.U8();
    header.stampDay = in.U8();
    header.stampHour = in.U8();
    header.stampMinute = in.U8();
    header.stampSecond = in.U8();
    header.dataVersionMinor = in.U8();
    header.formatVersion = in.U8();
    header.formatRevision = in.U8();
    Frame frame;
    // The format version read just above decides the form, and with it whether the header length
    // takes 4 bytes or 2.
    const bool large = HasLargeHeaderForm(kind, header.formatVersion);
    frame.headerLength = large ? in.Take(4) : in.Take(2);
    in.Take(2);  // the header CRC
    frame.dataStart = in.Take(4);
    frame.dataLength = in.Take(4);
    if (IsResource(kind)) {
        Bytes id = in.Raw(8);
        std::copy(id.begin(), id.end(), header.programId.begin());
        header.scope = in.U8();
    }
    frame.bodyStart = in.At();
    // The sum is made in 64 bits because two large 32-bit values could wrap to a small one and
    // pass. The region needs at least 2 bytes for the data CRC at its start.
    if (uint64_t{frame.dataStart} + frame.dataLength > bytes.size() || frame.dataLength < 2)
        Reader::Fail(frame.dataStart, "the data region lies outside the file");
    return frame;
}

// Offset tables in the byte order of the header form.
std::vector<uint32_t> ReadTable(Reader& in, size_t count, bool large) {
    // The large form stores offsets high byte first, the small form low byte first. The table
    // grows as it is read, so a count too large for the file ends in a read error.
    std::vector<uint32_t> table;
    for (size_t i = 0; i < count; ++i) table.push_back(large ? in.Take(4) : in.U32LE());
    return table;
}

// Where the record at `offset` ends: at the next record or the end of the data region.
size_t RecordEnd(const std::set<uint32_t>& starts, uint32_t offset, const Frame& frame) {
    // With starts 100, 140 and 200, the record at 140 ends at 200, and the one at 200 ends with
    // the data region.
    auto next = starts.upper_bound(offset);
    return next != starts.end() ? *next : frame.dataStart + frame.dataLength;
}

template <typename Record>
void CheckEntryNumber(uint16_t stored, size_t entry, Record& record) {
    if (stored != entry) record.entryNumber = stored;
}

// ---- Type files ----

std::optional<StoredTypeRecord> ReadTypeRecord(const Bytes& bytes, uint32_t offset, size_t end,
                                               uint8_t version, size_t entry) {
    // The record stores no length, so the caller passes the end worked out from the neighbouring
    // records.
    Reader in(bytes, offset);
    const uint16_t number = in.U16();
    if (in.U16() != 0) Reader::Fail(offset + 2, "a record field the writer leaves 0");
    // Versions before 3 have no such byte; reading it there would shift all that follows.
    const uint8_t obsolete = version >= 3 ? in.U8() : 0;
    if (in.U16() != 0) Reader::Fail(in.At() - 2, "a record field the writer leaves 0");
    // Another record starts inside this one's fixed fields. Without this test the subtraction
    // below would wrap to a huge count.
    if (end < in.At()) Reader::Fail(offset, "overlapping records");
    // All bytes up to the end are kept together, so whatever follows the definition is in here
    // too.
    StoredTypeRecord record(in.Raw(end - in.At()));
    // 0 stands for a number that agrees with the position: entry 5 storing 5 gives 0, entry 5
    // storing 7 gives 7.
    record.entryNumber = number == entry ? 0 : number;
    record.obsolete = obsolete;
    return record;
}

std::optional<StoredEnumSet> ReadEnumSet(const Bytes& bytes, uint32_t offset, uint8_t version,
                                         size_t entry) {
    Reader in(bytes, offset);
    const uint16_t number = in.U16();
    if (in.U16() != 0) Reader::Fail(offset + 2, "a record field the writer leaves 0");
    std::string tag = in.Counted();
    std::string fileName = in.Counted();
    StoredEnumSet set(std::move(tag), std::move(fileName));
    set.setNumber = number == entry ? 0 : number;
    uint16_t count = 0;
    // Version 2 stores the count low byte first, unlike the other numbers of the record: 05 00
    // means 5 there and 00 05 in the other versions.
    if (version == 2) {
        count = in.U8();
        count |= static_cast<uint16_t>(in.U8() << 8);
    } else {
        count = in.U16();
    }
    // The fixed parts of all members come first and their names follow in the same order, so the
    // parts are held here until the names can be read.
    std::vector<std::pair<uint8_t, std::pair<uint8_t, uint32_t>>> members;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t value = in.U8();
        in.U16();  // the name's place, worked out again by the writer
        const uint8_t infoByte = in.U8();
        members.push_back({value, {infoByte, in.Take(3)}});
    }
    // The names are read one after another, so this loop must keep the order in which the members
    // were stored.
    for (const auto& [value, info] : members)
        set.members.emplace_back(value, in.Counted(), info.first, info.second);
    return set;
}

// Offset 0 marks an empty entry and gives an empty optional, which keeps the later entries at
// their numbers. `read` gets the entry number counted from 1, as the records store it.
template <typename T, typename Read>
std::vector<std::optional<T>> ReadRecords(const std::vector<uint32_t>& offsets, Read read) {
    std::vector<std::optional<T>> records;
    for (size_t i = 0; i < offsets.size(); ++i)
        records.push_back(offsets[i] == 0 ? std::optional<T>()
                                          : std::optional<T>(read(offsets[i], i + 1)));
    return records;
}

// An index repeats the offsets of the entries it lists, so membership is a lookup by offset.
std::set<uint32_t> Members(const std::vector<uint32_t>& table) {
    return std::set<uint32_t>(table.begin(), table.end());
}

// Reads the counts, then the seven offset tables, then the records. The tables must all be known
// before the first record is read, because they determine where records end.
void DecodeTypeFile(const Bytes& bytes, Description& d) {
    const Frame frame = ReadHeader(bytes, VEMO_FILE_TYPE, d.header);
    TypeFileContent& c = d.type;
    c.formatVersion = d.header.formatVersion;
    c.userSet = d.header.userSet;
    Reader in(bytes, frame.bodyStart);
    for (uint16_t& word : c.infoWords1) word = in.U16();
    for (uint16_t& word : c.infoWords2) word = in.U16();
    size_t counts[3], lengths[3];
    for (size_t& count : counts) count = in.U16();
    // An index is as long as its list unless version 4 or later says how many entries it leaves
    // out: 10 entries with 3 unindexed give an index of 7.
    for (size_t i = 0; i < 3; ++i) lengths[i] = counts[i];
    if (c.formatVersion >= 4) {
        for (size_t i = 0; i < 3; ++i) {
            const size_t unindexed = in.U16();
            if (unindexed > counts[i]) Reader::Fail(in.At() - 2, "more unindexed than entries");
            lengths[i] = counts[i] - unindexed;
        }
    }
    const bool large = HasLargeHeaderForm(VEMO_FILE_TYPE, c.formatVersion);
    // Tables 0, 2 and 4 locate the NVT, CPT and enumeration set records; 1, 3 and 5 are the
    // indexes over them. Enumeration sets have a second index of the same length.
    const size_t tableLengths[7] = {counts[0], lengths[0], counts[1], lengths[1],
                                    counts[2], lengths[2], lengths[2]};
    std::vector<uint32_t> tables[7];
    for (size_t t = 0; t < 7; ++t) tables[t] = ReadTable(in, tableLengths[t], large);

    // The starts of all three lists go into one set, since a type record may be followed by a
    // record of another list. Empty entries are left out, as offset 0 is no record.
    std::set<uint32_t> starts;
    for (size_t t : {0, 2, 4})
        for (uint32_t offset : tables[t])
            if (offset != 0) starts.insert(offset);
    const uint8_t version = c.formatVersion;
    auto readType = [&](uint32_t offset, size_t entry) {
        return ReadTypeRecord(bytes, offset, RecordEnd(starts, offset, frame), version, entry);
    };
    c.nvts = ReadRecords<StoredTypeRecord>(tables[0], readType);
    c.cpts = ReadRecords<StoredTypeRecord>(tables[2], readType);
    c.enumSets = ReadRecords<StoredEnumSet>(tables[4], [&](uint32_t offset, size_t entry) {
        return ReadEnumSet(bytes, offset, version, entry);
    });

    // The writer orders the NVT name index by the stored names, or reversed when told to.
    if (tables[1].size() >= 2) {
        // Two index entries are the fewest that show a direction. The first and last index offsets
        // are matched to their records to find the two names.
        std::string first, last;
        for (size_t i = 0; i < c.nvts.size(); ++i) {
            if (!c.nvts[i] || c.nvts[i]->definition.empty()) continue;
            const Bytes& definition = c.nvts[i]->definition;
            // A definition begins with its name as a length byte and characters. The length is cut
            // to the bytes present, so a damaged one cannot read past the end.
            const std::string name(
                definition.begin() + 1,
                definition.begin() + 1 + std::min<size_t>(definition[0], definition.size() - 1));
            if (tables[0][i] == tables[1].front()) first = name;
            if (tables[0][i] == tables[1].back()) last = name;
        }
        // An index from "alpha" to "beta" gives false and one from "beta" to "alpha" true. Equal
        // names count as ascending.
        c.unsortedNameIndex = last < first;
    }
    // Whether an entry is indexed is not stored in its record; it follows from its offset being in
    // the index.
    const std::set<uint32_t> nvtNames = Members(tables[1]), cptNames = Members(tables[3]);
    const std::set<uint32_t> tags = Members(tables[5]);
    for (size_t i = 0; i < c.nvts.size(); ++i)
        if (c.nvts[i]) c.nvts[i]->inNameIndex = nvtNames.count(tables[0][i]) != 0;
    for (size_t i = 0; i < c.cpts.size(); ++i)
        if (c.cpts[i]) c.cpts[i]->inNameIndex = cptNames.count(tables[2][i]) != 0;
    for (size_t i = 0; i < c.enumSets.size(); ++i)
        if (c.enumSets[i]) c.enumSets[i]->indexed = tags.count(tables[4][i]) != 0;
}

// ---- FPT files ----

FptInfoPairs ReadInfoPairs(Reader& in) {
    // Two pairs of one byte and a 24-bit number, 8 bytes in all.
    FptInfoPairs info;
    info.byte1 = in.U8();
    info.value1 = in.Take(3);
    info.byte2 = in.U8();
    info.value2 = in.Take(3);
    return info;
}

// The order of `bits` is the order in which the arrays are stored. With bits 04, 02, 01, 08, flags
// 0x05 and length 2, the first and third arrays take 2 bytes each and the others stay empty.
template <size_t N>
void ReadValues(Reader& in, uint32_t length, uint8_t flags, const std::array<uint8_t, N>& bits,
                std::array<Bytes, N>& values) {
    if (length == 0) return;
    for (size_t i = 0; i < N; ++i)
        if (flags & bits[i]) values[i] = in.Raw(length);
}

// Called after a member is read. The stored length does not count its own 2 bytes: a member from
// offset 100 to 130 must store 28.
void CheckRecordLength(Reader& in, size_t start) {
    // A copy with its own position, so going back to the length does not move the caller's reader.
    Reader length(in);
    length.Seek(start);
    if (length.U16() != in.At() - start - 2)
        Reader::Fail(start, "a member length the writer would not store");
}

FptNvMember ReadNvMember(Reader& in, uint8_t version) {
    FptNvMember member;
    const size_t start = in.At();
    // The length is passed over here and compared at the end, when the real size is known.
    in.U16();
    if (version >= 3) member.memberNumber = in.U16();
    member.name = in.Counted();
    member.leadByte = in.U8();
    member.info = ReadInfoPairs(in);
    member.attributeByte = in.U8();
    member.attributeValue = in.U16();
    member.memberFlags = in.U8();
    // One byte here, while a CP member stores its value length in two.
    member.valueLength = in.U8();
    ReadValues(in, member.valueLength, member.memberFlags, std::array<uint8_t, 3>{0x02, 0x01, 0x04},
               member.values);
    CheckRecordLength(in, start);
    return member;
}

// Like an NV member, but with an attribute word before the member number, array details from
// version 4 on and up to four value arrays.
FptCpMember ReadCpMember(Reader& in, uint8_t version) {
    FptCpMember member;
    const size_t start = in.At();
    in.U16();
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
    member.valueLength = in.U16();
    ReadValues(in, member.valueLength, member.valueFlags,
               std::array<uint8_t, 4>{0x04, 0x02, 0x01, 0x08}, member.values);
    CheckRecordLength(in, start);
    return member;
}

// The entry number is recorded just when it differs from the position, and optional fields are
// read by version, so the name is found at the right place in each.
FptProfile ReadProfile(const Bytes& bytes, uint32_t offset, uint8_t version, size_t entry) {
    Reader in(bytes, offset);
    FptProfile profile;
    const uint16_t number = in.U16();
    if (number != entry) profile.entryNumber = number;
    if (in.U16() != 0) Reader::Fail(offset + 2, "a record field the writer leaves 0");
    profile.key = in.U16();
    if (version >= 2) profile.obsolete = in.U8();
    if (version >= 3) profile.inherit = in.U8();
    profile.name = in.Counted();
    profile.info = ReadInfoPairs(in);
    // The counts come in two pairs, NV then CP. The second of each pair is kept; the first follows
    // from the size of the member list: 3 and 2 give five members and an `nvCount2` of 2.
    uint8_t counts[4];
    for (uint8_t& count : counts) count = in.U8();
    profile.nvCount2 = counts[1];
    profile.cpCount2 = counts[3];
    profile.tailByte = in.U8();
    for (int i = 0; i < counts[0] + counts[1]; ++i)
        profile.nvMembers.push_back(ReadNvMember(in, version));
    for (int i = 0; i < counts[2] + counts[3]; ++i)
        profile.cpMembers.push_back(ReadCpMember(in, version));
    // Two counts of one byte each can add up to 510, so the sum needs its own limit.
    if (profile.nvMembers.size() > 255 || profile.cpMembers.size() > 255)
        Reader::Fail(offset, "member counts beyond 255");
    return profile;
}

// Follows the same path as a type file with a single list: counts, entry table, name index,
// records. Profiles are read field by field, so they need no end offset.
void DecodeFptFile(const Bytes& bytes, Description& d) {
    const Frame frame = ReadHeader(bytes, VEMO_FILE_FPT, d.header);
    FptFile& f = d.fpt;
    f.formatVersion = d.header.formatVersion;
    f.userSet = d.header.userSet;
    f.scope = d.header.scope;
    f.programId = d.header.programId;
    Reader in(bytes, frame.bodyStart);
    for (uint16_t& word : f.infoWords1) word = in.U16();
    for (uint16_t& word : f.infoWords2) word = in.U16();
    const size_t count = in.U16();
    size_t indexSize = count;
    if (f.formatVersion >= 4) {
        const size_t unindexed = in.U16();
        if (unindexed > count) Reader::Fail(in.At() - 2, "more unindexed than entries");
        indexSize = count - unindexed;
    }
    const bool large = HasLargeHeaderForm(VEMO_FILE_FPT, f.formatVersion);
    const std::vector<uint32_t> entries = ReadTable(in, count, large);
    const std::vector<uint32_t> names = ReadTable(in, indexSize, large);
    f.entries = ReadRecords<FptProfile>(entries, [&](uint32_t offset, size_t entry) {
        return ReadProfile(bytes, offset, f.formatVersion, entry);
    });
    // As with types, a profile counts as indexed when its offset appears in the name index.
    const std::set<uint32_t> indexed = Members(names);
    for (size_t i = 0; i < count; ++i)
        if (f.entries[i]) f.entries[i]->indexed = indexed.count(entries[i]) != 0;
    // The writer orders the indexes ascending unless told to reverse them.
    if (names.size() >= 2) {
        // The direction shows in the names behind the first and last index offsets; with fewer
        // than two there is none to find.
        std::string first, last;
        for (size_t i = 0; i < count; ++i) {
            if (!f.entries[i]) continue;  // an empty entry (offset 0) has no name to order by
            if (entries[i] == names.front()) first = f.entries[i]->name;
            if (entries[i] == names.back()) last = f.entries[i]->name;
        }
        f.reverseIndexes = last < first;
    }
}

// ---- Language files ----

void DecodeLanguageFile(const Bytes& bytes, Description& d) {
    // The header's values are copied into the language file as well, since its image is built from
    // that object before the header is put in.
    const Frame frame = ReadHeader(bytes, VEMO_FILE_LANGUAGE, d.header);
    LanguageFile& l = d.language;
    l.formatVersion = d.header.formatVersion;
    l.userSet = d.header.userSet;
    l.programId = d.header.programId;
    l.scope = d.header.scope;
    l.dataVersionMajor = d.header.dataVersionMajor;
    l.dataVersionMinor = d.header.dataVersionMinor;
    Reader in(bytes, frame.bodyStart);
    l.locale = in.Take(4);
    const uint32_t count = in.Take(3);
    // Present from version 3 on, between the string count and the offset table.
    if (l.formatVersion >= 3) l.extraField = in.Take(3);
    const bool large = HasLargeHeaderForm(VEMO_FILE_LANGUAGE, l.formatVersion);
    const std::vector<uint32_t> table = ReadTable(in, count, large);
    for (uint32_t entry = 1; entry <= count; ++entry) {
        const uint32_t offset = table[entry - 1];
        if (offset == 0) {
            // An empty string holds the place, so the strings after it keep their numbers.
            l.strings.push_back(EmptyString());
            continue;
        }
        Reader record(bytes, offset);
        // The record repeats its entry number in 3 bytes, counted from 1, and it must agree with
        // the table position.
        if (record.Take(3) != entry) Reader::Fail(offset, "a string record of another entry");
        const uint16_t length = record.U16();
        if (record.U16() != 0) Reader::Fail(offset + 5, "a record field the writer leaves 0");
        const uint8_t form = record.U8();
        // The length counts what follows it: 2 zero bytes, the form byte, the text and a NUL. The
        // text is thus 4 shorter, 5 characters for a length of 9, and a length below 4 would make
        // the subtraction negative.
        if (length < 4) Reader::Fail(offset + 3, "a string record length below 4");
        LanguageString string = Text(record.Text(length - 4), form);
        if (record.U8() != 0) Reader::Fail(record.At() - 1, "a string that does not end in NUL");
        l.strings.push_back(std::move(string));
    }
}

// ---- Catalogs ----

void DecodeCatalog(const Bytes& bytes, Description& d) {
    // A catalog keeps all its offset tables in the header and its records in the data region, with
    // possible gaps after each of the header and the data CRC; both gaps are measured so that they
    // can be built again.
    const Frame frame = ReadHeader(bytes, VEMO_FILE_CATALOG, d.header);
    CatalogDescription& c = d.catalog;
    c.formatVersion = d.header.formatVersion;
    Reader in(bytes, frame.bodyStart);
    const uint8_t stale = in.U8();
    // The flag is kept as a bool, so another value would be lost on the way back.
    if (stale > 1) Reader::Fail(in.At() - 1, "a stale flag other than 0 or 1");
    c.stale = stale != 0;
    // One count for the directories and four for the lists of files.
    size_t counts[5];
    for (size_t& count : counts) count = in.U16();
    const bool large = HasLargeHeaderForm(VEMO_FILE_CATALOG, c.formatVersion);
    std::vector<uint32_t> tables[5];
    for (size_t list = 0; list < 5; ++list) tables[list] = ReadTable(in, counts[list], large);
    if (frame.headerLength != in.At() || frame.dataStart < frame.headerLength)
        Reader::Fail(in.At(), "a header length the writer would not store");
    c.freeSpace = frame.dataStart - frame.headerLength;
    // Starts at the end of the data region and moves down to the lowest record, so a catalog
    // without records counts the whole region after the CRC as unreferenced.
    uint32_t first = frame.dataStart + frame.dataLength;
    for (const auto& table : tables)
        for (uint32_t offset : table) first = std::min(first, offset);
    // This also catches an offset of 0, and it keeps the subtraction below from wrapping.
    if (first < frame.dataStart + 2) Reader::Fail(first, "a record inside the data CRC");
    // A data region at 500 with its first record at 520 leaves 18 bytes after the 2 of the CRC.
    c.unreferencedBytes = first - frame.dataStart - 2;
    for (uint32_t offset : tables[0]) {
        Reader record(bytes, offset);
        record.Take(4);
        c.directories.push_back(record.Counted());
    }
    // The four lists are joined into one in their stored order; each entry carries its own kind
    // byte.
    for (size_t list = 1; list < 5; ++list) {
        for (uint32_t offset : tables[list]) {
            Reader record(bytes, offset);
            record.Take(4);
            CatalogFileEntry entry;
            entry.kind = record.U8();
            entry.scope = record.U8();
            Bytes id = record.Raw(8);
            std::copy(id.begin(), id.end(), entry.programIdTemplate.begin());
            entry.directoryNumber = record.U16();
            entry.dataVersionMajor = record.U16();
            entry.dataVersionMinor = record.U8();
            entry.locale = record.Take(4);
            entry.path = record.Counted();
            c.files.push_back(std::move(entry));
        }
    }
}

// ---- Text files ----

std::string LowerName(const std::string& fileName) {
    // Without a separator the search gives npos, and adding 1 wraps it to 0, so the whole name is
    // kept.
    std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
    // The cast to unsigned char matters: tolower is undefined for the negative values that
    // characters above 127 can have.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

// A language table in the writer's form: the count, then "ext nameIndex locale msLocaleId".
bool ReadLanguageTable(const std::string& text, std::vector<LanguageLine>& lines) {
    size_t at = text.find('\n');
    if (at == std::string::npos) return false;
    // Text that is no number gives 0, so no lines are read and the comparison at the end decides.
    const unsigned long count = std::strtoul(text.substr(0, at).c_str(), nullptr, 10);
    size_t start = at + 1;
    for (unsigned long i = 0; i < count && start < text.size(); ++i) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;
        const std::string line = text.substr(start, end - start);
        // Room for the 63 characters that the scan allows and the closing NUL.
        char extension[64];
        int nameIndex = 0;
        unsigned locale = 0, ms = 0;
        if (std::sscanf(line.c_str(), "%63s %d %x %x", extension, &nameIndex, &locale, &ms) != 4)
            return false;
        lines.push_back({extension, nameIndex, locale, ms});
        start = end + 1;
    }
    // Writing the lines out again and comparing the whole text catches whatever the scan passes
    // over, such as extra blanks, a wrong count or text after the last line.
    return LanguageTableText(lines) == text;
}

void DecodeText(const Bytes& bytes, const std::string& fileName, Description& d) {
    const std::string text(bytes.begin(), bytes.end());
    // Text has no magic to go by, so the file name decides, whatever its case: "LANG.INF" is a
    // table.
    const bool table = LowerName(fileName).ends_with(".inf");
    d.kind = table ? DescribedKind::kLanguageTable : DescribedKind::kFormat;
    if (!table || !ReadLanguageTable(text, d.languageLines)) {
        // A failed read may have left some lines behind. They are dropped and the raw text is
        // kept, while the kind remains that of a table.
        d.languageLines.clear();
        d.text = text;
    }
}

}  // namespace

const char* DescribedKindName(DescribedKind kind) {
    switch (kind) {
        case DescribedKind::kCatalog:
            return "catalog";
        case DescribedKind::kLanguage:
            return "language";
        case DescribedKind::kType:
            return "type";
        case DescribedKind::kFpt:
            return "fpt";
        case DescribedKind::kFormat:
            return "format";
        case DescribedKind::kLanguageTable:
            return "languageTable";
    }
    // Reached just for a number that is no enumerator, as the switch covers the named kinds.
    return "unknown";
}

// The first four bytes choose the decoder: S or U and then the letters of the kind. A decoder
// throws DescriptionError when the file breaks its layout.
Description DecodeDescription(const Bytes& bytes, const std::string& fileName) {
    Description d;
    // A file shorter than 4 bytes gets an empty magic and so is taken as text.
    const std::string magic =
        bytes.size() >= 4 ? std::string(bytes.begin(), bytes.begin() + 4) : "";
    const std::string set = magic.substr(0, 1);
    const std::string kind = magic.size() == 4 ? magic.substr(1) : "";
    if ((set == "S" || set == "U") && kind == "CAT") {
        d.kind = DescribedKind::kCatalog;
        DecodeCatalog(bytes, d);
    } else if ((set == "S" || set == "U") && kind == "RES") {
        d.kind = DescribedKind::kLanguage;
        DecodeLanguageFile(bytes, d);
    } else if ((set == "S" || set == "U") && kind == "TYP") {
        d.kind = DescribedKind::kType;
        DecodeTypeFile(bytes, d);
    } else if ((set == "S" || set == "U") && kind == "FPT") {
        d.kind = DescribedKind::kFpt;
        DecodeFptFile(bytes, d);
    } else {
        // Everything without a known magic is text; DecodeText sets the kind itself.
        DecodeText(bytes, fileName, d);
    }
    return d;
}

// ---- Building ----

namespace {

FileImage ImageOf(const Description& d) {
    switch (d.kind) {
        case DescribedKind::kCatalog:
            return CatalogImage(d.catalog);
        case DescribedKind::kLanguage:
            return LanguageImage(d.language);
        case DescribedKind::kFpt:
            return BuildFptImage(d.fpt);
        // This stands for type files. The two text kinds have no image, and BuildDescription
        // returns before calling here for them.
        default:
            return TypeFileWriter(d.type).Image();
    }
}

}  // namespace

// The way back from DecodeDescription. Text is written as it is, while the other kinds go through
// an image that lays out the records.
Bytes BuildDescription(const Description& d) {
    if (d.kind == DescribedKind::kFormat || d.kind == DescribedKind::kLanguageTable) {
        // Raw text goes before the lines, so a table that could not be read exactly comes back
        // byte for byte.
        const std::string text = d.text ? *d.text : LanguageTableText(d.languageLines);
        return Bytes(text.begin(), text.end());
    }
    FileImage image = ImageOf(d);
    // The description's header replaces the one the image came with, and this must happen before
    // Build turns the image into bytes.
    image.Header() = d.header;
    return image.Build();
}

}  // namespace vemo
