// vemo build as a program: descriptions with a bad value are refused with the JSON path of the
// value, and neither leave a file behind nor touch one that was there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "writer/file_writer.h"
#include "writer/language_table_writer.h"

namespace vemo_test {

namespace {

using namespace vemo_testing;
using Json = nlohmann::ordered_json;

// A substring test, so an expected message may stop short of the full text, as "header.time_stamp:
// expected" does. An empty part would be found in any text.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A small type file description to spoil one value of.
Json TypeDescription() {
    // The cases address values by position, such as /nvts/0/members/1, so moving or inserting an
    // entry here changes what they hit. The last test builds this description unchanged and
    // expects success, which shows that a refusal in the other tests comes from the one value they
    // replace.
    return Json::parse(R"({
      "version": 1, "kind": "type",
      "header": {"format_version": 5, "set": "standard", "program_id_template": "0000000000000000",
                 "scope": 0, "time_stamp": "2024-01-01 00:00:00"},
      "nvts": [{"name": "pair", "type": "struct", "members": [
                  {"name": "a", "type": "unsigned_char", "minimum": 0, "maximum": 10},
                  {"name": "b", "type": "signed_long", "minimum": -5, "maximum": 5}]}],
      "cpts": [{"name": "limit", "type": "unsigned_long", "minimum": 0, "maximum": 100,
                "cp_values": {"flags": 0, "values": ["0064"]}}],
      "enum_sets": []
    })");
}

// The header has no time_stamp, so the case that sets one adds the field instead of replacing it.
// The three strings give the cases an index to name: strings[0] takes the NUL text and strings[2]
// the character beyond Latin-1.
Json LanguageDescription() {
    return Json::parse(R"({
      "version": 1, "kind": "language",
      "header": {"format_version": 3, "program_id_template": "0000000000000000", "scope": 0},
      "locale": 1701737728, "strings": ["one", null, "three"]
    })");
}

// One change to a sound description and the complaint it must cause. The base is a function, not a
// value, so each case starts from a freshly parsed description. The message leaves out the file
// name, which the tests put in front of it.
struct Case {
    const char* what;
    Json (*base)();
    const char* pointer;  // JSON pointer of the value to replace; "" for the whole description
    Json value;
    const char* message;
};

// Each case is built twice, once towards a file that does not exist and once over one that does,
// because a refusal must leave both as they were.
TEST(VemoBuild, RefusesBadDescriptionsNamingTheValue) {
    // The value named in the message need not be the one replaced: setting range_flags brings a
    // complaint about minimum, and replacing a whole member with only a type brings one about its
    // name. Numeric cases sit just past a limit where there is one: 256 is one more than an
    // unsigned char or the scope can hold. The Latin-1 case is the UTF-8 form of U+20AC, and
    // Latin-1 ends at U+00FF.
    const Case cases[] = {
        {"bound out of range", TypeDescription, "/nvts/0/members/0/maximum", 256,
         "nvts[0].members[0].maximum: outside the bounds of unsigned_char"},
        {"unknown type", TypeDescription, "/nvts/0/members/0/type", "byte",
         "nvts[0].members[0].type: unknown type \"byte\""},
        {"missing field", TypeDescription, "/nvts/0/members/1", Json{{"type", "float"}},
         "nvts[0].members[1].name: missing"},
        {"unknown field", TypeDescription, "/nvts/0/colour", "red",
         "nvts[0].colour: unknown field"},
        {"bounds the flags leave out", TypeDescription, "/nvts/0/members/0/range_flags", 0x90,
         "nvts[0].members[0].minimum: not stored with these range_flags"},
        {"format version", TypeDescription, "/header/format_version", 9,
         "header.format_version: not supported"},
        {"program ID", TypeDescription, "/header/program_id_template", "0011",
         "header.program_id_template: expected 16 hex digits"},
        {"scope", TypeDescription, "/header/scope", 256, "header.scope: above 255"},
        {"time stamp", TypeDescription, "/header/time_stamp", "yesterday",
         "header.time_stamp: expected"},
        {"value arrays", TypeDescription, "/cpts/0/cp_values/flags", 0x83,
         "cpts[0].cp_values.values: expected 3 value arrays"},
        {"not Latin-1", LanguageDescription, "/strings/2", "\xE2\x82\xAC",
         "strings[2]: a character beyond Latin-1"},
        {"wrong kind of value", LanguageDescription, "/strings", 3,
         "strings: expected a list, found a number"},
        {"description version", LanguageDescription, "/version", 3,
         "version: this vemo reads versions 1 to 2"},
        {"kind", LanguageDescription, "/kind", "picture", "kind: expected catalog, language"},
    };
    TempDir dir;
    const std::string existing = dir.File("existing.typ");
    // Three known bytes make any truncation or rewrite of the existing output visible in the
    // comparison below.
    ASSERT_TRUE(vemo_writer::WriteFileBytes(existing, vemo_writer::Bytes{'o', 'l', 'd'}));
    for (const Case& c : cases) {
        // Parsed anew for each case, so the damage of one case does not reach the next.
        Json description = c.base();
        // Indexing with a JSON pointer creates an object member that is not there yet. That is how
        // /nvts/0/colour and the range_flags get into the description.
        description[Json::json_pointer(c.pointer)] = c.value;
        // Each case overwrites the same bad.json, which keeps the number of files in the directory
        // fixed for the count at the end.
        ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("bad.json"), description.dump()));
        for (const std::string& output : {dir.File("new.typ"), existing}) {
            ProgramRun run =
                RunProgram(VemoProgram(), {"build", dir.File("bad.json"), "-o", output});
            EXPECT_EQ(run.exitStatus, 1) << c.what;
            // The message must follow the name of the input file directly, so this checks the
            // file, the path and the reason together.
            EXPECT_TRUE(Contains(run.err, std::string("bad.json: ") + c.message))
                << c.what << ": " << run.err;
        }
        // Empty bytes alone do not tell an absent file from an empty one. The file count after the
        // loop does, since an empty new.typ would raise it to three.
        EXPECT_TRUE(vemo_writer::ReadFileBytes(dir.File("new.typ")).empty()) << c.what;
        EXPECT_EQ(vemo_writer::ReadFileBytes(existing), (vemo_writer::Bytes{'o', 'l', 'd'}))
            << c.what;
    }
    // Nothing but the files of the test: no temporary file was left beside the outputs.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    // The two are bad.json and existing.typ.
    EXPECT_EQ(files, 2u);
}

