// Descriptions as JSON, and back with every value checked. Fields that hold what the writer
// would work out anyway (an entry number equal to the entry, an index membership that is the
// default) are left out; everything else is written, so a description is the whole file.
#include <vemo32r.h>

#include <algorithm>
#include <bit>
#include <cstdio>

#include "build_readback.h"
#include "description_checks.h"
#include "description_fields.h"
#include "description_member_types.h"
#include "description_names.h"
#include "description_values.h"
#include "description_vocabulary.h"
#include "tools/vemo/base/output.h"

namespace vemo {

namespace {

using namespace vemo_writer;
using Json = DescJson;

std::string Hex8(const std::array<uint8_t, 8>& id) {
    return HexText(Bytes(id.begin(), id.end()));
}

// The length is checked before the copy because the array holds exactly 8 bytes and std::copy
// would write past its end.
std::array<uint8_t, 8> Id8(const Json& object, const char* key, const std::string& path) {
    Bytes bytes = BytesField(object, key, path);
    if (bytes.size() != 8) throw DescriptionError(FieldPath(path, key), "expected 16 hex digits");
    std::array<uint8_t, 8> id{};
    std::copy(bytes.begin(), bytes.end(), id.begin());
    return id;
}

// Tells whether the header carries a program id template and a scope. HeaderJson and
// HeaderFromJson both ask this, so what one writes the other requires.
bool IsResource(DescribedKind kind) {
    return kind == DescribedKind::kLanguage || kind == DescribedKind::kType ||
           kind == DescribedKind::kFpt;
}

// The text kinds fall to the default too. That does no harm there, as BuildDescription returns
// their text before it turns to the stored file.
uint32_t KindCode(DescribedKind kind) {
    switch (kind) {
        case DescribedKind::kCatalog:
            return VEMO_FILE_CATALOG;
        case DescribedKind::kLanguage:
            return VEMO_FILE_LANGUAGE;
        case DescribedKind::kFpt:
            return VEMO_FILE_FPT;
        default:
            return VEMO_FILE_TYPE;
    }
}

// A code with no name gives nullptr, and CatalogBodyJson then writes the number.
// CatalogBodyFromJson compares a text with the result for each code from VEMO_FILE_LANGUAGE to
// VEMO_FILE_FORMAT, so each code in that range needs a name here.
const char* CatalogKindName(uint8_t kind) {
    switch (kind) {
        case VEMO_FILE_LANGUAGE:
            return "language";
        case VEMO_FILE_TYPE:
            return "type";
        case VEMO_FILE_FPT:
            return "fpt";
        case VEMO_FILE_FORMAT:
            return "format";
        default:
            return nullptr;
    }
}

// ---- To JSON ----

// As the --json outputs write a data version.
Json DataVersionJson(uint16_t major, uint8_t minor) {
    return {{"major", major}, {"minor", minor}};
}

// A member count as its two stored parts, as the --json outputs write them.
Json CountsJson(size_t members, uint8_t second) {
    // 300 members with a second part of 45 give [255, 45]. The second part must not exceed the
    // count, or the unsigned subtraction wraps. CountPart reads the pair back.
    return {members - second, second};
}

Json HeaderJson(const HeaderFields& h, DescribedKind kind) {
    Json j;
    j["format_version"] = h.formatVersion;
    j["format_revision"] = h.formatRevision;
    j["set"] = h.userSet ? "user" : "standard";
    // An empty magic means nothing out of the ordinary to record; HeaderFromJson likewise leaves
    // it empty when the field is absent.
    if (!h.magic.empty()) j["magic"] = Latin1ToUtf8(h.magic);
    j["version_text"] = Latin1ToUtf8(h.versionText);
    j["creator_text"] = Latin1ToUtf8(h.creatorText);
    j["description_text"] = Latin1ToUtf8(h.descriptionText);
    // The order and widths are those HeaderFromJson hands to NumberList: a byte, a 24-bit value, a
    // byte, a 24-bit value.
    j["info"] = {h.infoByteA, h.infoValueA, h.infoByteB, h.infoValueB};
    j["data_version"] = DataVersionJson(h.dataVersionMajor, h.dataVersionMinor);
    // The longest stamp has a 5-digit year and five 3-digit fields, 25 characters, so it fits.
    // Fields outside the calendar are printed as stored, and StampFromText reads them back with a
    // warning.
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u", h.stampYear, h.stampMonth,
                  h.stampDay, h.stampHour, h.stampMinute, h.stampSecond);
    j["time_stamp"] = stamp;
    if (IsResource(kind)) {
        j["program_id_template"] = Hex8(h.programId);
        j["scope"] = h.scope;
    }
    return j;
}

// `valueSize`: the size of a CPT's value as the library reads it, 0 when unknown.
void TypeRecordJson(const StoredTypeRecord& record, uint8_t version,
                    const Description::CptValueForm& form, Json& j) {
    const uint16_t valueSize = form.size;
    const Bytes& bytes = record.definition;
    size_t used = 0;
    try {
        // DefinitionToJson returns how many bytes the definition took. What lies beyond them is
        // handled further down as the values of a CPT.
        used = DefinitionToJson(bytes, version, j);
        CheckStoredTypeName(j, "");
        // The node form must give the same bytes back (a bound the node form rounds, say);
        // otherwise the definition stays hex.
        if (DefinitionFromJson(j, version, "") != Bytes(bytes.begin(), bytes.begin() + used))
            throw DescriptionError("", "no exact node form");
    } catch (const DescriptionError&) {
        // The failed attempt may have left fields in j, so it starts afresh. The hex takes in all
        // the bytes, values included, and used is set to the full size so that the block below
        // adds nothing. TypeRecordFromJson therefore lets a CPT with "definition" go without
        // "cp_values".
        j = Json::object();
        j["definition"] = HexText(bytes);
        used = bytes.size();
    }
    if (used < bytes.size()) {
        Bytes rest(bytes.begin() + static_cast<ptrdiff_t>(used), bytes.end());
        // The block after the definition is one flags byte followed by value arrays of equal size.
        // One array is there at all times, and each of the bits 0x01, 0x02 and 0x08 adds another:
        // flags 0x03 mean three arrays, flags 0x04 just one.
        const uint8_t flags = rest[0];
        const size_t arrays = 1 + std::popcount(static_cast<unsigned>(flags & 0x0B));
        // When the size of the value is known, the length worked out from the block must agree
        // with it; otherwise the split into arrays is not used.
        const bool readAsWritten = valueSize == 0 || CptValueLength(rest) == valueSize;
        // With flags 0x03 and 13 bytes in rest, 12 bytes divide into three arrays of 4. A
        // remainder means the bytes do not fit this layout, and they are kept as plain hex in
        // "after_definition".
        if ((rest.size() - 1) % arrays == 0 && readAsWritten) {
            const size_t size = (rest.size() - 1) / arrays;
            Json values = Json::array();
            for (size_t i = 0; i < arrays; ++i) {
                // An array with a readable value is written as that value, the others as hex, so
                // one list may mix both. Array i starts at 1 + i * size, the 1 being the flags
                // byte.
                const bool asValue = i < form.values.size() && !form.values[i].is_null();
                values.push_back(asValue ? form.values[i]
                                         : Json(HexText(Bytes(rest.begin() + 1 + i * size,
                                                              rest.begin() + 1 + (i + 1) * size))));
            }
            j["cp_values"] = {{"flags", flags}, {"values", values}};
        } else {
            j["after_definition"] = HexText(rest);
        }
    }
    // From here on a field is left out when it holds the value TypeRecordFromJson assumes for an
    // absent one. The defaults on both sides must stay the same, or a description would build
    // other bytes than it was read from.
    if (version >= 3) j["obsolete"] = record.obsolete;
    if (record.entryNumber != 0) j["entry_number"] = record.entryNumber;
    if (!record.inNameIndex) j["in_name_index"] = false;
    if (record.reserved != std::array<uint16_t, 2>{}) j["reserved"] = record.reserved;
    if (record.at) j["at"] = *record.at;
}

// Optional fields follow the same rule as in TypeRecordJson: left out at the default that
// EnumSetFromJson fills in. A member's info pair is written whole as soon as either part is not 0.
Json EnumSetJson(const StoredEnumSet& set) {
    Json j;
    j["tag"] = Latin1ToUtf8(set.tag);
    j["file_name"] = Latin1ToUtf8(set.fileName);
    if (set.setNumber != 0) j["set_number"] = set.setNumber;
    if (!set.indexed) j["indexed"] = false;
    if (set.reserved != 0) j["reserved"] = set.reserved;
    if (set.at) j["at"] = *set.at;
    j["members"] = Json::array();
    for (const StoredEnumMember& m : set.members) {
        Json member = {{"value", m.value}, {"name", Latin1ToUtf8(m.name)}};
        if (m.infoByte != 0 || m.infoValue != 0) member["info"] = {m.infoByte, m.infoValue};
        if (m.nameOffset) member["name_offset"] = *m.nameOffset;
        j["members"].push_back(member);
    }
    return j;
}

template <typename T, typename F>
Json Entries(const std::vector<std::optional<T>>& entries, F toJson) {
    // An empty entry becomes null instead of being skipped, because the position in the list is
    // the entry's place in the file.
    Json list = Json::array();
    for (const auto& entry : entries) list.push_back(entry ? toJson(*entry) : Json());
    return list;
}

void TypeBodyJson(const TypeFileContent& c,
                  const std::vector<Description::CptValueForm>& cptValueForms, Json& j) {
    j["info_words1"] = c.infoWords1;
    j["info_words2"] = c.infoWords2;
    if (c.unsortedNameIndex) j["unsorted_name_index"] = true;
    auto record = [&](const StoredTypeRecord& r) {
        Json entry;
        TypeRecordJson(r, c.formatVersion, {}, entry);
        return entry;
    };
    j["nvts"] = Entries(c.nvts, record);
    j["cpts"] = Json::array();
    // The CPTs do not go through Entries because each needs the value form at its own index. The
    // list of forms may be shorter than the CPTs; the rest get a default form. An empty CPT leaves
    // entry untouched, which is null.
    for (size_t i = 0; i < c.cpts.size(); ++i) {
        Json entry;
        const Description::CptValueForm form =
            i < cptValueForms.size() ? cptValueForms[i] : Description::CptValueForm{};
        if (c.cpts[i]) TypeRecordJson(*c.cpts[i], c.formatVersion, form, entry);
        j["cpts"].push_back(std::move(entry));
    }
    j["enum_sets"] = Entries(c.enumSets, EnumSetJson);
}

Json InfoPairsJson(const FptInfoPairs& info) {
    return {info.byte1, info.value1, info.byte2, info.value2};
}

template <size_t N>
Json ValuesJson(const std::array<Bytes, N>& values, uint8_t flags,
                const std::array<uint8_t, N>& bits) {
    // The list has a fixed slot for each bit, null where the flag is not set. NV members use the
    // bits 0x02, 0x01, 0x04, so flags 0x05 give [null, hex, hex]. ValuesFromJson expects exactly
    // this shape.
    Json list = Json::array();
    for (size_t i = 0; i < N; ++i)
        list.push_back(flags & bits[i] ? Json(HexText(values[i])) : Json());
    return list;
}

// The bytes a member record holds beyond its fields, or a length short of them.
template <typename Member>
void MemberFrameJson(const Member& m, Json& j) {
    if (!m.extra.empty()) j["extra"] = HexText(m.extra);
    if (m.recordLength) j["record_length"] = *m.recordLength;
}

// Fields of later formats are written only from the version that has them, here the member number
// from 3 on. NvMemberFromJson does not know the version and takes an absent field as 0. With a
// value length of 0 no "values" are written, whatever the flags say.
Json NvMemberJson(const FptNvMember& m, uint8_t version) {
    Json j;
    j["name"] = Latin1ToUtf8(m.name);
    if (version >= 3) j["member_number"] = m.memberNumber;
    j["lead_byte"] = m.leadByte;
    j["info"] = InfoPairsJson(m.info);
    j["attribute_byte"] = m.attributeByte;
    j["attribute_value"] = m.attributeValue;
    j["flags"] = m.memberFlags;
    j["value_length"] = m.valueLength;
    if (m.valueLength != 0) j["values"] = ValuesJson(m.values, m.memberFlags, {0x02, 0x01, 0x04});
    MemberFrameJson(m, j);
    return j;
}

// The bits 0x04, 0x02, 0x01, 0x08 fix the order of the value slots, which differs from that of an
// NV member. CpMemberFromJson must use the same list, or values would land under the wrong flag.
Json CpMemberJson(const FptCpMember& m, uint8_t version) {
    Json j;
    j["name"] = Latin1ToUtf8(m.name);
    j["attribute_word"] = m.attributeWord;
    if (version >= 3) j["member_number"] = m.memberNumber;
    if (version >= 4) j["array_details"] = {m.arrayDetail1, m.arrayDetail2};
    j["lead_byte"] = m.leadByte;
    j["info"] = InfoPairsJson(m.info);
    j["attribute_byte"] = m.attributeByte;
    j["attribute_value"] = m.attributeValue;
    j["member_byte"] = m.memberByte;
    j["value_flags"] = m.valueFlags;
    j["value_length"] = m.valueLength;
    if (m.valueLength != 0)
        j["values"] = ValuesJson(m.values, m.valueFlags, {0x04, 0x02, 0x01, 0x08});
    MemberFrameJson(m, j);
    return j;
}

void FptBodyJson(const FptFile& f, Json& j) {
    j["info_words1"] = f.infoWords1;
    j["info_words2"] = f.infoWords2;
    if (f.reverseIndexes) j["reverse_indexes"] = true;
    const uint8_t v = f.formatVersion;
    j["profiles"] = Entries(f.entries, [v](const FptProfile& p) {
        Json profile;
        profile["name"] = Latin1ToUtf8(p.name);
        profile["key"] = p.key;
        // The entry number is an optional here, so a stored 0 is written too, unlike in
        // TypeRecordJson, where 0 is the value that is left out.
        if (p.entryNumber) profile["entry_number"] = *p.entryNumber;
        if (v >= 2) profile["obsolete"] = p.obsolete;
        if (v >= 3) profile["inherit"] = p.inherit;
        profile["info"] = InfoPairsJson(p.info);
        // The count parts are written although the members are listed below, since the same total
        // can be split in several ways and the split is stored.
        profile["nv_counts"] = CountsJson(p.nvMembers.size(), p.nvCount2);
        profile["cp_counts"] = CountsJson(p.cpMembers.size(), p.cpCount2);
        profile["tail_byte"] = p.tailByte;
        if (!p.indexed) profile["indexed"] = false;
        if (p.reserved != 0) profile["reserved"] = p.reserved;
        if (p.at) profile["at"] = *p.at;
        profile["nv_members"] = Json::array();
        for (const auto& m : p.nvMembers) profile["nv_members"].push_back(NvMemberJson(m, v));
        profile["cp_members"] = Json::array();
        for (const auto& m : p.cpMembers) profile["cp_members"].push_back(CpMemberJson(m, v));
        return profile;
    });
}

void LanguageBodyJson(const LanguageFile& l, Json& j) {
    j["locale"] = l.locale;
    if (l.formatVersion >= 3) j["extra_field"] = l.extraField;
    j["strings"] = Json::array();
    for (const LanguageString& s : l.strings) {
        // null is an entry with no string at all, which is not the same as a string of no
        // characters, written "".
        if (s.empty) {
            j["strings"].push_back(nullptr);
            continue;
        }
        Json string = {{"text", Latin1ToUtf8(s.text)}};
        if (s.textForm != 0) string["text_form"] = s.textForm;
        if (s.leadField) string["lead_field"] = *s.leadField;
        if (s.reserved != 0) string["reserved"] = s.reserved;
        if (s.recordLength) string["record_length"] = *s.recordLength;
        if (s.at) string["at"] = *s.at;
        // A string with nothing but its text shrinks to a plain JSON text; one further field keeps
        // it an object. LanguageBodyFromJson takes both.
        j["strings"].push_back(string.size() == 1 ? string["text"] : string);
    }
}

void RecordFrameJson(const CatalogRecordFrame& frame, Json& j) {
    if (frame.number) j["number"] = *frame.number;
    if (frame.length) j["length"] = *frame.length;
    if (frame.at) j["at"] = *frame.at;
}

// What the fields do not carry: bytes at their offsets, a shorter file, CRCs as stored.
void RemainderJson(const StoredRemainder& r, Json& j) {
    // With nothing left over there is no "raw" field at all, and RemainderFromJson returns an
    // empty remainder for that.
    if (r.Empty()) return;
    Json raw = Json::object();
    if (!r.patches.empty()) {
        raw["bytes"] = Json::array();
        for (const StoredPatch& patch : r.patches)
            raw["bytes"].push_back({{"offset", patch.offset}, {"hex", HexText(patch.bytes)}});
    }
    if (r.size) raw["size"] = *r.size;
    if (r.headerCrc) raw["header_crc"] = *r.headerCrc;
    if (r.dataCrc) raw["data_crc"] = *r.dataCrc;
    j["raw"] = raw;
}

void CatalogBodyJson(const CatalogDescription& c, Json& j) {
    j["stale"] = c.stale;
    if (c.freeSpace != 0) j["free_space"] = c.freeSpace;
    if (c.unreferencedBytes != 0) j["unreferenced_bytes"] = c.unreferencedBytes;
    j["directories"] = Json::array();
    for (size_t i = 0; i < c.directories.size(); ++i) {
        Json directory = {{"path", Latin1ToUtf8(c.directories[i])}};
        // directoryFrames may be shorter than directories, as it grows only as far as the last
        // directory that needed a frame.
        if (i < c.directoryFrames.size()) RecordFrameJson(c.directoryFrames[i], directory);
        j["directories"].push_back(directory.size() == 1 ? directory["path"] : directory);
    }
    j["files"] = Json::array();
    for (const CatalogFileEntry& f : c.files) {
        Json file;
        const char* kind = CatalogKindName(f.kind);
        // A kind without a name is written as its number, which CatalogBodyFromJson accepts in
        // place of a name.
        file["kind"] = kind != nullptr ? Json(kind) : Json(f.kind);
        file["scope"] = f.scope;
        file["program_id_template"] = Hex8(f.programIdTemplate);
        file["directory"] = f.directoryNumber;
        file["data_version"] = DataVersionJson(f.dataVersionMajor, f.dataVersionMinor);
        file["locale"] = f.locale;
        file["path"] = Latin1ToUtf8(f.path);
        RecordFrameJson(f.frame, file);
        if (f.list) file["list"] = *f.list;
        j["files"].push_back(file);
    }
}

}  // namespace

