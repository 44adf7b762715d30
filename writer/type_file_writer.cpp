/*
 * Serialises type definitions into bytes and assembles them, with records and enumeration sets,
 * into a file image. TypeDefinition appends nodes to its own buffer, which callers hand over as a
 * record's definition. The TypeFileWriter constructor then does all the writing: info words,
 * counts, room for the tables, records, and last the tables, since the offsets are known only once
 * the records are placed. layout_ links these steps and later lets the patch methods find counts
 * and table entries. Patches have to be made before Build() is called to show in its result.
 */
#include "writer/type_file_writer.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "vemo32r.h"

namespace vemo_writer {

namespace {

// The bytes a bound of this code takes in a stored range.
size_t BoundWidth(uint8_t code) {
    // These are the widths in the file, not those of the C++ types with similar names: a short
    // bound takes 1 byte and a long bound 2.
    switch (code) {
        case VEMO_TYPE_SIGNED_CHAR:
        case VEMO_TYPE_UNSIGNED_CHAR:
        case VEMO_TYPE_SIGNED_SHORT:
        case VEMO_TYPE_UNSIGNED_SHORT:
        case VEMO_TYPE_ENUM:
        case VEMO_TYPE_BITFIELD:
            return 1;
        case VEMO_TYPE_SIGNED_LONG:
        case VEMO_TYPE_UNSIGNED_LONG:
            return 2;
        case VEMO_TYPE_FLOAT:
        case VEMO_TYPE_SIGNED_QUAD:
        case VEMO_TYPE_UNSIGNED_QUAD:
            return 4;
        case VEMO_TYPE_DOUBLE_FLOAT:
            return 8;
        default:
            // Makes Bound write nothing, so a Range for such a code holds its flags and factors
            // but no bounds.
            return 0;
    }
}

bool HasInvalidFlag(uint8_t code, uint8_t formatVersion) {
    // Relies on the codes from signed char to unsigned long being consecutive. Enumerations,
    // bitfields and both float codes carry no invalid flag.
    bool scalar = (code >= VEMO_TYPE_SIGNED_CHAR && code <= VEMO_TYPE_UNSIGNED_LONG) ||
                  code == VEMO_TYPE_SIGNED_QUAD || code == VEMO_TYPE_UNSIGNED_QUAD;
    return scalar && formatVersion >= 3;
}

// Compares as unsigned bytes, because char may be signed: 0xE9 would then count as -23 and sort
// before "a" instead of after it.
bool BytesBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
    });
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An index: the record offsets ordered by key. Format versions 2 and 3 cannot tell how many
// entries an index leaves out, so there the index has as many entries as the offset table,
// padded with its last entry (which a search never gets past).
std::vector<uint32_t> OrderedIndex(std::vector<std::pair<std::string, uint32_t>> keyed,
                                   size_t count, uint8_t formatVersion) {
    // A stable sort keeps records with equal keys in entry order, so the same content gives the
    // same index.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return BytesBefore(a.first, b.first); });
    std::vector<uint32_t> offsets;
    for (const auto& [key, offset] : keyed) offsets.push_back(offset);
    // With count 4 and offsets 100 and 160 this gives 100, 160, 160, 160, or four zeros when
    // nothing is indexed. From version 4 the length stays at the number of keys, which must equal
    // the table length reserved.
    if (formatVersion < 4) offsets.resize(count, offsets.empty() ? 0 : offsets.back());
    return offsets;
}

// The obsolete byte sits between the two reserved words, and ReadTypeRecord depends on that order.
// In format version 2 the value is dropped.
void WriteTypeRecord(ByteWriter& out, const StoredTypeRecord& record, uint16_t entry,
                     uint8_t formatVersion) {
    out.U16(record.entryNumber != 0 ? record.entryNumber : entry).U16(record.reserved[0]);
    if (formatVersion >= 3) out.U8(record.obsolete);
    out.U16(record.reserved[1]).Raw(record.definition).Raw(record.afterDefinition);
}

