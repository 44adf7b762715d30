// The mistakes a device maker makes when writing descriptions by hand, one row each: what the
// library would refuse, or could not read back as written, is an error naming the JSON path
// and nothing is written; what it reads but is likely not meant is a warning naming the path,
// the file is built and `vemo check` finds it sound, and --strict makes the warning an error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "writer/file_writer.h"
#include "writer/language_table_writer.h"

namespace vemo_test {

namespace {

using namespace vemo_testing;
using Json = nlohmann::ordered_json;

// A user type file with a structure (scalar, bitfield, array), an enumeration with its set, a
// float, a reference and a CPT with a default.
Json TypeFile() {
    // The table of mistakes reaches into this text by position, so a new entry belongs at the end
    // of its list. Entry numbers count from 1 and JSON paths from 0: ref_nvt 1 is pair, at
    // nvts[0], and enum_word 1 is mode_t, at enum_sets[0]. The size of 4 in copy is that of pair:
    // one byte for a, one for flag, two for list. The default 0064 is 100 in two bytes, the
    // maximum of limit and so still within its range.
    return Json::parse(R"({
      "version": 1, "kind": "type",
      "header": {"format_version": 5, "set": "user", "program_id_template": "80012A1020304001",
                 "scope": 3, "time_stamp": "2024-01-01 00:00:00"},
      "nvts": [
        {"name": "pair", "type": "struct", "members": [
          {"name": "a", "type": "unsigned_char", "minimum": 0, "maximum": 10},
          {"name": "flag", "type": "bitfield", "signed": false, "bit_offset": 0, "width": 3,
           "minimum": 0, "maximum": 7},
          {"name": "list", "type": "array", "count": 2,
           "element": {"type": "unsigned_char", "minimum": 0, "maximum": 9}}]},
        {"name": "mode", "type": "enum", "enum_byte": 3, "enum_word": 1, "minimum": 0, "maximum": 1},
        {"name": "level", "type": "float", "range_flags": 144},
        {"name": "copy", "type": "struct", "members": [
          {"name": "inner", "type": "reference", "ref_scope": 3, "ref_nvt": 1, "size": 4}]}],
      "cpts": [{"name": "limit", "type": "unsigned_long", "minimum": 0, "maximum": 100,
                "cp_values": {"flags": 0, "values": ["0064"]}}],
      "enum_sets": [{"tag": "mode_t", "members": [{"value": 0, "name": "OFF"},
                                                 {"value": 1, "name": "ON"}]}]
    })");
}

Json FptFile() {
    // Two profiles with different keys and names, and two members with different numbers and names
    // in the first, so that one edit is enough to make a duplicate. The second profile has no
    // members, which is allowed.
    return Json::parse(R"({
      "version": 1, "kind": "fpt",
      "header": {"format_version": 4, "set": "user", "program_id_template": "80012A1020304001",
                 "scope": 3, "time_stamp": "2024-01-01 00:00:00"},
      "profiles": [
        {"name": "pump", "key": 20000, "nv_members": [
          {"name": "nvoState", "member_number": 1, "info": [0, 1, 0, 0]},
          {"name": "nviRequest", "member_number": 2, "info": [0, 2, 0, 0]}],
         "cp_members": []},
        {"name": "valve", "key": 20001, "nv_members": [], "cp_members": []}]
    })");
}

Json LanguageFile() {
    // The strings are plain text without a NUL, which the row that edits strings[0] puts in.
    return Json::parse(R"({
      "version": 1, "kind": "language",
      "header": {"format_version": 3, "program_id_template": "0000000000000000", "scope": 0},
      "locale": 1701737728, "strings": ["one", "two"]
    })");
}

Json CatalogFile() {
    // The text comes from the fixture. The table needs it to have a files list whose first entry
    // has a directory field, and a directory list too short for the number 2.
    return Json::parse(CatalogDescriptionText());
}

// kError means that the build fails even without --strict and writes nothing. kWarning means that
// the plain build succeeds with a message and that --strict refuses the same description.
enum class Outcome { kError, kWarning };

// One row of the table: a sound description, the edits that spoil it, and what the program has to
// say about the result.
struct Mistake {
    const char* what;
    // A function and not a value, so that a row starts from a fresh description and its edits do
    // not reach the next row.
    Json (*base)();
    // The edits are applied in the order given, so a later one can change what an earlier one put
    // in place.
    std::vector<std::pair<const char*, Json>> edits;  // JSON pointer and the value put there
    Outcome outcome;
    // Compared as the beginning of the message. A row may stop early, after the path for instance,
    // where the rest of the wording does not matter to it.
    const char* message;  // after "FILE: " (and "warning: ")
};