Json DescriptionToJson(const Description& d, const TypeFileNames* types) {
    Json j;
    j["$schema"] = kDescriptionSchema;
    j["version"] = kDescriptionVersion;
    j["kind"] = DescribedKindName(d.kind);
    // Text kinds have no header, body or remainder, so they return before those are written. The
    // kept text comes first, as in BuildDescription.
    if (d.kind == DescribedKind::kFormat || d.kind == DescribedKind::kLanguageTable) {
        if (d.text) {
            j["text"] = Latin1ToUtf8(*d.text);
        } else {
            j["languages"] = Json::array();
            for (const LanguageLine& line : d.languageLines) {
                j["languages"].push_back({{"extension", Latin1ToUtf8(line.extension)},
                                          {"name_index", line.nameIndex},
                                          {"locale", line.locale},
                                          {"ms_locale_id", line.msLocaleId}});
            }
        }
        return j;
    }
    j["header"] = HeaderJson(d.header, d.kind);
    switch (d.kind) {
        case DescribedKind::kType:
            TypeBodyJson(d.type, d.cptValueForms, j);
            // Works on the finished JSON, so it has to follow TypeBodyJson; the member types of an
            // FPT below are named in the same way after FptBodyJson. Without type files an FPT's
            // members stay as FptBodyJson wrote them.
            NameTypeFileReferences(j, d.header.scope);
            break;
        case DescribedKind::kFpt:
            FptBodyJson(d.fpt, j);
            if (types != nullptr) NameMemberTypes(j, d.header.scope, *types);
            break;
        case DescribedKind::kLanguage:
            LanguageBodyJson(d.language, j);
            break;
        default:
            CatalogBodyJson(d.catalog, j);
            break;
    }
    RemainderJson(d.remainder, j);
    return j;
}