void WriteEnumSet(ByteWriter& out, const StoredEnumSet& set, uint16_t entry,
                  uint8_t formatVersion) {
    size_t start = out.Size();
    // A declared count changes only this word. With a declared count of 5 and two members, the
    // table still has two rows and the names follow directly after them.
    uint16_t count = set.declaredCount.value_or(static_cast<uint16_t>(set.members.size()));
    out.U16(set.setNumber != 0 ? set.setNumber : entry).U16(set.reserved);
    out.CountedText(set.tag).CountedText(set.fileName);
    if (formatVersion == 2) {
        out.U8(count & 0xFF).U8(count >> 8);
    } else {
        out.U16(count);
    }
    // The table is not written yet, so its size is added in advance. An empty tag and file name
    // with three members give 8 + 21 = 29 for the first name.
    size_t nameOffset = out.Size() - start + 7 * set.members.size();
    for (const StoredEnumMember& member : set.members) {
        // An override changes only the offset stored. The name is still written in member order
        // below, so the running offset moves on regardless and the later defaults stay right.
        out.U8(member.value).U16(member.nameOffset.value_or(static_cast<uint16_t>(nameOffset)));
        out.U8(member.infoByte);
        out.U24(member.infoValue);
        nameOffset += 1 + member.name.size();
    }
    for (const StoredEnumMember& member : set.members) out.CountedText(member.name);
}

// Appends the records of one index and notes their offsets (0 for an empty entry).
template <typename Record, typename Write>
std::vector<uint32_t> WriteRecords(ByteWriter& out,
                                   const std::vector<std::optional<Record>>& records, Write write) {
    std::vector<uint32_t> offsets;
    for (size_t i = 0; i < records.size(); ++i) {
        // Taken before the write, so that PlaceRecord knows where the record begins. The offset to
        // note is the one it returns, not start, since a record can ask for its own place.
        const size_t start = out.Size();
        if (records[i]) write(*records[i], static_cast<uint16_t>(i + 1));
        offsets.push_back(
            records[i] ? static_cast<uint32_t>(PlaceRecord(out, start, records[i]->at)) : 0);
    }
    return offsets;
}

}  // namespace

// The length byte is capped at the bytes present: a definition of 5, "a", "b" gives "ab". The
// empty case returns first because size() - 1 would wrap.
std::string StoredName(const Bytes& definition) {
    if (definition.empty()) return {};
    size_t length = std::min<size_t>(definition[0], definition.size() - 1);
    return std::string(definition.begin() + 1, definition.begin() + 1 + length);
}

// Sets values only. Range writes a factor just when its flag bit is set, so Bounds(0, 100,
// 0x04).Factors(10, 3) stores the 10 and not the 3.
StoredRange& StoredRange::Factors(uint16_t a, uint16_t b, uint16_t c) {
    factorA = a;
    factorB = b;
    factorC = c;
    return *this;
}

// Takes effect only for codes with an invalid flag, and only from format version 3. Elsewhere
// Range ignores the value.
StoredRange& StoredRange::Invalid(uint32_t value) {
    invalidValue = value;
    return *this;
}

StoredRange Bounds(double minimum, double maximum, uint8_t flags) {
    StoredRange range;
    range.flags = flags;
    range.minimum = minimum;
    range.maximum = maximum;
    return range;
}

// The zero bounds are placeholders for flags that suppress them. With flags 0 they would be
// written as real bounds of 0.
StoredRange Flags(uint8_t flags) {
    return Bounds(0, 0, flags);
}

// An array's element goes without its name, and clearing the flag here limits that to a single
// node. After the name come three pairs of a byte and a 24-bit value, then the code: 13 bytes.
TypeDefinition& TypeDefinition::Node(std::string_view name, uint8_t code, const NodeInfo& info) {
    if (!elementNext_) out_.CountedText(name);
    elementNext_ = false;
    out_.U8(info.byte1).U24(info.value1).U8(info.byte2).U24(info.value2);
    out_.U8(info.byte3).U24(info.value3).U8(code);
    return *this;
}