// Has the name of the CPT in TypeFile but another type, with a value inside its range, so that the
// repeated name is the one thing to warn about.
const Json kCpt2 = Json::parse(R"({"name": "limit", "type": "unsigned_char", "minimum": 0,
                                    "maximum": 9, "cp_values": {"flags": 0, "values": ["01"]}})");
// Repeats the tag of the set in TypeFile. Its single member is correct in itself.
const Json kSet2 = Json::parse(R"({"tag": "mode_t", "members": [{"value": 0, "name": "X"}]})");

// A CPT of tenths (B = -1) and one of an enumeration, with values written as values.
const Json kScaledCpt = Json::parse(R"({"name": "limit", "type": "unsigned_long", "minimum": 0,
    "maximum": 1000, "range_flags": 2, "factors": [1, 65535, 0],
    "cp_values": {"flags": 0, "values": [2.5]}})");
// The set is given by its tag, so this CPT builds only in a file that has mode_t, as TypeFile
// does. ON is the member of value 1 there.
const Json kEnumCpt = Json::parse(R"({"name": "limit", "type": "enum", "enum_set": "mode_t",
    "minimum": 0, "maximum": 1, "cp_values": {"flags": 0, "values": ["ON"]}})");

// Builds the table that the first test walks through. A row should spoil one thing: the row for a
// user set at scope 0 also moves enum_byte and ref_scope to 0, so that the enumeration and the
// reference still point into their own file and the scope of the header is what remains to warn
// about.
std::vector<Mistake> Mistakes() {
    using enum Outcome;
    // Some numbers behind the rows: a bitfield at offset 6 with width 3 would end at bit 9 of 8.
    // In tenths 2.55 would be 25.5, which no whole number stores, while 2.5 is 25. The default
    // 00C8 is 200, above the maximum of 100. A pointer one past the end of a list, such as /cpts/1
    // or /enum_sets/1, appends an entry, and one to a field that is not there, such as feilds,
    // creates it.
    return {
        // What the library refuses or reads otherwise.
        {"bitfield past its byte",
         TypeFile,
         {{"/nvts/0/members/1/bit_offset", 6}},
         kError,
         "nvts[0].members[1].width: runs past its byte"},
        {"structure without fields",
         TypeFile,
         {{"/nvts/0/members", Json::array()}},
         kError,
         "nvts[0].members: none"},
        {"union without members",
         TypeFile,
         {{"/nvts/3/members/0", {{"name", "u"}, {"type", "union"}, {"members", Json::array()}}}},
         kError,
         "nvts[3].members[0].members: none"},
        {"default of the wrong size",
         TypeFile,
         {{"/cpts/0/cp_values/values/0", "000064"}},
         kError,
         "cpts[0].cp_values: values of 3 bytes; its type holds 2"},
        {"NVT name with its prefix",
         TypeFile,
         {{"/nvts/0/name", "UNVTpair"}},
         kError,
         "nvts[0].name: \"UNVTpair\" starts with UNVT; names are stored without their prefix"},
        {"CPT name with a prefix",
         TypeFile,
         {{"/cpts/0/name", "SCPTlimit"}},
         kError,
         "cpts[0].name: \"SCPTlimit\" starts with SCPT"},
        {"NVT of no name",
         TypeFile,
         {{"/nvts/2/name", ""}},
         kError,
         "nvts[2].name: empty; the library finds entries by their names"},
        {"two entries with one number",
         TypeFile,
         {{"/nvts/1/entry_number", 1}},
         kError,
         "nvts[1].entry_number: the same entry number as nvts[0]"},
        {"bound beyond its type",
         TypeFile,
         {{"/nvts/0/members/0/maximum", 256}},
         kError,
         "nvts[0].members[0].maximum: outside the bounds of unsigned_char"},
        {"misspelt field",
         TypeFile,
         {{"/nvts/0/feilds", Json::array()}},
         kError,
         "nvts[0].feilds: unknown field"},
        {"format version that does not exist",
         TypeFile,
         {{"/header/format_version", 6}},
         kError,
         "header.format_version: not supported"},
        {"bitfield wider than a byte",
         TypeFile,
         {{"/nvts/0/members/1/width", 9}},
         kError,
         "nvts[0].members[1].width: runs past its byte"},
        {"a set by name and by number",
         TypeFile,
         {{"/nvts/1/enum_set", "mode_t"}},
         kError,
         "nvts[1].enum_byte: give either the name in enum_set or the numbers"},
        {"enumeration set named that is not there",
         TypeFile,
         {{"/nvts/1",
           {{"name", "mode"},
            {"type", "enum"},
            {"enum_set", "mood_t"},
            {"minimum", 0},
            {"maximum", 1}}}},
         kError,
         "nvts[1].enum_set: no enumeration set \"mood_t\" in this file"},
        {"NVT named that is not there",
         TypeFile,
         {{"/nvts/3/members/0",
           {{"name", "inner"}, {"type", "reference"}, {"ref_nvt", "pear"}, {"size", 4}}}},
         kError,
         "nvts[3].members[0].ref_nvt: no NVT \"pear\" in this file"},
        {"value beyond its type",
         TypeFile,
         {{"/cpts/0/cp_values/values/0", 70000}},
         kError,
         "cpts[0].cp_values.values[0]: "},
        {"scaled value the factors do not reach",
         TypeFile,
         {{"/cpts/0", kScaledCpt}, {"/cpts/0/cp_values/values/0", 2.55}},
         kError,
         "cpts[0].cp_values.values[0]: not exact: stored, it reads"},
        {"enumeration name not in its set",
         TypeFile,
         {{"/cpts/0", kEnumCpt}, {"/cpts/0/cp_values/values/0", "PUMP_ON"}},
         kError,
         "cpts[0].cp_values.values[0]: "},
        // What the library reads but is likely not meant.
        {"enumeration set that does not exist",
         TypeFile,
         {{"/nvts/1/enum_word", 5}},
         kWarning,
         "nvts[1].enum_word: no enumeration set 5 in this file"},
        {"NVT that does not exist",
         TypeFile,
         {{"/nvts/3/members/0/ref_nvt", 9}},
         kWarning,
         "nvts[3].members[0].ref_nvt: no NVT 9 in this file"},
        {"one NVT name twice",
         TypeFile,
         {{"/nvts/1/name", "pair"}},
         kWarning,
         "nvts[1].name: the same name as nvts[0]"},
        {"one CPT name twice",
         TypeFile,
         {{"/cpts/1", kCpt2}},
         kWarning,
         "cpts[1].name: the same name as cpts[0]"},
        {"one field name twice",
         TypeFile,
         {{"/nvts/0/members/2/name", "a"}},
         kWarning,
         "nvts[0].members[2].name: the same name as nvts[0].members[0]"},
        {"one set tag twice",
         TypeFile,
         {{"/enum_sets/1", kSet2}},
         kWarning,
         "enum_sets[1].tag: the same name as enum_sets[0]"},
        {"two enumeration members of one value",
         TypeFile,
         {{"/enum_sets/0/members/1/value", 0}},
         kWarning,
         "enum_sets[0].members[1].value: the same value as enum_sets[0].members[0]"},
        {"two enumeration members of one name",
         TypeFile,
         {{"/enum_sets/0/members/1/name", "OFF"}},
         kWarning,
         "enum_sets[0].members[1].name: the same name as enum_sets[0].members[0]"},
        {"default outside the range",
         TypeFile,
         {{"/cpts/0/cp_values/values/0", "00C8"}},
         kWarning,
         "cpts[0].cp_values.values[0]: 200 is outside minimum and maximum (0 to 100)"},
        {"user set at scope 0",
         TypeFile,
         {{"/header/scope", 0}, {"/nvts/1/enum_byte", 0}, {"/nvts/3/members/0/ref_scope", 0}},
         kWarning,
         "header.scope: 0 is the scope of the standard set"},
        {"scope above 6", TypeFile, {{"/header/scope", 7}}, kWarning, "header.scope: above 6"},
        {"field of no name",
         TypeFile,
         {{"/nvts/0/members/0/name", ""}},
         kWarning,
         "nvts[0].members[0].name: empty"},
        {"enumeration member of no name",
         TypeFile,
         {{"/enum_sets/0/members/0/name", ""}},
         kWarning,
         "enum_sets[0].members[0].name: empty"},
        {"array of 0 elements",
         TypeFile,
         {{"/nvts/0/members/2/count", 0}},
         kWarning,
         "nvts[0].members[2].count: an array of no element"},
        {"minimum above maximum",
         TypeFile,
         {{"/nvts/0/members/0/minimum", 11}},
         kWarning,
         "nvts[0].members[0].minimum: above max"},
        {"multiplier of 0",
         TypeFile,
         {{"/nvts/0/members/0/range_flags", 4}, {"/nvts/0/members/0/factors", {0, 0, 0}}},
         kWarning,
         "nvts[0].members[0].factors: a multiplier of 0"},
        {"two profiles with one key",
         FptFile,
         {{"/profiles/1/key", 20000}},
         kWarning,
         "profiles[1].key: the same key as profiles[0]"},
        {"one profile name twice",
         FptFile,
         {{"/profiles/1/name", "pump"}},
         kWarning,
         "profiles[1].name: the same name as profiles[0]"},
        {"profile of no name",
         FptFile,
         {{"/profiles/1/name", ""}},
         kWarning,
         "profiles[1].name: empty"},
        {"two members with one number",
         FptFile,
         {{"/profiles/0/nv_members/1/member_number", 1}},
         kWarning,
         "profiles[0].nv_members[1].member_number: the same member number as "
         "profiles[0].nv_members[0]"},
        {"one member name twice",
         FptFile,
         {{"/profiles/0/nv_members/1/name", "nvoState"}},
         kWarning,
         "profiles[0].nv_members[1].name: the same name as profiles[0].nv_members[0]"},
        {"NUL in a string",
         LanguageFile,
         {{"/strings/0", std::string("a\0b", 3)}},
         kWarning,
         "strings[0]: holds a NUL character"},
        {"directory beyond the list",
         CatalogFile,
         {{"/files/0/directory", 2}},
         kWarning,
         "files[0].directory: names no directory of the list"},
    };
}