// ---- From JSON ----

namespace {

// A field of two to four numbers with their widths.
std::vector<uint32_t> NumberList(const Json& object, const char* key, const std::string& path,
                                 std::initializer_list<uint32_t> maxima) {
    // The list must be as long as maxima, and each number is checked against the maximum at its
    // own index. Callers can therefore index the result and cast to the field's width without
    // further tests.
    const std::string at = FieldPath(path, key);
    const Json& list = ArrayAt(Required(object, key, path), at);
    if (list.size() != maxima.size())
        throw DescriptionError(at, "expected " + std::to_string(maxima.size()) + " numbers");
    std::vector<uint32_t> numbers;
    size_t i = 0;
    for (uint32_t max : maxima) {
        numbers.push_back(UnsignedValue(list[i], ItemPath(at, i), max));
        ++i;
    }
    return numbers;
}

// An absent field gives seven zeros, but a list that is there must have all seven numbers; a short
// one is not filled up.
std::array<uint16_t, 7> Words(const Json& object, const char* key, const std::string& path) {
    const std::string at = FieldPath(path, key);
    std::array<uint16_t, 7> words{};
    if (!Has(object, key)) return words;
    const Json& list = ArrayAt(object.at(key), at);
    if (list.size() != 7) throw DescriptionError(at, "expected 7 numbers");
    for (size_t i = 0; i < 7; ++i)
        words[i] = static_cast<uint16_t>(UnsignedValue(list[i], ItemPath(at, i), 0xFFFF));
    return words;
}

// A data version as {"major": M, "minor": N}, or as the list [M, N] of older descriptions.
void DataVersionFromJson(const Json& object, const std::string& path, uint16_t& major,
                         uint8_t& minor) {
    const std::string at = FieldPath(path, "data_version");
    std::vector<uint32_t> version;
    // Both forms end in the same two-number vector with the same limits, 16 bits for major and 8
    // for minor, so the casts at the end lose nothing.
    if (Required(object, "data_version", path).is_object()) {
        const Json& parts = object.at("data_version");
        OnlyKnownFields(parts, at, {"major", "minor"});
        version = {UnsignedField(parts, "major", at, 0xFFFF),
                   UnsignedField(parts, "minor", at, 0xFF)};
    } else {
        version = NumberList(object, "data_version", path, {0xFFFF, 0xFF});
    }
    major = static_cast<uint16_t>(version[0]);
    minor = static_cast<uint8_t>(version[1]);
}

// The time stamp's fields as stored: each must fit its width; one outside the calendar (which
// the library reads as it is) is a warning.
void StampFromText(const Json& header, const std::string& path, HeaderFields& h,
                   std::vector<std::string>& warnings) {
    const std::string at = FieldPath(path, "time_stamp");
    // A description without a stamp gets a fixed one and not the current time, so building it
    // again gives the same header.
    const std::string text = TextField(header, "time_stamp", path, "2024-01-01 00:00:00");
    unsigned y, mo, d, hh, mm, ss;
    char end;
    // The trailing %c catches leftovers: a text that ends after the seconds fills 6 fields, and
    // one more character makes it 7, which is refused like a stamp with too few fields.
    if (std::sscanf(text.c_str(), "%5u-%3u-%3u %3u:%3u:%3u%c", &y, &mo, &d, &hh, &mm, &ss, &end) !=
        6)
        throw DescriptionError(at, "expected \"YYYY-MM-DD hh:mm:ss\"");
    // The scan widths still let 99999 or 999 through, more than the 16 bits of the year and the 8
    // bits of the other fields can hold. Without this check the casts below would cut them.
    if (y > 0xFFFF || std::max({mo, d, hh, mm, ss}) > 0xFF)
        throw DescriptionError(at, "a field beyond its stored width");
    // Each field is tested by itself; the day is not held against the length of its month.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || hh > 23 || mm > 59 || ss > 59)
        warnings.push_back(at + ": not a time of day and date");
    h.stampYear = static_cast<uint16_t>(y);
    h.stampMonth = static_cast<uint8_t>(mo);
    h.stampDay = static_cast<uint8_t>(d);
    h.stampHour = static_cast<uint8_t>(hh);
    h.stampMinute = static_cast<uint8_t>(mm);
    h.stampSecond = static_cast<uint8_t>(ss);
}

HeaderFields HeaderFromJson(const Json& root, DescribedKind kind,
                            std::vector<std::string>& warnings) {
    const std::string path = "header";
    const Json& j = ObjectAt(Required(root, "header", ""), path);
    // The list covers the fields of every kind. Whether "scope" and "program_id_template" fit this
    // kind is settled near the end of the function.
    OnlyKnownFields(
        j, path,
        {"format_version", "format_revision", "set", "magic", "version_text", "creator_text",
         "description_text", "info", "data_version", "time_stamp", "program_id_template", "scope"});
    HeaderFields h;
    h.formatVersion = static_cast<uint8_t>(UnsignedField(j, "format_version", path, 255));
    uint8_t lowest = 0, highest = 0;
    // The limits depend on the kind, so the kind must be known before the header is read.
    // DecodeDescription asks for the same limits when it reads a file.
    VemoSupportedFormats(KindCode(kind), &lowest, &highest);
    if (h.formatVersion < lowest || h.formatVersion > highest) {
        throw DescriptionError(FieldPath(path, "format_version"),
                               "not supported for this kind (" + std::to_string(lowest) + " to " +
                                   std::to_string(highest) + ")");
    }
    h.formatRevision = static_cast<uint8_t>(UnsignedField(j, "format_revision", path, 255, 0));
    const std::string set = TextField(j, "set", path, "standard");
    if (set != "standard" && set != "user")
        throw DescriptionError(FieldPath(path, "set"), "expected \"standard\" or \"user\"");
    h.userSet = set == "user";
    if (Has(j, "magic")) {
        h.magic = TextField(j, "magic", path);
        // TextField has already turned the text into Latin-1, so this counts stored bytes and not
        // UTF-8 bytes.
        if (h.magic.size() != 4)
            throw DescriptionError(FieldPath(path, "magic"), "expected 4 characters");
    }
    // The sizes are those of the stored fields, and the longest text allowed is one byte less: 251
    // bytes for version_text, 255 for the other two. Both arrays are walked by one index, so their
    // order must match.
    const std::pair<const char*, size_t> texts[] = {
        {"version_text", 252}, {"creator_text", 256}, {"description_text", 256}};
    std::string* fields[] = {&h.versionText, &h.creatorText, &h.descriptionText};
    for (size_t i = 0; i < 3; ++i) {
        *fields[i] = TextField(j, texts[i].first, path, "");
        if (fields[i]->size() > texts[i].second - 1)
            throw DescriptionError(FieldPath(path, texts[i].first),
                                   "longer than " + std::to_string(texts[i].second - 1) + " bytes");
    }
    if (Has(j, "info")) {
        auto info = NumberList(j, "info", path, {0xFF, 0xFFFFFF, 0xFF, 0xFFFFFF});
        h.infoByteA = static_cast<uint8_t>(info[0]);
        h.infoValueA = info[1];
        h.infoByteB = static_cast<uint8_t>(info[2]);
        h.infoValueB = info[3];
    }
    // When the field is absent the version keeps the defaults of HeaderFields.
    if (Has(j, "data_version"))
        DataVersionFromJson(j, path, h.dataVersionMajor, h.dataVersionMinor);
    StampFromText(j, path, h, warnings);
    // A resource must give both fields. A catalog may give neither, and if both are there the
    // error names "scope".
    if (IsResource(kind)) {
        h.programId = Id8(j, "program_id_template", path);
        h.scope = static_cast<uint8_t>(UnsignedField(j, "scope", path, 255));
        if (h.scope > 6) warnings.push_back(FieldPath(path, "scope") + ": above 6");
    } else if (Has(j, "program_id_template") || Has(j, "scope")) {
        throw DescriptionError(FieldPath(path, Has(j, "scope") ? "scope" : "program_id_template"),
                               "a catalog has none");
    }
    return h;
}

// Offsets in a description stay below this, so a description cannot ask for a huge file.
constexpr uint32_t kMaxOffset = 0x10000000;

// An absent field gives no value, which stays apart from a given offset of 0. The limit itself is
// still accepted.
std::optional<uint32_t> PlaceField(const Json& j, const char* key, const std::string& path) {
    if (!Has(j, key)) return std::nullopt;
    return UnsignedField(j, key, path, kMaxOffset);
}

template <typename T>
std::optional<T> OptionalField(const Json& j, const char* key, const std::string& path,
                               uint32_t max) {
    // The caller's max must fit into T, since the cast would otherwise cut the number without an
    // error.
    if (!Has(j, key)) return std::nullopt;
    return static_cast<T>(UnsignedField(j, key, path, max));
}

template <typename T, typename F>
std::vector<std::optional<T>> EntriesFromJson(const Json& root, const char* key, F fromJson) {
    // A missing list counts as no entries, while a null inside the list holds an empty place, so
    // the entries after it keep their positions. This undoes Entries.
    std::vector<std::optional<T>> entries;
    if (!Has(root, key)) return entries;
    const Json& list = ArrayAt(root.at(key), key);
    if (list.size() > 0xFFFF) throw DescriptionError(key, "more than 65535 entries");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = ItemPath(key, i);
        entries.push_back(list[i].is_null()
                              ? std::nullopt
                              : std::optional<T>(fromJson(ObjectAt(list[i], path), path)));
    }
    return entries;
}