void TypeDefinition::Bound(uint8_t code, double value) {
    switch (BoundWidth(code)) {
        case 1:
            // Goes through int64_t because converting a negative double straight to an unsigned
            // type is undefined. -5 becomes 0xFFFFFFFB, whose low byte 0xFB is -5 in one byte. The
            // value itself must fit int64_t.
            out_.U8(static_cast<uint32_t>(static_cast<int64_t>(value)));
            break;
        case 2:
            out_.U16(static_cast<uint32_t>(static_cast<int64_t>(value)));
            break;
        case 4:
            if (code == VEMO_TYPE_FLOAT) {
                // Stores the bit pattern of the float rather than a converted integer, so 1.0 is
                // written as 0x3F800000.
                out_.U32(std::bit_cast<uint32_t>(static_cast<float>(value)));
            } else {
                out_.U32(static_cast<uint32_t>(static_cast<int64_t>(value)));
            }
            break;
        case 8: {
            // The high half goes first, as a separate 32-bit word: 1.0 is 0x3FF00000 followed by
            // 0.
            uint64_t bits = std::bit_cast<uint64_t>(value);
            out_.U32(static_cast<uint32_t>(bits >> 32)).U32(static_cast<uint32_t>(bits));
            break;
        }
        default:
            break;
    }
}

// The flags byte tells a reader which fields follow, so the order here is fixed. Flags 0x84 leave
// out the minimum (0x80), write the maximum and add factor A (0x04). Flags 0x90 leave out both
// bounds.
TypeDefinition& TypeDefinition::Range(uint8_t code, const StoredRange& range) {
    out_.U8(range.flags);
    if ((range.flags & 0xE0) == 0) Bound(code, range.minimum);
    if ((range.flags & 0x18) == 0) Bound(code, range.maximum);
    if (range.flags & 0x04) out_.U16(range.factorA);
    if (range.flags & 0x02) out_.U16(range.factorB);
    if (range.flags & 0x01) out_.U16(range.factorC);
    // Depends on the version given to the TypeDefinition, which must therefore match the one of
    // the file it goes into. The byte is written as 0 when there is no value; a value takes 4
    // bytes whatever the width of the code.
    if (HasInvalidFlag(code, formatVersion_)) {
        out_.U8(range.invalidValue ? 1 : 0);
        if (range.invalidValue) out_.U32(*range.invalidValue);
    }
    return *this;
}

TypeDefinition& TypeDefinition::Scalar(std::string_view name, uint8_t code,
                                       const StoredRange& range, const NodeInfo& info) {
    return Node(name, code, info).Range(code, range);
}

TypeDefinition& TypeDefinition::Enum(std::string_view name, uint8_t enumByte, uint16_t enumWord,
                                     const StoredRange& range, const NodeInfo& info) {
    Node(name, VEMO_TYPE_ENUM, info);
    // These belong between the node header and the range, so Scalar cannot be used for an
    // enumeration.
    out_.U8(enumByte).U16(enumWord);
    return Range(VEMO_TYPE_ENUM, range);
}

TypeDefinition& TypeDefinition::Bitfield(std::string_view name, bool isSigned, uint8_t bitOffset,
                                         uint8_t width, const StoredRange& range,
                                         const NodeInfo& info) {
    Node(name, VEMO_TYPE_BITFIELD, info);
    // Bit 7 is the sign, bits 4 to 6 the offset and bits 0 to 3 the width: signed, offset 2, width
    // 5 gives 0xA5. Larger values are cut by the masks, so a width of 16 is stored as 0.
    out_.U8((isSigned ? 0x80 : 0) | (bitOffset & 0x07) << 4 | (width & 0x0F));
    return Range(VEMO_TYPE_BITFIELD, range);
}