// The file a description builds, named as the library's own files of its kind are.
std::string FileNameOf(const Json& description) {
    // The kind field of the description chooses the name, and edits leave that field alone. A kind
    // that is none of the three named here gets the name of a catalog, the fourth kind among the
    // bases.
    const std::string kind = description["kind"];
    if (kind == "type") return "BUILT.TYP";
    if (kind == "fpt") return "BUILT.FPT";
    if (kind == "language") return "BUILT.ENU";
    return "VEMO.CAT";
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Builds m.json of the directory, which the caller has to write first, into the given output path.
// The strict option goes right after the subcommand, ahead of the input file.
ProgramRun Build(const TempDir& dir, const std::string& output, bool strict) {
    std::vector<std::string> arguments = {"build", dir.File("m.json"), "-o", output};
    if (strict) arguments.insert(arguments.begin() + 1, "--strict");
    return RunProgram(VemoProgram(), arguments);
}

TEST(VemoMistakes, EachIsNamedWithItsPath) {
    for (const Mistake& m : Mistakes()) {
        // A new directory for each row, so that a file built for one row cannot be taken for the
        // output of another.
        TempDir dir;
        Json description = m.base();
        // Indexing with a JSON pointer creates what is missing and replaces what is there. For the
        // scaled value, the first edit replaces the whole CPT, and the second then changes its
        // value from 2.5 to 2.55.
        for (const auto& [pointer, value] : m.edits)
            description[Json::json_pointer(pointer)] = value;
        ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("m.json"), description.dump(2)));
        const std::string built = dir.File(FileNameOf(description));
        // Without --strict first, as this run tells the two outcomes apart.
        const ProgramRun lenient = Build(dir, built, false);
        if (m.outcome == Outcome::kError) {
            EXPECT_EQ(lenient.exitStatus, 1) << m.what;
            // The message has to come directly after the file name, so the same text printed as a
            // warning would not pass. The next check rules out warnings beside the error.
            EXPECT_TRUE(Contains(lenient.err, std::string("m.json: ") + m.message))
                << m.what << ": " << lenient.err;
            EXPECT_FALSE(Contains(lenient.err, "warning")) << m.what << ": " << lenient.err;
            // No bytes to read means that the failed build left no output.
            EXPECT_TRUE(vemo_writer::ReadFileBytes(built).empty()) << m.what;
            // An error is already refused without --strict, so the checks below are for warnings.
            continue;
        }
        EXPECT_EQ(lenient.exitStatus, 0) << m.what << ": " << lenient.err;
        // The word warning stands between the file name and the path here; in the strict run below
        // the same message follows the file name directly.
        EXPECT_TRUE(Contains(lenient.err, std::string("m.json: warning: ") + m.message))
            << m.what << ": " << lenient.err;
        // What build writes, check finds sound (a catalog is checked with the folders it
        // lists).
        if (description["kind"] != "catalog") {
            // A warning concerns what was probably meant, not the form of the file, so check has
            // to accept it with status 0.
            const ProgramRun check = RunProgram(VemoProgram(), {"check", built});
            EXPECT_EQ(check.exitStatus, 0) << m.what << ": " << check.out << check.err;
        }
        // Goes to a name of its own, because the plain build has already written its output and
        // that file would hide whether the strict one wrote anything. The name ends in TYP for
        // profiles, languages and catalogs too, since the build is to fail before it matters.
        const ProgramRun strict = Build(dir, dir.File("STRICT.TYP"), true);
        EXPECT_EQ(strict.exitStatus, 1) << m.what;
        EXPECT_TRUE(Contains(strict.err, std::string("m.json: ") + m.message)) << m.what;
        EXPECT_TRUE(vemo_writer::ReadFileBytes(dir.File("STRICT.TYP")).empty()) << m.what;
    }
}

