/*
 * Builds the input files for the sweep in memory, one per row of the case table. BuildValidFile
 * picks a builder by kind; the builder fills a writer's description, has the writer turn it into
 * bytes, and lists the names, keys or IDs to query. For the binary kinds it then reads the start
 * of the records back from the finished header and works out which index bytes are merely carried;
 * text kinds return before that step. The helpers at the top supply type definitions, members and
 * entries with fixed, recognisable contents, so each build gives the same description for the same
 * case. Sizes and counts are repeated by hand between the helpers and the builders, so a change to
 * one must be matched in the other.
 */
#include "testing/valid_files.h"

#include <optional>
#include <string>

#include "testing/locales.h"
#include "vemo32r.h"
#include "writer/catalog_writer.h"
#include "writer/format_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_table_writer.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

namespace sweep {

namespace {

using namespace vemo_writer;

// The format, FPT and language files are built for this ID. The catalog also has entries under
// kOtherDevice, and varies its last byte to get a run of further models.
constexpr ProgramId kDevice = {0x80, 0x00, 0x0C, 0x50, 0x3C, 0x03, 0x04, 0x11};
constexpr ProgramId kOtherDevice = {0x90, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x01};

// Counts upward from first and wraps at 256, so Filled(3, 254) gives 254, 255, 0. A size of 0
// gives an empty array.
Bytes Filled(size_t size, uint8_t first) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// The NVT and CPT definitions; each comment gives the root size S of the decoded tree.
Bytes TempType(uint8_t v, const char* name) {  // S 1
    TypeDefinition def(v);
    // The one definition here that passes a NodeInfo as well as limits.
    def.Scalar(name, VEMO_TYPE_UNSIGNED_CHAR, Bounds(5, 240), NodeInfo(7, 0x123456, 8, 0xABCDEF));
    return def.Data();
}

// One byte for a, two for b and four for c make the 7 that TypeFile passes to Cpt for "cfg". A
// change of members must change that number too.
Bytes PairType(uint8_t v, const char* name) {  // S 7
    TypeDefinition def(v);
    // The count given to Struct is the number of members chained after it.
    def.Struct(name, 3)
        .Scalar("a", VEMO_TYPE_UNSIGNED_CHAR, Bounds(1, 200).Factors(10, 2, 3))
        .Scalar("b", VEMO_TYPE_SIGNED_LONG, TypeLimits().Invalid(0x7FFF))
        .Scalar("c", VEMO_TYPE_FLOAT, Bounds(-1.5, 1000));
    return def.Data();
}

Bytes BitsType(uint8_t v) {
    TypeDefinition def(v);
    // The two bitfields share one byte: lo takes three bits from bit 0 and hi the five from bit 3.
    // Limits of -4 to 3 are the full range of a signed three-bit field.
    def.Struct("bits", 3)
        .Bitfield("lo", true, 0, 3, Bounds(-4, 3))
        .Bitfield("hi", false, 3, 5, TypeLimits())
        .Enum("mode", 1, 2, Bounds(0, 5));
    return def.Data();
}

// The Struct chained after Array describes one element, and its two members follow it. The size is
// 1 for n plus 4 elements of 2 + 2 bytes, which gives 17.
Bytes ArrayType(uint8_t v, const char* name) {  // S 17
    TypeDefinition def(v);
    def.Struct(name, 2)
        .Scalar("n", VEMO_TYPE_UNSIGNED_SHORT, TypeLimits())
        .Array("data", 4)
        .Struct("", 2)
        .Scalar("x", VEMO_TYPE_SIGNED_LONG, TypeLimits())
        .Scalar("y", VEMO_TYPE_UNSIGNED_LONG, Bounds(0, 1000).Factors(5, 0xFFFE, 1));
    return def.Data();
}

Bytes BlobType(uint8_t v) {  // S 250
    TypeDefinition def(v);
    def.Struct("blob", 1).Array("bytes", 250).Scalar("", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits());
    return def.Data();
}

// Both members are four bytes wide and start at the same place, so the two readings cover the same
// bytes.
Bytes UnionType(uint8_t v) {
    TypeDefinition def(v);
    def.Union("uni", 2)
        .Scalar("whole", VEMO_TYPE_UNSIGNED_QUAD, TypeLimits())
        .Scalar("f", VEMO_TYPE_FLOAT, TypeLimits());
    return def.Data();
}

// Two four-byte integers and an eight-byte double make 16.
Bytes WideType(uint8_t v, const char* name) {  // S 16, with or without the extended codes
    TypeDefinition def(v);
    def.Struct(name, 3)
        .Scalar("q", VEMO_TYPE_SIGNED_QUAD, Bounds(-100000, 100000))
        .Scalar("uq", VEMO_TYPE_UNSIGNED_QUAD, TypeLimits())
        .Scalar("d", VEMO_TYPE_DOUBLE_FLOAT, Bounds(-1e10, 1e10));
    return def.Data();
}

// The size depends on what the reference points to, so no S is given, and TypeFile uses this
// definition as an NVT without value arrays.
Bytes RefType(uint8_t v) {
    TypeDefinition def(v);
    def.Struct("withref", 2)
        .Reference("r", 0, 1, 1)
        .Scalar("z", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits());
    return def.Data();
}

// An array within an array: three rows, each a structure holding two doubles, so 3 * 2 * 8 = 48
// bytes.
Bytes GridType(uint8_t v) {
    TypeDefinition def(v);
    def.Struct("grid", 1).Array("rows", 3).Struct("", 1).Array("cols", 2).Scalar(
        "", VEMO_TYPE_DOUBLE_FLOAT, TypeLimits());
    return def.Data();
}

// The size must be the S of the definition, since each value array holds one whole value. Array i
// starts at i * 40, so four arrays begin with 0, 40, 80 and 120 and can be told apart. In the
// calls below, arrays is one more than the number of bits set in the low four of flags: 0x8B has
// three and goes with 4, 0x00 goes with 1. Keep the two in step.
StoredTypeRecord Cpt(Bytes definition, uint8_t flags, size_t size, size_t arrays) {
    std::vector<Bytes> values;
    for (size_t i = 0; i < arrays; ++i)
        values.push_back(Filled(size, static_cast<uint8_t>(i * 40)));
    return StoredTypeRecord(std::move(definition), CptValueBlock(flags, values));
}

std::vector<StoredEnumMember> ManyMembers(size_t count) {
    std::vector<StoredEnumMember> members;
    for (size_t i = 0; i < count; ++i) {
        // The last argument repeats the index in three bytes: for i = 39 the numbers are 117, 39
        // and 0x272727. The first wraps past i = 85, where 86 * 3 = 258 becomes 2.
        members.emplace_back(static_cast<uint8_t>(i * 3), "member" + std::to_string(i),
                             static_cast<uint8_t>(i), static_cast<uint32_t>(i * 0x10101));
    }
    return members;
}

// A record's place in each list is its place in the file, so inserting one shifts those after it.
// The lookups at the end are kept by hand and cover a selection of the records.
SweepFile TypeFile(const SweepCase& c) {
    const uint8_t v = c.version;
    TypeFileContent content;
    content.formatVersion = v;
    content.userSet = c.userSet;
    content.infoWords1 = {1, 2, 3, 4, 5, 6, 7};
    content.infoWords2 = {0xFFFF, 0, 0x8000, 9, 10, 11, 12};
    content.nvts.push_back(StoredTypeRecord(TempType(v, "temp")));
    content.nvts.push_back(StoredTypeRecord(PairType(v, "pair")));
    // An entry without a record, set between used ones so that later positions do not close up.
    content.nvts.push_back(std::nullopt);
    content.nvts.push_back(StoredTypeRecord(BitsType(v)));
    content.nvts.push_back(StoredTypeRecord(ArrayType(v, "arr")));
    content.nvts.push_back(StoredTypeRecord(UnionType(v)));
    content.nvts.push_back(StoredTypeRecord(WideType(v, "wide")));
    content.nvts.push_back(StoredTypeRecord(RefType(v)));
    content.nvts.push_back(StoredTypeRecord(GridType(v)));
    StoredTypeRecord hidden(TempType(v, "abc"));
    hidden.obsolete = 1;
    // From version 4 on the record is stored but left out of the name index. Its name stays among
    // the lookups, so the same query meets an indexed record in older versions and an unindexed
    // one in newer.
    hidden.inNameIndex = v < 4;
    content.nvts.push_back(hidden);

    content.cpts.push_back(Cpt(PairType(v, "cfg"), 0x8B, 7, 4));
    content.cpts.push_back(Cpt(TempType(v, "lone"), 0x00, 1, 1));
    content.cpts.push_back(std::nullopt);
    content.cpts.push_back(Cpt(ArrayType(v, "table"), 0x03, 17, 3));
    content.cpts.push_back(Cpt(WideType(v, "cwide"), 0x02, 16, 2));
    // Value arrays large enough that the file runs past the reader's 4096-byte window.
    content.cpts.push_back(Cpt(BlobType(v), 0x0B, 250, 4));
    // Shares its definition, and so its name, with the entry before, but has three value arrays
    // instead of four.
    content.cpts.push_back(Cpt(BlobType(v), 0x03, 250, 3));

    // Two members, "green" and "vert", share the value 1, so a search by value meets a duplicate.
    content.enumSets.push_back(
        StoredEnumSet("colour", "Colours.ENU",
                      {{0, "red", 1, 0x010203}, {1, "green"}, {2, "blue"}, {1, "vert", 2, 7}}));
    content.enumSets.push_back(StoredEnumSet("mode", "modes.enu", {{5, "off"}, {6, "on"}}));
    content.enumSets.push_back(std::nullopt);
    StoredEnumSet alpha("alpha", "a.enu", {{9, "x"}});
    // As with the hidden NVT, the set is left out of the index from version 4 on while its tag and
    // file name are still looked up.
    alpha.indexed = v < 4;
    content.enumSets.push_back(alpha);
    content.enumSets.push_back(StoredEnumSet("big", "big.enu", ManyMembers(40)));

    SweepFile file;
    file.bytes = TypeFileWriter(content).Build();
    // The definitions store bare names; the prefix depends on the user set. "temp" is looked up as
    // UNVTtemp in a user set and as SNVTtemp otherwise.
    const std::string nvt = c.userSet ? "UNVT" : "SNVT";
    const std::string cpt = c.userSet ? "UCPT" : "SCPT";
    for (const char* name : {"temp", "pair", "bits", "arr", "grid", "abc"}) {
        file.lookups.names.push_back(nvt + name);
    }
    for (const char* name : {"cfg", "lone", "table", "cwide"})
        file.lookups.names.push_back(cpt + name);
    file.lookups.enumTags = {"colour", "mode", "alpha", "big"};
    // "MODES.ENU" differs in case from the stored "modes.enu", so this query also exercises how
    // case is treated.
    file.lookups.enumFiles = {"Colours.ENU", "MODES.ENU", "a.enu", "big.enu"};
    return file;
}

// The three arrays are filled whatever flags says. The length is a single byte here, so a value
// cannot pass 255 bytes, and 0 leaves the arrays empty.
FptNvMember NvMember(std::string name, uint16_t number, uint8_t flags, uint8_t length) {
    FptNvMember member;
    member.name = std::move(name);
    member.memberNumber = number;
    member.leadByte = 0xC1;
    member.info = {1, 0x010203, 2, 0x040506};
    member.attributeByte = 0x31;
    member.attributeValue = 0x3132;
    member.memberFlags = flags;
    member.valueLength = length;
    for (size_t i = 0; i < 3; ++i) member.values[i] = Filled(length, static_cast<uint8_t>(i * 16));
    return member;
}

// Like NvMember, but with four arrays, starting at 0, 32, 64 and 96, and a two-byte length, which
// the 400-byte values of "cpBank" need.
FptCpMember CpMember(std::string name, uint16_t number, uint16_t word, uint8_t byte, uint16_t value,
                     uint8_t flags, uint16_t length) {
    FptCpMember member;
    member.name = std::move(name);
    member.memberNumber = number;
    member.attributeWord = word;
    member.attributeByte = byte;
    member.attributeValue = value;
    member.arrayDetail1 = 4;
    member.arrayDetail2 = 16;
    member.leadByte = 0xD1;
    member.info = {3, 0x070809, 4, 0x0A0B0C};
    member.memberByte = 0x0F;
    member.valueFlags = flags;
    member.valueLength = length;
    for (size_t i = 0; i < 4; ++i) member.values[i] = Filled(length, static_cast<uint8_t>(i * 32));
    return member;
}

// Leaves the member lists, second counts and flags at their defaults; the caller sets those a
// profile needs.
FptProfile Profile(uint16_t key, std::string name) {
    FptProfile profile;
    profile.key = key;
    profile.name = std::move(name);
    profile.info = {0x11, 0x123456, 0x22, 0xABCDEF};
    profile.tailByte = 0x5A;
    return profile;
}

SweepFile FptFileFor(const SweepCase& c) {
    FptFile file;
    file.formatVersion = c.version;
    file.userSet = c.userSet;
    file.scope = 3;
    file.programId = kDevice;
    file.infoWords1 = {1, 2, 3, 4, 5, 6, 7};

    FptProfile lamp = Profile(20, "Lamp");
    lamp.obsolete = 1;
    lamp.inherit = 1;
    // Member numbers run 5, 7, 2, so a member's number and its position in the list differ, and
    // neither can stand in for the other.
    lamp.nvMembers = {NvMember("nviLampValue", 5, 0x83, 4), NvMember("nvoLampFb", 7, 0x04, 2),
                      NvMember("nvoLampState", 2, 0x07, 0)};
    // The second counts stay within their lists: 1 of 3 NV members here, 2 of 3 CP members below.
    lamp.nvCount2 = 1;
    // The second and third members have the same attribute word, byte and value, so a search by
    // attributes has two candidates, numbered 1 and 3.
    lamp.cpMembers = {CpMember("cpDefault", 9, 0x0101, 0x41, 0x4142, 0x0F, 3),
                      CpMember("cpSecond", 1, 0x0202, 0x42, 0x0007, 0x0F, 0),
                      CpMember("cpThird", 3, 0x0202, 0x42, 0x0007, 0x02, 1)};
    lamp.cpCount2 = 2;
    FptProfile sensor = Profile(30, "Sensor");
    sensor.nvMembers = {NvMember("nvoValue", 1, 0x02, 2), NvMember("nviRequest", 2, 0x00, 0)};
    sensor.cpMembers = {CpMember("cpMax", 4, 0x0303, 0x01, 0x0001, 0x08, 2)};
    FptProfile hidden = Profile(40, "Hidden");
    // Left out of the index from version 4 on, though its name and key are still looked up.
    hidden.indexed = c.version < 4;
    hidden.nvMembers = {NvMember("nviHidden", 1, 0x01, 1)};
    // A profile with no members at all. Its key 5 is the lowest but comes after 20, 30 and 40, so
    // the entries are not in key order.
    FptProfile node = Profile(5, "Node");

    // Value arrays large enough that the file runs past the reader's 4096-byte window.
    FptProfile bank = Profile(50, "Bank");
    bank.nvMembers = {NvMember("nviBank", 1, 0x07, 200), NvMember("nvoBank", 2, 0x03, 250)};
    bank.cpMembers = {CpMember("cpBank", 3, 0x0404, 0x44, 1, 0x0F, 400)};
    bank.nvCount2 = 1;

    file.entries = {lamp, std::nullopt, sensor, hidden, node, bank};

    SweepFile sweepFile;
    sweepFile.bytes = BuildFptImage(file).Build();
    sweepFile.lookups.names = {"Lamp", "Sensor", "Hidden", "Node", "Bank"};
    sweepFile.lookups.keys = {20, 30, 40, 5, 50};
    return sweepFile;
}

SweepFile LanguageFileFor(const SweepCase& c) {
    LanguageFile file;
    file.formatVersion = c.version;
    file.userSet = c.userSet;
    file.programId = kDevice;
    file.scope = 6;
    file.extraField = 0x123456;
    // Mixes EmptyString() entries with a Text of no characters, a long string and one Text with a
    // second argument. Strings are found by position, so the order counts.
    file.strings = {Text("Lamp"),
                    Text("Brightness"),
                    EmptyString(),
                    Text(""),
                    Text(std::string(200, 'w')),
                    Text("forme", 1),
                    Text("Temperature"),
                    EmptyString(),
                    Text("last")};
    // Strings long enough that the file runs past the reader's 4096-byte window.
    for (char n = 0; n < 16; ++n) file.strings.push_back(Text(std::string(220, 'a' + n)));
    SweepFile sweepFile;
    // No lookups are set here; BuildValidFile adds the program IDs and locales afterwards.
    sweepFile.bytes = BuildLanguageFile(file);
    return sweepFile;
}

// The data version is 3.2 in each entry, so entries never differ by version.
CatalogFileEntry Entry(uint8_t kind, uint8_t scope, const ProgramId& id, uint16_t directory,
                       uint32_t locale, std::string path) {
    CatalogFileEntry entry;
    entry.kind = kind;
    entry.scope = scope;
    entry.programIdTemplate = id;
    entry.directoryNumber = directory;
    entry.dataVersionMajor = 3;
    entry.dataVersionMinor = 2;
    entry.locale = locale;
    entry.path = std::move(path);
    return entry;
}

// Paths in the Windows form that name nothing on this machine, so no query of a damaged
// catalog reaches real files.
SweepFile CatalogFileFor(const SweepCase& c) {
    CatalogDescription catalog;
    catalog.formatVersion = c.version;
    // Entries name these by number, counting from 1: directory 1 holds the standard files and 2
    // the user ones. The order must match the numbers and paths given below.
    catalog.directories = {"Q:\\NOWHERE\\TYPES\\", "Q:\\NOWHERE\\TYPES\\USER\\"};
    const uint32_t english = VEMO_LOCALE_DEFAULT;
    const uint32_t german = vemo_testing::kGerman;
    const ProgramId none{};
    // The kind goes with the extension: 2 for language files, 3 for TYP, 4 for FPT and 5 for FMT.
    // Only language entries carry a locale other than 0, and the entries of scope 0 carry the
    // zeroed ID.
    catalog.files = {
        Entry(2, 0, none, 1, english, "Q:\\NOWHERE\\TYPES\\STANDARD.ENU"),
        Entry(2, 3, kDevice, 2, german, "Q:\\NOWHERE\\TYPES\\USER\\MAKER.DEU"),
        Entry(2, 6, kDevice, 2, english, "Q:\\NOWHERE\\TYPES\\USER\\MODEL.ENU"),
        Entry(3, 0, none, 1, 0, "Q:\\NOWHERE\\TYPES\\STANDARD.TYP"),
        Entry(3, 4, kDevice, 2, 0, "Q:\\NOWHERE\\TYPES\\USER\\CLASS.TYP"),
        Entry(4, 0, none, 1, 0, "Q:\\NOWHERE\\TYPES\\STANDARD.FPT"),
        Entry(4, 5, kOtherDevice, 2, 0, "Q:\\NOWHERE\\TYPES\\USER\\OTHER.FPT"),
        Entry(5, 3, kDevice, 2, 0, "Q:\\NOWHERE\\TYPES\\USER\\MAKER.FMT"),
    };
    // Paths long enough that the file runs past the reader's 4096-byte window.
    for (uint8_t n = 0; n < 16; ++n) {
        ProgramId model = kOtherDevice;
        // Gives sixteen IDs that differ in the last byte. With n = 1 the result is kOtherDevice
        // itself, which the lookups ask for.
        model[7] = n;
        const std::string path = "Q:\\NOWHERE\\TYPES\\USER\\" + std::string(180, 'A' + n) + ".TYP";
        catalog.files.push_back(Entry(3, 6, model, 2, 0, path));
    }
    SweepFile file;
    file.bytes = CatalogImage(catalog).Build();
    file.lookups.programIds = {kDevice, kOtherDevice, ProgramId{}};
    file.lookups.locales = {0, english, german};
    return file;
}

// For this kind the version selects a layout: 1 gives comments, scope 5 and plain line ends, and 2
// gives a token per line, scope 6, upper case and CR line ends.
SweepFile FormatFileFor(const SweepCase& c) {
    FormatHeaderSpec described;
    described.programTemplate = kDevice;
    described.scope = c.version == 1 ? 5 : 6;
    described.layout = c.version == 1 ? FormatLayout::Commented : FormatLayout::TokenPerLine;
    described.upperCase = c.version != 1;
    described.crLineEnds = c.version != 1;
    described.body = "! body of the format file\nSNVT_temp \"%d\";\n";
    const std::string text = FormatFileText(described);
    SweepFile file;
    file.bytes.assign(text.begin(), text.end());
    // Mostly overlong tokens and lines. The last pair builds its NUL with a count, because a plain
    // literal would end at it. The two pairs for a line end are separate changes.
    file.replacements = {{"set", std::string(300, 's')},
                         {"program_id", "program_id" + std::string(50, '_')},
                         {";", std::string(260, ';')},
                         {"\n", std::string(600, ' ') + "\n"},
                         {"\n", std::string(1, '\0') + "\n"}};
    file.lookups.programIds = {kDevice, ProgramId{}};
    return file;
}

SweepFile LanguageTableFor() {
    // The replacements below are tied to these six lines: 409 ends the first and 809 the last.
    // Among the numbers put in place of 6, 4294967302 is 2^32 + 6, which becomes 6 again when cut
    // to 32 bits.
    const std::vector<LanguageLine> lines = {
        {"ENU", 1, VEMO_LOCALE_DEFAULT, 0x409},   {"DEU", 2, vemo_testing::kGerman, 0x407},
        {"FRA", 3, vemo_testing::kFrench, 0x40C}, {"jpn", 4, 0x6A706E00, 0x411},
        {"ESP", -5, 0x65737000, 0xC0A},           {"ENU", 6, 0x656E6700, 0x809},
    };
    const std::string text = LanguageTableText(lines);
    SweepFile file;
    file.bytes.assign(text.begin(), text.end());
    for (const LanguageLine& line : lines) {
        file.lookups.locales.push_back(line.locale);
        file.lookups.msLocaleIds.push_back(line.msLocaleId);
        file.lookups.extensions.push_back(line.extension);
    }
    // Besides the stored extensions come an empty one, one too short, one too long, and "esp" in
    // the other case from the stored "ESP".
    file.lookups.extensions.insert(file.lookups.extensions.end(), {"", "E", "enux", "esp"});
    // Among them a first language line longer than a read (its rest is read as the next line)
    // and a last one, whose rest is not read.
    file.replacements = {{"409\n", "409" + std::string(300, ' ') + "x\n"},
                         {"809\n", "809" + std::string(300, ' ') + "x\n"},
                         {"6\n", "65535\n"},
                         {"6\n", "-1\n"},
                         {"6\n", "4294967302\n"},
                         {"6\n", "7\n"},
                         {"6\n", "\n"},
                         {"ENU 1", "ENU 99999999999"},
                         {"656e7500", "x"},
                         {"ENU", "E\tU"}};
    file.lookups.locales.push_back(0);
    return file;
}

// The program IDs and locales that catalog searches over a directory holding the file use.
void AddSearchLookups(Lookups& lookups) {
    // These assignments replace what a builder has put in the two lists, so the function must not
    // run on a catalog's lookups.
    lookups.programIds = {kDevice, ProgramId{}};
    lookups.locales = {0, VEMO_LOCALE_DEFAULT};
}

// Reads a four-byte number, high byte first: 00 00 12 34 gives 0x1234. The large header form has
// it two bytes later. The bytes must reach past that field, as indexing is unchecked. The casts
// matter, since a plain byte is promoted to signed int and 0x80 or more shifted by 24 would not
// fit.
uint32_t StoredDataStart(const SweepCase& c, const Bytes& bytes) {
    const size_t at = HasLargeHeaderForm(FileKindOf(c.kind), c.version) ? 794 : 792;
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

}  // namespace

namespace {

// The label names the case in test output, and the omitted last field means no user set. A new row
// needs a version that the builder for its kind can write.
const SweepCase kCases[] = {
    {"Type2", SweepKind::Type, 2},
    {"Type3", SweepKind::Type, 3},
    {"Type4User", SweepKind::Type, 4, true},
    {"Type5", SweepKind::Type, 5},
    {"Fpt1", SweepKind::Fpt, 1},
    {"Fpt2", SweepKind::Fpt, 2},
    {"Fpt3User", SweepKind::Fpt, 3, true},
    {"Fpt4", SweepKind::Fpt, 4},
    {"Language1", SweepKind::Language, 1},
    {"Language2User", SweepKind::Language, 2, true},
    {"Language3", SweepKind::Language, 3},
    {"Catalog1", SweepKind::Catalog, 1},
    {"Catalog2", SweepKind::Catalog, 2},
    {"FormatCommented", SweepKind::Format, 1},
    {"FormatTokenPerLine", SweepKind::Format, 2},
    {"LanguageTable", SweepKind::LanguageTable, 1},
};

}  // namespace

// The span views a static array, so it stays valid after the call.
std::span<const SweepCase> SweepCases() {
    return kCases;
}

// The language table has no constant of its own here and shares the one for format files. Without
// a default label, a compiler that checks enum switches can point out a new kind.
uint32_t FileKindOf(SweepKind kind) {
    switch (kind) {
        case SweepKind::Type:
            return VEMO_FILE_TYPE;
        case SweepKind::Fpt:
            return VEMO_FILE_FPT;
        case SweepKind::Language:
            return VEMO_FILE_LANGUAGE;
        case SweepKind::Catalog:
            return VEMO_FILE_CATALOG;
        case SweepKind::Format:
        case SweepKind::LanguageTable:
            break;
    }
    return VEMO_FILE_FORMAT;
}

SweepFile BuildValidFile(const SweepCase& c) {
    SweepFile file;
    switch (c.kind) {
        case SweepKind::Type:
            file = TypeFile(c);
            break;
        case SweepKind::Fpt:
            file = FptFileFor(c);
            break;
        case SweepKind::Language:
            file = LanguageFileFor(c);
            break;
        case SweepKind::Catalog:
            file = CatalogFileFor(c);
            break;
        case SweepKind::Format:
            // Text files have no binary header to read, so they return here with the data start
            // and carried range at 0. The format builder has set its own search lookups.
            return FormatFileFor(c);
        case SweepKind::LanguageTable:
            return LanguageTableFor();
    }
    // The catalog keeps the wider lists its builder made, with both devices and the German locale.
    if (c.kind != SweepKind::Catalog) AddSearchLookups(file.lookups);
    file.dataStart = StoredDataStart(c, file.bytes);
    if (c.kind != SweepKind::Catalog) {
        // The program ID and scope; type and FPT files then have two sets of seven info words.
        file.carriedStart = HasLargeHeaderForm(FileKindOf(c.kind), c.version) ? 802 : 800;
        // The end is one past the last carried byte. Nine bytes are the eight of the ID and one of
        // scope; 28 are fourteen two-byte words. With the smaller header a type file gets 800 to
        // 837 and a language file 800 to 809.
        file.carriedEnd = file.carriedStart + 9 + (c.kind == SweepKind::Language ? 0 : 28);
    }
    return file;
}

}  // namespace sweep