StoredTypeRecord TypeRecordFromJson(const Json& j, const std::string& path, uint8_t version,
                                    bool cpt, std::vector<std::string>& warnings) {
    // A definition given as hex is not checked for a stored prefix. TypeRecordJson falls back to
    // hex for just such names, and they must be buildable again.
    if (!Has(j, "definition")) CheckStoredTypeName(j, path);
    Bytes definition = Has(j, "definition") ? BytesField(j, "definition", path)
                                            : DefinitionFromJson(j, version, path, &warnings);
    Bytes after;
    if (Has(j, "cp_values")) {
        const std::string at = FieldPath(path, "cp_values");
        const Json& values = ObjectAt(j.at("cp_values"), at);
        OnlyKnownFields(values, at, {"flags", "values"});
        const auto flags = static_cast<uint8_t>(UnsignedField(values, "flags", at, 255));
        const std::string listAt = FieldPath(at, "values");
        const Json& list = ArrayAt(Required(values, "values", at), listAt);
        // The same count as in TypeRecordJson: one array plus one for each of the bits 0x01, 0x02
        // and 0x08. Flags 0x0B need four entries, flags 0 need one.
        const size_t arrays = 1 + std::popcount(static_cast<unsigned>(flags & 0x0B));
        if (list.size() != arrays)
            throw DescriptionError(
                listAt, "expected " + std::to_string(arrays) + " value arrays for these flags");
        std::vector<Bytes> parts;
        // A value stands empty here; EncodeGivenValues puts its bytes in once the type is read.
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string ip = ItemPath(listAt, i);
            if (list[i].is_null()) throw DescriptionError(ip, "expected hex or a value");
            const bool hex = IsHexItem(list[i]);
            parts.push_back(hex ? HexBytes(list[i].get<std::string>(), ip) : Bytes());
            // Hex arrays must match the first in length, as the stored block has no length for
            // each. If the first entry is a value, its part is still empty and there is no length
            // to compare with yet.
            if (hex && !parts[0].empty() && parts[i].size() != parts[0].size())
                throw DescriptionError(ip, "not as long as the first value array");
        }
        after = CptValueBlock(flags, parts);
    } else if (cpt && !Has(j, "after_definition") && !Has(j, "definition")) {
        throw DescriptionError(FieldPath(path, "cp_values"), "missing");
    }
    // If both fields are given, these bytes replace the block built from "cp_values".
    if (Has(j, "after_definition")) after = BytesField(j, "after_definition", path);
    StoredTypeRecord record(std::move(definition), std::move(after));
    // The defaults mirror the fields TypeRecordJson leaves out: 0 for the numbers, true for the
    // name index, and no value for the offset.
    record.obsolete = static_cast<uint8_t>(UnsignedField(j, "obsolete", path, 255, 0));
    record.entryNumber = static_cast<uint16_t>(UnsignedField(j, "entry_number", path, 0xFFFF, 0));
    record.inNameIndex = BoolField(j, "in_name_index", path, true);
    if (Has(j, "reserved")) {
        const auto words = NumberList(j, "reserved", path, {0xFFFF, 0xFFFF});
        record.reserved = {static_cast<uint16_t>(words[0]), static_cast<uint16_t>(words[1])};
    }
    record.at = PlaceField(j, "at", path);
    return record;
}