// The count is written as given and not checked against the nodes appended later. The caller has
// to add that many members, or a single element node for an array of any count.
TypeDefinition& TypeDefinition::Container(std::string_view name, uint8_t code, uint16_t count,
                                          const NodeInfo& info) {
    Node(name, code, info);
    out_.U16(count);
    // Must come after Node, which clears the flag. Set earlier, it would drop the array's own
    // name. An array within an array sets it again for its own element.
    elementNext_ = code == VEMO_TYPE_ARRAY;
    return *this;
}

TypeDefinition& TypeDefinition::Struct(std::string_view name, uint16_t memberCount,
                                       const NodeInfo& info) {
    return Container(name, VEMO_TYPE_STRUCT, memberCount, info);
}

TypeDefinition& TypeDefinition::Union(std::string_view name, uint16_t memberCount,
                                      const NodeInfo& info) {
    return Container(name, VEMO_TYPE_UNION, memberCount, info);
}

TypeDefinition& TypeDefinition::Array(std::string_view name, uint16_t count, const NodeInfo& info) {
    return Container(name, VEMO_TYPE_ARRAY, count, info);
}

TypeDefinition& TypeDefinition::Reference(std::string_view name, uint8_t refScope,
                                          uint16_t refNvtIndex, uint8_t size,
                                          const NodeInfo& info) {
    Node(name, VEMO_TYPE_REFERENCE, info);
    out_.U8(refScope).U16(refNvtIndex).U8(size);
    return *this;
}

// Leaves elementNext_ as it is: when raw bytes supply an array's element, the next node is still
// written without its name.
TypeDefinition& TypeDefinition::Raw(const Bytes& bytes) {
    out_.Raw(bytes);
    return *this;
}

// The flags are not checked against the arrays, so the caller passes exactly those the flags
// announce. The result is meant for a record's afterDefinition.
Bytes CptValueBlock(uint8_t flags, const std::vector<Bytes>& arrays) {
    ByteWriter out;
    out.U8(flags);
    for (const Bytes& array : arrays) out.Raw(array);
    return out.Data();
}

TypeFileWriter::TypeFileWriter(const TypeFileContent& content)
    : image_(VEMO_FILE_TYPE, content.formatVersion) {
    image_.Header().userSet = content.userSet;
    ByteWriter& out = image_.Out();
    for (uint16_t word : content.infoWords1) out.U16(word);
    for (uint16_t word : content.infoWords2) out.U16(word);
    WriteCountsAndReserveTables(content);
    image_.EndHeaderRegion();
    image_.BeginData();

    const uint8_t version = content.formatVersion;
    auto writeType = [&](const StoredTypeRecord& record, uint16_t entry) {
        WriteTypeRecord(out, record, entry, version);
    };
    // NoteRecordPlaces in the reader assumes this order of NVTs, CPTs and sets when it works out
    // default places.
    layout_.nvtRecords = WriteRecords(out, content.nvts, writeType);
    layout_.cptRecords = WriteRecords(out, content.cpts, writeType);
    layout_.enumSetRecords = WriteRecords(
        out, content.enumSets,
        [&](const StoredEnumSet& set, uint16_t entry) { WriteEnumSet(out, set, entry, version); });
    FillTables(content);
}