Json CatalogDescription() {
    return Json::parse(CatalogDescriptionText());
}

// Values the library reads but an author likely did not mean: a warning naming the value, and
// the file is built; with --strict an error, and nothing is written.
TEST(VemoBuild, WarnsOfUnlikelyValuesAndRefusesThemWhenStrict) {
    // These values fit their fields and only make no sense there: a minimum of 6 is a good signed
    // long but lies above the maximum of 5, and scope 7 is stored although 256 was refused above.
    // The time stamp has the right shape but month 13 and hour 24. The NUL text needs its explicit
    // length of 3, as a plain literal would end at the NUL and leave just "a".
    const Case cases[] = {
        {"min above max", TypeDescription, "/nvts/0/members/1/minimum", 6,
         "nvts[0].members[1].minimum: above max"},
        {"directory beyond the list", CatalogDescription, "/files/0/directory", 2,
         "files[0].directory: names no directory of the list"},
        {"scope", TypeDescription, "/header/scope", 7, "header.scope: above 6"},
        {"time stamp", LanguageDescription, "/header/time_stamp", "2024-13-00 24:00:00",
         "header.time_stamp: not a time of day and date"},
        {"NUL in a text", LanguageDescription, "/strings/0", std::string("a\0b", 3),
         "strings[0]: holds a NUL character"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        Json description = c.base();
        description[Json::json_pointer(c.pointer)] = c.value;
        ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("odd.json"), description.dump()));
        // The lenient and strict runs write to different names, so the file built here cannot be
        // taken for output of the strict run.
        ProgramRun lenient =
            RunProgram(VemoProgram(), {"build", dir.File("odd.json"), "-o", dir.File("out")});
        EXPECT_EQ(lenient.exitStatus, 0) << c.what << ": " << lenient.err;
        EXPECT_TRUE(Contains(lenient.err, std::string("odd.json: warning: ") + c.message))
            << c.what << ": " << lenient.err;
        EXPECT_FALSE(vemo_writer::ReadFileBytes(dir.File("out")).empty()) << c.what;
        ProgramRun strict = RunProgram(
            VemoProgram(), {"build", "--strict", dir.File("odd.json"), "-o", dir.File("strict")});
        EXPECT_EQ(strict.exitStatus, 1) << c.what;
        // Same text as the lenient run but without "warning: " after the file name, since strict
        // turns the warning into the error itself.
        EXPECT_TRUE(Contains(strict.err, std::string("odd.json: ") + c.message)) << c.what;
        EXPECT_FALSE(Contains(strict.err, "warning")) << c.what;
        EXPECT_TRUE(vemo_writer::ReadFileBytes(dir.File("strict")).empty()) << c.what;
    }
    // The description without the odd value builds without a word, also when strict.
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("sound.json"), CatalogDescription().dump()));
    ProgramRun sound = RunProgram(
        VemoProgram(), {"build", "--strict", dir.File("sound.json"), "-o", dir.File("VEMO.CAT")});
    EXPECT_EQ(sound.exitStatus, 0) << sound.err;
    // An exit status of 0 alone would not show a stray message, so the error output must be empty
    // as well.
    EXPECT_EQ(sound.err, "");
}

TEST(VemoBuild, RefusesWhatIsNotJsonAndWritesGoodDescriptions) {
    TempDir dir;
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("broken.json"), "{\"version\": 1,"));
    // The text ends after a comma, inside the object, so the parser fails before any field can be
    // looked at.
    ProgramRun broken =
        RunProgram(VemoProgram(), {"build", dir.File("broken.json"), "-o", dir.File("x")});
    EXPECT_EQ(broken.exitStatus, 1);
    EXPECT_TRUE(Contains(broken.err, "broken.json: not JSON")) << broken.err;
    // none.json is never created. The expected text is the system's own wording for a missing
    // file.
    ProgramRun missing = RunProgram(VemoProgram(), {"build", dir.File("none.json")});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_TRUE(Contains(missing.err, "No such file or directory")) << missing.err;

    // The small descriptions are sound: the library opens what they build.
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("type.json"), TypeDescription().dump()));
    ProgramRun built =
        RunProgram(VemoProgram(), {"build", dir.File("type.json"), "-o", dir.File("t.typ")});
    // Fatal on failure, because the show command below reads the t.typ made here.
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    ProgramRun shown = RunProgram(VemoProgram(), {"show", "--nvt", "pair", dir.File("t.typ")});
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    // The description spells the type signed_long and show prints it as C would, so the match also
    // proves that member b came through the file.
    EXPECT_TRUE(Contains(shown.out, "b: signed long int")) << shown.out;
    // On Linux every write to /dev/full fails for lack of space. The description is sound, so
    // status 1 can only come from the output that could not be written.
    ProgramRun full = RunProgram(VemoProgram(), {"build", dir.File("type.json")}, "", "/dev/full");
    EXPECT_EQ(full.exitStatus, 1);
}

}  // namespace

}  // namespace vemo_test