// The bases themselves are sound: built without a word, also when strict.
TEST(VemoMistakes, TheUnspoiledDescriptionsBuildWithoutAWord) {
    // This gives the table its meaning: as the bases build without any message under --strict, a
    // message in a row of the table comes from the edits of that row.
    for (Json (*base)() : {TypeFile, FptFile, LanguageFile, CatalogFile}) {
        TempDir dir;
        ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("m.json"), base().dump(2)));
        const ProgramRun run = Build(dir, dir.File("OUT"), true);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

// CPT values written as values build the bytes their hex gives, and show --json prints them
// as values again: a number, a scaled number, an enumeration name, a structure.
TEST(VemoMistakes, CptValuesAsValuesBuildTheirBytes) {
    // The hex is the stored form, high byte first: 60 is 3C, filled to two bytes as 003C. The
    // scaled CPT counts in tenths, so 2.5 is stored as 25, which is 0019. ON is the member of
    // value 1 in mode_t, in one byte. In the structure -2 is FE and 7 is 07, one byte per field in
    // the order of the fields. The 00 inside band is replaced before anything is built.
    const struct {
        Json cpt;
        Json value;
        const char* hex;
    } cases[] = {
        {TypeFile()["cpts"][0], 60, "003C"},
        {kScaledCpt, 2.5, "0019"},
        {kEnumCpt, "ON", "01"},
        {Json::parse(R"({"name": "band", "type": "struct", "members": [
            {"name": "low", "type": "signed_char", "minimum": -10, "maximum": 10},
            {"name": "high", "type": "signed_char", "minimum": -10, "maximum": 10}],
            "cp_values": {"flags": 0, "values": ["00"]}})"),
         Json::parse(R"({"low": -2, "high": 7})"), "FE07"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Json description = TypeFile();
        // Takes the place of limit in a full type file and not in a file of its own, because the
        // enumeration CPT needs the set mode_t from there.
        description["cpts"][0] = c.cpt;
        description["cpts"][0]["cp_values"]["values"][0] = c.value;
        ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("m.json"), description.dump()));
        // Strict, so a value that brings a warning, such as one outside the range, would fail here
        // too.
        ASSERT_EQ(Build(dir, dir.File("V.TYP"), true).exitStatus, 0) << c.value;
        // The second description differs from the first in this one value; the time stamp and the
        // rest of the header are the same, so the two files can be compared byte by byte.
        description["cpts"][0]["cp_values"]["values"][0] = c.hex;
        ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("m.json"), description.dump()));
        ASSERT_EQ(Build(dir, dir.File("H.TYP"), true).exitStatus, 0) << c.hex;
        EXPECT_EQ(vemo_writer::ReadFileBytes(dir.File("V.TYP")),
                  vemo_writer::ReadFileBytes(dir.File("H.TYP")))
            << c.value;
        // Shows the file built from hex, so the readable form can come only from the stored bytes
        // and their type, not from the way the description was written.
        const ProgramRun shown = RunProgram(VemoProgram(), {"show", "--json", dir.File("H.TYP")});
        const Json back = Json::parse(shown.out);
        // Compared as JSON values: a number with a number, a name with a string, and the structure
        // with an object of its fields.
        EXPECT_EQ(back["cpts"][0]["cp_values"]["values"][0], c.value) << shown.out;
    }
}

// A syntax mistake is given with its line and column.
TEST(VemoMistakes, JsonSyntaxGivesLineAndColumn) {
    TempDir dir;
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("m.json"), "{\n  \"version\": 1,\n  ]\n}\n"));
    const ProgramRun run = Build(dir, dir.File("OUT"), false);
    // Text that is not JSON gives status 1, like a mistake in a description, and the message has
    // the position in the place of a path.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(Contains(run.err, "m.json: not JSON: line 3, column 3")) << run.err;
}

}  // namespace

}  // namespace vemo_test