// Builds one set from its fields and then its members in list order. Only "tag" and "members" are
// required; an empty member list is accepted, and a member must have both a value and a name.
StoredEnumSet EnumSetFromJson(const Json& j, const std::string& path) {
    OnlyKnownFields(j, path,
                    {"tag", "file_name", "set_number", "indexed", "reserved", "at", "members"});
    StoredEnumSet set(TextField(j, "tag", path), TextField(j, "file_name", path, ""));
    set.setNumber = static_cast<uint16_t>(UnsignedField(j, "set_number", path, 0xFFFF, 0));
    set.indexed = BoolField(j, "indexed", path, true);
    set.reserved = static_cast<uint16_t>(UnsignedField(j, "reserved", path, 0xFFFF, 0));
    set.at = PlaceField(j, "at", path);
    const std::string at = FieldPath(path, "members");
    const Json& members = ArrayAt(Required(j, "members", path), at);
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string mp = ItemPath(at, i);
        const Json& m = ObjectAt(members[i], mp);
        OnlyKnownFields(m, mp, {"value", "name", "info", "name_offset"});
        uint32_t infoByte = 0, infoValue = 0;
        if (Has(m, "info")) {
            auto info = NumberList(m, "info", mp, {0xFF, 0xFFFFFF});
            infoByte = info[0];
            infoValue = info[1];
        }
        const std::string name = TextField(m, "name", mp);
        // Counted in Latin-1 bytes after the conversion, so a name of 255 accented letters still
        // passes although its UTF-8 form is twice as long.
        if (name.size() > 255) throw DescriptionError(FieldPath(mp, "name"), "longer than 255");
        set.members.emplace_back(static_cast<uint8_t>(UnsignedField(m, "value", mp, 255)), name,
                                 static_cast<uint8_t>(infoByte), infoValue);
        set.members.back().nameOffset = OptionalField<uint16_t>(m, "name_offset", mp, 0xFFFF);
    }
    return set;
}

void TypeBodyFromJson(const Json& j, Description& d) {
    TypeFileContent& c = d.type;
    // This comes first because the records below are read by c.formatVersion.
    CopyHeaderIdentity(d.header, c);
    c.infoWords1 = Words(j, "info_words1", "");
    c.infoWords2 = Words(j, "info_words2", "");
    c.unsortedNameIndex = BoolField(j, "unsorted_name_index", "", false);
    const uint8_t v = c.formatVersion;
    std::vector<std::string>& warnings = d.warnings;
    // The fourth argument is the only difference between the two lists: true for CPTs, which makes
    // missing values an error. Both collect their warnings in d.
    c.nvts = EntriesFromJson<StoredTypeRecord>(j, "nvts", [&](const Json& e, const std::string& p) {
        return TypeRecordFromJson(e, p, v, false, warnings);
    });
    c.cpts = EntriesFromJson<StoredTypeRecord>(j, "cpts", [&](const Json& e, const std::string& p) {
        return TypeRecordFromJson(e, p, v, true, warnings);
    });
    c.enumSets = EntriesFromJson<StoredEnumSet>(j, "enum_sets", EnumSetFromJson);
}

FptInfoPairs InfoPairsFromJson(const Json& j, const std::string& path) {
    FptInfoPairs info;
    if (!Has(j, "info")) return info;
    auto v = NumberList(j, "info", path, {0xFF, 0xFFFFFF, 0xFF, 0xFFFFFF});
    info.byte1 = static_cast<uint8_t>(v[0]);
    info.value1 = v[1];
    info.byte2 = static_cast<uint8_t>(v[2]);
    info.value2 = v[3];
    return info;
}