// The counts (and, from format version 4, the entries each index leaves out), then room for
// the seven tables.
void TypeFileWriter::WriteCountsAndReserveTables(const TypeFileContent& content) {
    ByteWriter& out = image_.Out();
    const size_t counts[3] = {content.nvts.size(), content.cpts.size(), content.enumSets.size()};
    size_t indexed[3] = {};
    // Adds 1 for a record that is present and indexed, so empty entries count as unindexed. Five
    // NVTs with one empty and one left out give 3 indexed and 2 unindexed.
    for (const auto& record : content.nvts) indexed[0] += record && record->inNameIndex;
    for (const auto& record : content.cpts) indexed[1] += record && record->inNameIndex;
    for (const auto& set : content.enumSets) indexed[2] += set && set->indexed;
    // Noted before the first count is written, as PatchCount reckons from here.
    layout_.countsOffset = out.Size();
    for (size_t count : counts) out.U16(static_cast<uint32_t>(count));
    bool unindexedCounts = content.formatVersion >= 4;
    if (unindexedCounts) {
        for (size_t i = 0; i < 3; ++i) out.U16(static_cast<uint32_t>(counts[i] - indexed[i]));
    }
    size_t lengths[3];
    // Before format version 4 the order tables have full length, matching the padding in
    // OrderedIndex.
    for (size_t i = 0; i < 3; ++i) lengths[i] = unindexedCounts ? indexed[i] : counts[i];
    const size_t tableLengths[7] = {counts[0], lengths[0], counts[1], lengths[1],
                                    counts[2], lengths[2], lengths[2]};
    for (size_t t = 0; t < 7; ++t) layout_.tables[t] = image_.ReserveOffsetTable(tableLengths[t]);
}

// The offset tables and the name, tag and file-name orders of the records written.
void TypeFileWriter::FillTables(const TypeFileContent& content) {
    std::vector<std::pair<std::string, uint32_t>> nvtNames, cptNames, tags, fileNames;
    for (size_t i = 0; i < content.nvts.size(); ++i) {
        // The tests in these three loops must be the same as in WriteCountsAndReserveTables, or an
        // order would not fit the table reserved for it.
        if (content.nvts[i] && content.nvts[i]->inNameIndex) {
            nvtNames.emplace_back(StoredName(content.nvts[i]->definition), layout_.nvtRecords[i]);
        }
    }
    for (size_t i = 0; i < content.cpts.size(); ++i) {
        if (content.cpts[i] && content.cpts[i]->inNameIndex) {
            cptNames.emplace_back(StoredName(content.cpts[i]->definition), layout_.cptRecords[i]);
        }
    }
    for (size_t i = 0; i < content.enumSets.size(); ++i) {
        if (content.enumSets[i] && content.enumSets[i]->indexed) {
            tags.emplace_back(content.enumSets[i]->tag, layout_.enumSetRecords[i]);
            // The key is lowercased so that the order ignores case; the record keeps the file name
            // as given.
            fileNames.emplace_back(Lower(content.enumSets[i]->fileName), layout_.enumSetRecords[i]);
        }
    }
    const uint8_t version = content.formatVersion;
    std::vector<uint32_t> nvtIndex = OrderedIndex(nvtNames, content.nvts.size(), version);
    // Reversed after padding, so before format version 4 the repeats move to the front: 100, 160,
    // 160 becomes 160, 160, 100.
    if (content.unsortedNameIndex) std::reverse(nvtIndex.begin(), nvtIndex.end());
    const std::vector<uint32_t> tables[7] = {
        layout_.nvtRecords,
        nvtIndex,
        layout_.cptRecords,
        OrderedIndex(cptNames, content.cpts.size(), version),
        layout_.enumSetRecords,
        OrderedIndex(tags, content.enumSets.size(), version),
        OrderedIndex(fileNames, content.enumSets.size(), version)};
    for (size_t t = 0; t < 7; ++t) {
        for (size_t i = 0; i < tables[t].size(); ++i) {
            PatchTableEntry(t, static_cast<uint32_t>(i + 1), tables[t][i]);
        }
    }
}

void TypeFileWriter::PatchTableEntry(size_t t, uint32_t entry, uint32_t value) {
    image_.PatchOffsetEntry(layout_.tables[t], entry, value);
}

// The counts are consecutive 16-bit words, so which = 4 lies 8 bytes after the first. 3 to 5 apply
// only from format version 4, since earlier versions have no such words.
void TypeFileWriter::PatchCount(size_t which, uint16_t value) {
    image_.Out().PatchU16(layout_.countsOffset + 2 * which, value);
}

}  // namespace vemo_writer