template <size_t N>
void ValuesFromJson(const Json& j, const std::string& path, uint32_t length, uint8_t flags,
                    const std::array<uint8_t, N>& bits, std::array<Bytes, N>& values) {
    // With no value length nothing is read, even if flags are set, which matches the writing side:
    // it leaves "values" out then.
    if (length == 0) return;
    const std::string at = FieldPath(path, "values");
    const Json& list = ArrayAt(Required(j, "values", path), at);
    if (list.size() != N) throw DescriptionError(at, "expected " + std::to_string(N) + " entries");
    for (size_t i = 0; i < N; ++i) {
        const std::string ip = ItemPath(at, i);
        // A slot whose flag is clear must be null; a value there would be dropped without a word,
        // so it is an error. With length 2 and flags 0x01, an NV member needs [null, "0A0B",
        // null].
        if (!(flags & bits[i])) {
            if (!list[i].is_null())
                throw DescriptionError(ip, "not stored with these flags (null expected)");
            continue;
        }
        values[i] = HexBytes(TextValue(list[i], ip), ip);
        // The length is stored once for all values of the member, so each must have exactly that
        // many bytes.
        if (values[i].size() != length)
            throw DescriptionError(ip,
                                   "expected " + std::to_string(length) + " bytes (value_length)");
    }
}

template <typename Member>
void MemberFrameFromJson(const Json& j, const std::string& path, Member& m) {
    if (Has(j, "extra")) m.extra = BytesField(j, "extra", path);
    m.recordLength = OptionalField<uint16_t>(j, "record_length", path, 0xFFFF);
}

// Only the name is required; the numbers default to 0. The flags and the value length are read
// before the values, because ValuesFromJson needs both to know which slots must be filled and how
// long they are.
FptNvMember NvMemberFromJson(const Json& j, const std::string& path) {
    OnlyKnownFields(
        j, path,
        {"name", "member_number", "lead_byte", "info", "attribute_byte", "attribute_value", "flags",
         "value_length", "values", "extra", "record_length"});
    FptNvMember m;
    m.name = TextField(j, "name", path);
    m.memberNumber = static_cast<uint16_t>(UnsignedField(j, "member_number", path, 0xFFFF, 0));
    m.leadByte = static_cast<uint8_t>(UnsignedField(j, "lead_byte", path, 255, 0));
    m.info = InfoPairsFromJson(j, path);
    m.attributeByte = static_cast<uint8_t>(UnsignedField(j, "attribute_byte", path, 255, 0));
    m.attributeValue = static_cast<uint16_t>(UnsignedField(j, "attribute_value", path, 0xFFFF, 0));
    m.memberFlags = static_cast<uint8_t>(UnsignedField(j, "flags", path, 255, 0));
    m.valueLength = static_cast<uint8_t>(UnsignedField(j, "value_length", path, 255, 0));
    // These bits are in the order NvMemberJson writes the slots; the two lists have to change
    // together.
    ValuesFromJson(j, path, m.valueLength, m.memberFlags, std::array<uint8_t, 3>{0x02, 0x01, 0x04},
                   m.values);
    MemberFrameFromJson(j, path, m);
    return m;
}

FptCpMember CpMemberFromJson(const Json& j, const std::string& path) {
    OnlyKnownFields(j, path,
                    {"name", "attribute_word", "member_number", "array_details", "lead_byte",
                     "info", "attribute_byte", "attribute_value", "member_byte", "value_flags",
                     "value_length", "values", "extra", "record_length"});
    FptCpMember m;
    m.name = TextField(j, "name", path);
    m.attributeWord = static_cast<uint16_t>(UnsignedField(j, "attribute_word", path, 0xFFFF, 0));
    m.memberNumber = static_cast<uint16_t>(UnsignedField(j, "member_number", path, 0xFFFF, 0));
    // Absent for formats below 4, where CpMemberJson does not write it; the two details then keep
    // the defaults of FptCpMember.
    if (Has(j, "array_details")) {
        auto details = NumberList(j, "array_details", path, {0xFFFF, 0xFFFF});
        m.arrayDetail1 = static_cast<uint16_t>(details[0]);
        m.arrayDetail2 = static_cast<uint16_t>(details[1]);
    }
    m.leadByte = static_cast<uint8_t>(UnsignedField(j, "lead_byte", path, 255, 0));
    m.info = InfoPairsFromJson(j, path);
    m.attributeByte = static_cast<uint8_t>(UnsignedField(j, "attribute_byte", path, 255, 0));
    m.attributeValue = static_cast<uint16_t>(UnsignedField(j, "attribute_value", path, 0xFFFF, 0));
    m.memberByte = static_cast<uint8_t>(UnsignedField(j, "member_byte", path, 255, 0));
    m.valueFlags = static_cast<uint8_t>(UnsignedField(j, "value_flags", path, 255, 0));
    m.valueLength = static_cast<uint16_t>(UnsignedField(j, "value_length", path, 0xFFFF, 0));
    ValuesFromJson(j, path, m.valueLength, m.valueFlags,
                   std::array<uint8_t, 4>{0x04, 0x02, 0x01, 0x08}, m.values);
    MemberFrameFromJson(j, path, m);
    return m;
}

// The second part of a count of `members` members: given as the two parts [first, second],
// as show prints it, or as the second part alone (older descriptions). The first part must fit
// in 8 bits too.
uint8_t CountPart(const Json& j, const char* key, const std::string& path, size_t members) {
    // Each part holds at most 255, so low is what the second part must take over. 300 members give
    // low 45 and high 255, while 10 members give low 0 and high 10. Without the field the second
    // part is low, which makes the first as large as it can be. The caller has limited members to
    // 510, so low never passes 255.
    const std::string at = FieldPath(path, key);
    const uint32_t low = members > 255 ? static_cast<uint32_t>(members - 255) : 0;
    const uint32_t high = static_cast<uint32_t>(std::min<size_t>(members, 255));
    uint32_t part = low;
    if (Has(j, key) && j.at(key).is_array()) {
        const auto parts = NumberList(j, key, path, {255, 255});
        // The parts must match the members really listed, so adding a member by hand means
        // changing the count as well. For 300 members [200, 100] is as good as [255, 45].
        if (parts[0] + parts[1] != members)
            throw DescriptionError(at, "the parts add up to " +
                                           std::to_string(parts[0] + parts[1]) + ", not to the " +
                                           std::to_string(members) + " members");
        part = parts[1];
    } else {
        part = UnsignedField(j, key, path, high, low);
    }
    // Matters for the single-number form: 300 members with a second part of 20 would leave 280 for
    // the first, more than 8 bits hold. In the pair form the limits and the sum already rule this
    // out.
    if (part < low)
        throw DescriptionError(at, "at least " + std::to_string(low) + " with " +
                                       std::to_string(members) + " members");
    return static_cast<uint8_t>(part);
}

FptProfile ProfileFromJson(const Json& j, const std::string& path) {
    OnlyKnownFields(
        j, path,
        {"name", "key", "entry_number", "obsolete", "inherit", "info", "nv_counts", "cp_counts",
         "tail_byte", "indexed", "reserved", "at", "nv_members", "cp_members"});
    FptProfile p;
    p.name = TextField(j, "name", path);
    p.key = static_cast<uint16_t>(UnsignedField(j, "key", path, 0xFFFF));
    // Kept unset when absent, so that a given 0 is still told apart from no number.
    if (Has(j, "entry_number"))
        p.entryNumber = static_cast<uint16_t>(UnsignedField(j, "entry_number", path, 0xFFFF));
    p.obsolete = static_cast<uint8_t>(UnsignedField(j, "obsolete", path, 255, 0));
    p.inherit = static_cast<uint8_t>(UnsignedField(j, "inherit", path, 255, 0));
    p.info = InfoPairsFromJson(j, path);
    p.tailByte = static_cast<uint8_t>(UnsignedField(j, "tail_byte", path, 255, 0));
    p.indexed = BoolField(j, "indexed", path, true);
    p.reserved = static_cast<uint16_t>(UnsignedField(j, "reserved", path, 0xFFFF, 0));
    p.at = PlaceField(j, "at", path);
    for (const char* key : {"nv_members", "cp_members"}) {
        const std::string at = FieldPath(path, key);
        if (!Has(j, key)) continue;
        const Json& list = ArrayAt(j.at(key), at);
        // Two 8-bit count parts: up to 510 members, the first part at most 255.
        if (list.size() > 510) throw DescriptionError(at, "more than 510 members");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string mp = ItemPath(at, i);
            // The first letter tells the two keys of the loop apart, "nv_members" from
            // "cp_members".
            if (key[0] == 'n') {
                p.nvMembers.push_back(NvMemberFromJson(ObjectAt(list[i], mp), mp));
            } else {
                p.cpMembers.push_back(CpMemberFromJson(ObjectAt(list[i], mp), mp));
            }
        }
    }
    // The counts can be read only after both member lists, since CountPart checks them against the
    // list sizes.
    p.nvCount2 = CountPart(j, "nv_counts", path, p.nvMembers.size());
    p.cpCount2 = CountPart(j, "cp_counts", path, p.cpMembers.size());
    return p;
}

void FptBodyFromJson(const Json& j, Description& d) {
    FptFile& f = d.fpt;
    CopyHeaderIdentity(d.header, f);
    f.infoWords1 = Words(j, "info_words1", "");
    f.infoWords2 = Words(j, "info_words2", "");
    f.reverseIndexes = BoolField(j, "reverse_indexes", "", false);
    // Empty profile places are given as null and stay empty, as for the entries of a type file.
    f.entries = EntriesFromJson<FptProfile>(j, "profiles", ProfileFromJson);
}

LanguageString StringFromJson(const Json& j, const std::string& path) {
    OnlyKnownFields(j, path,
                    {"text", "text_form", "lead_field", "reserved", "record_length", "at"});
    LanguageString s = Text(TextField(j, "text", path),
                            static_cast<uint8_t>(UnsignedField(j, "text_form", path, 255, 0)));
    s.leadField = OptionalField<uint32_t>(j, "lead_field", path, 0xFFFFFF);
    s.reserved = static_cast<uint16_t>(UnsignedField(j, "reserved", path, 0xFFFF, 0));
    s.recordLength = OptionalField<uint16_t>(j, "record_length", path, 0xFFFF);
    s.at = PlaceField(j, "at", path);
    return s;
}

void LanguageBodyFromJson(const Json& j, Description& d) {
    LanguageFile& l = d.language;
    CopyHeaderIdentity(d.header, l);
    l.locale = UnsignedField(j, "locale", "", 0xFFFFFFFF);
    l.extraField = UnsignedField(j, "extra_field", "", 0xFFFFFF, 0);
    const Json& list = ArrayAt(Required(j, "strings", ""), "strings");
    if (list.size() > 0xFFFFFF) throw DescriptionError("strings", "too many strings");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = ItemPath("strings", i);
        LanguageString s;
        // The three forms LanguageBodyJson writes: null for no string, an object when fields
        // beside the text are given, and a plain text otherwise.
        if (list[i].is_null()) {
            s = EmptyString();
        } else if (list[i].is_object()) {
            s = StringFromJson(list[i], path);
        } else {
            s = Text(TextValue(list[i], path));
        }
        // Measured on the converted text, so in stored bytes; 0xFFFF - 4 is 65531, the figure in
        // the message.
        if (s.text.size() > 0xFFFF - 4) throw DescriptionError(path, "longer than 65531 bytes");
        if (s.text.find('\0') != std::string::npos)
            d.warnings.push_back(path + ": holds a NUL character; readers see the text before it");
        l.strings.push_back(std::move(s));
    }
}

CatalogRecordFrame RecordFrameFromJson(const Json& j, const std::string& path) {
    CatalogRecordFrame frame;
    frame.number = OptionalField<uint16_t>(j, "number", path, 0xFFFF);
    frame.length = OptionalField<uint16_t>(j, "length", path, 0xFFFF);
    frame.at = PlaceField(j, "at", path);
    return frame;
}

// Reads back what RemainderJson wrote. Offsets, the length of a patch and the file size are all
// held to kMaxOffset, so that no single one of them can ask for a huge buffer. Each part may be
// missing and then stays unset.
StoredRemainder RemainderFromJson(const Json& root) {
    StoredRemainder r;
    if (!Has(root, "raw")) return r;
    const std::string path = "raw";
    const Json& j = ObjectAt(root.at("raw"), path);
    OnlyKnownFields(j, path, {"bytes", "size", "header_crc", "data_crc"});
    if (Has(j, "bytes")) {
        const std::string at = FieldPath(path, "bytes");
        const Json& list = ArrayAt(j.at("bytes"), at);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string ip = ItemPath(at, i);
            const Json& patch = ObjectAt(list[i], ip);
            OnlyKnownFields(patch, ip, {"offset", "hex"});
            r.patches.push_back(
                {UnsignedField(patch, "offset", ip, kMaxOffset), BytesField(patch, "hex", ip)});
            if (r.patches.back().bytes.size() > kMaxOffset)
                throw DescriptionError(FieldPath(ip, "hex"), "too long");
        }
    }
    r.size = OptionalField<size_t>(j, "size", path, kMaxOffset);
    r.headerCrc = OptionalField<uint16_t>(j, "header_crc", path, 0xFFFF);
    r.dataCrc = OptionalField<uint16_t>(j, "data_crc", path, 0xFFFF);
    return r;
}

void CatalogBodyFromJson(const Json& j, Description& d) {
    CatalogDescription& c = d.catalog;
    c.formatVersion = d.header.formatVersion;
    c.stale = BoolField(j, "stale", "", false);
    c.freeSpace = UnsignedField(j, "free_space", "", kMaxOffset, 0);
    c.unreferencedBytes = UnsignedField(j, "unreferenced_bytes", "", kMaxOffset, 0);
    // The directories are read before the files because each file's directory number is checked
    // against the length of this list.
    const Json& dirs = ArrayAt(Required(j, "directories", ""), "directories");
    for (size_t i = 0; i < dirs.size(); ++i) {
        const std::string path = ItemPath("directories", i);
        if (!dirs[i].is_object()) {
            c.directories.push_back(TextValue(dirs[i], path));
            continue;
        }
        OnlyKnownFields(dirs[i], path, {"path", "number", "length", "at"});
        c.directories.push_back(TextField(dirs[i], "path", path));
        // Frames are stored only when a directory is given as an object. The resize fills the gap
        // before it with empty frames: a plain text followed by an object gives two frames, the
        // first empty. Plain texts after the last object add none, which is why CatalogBodyJson
        // checks the index.
        c.directoryFrames.resize(i + 1);
        c.directoryFrames[i] = RecordFrameFromJson(dirs[i], path);
    }
    const Json& files = ArrayAt(Required(j, "files", ""), "files");
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = ItemPath("files", i);
        const Json& f = ObjectAt(files[i], path);
        OnlyKnownFields(f, path,
                        {"kind", "scope", "program_id_template", "directory", "data_version",
                         "locale", "path", "number", "length", "at", "list"});
        CatalogFileEntry entry;
        const Json& kind = Required(f, "kind", path);
        bool known = false;
        // The names come from CatalogKindName, so reading accepts the same words that writing
        // uses.
        for (uint8_t k = VEMO_FILE_LANGUAGE; k <= VEMO_FILE_FORMAT; ++k) {
            if (kind.is_string() && kind.get<std::string>() == CatalogKindName(k)) {
                entry.kind = k;
                known = true;
            }
        }
        // A kind that matched no name must be a number up to 255. A misspelt name ends here as
        // well and fails as "expected a whole number, found a text".
        if (!known)
            entry.kind = static_cast<uint8_t>(UnsignedValue(kind, FieldPath(path, "kind"), 255));
        entry.scope = static_cast<uint8_t>(UnsignedField(f, "scope", path, 255));
        entry.programIdTemplate = Id8(f, "program_id_template", path);
        entry.directoryNumber = static_cast<uint16_t>(UnsignedField(f, "directory", path, 0xFFFF));
        // 0 is a file added by itself; a number beyond the list the library keeps as it is.
        if (entry.directoryNumber > c.directories.size())
            d.warnings.push_back(FieldPath(path, "directory") + ": names no directory of the list");
        DataVersionFromJson(f, path, entry.dataVersionMajor, entry.dataVersionMinor);
        entry.locale = UnsignedField(f, "locale", path, 0xFFFFFFFF, 0);
        entry.path = TextField(f, "path", path);
        entry.frame = RecordFrameFromJson(f, path);
        entry.list = OptionalField<uint8_t>(f, "list", path, 4);
        // Comparing an optional with 0 is true only if it holds a 0, so an absent list number
        // passes. Together with the maximum above, 1 to 4 remain.
        if (entry.list == 0) throw DescriptionError(FieldPath(path, "list"), "below 1");
        c.files.push_back(std::move(entry));
    }
}

// Tries each kind's written name, so a value that is not a text, or is no such name, ends in the
// error that lists the choices.
DescribedKind KindFromJson(const Json& j) {
    const Json& kind = Required(j, "kind", "");
    for (DescribedKind k :
         {DescribedKind::kCatalog, DescribedKind::kLanguage, DescribedKind::kType,
          DescribedKind::kFpt, DescribedKind::kFormat, DescribedKind::kLanguageTable}) {
        if (kind.is_string() && kind.get<std::string>() == DescribedKindName(k)) return k;
    }
    throw DescriptionError("kind",
                           "expected catalog, language, type, fpt, format or language_table");
}

void TextFromJson(const Json& j, Description& d) {
    // A given text decides the form: "languages" beside it is then an unknown field. A format file
    // has only this form, while a language table may give its lines instead.
    if (Has(j, "text")) {
        OnlyKnownFields(j, "", {"$schema", "version", "kind", "text"});
        d.text = TextField(j, "text", "");
        return;
    }
    if (d.kind != DescribedKind::kLanguageTable) throw DescriptionError("text", "missing");
    OnlyKnownFields(j, "", {"$schema", "version", "kind", "languages"});
    const Json& list = ArrayAt(Required(j, "languages", ""), "languages");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = ItemPath("languages", i);
        const Json& line = ObjectAt(list[i], path);
        OnlyKnownFields(line, path, {"extension", "name_index", "locale", "ms_locale_id"});
        LanguageLine l;
        l.extension = TextField(line, "extension", path);
        if (l.extension.empty() || l.extension.find_first_of(" \t\r\n") != std::string::npos)
            throw DescriptionError(FieldPath(path, "extension"), "empty or holds blanks");
        // The one signed number in these readers, hence IntegerValue with the full 32-bit range in
        // place of UnsignedField.
        l.nameIndex =
            static_cast<int32_t>(IntegerValue(Required(line, "name_index", path),
                                              FieldPath(path, "name_index"), INT32_MIN, INT32_MAX));
        l.locale = UnsignedField(line, "locale", path, 0xFFFFFFFF);
        l.msLocaleId = UnsignedField(line, "ms_locale_id", path, 0xFFFFFFFF, 0);
        d.languageLines.push_back(std::move(l));
    }
}

}  // namespace

Description DescriptionFromJson(const Json& shown, const TypeFileNames* types) {
    // Checked first, so that a list or a bare value gets a clear error before anything looks for
    // fields in it.
    ObjectAt(shown, "(the description)");
    // What show notes about the file it read (failing CRCs, entries the library cannot decode)
    // is no part of the file to build.
    Json j = CurrentVocabulary(shown);
    // Taken before the two erasures, so that it sees the description with its notes still in
    // place.
    const bool givesStoredBytes = GivesStoredBytes(j);
    j.erase("crc_fails");
    j.erase("undecoded");
    const Json& version = Required(j, "version", "");
    // The version is checked before the kind and the fields, so a description from a newer format
    // is refused for its version and not for some field unknown here.
    const uint32_t written = UnsignedValue(version, "version", 0xFFFF);
    if (written < kOldestDescriptionVersion || written > kDescriptionVersion)
        throw DescriptionError("version", "this vemo reads versions " +
                                              std::to_string(kOldestDescriptionVersion) + " to " +
                                              std::to_string(kDescriptionVersion));
    if (Has(j, "descriptions"))
        throw DescriptionError("descriptions",
                               "the descriptions of several files; build one at a time");
    Description d;
    d.givesStoredBytes = givesStoredBytes;
    d.kind = KindFromJson(j);
    d.fileKind = KindCode(d.kind);
    if (d.kind == DescribedKind::kFormat || d.kind == DescribedKind::kLanguageTable) {
        TextFromJson(j, d);
        return d;
    }
    // The bodies below copy from d.header and use its scope, so it is filled before the switch.
    d.header = HeaderFromJson(j, d.kind, d.warnings);
    switch (d.kind) {
        case DescribedKind::kType:
            OnlyKnownFields(
                j, "",
                {"$schema", "version", "kind", "header", "info_words1", "info_words2",
                 "unsorted_name_index", "nvts", "cpts", "enum_sets", "raw", "crc_fails"});
            {
                // Names are resolved into a copy first, and the body and the checks both read that
                // copy. The braces are needed because a later case label may not jump past the
                // initialisation of resolved.
                const Json resolved = ResolveTypeFileNames(j, d.header.scope);
                TypeBodyFromJson(resolved, d);
                CheckTypeFile(resolved, d.header, d.warnings);
                // Runs last because it fills in the values that TypeRecordFromJson left empty, and
                // for that the types in d must already be read.
                if (Has(resolved, "cpts")) EncodeGivenValues(resolved.at("cpts"), d);
            }
            break;
        case DescribedKind::kFpt:
            OnlyKnownFields(j, "",
                            {"$schema", "version", "kind", "header", "info_words1", "info_words2",
                             "reverse_indexes", "profiles", "raw", "crc_fails"});
            {
                // Unlike the writing side, which skips the naming when types is null, this step
                // runs every time, with an empty set if no type files were given.
                const Json resolved = ResolveMemberTypes(
                    j, d.header.scope, types != nullptr ? *types : TypeFileNames{});
                FptBodyFromJson(resolved, d);
                CheckFptFile(resolved, d.warnings);
            }
            break;
        case DescribedKind::kLanguage:
            OnlyKnownFields(j, "",
                            {"$schema", "version", "kind", "header", "locale", "extra_field",
                             "strings", "raw", "crc_fails"});
            LanguageBodyFromJson(j, d);
            break;
        default:
            OnlyKnownFields(j, "",
                            {"$schema", "version", "kind", "header", "stale", "free_space",
                             "unreferenced_bytes", "directories", "files", "raw", "crc_fails"});
            CatalogBodyFromJson(j, d);
            break;
    }
    // Reached by every kind with a header; the text kinds returned earlier, and for them "raw" is
    // an unknown field.
    d.remainder = RemainderFromJson(j);
    return d;
}

}  // namespace vemo
