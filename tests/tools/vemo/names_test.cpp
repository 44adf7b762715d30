// References by name in type file descriptions: an enumeration names its set by tag and a
// reference its NVT by name; they build the same bytes as the numbers, `show --json` gives the
// names back where they name one entry, and numbers where they do not.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "writer/file_writer.h"
#include "writer/language_table_writer.h"

namespace vemo_test {

namespace {

using namespace vemo_testing;
using Json = nlohmann::ordered_json;

Json Described(const char* nodes) {
    Json j = Json::parse(R"({
      "version": 2, "kind": "type",
      "header": {"format_version": 5, "set": "user", "program_id_template": "80012A1020304001",
                 "scope": 3, "time_stamp": "2024-01-01 00:00:00"},
      "cpts": [],
      "enum_sets": [{"tag": "mode_t", "members": [{"value": 0, "name": "OFF"}]},
                   {"tag": "fan_t", "members": [{"value": 0, "name": "LOW"}]}]
    })");
    j["nvts"] = Json::parse(nodes);
    return j;
}

// Builds a description and shows the file again.
Json BuildAndShow(const TempDir& dir, const Json& description, vemo_writer::Bytes& bytes) {
    EXPECT_TRUE(vemo_writer::WriteTextFile(dir.File("d.json"), description.dump()));
    const ProgramRun built =
        RunProgram(VemoProgram(), {"build", "--strict", dir.File("d.json"), "-o", dir.File("F")});
    EXPECT_EQ(built.exitStatus, 0) << built.err;
    bytes = vemo_writer::ReadFileBytes(dir.File("F"));
    const ProgramRun shown = RunProgram(VemoProgram(), {"show", "--json", dir.File("F")});
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    return Json::parse(shown.out);
}

TEST(VemoNames, NamesBuildAsTheirNumbersAndAreShownAgain) {
    TempDir dir;
    vemo_writer::Bytes byName, byNumber;
    const Json named = BuildAndShow(dir, Described(R"([
        {"name": "temp", "type": "signed_long", "minimum": -100, "maximum": 100},
        {"name": "fan", "type": "enum", "enum_set": "fan_t", "minimum": 0, "maximum": 0},
        {"name": "pair", "type": "struct", "members": [
          {"name": "a", "type": "reference", "ref_nvt": "temp", "size": 2}]}])"),
                                    byName);
    EXPECT_EQ(named["version"], 2);
    EXPECT_EQ(named["nvts"][1]["enum_set"], "fan_t");
    EXPECT_FALSE(named["nvts"][1].contains("enum_word"));
    EXPECT_EQ(named["nvts"][2]["members"][0]["ref_nvt"], "temp");
    BuildAndShow(dir, Described(R"([
        {"name": "temp", "type": "signed_long", "minimum": -100, "maximum": 100},
        {"name": "fan", "type": "enum", "enum_byte": 3, "enum_word": 2, "minimum": 0, "maximum": 0},
        {"name": "pair", "type": "struct", "members": [
          {"name": "a", "type": "reference", "ref_scope": 3, "ref_nvt": 1, "size": 2}]}])"),
                 byNumber);
    EXPECT_EQ(byName, byNumber);
}

// Numbers that name no entry of the file, or an entry whose name is not its own alone, stay
// numbers: another scope, a number no set has, two NVTs of one name.
TEST(VemoNames, NumbersStayWhereANameWouldBeInDoubt) {
    TempDir dir;
    vemo_writer::Bytes bytes;
    const Json shown = BuildAndShow(dir, Described(R"([
        {"name": "temp", "type": "signed_long", "minimum": -100, "maximum": 100},
        {"name": "other", "type": "enum", "enum_byte": 0, "enum_word": 1, "minimum": 0, "maximum": 0},
        {"name": "twin", "type": "unsigned_char", "minimum": 0, "maximum": 1},
        {"name": "twin2", "type": "struct", "members": [
          {"name": "a", "type": "reference", "ref_scope": 3, "ref_nvt": 3, "size": 1},
          {"name": "b", "type": "reference", "ref_scope": 0, "ref_nvt": 1, "size": 2}]}])"),
                                    bytes);
    EXPECT_EQ(shown["nvts"][1]["enum_byte"], 0);
    EXPECT_EQ(shown["nvts"][3]["members"][0]["ref_nvt"], "twin");
    EXPECT_EQ(shown["nvts"][3]["members"][1]["ref_nvt"], 1);
    // The same description with two NVTs named "twin": the reference keeps its number.
    Json twice = shown;
    twice["nvts"][3]["members"][0].erase("ref_nvt");
    twice["nvts"][3]["members"][0]["ref_scope"] = 3;
    twice["nvts"][3]["members"][0]["ref_nvt"] = 3;
    twice["nvts"][0]["name"] = "twin";
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("t.json"), twice.dump()));
    ASSERT_EQ(
        RunProgram(VemoProgram(), {"build", dir.File("t.json"), "-o", dir.File("T")}).exitStatus,
        0);
    const ProgramRun again = RunProgram(VemoProgram(), {"show", "--json", dir.File("T")});
    const Json reshown = Json::parse(again.out);
    EXPECT_EQ(reshown["nvts"][3]["members"][0]["ref_nvt"], 3);
    EXPECT_EQ(reshown["nvts"][3]["members"][0]["ref_scope"], 3);
}

// The library's type names, as older descriptions wrote them, build the same types as the names
// of the --json outputs, which show prints.
TEST(VemoNames, TypeNamesOfTheJsonOutputsAreRead) {
    TempDir dir;
    vemo_writer::Bytes library, output;
    BuildAndShow(
        dir, Described(R"([{"name": "t", "type": "signed long int", "minimum": 0, "maximum": 1}])"),
        library);
    const Json shown = BuildAndShow(
        dir, Described(R"([{"name": "t", "type": "signed_long", "minimum": 0, "maximum": 1}])"),
        output);
    EXPECT_EQ(library, output);
    EXPECT_EQ(shown["nvts"][0]["type"], "signed_long");
}

// A name that two entries have cannot be resolved.
TEST(VemoNames, ANameOfTwoEntriesIsAnError) {
    TempDir dir;
    Json description = Described(R"([
        {"name": "fan", "type": "enum", "enum_set": "fan_t", "minimum": 0, "maximum": 0}])");
    description["enum_sets"][0]["tag"] = "fan_t";
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("d.json"), description.dump()));
    const ProgramRun run = RunProgram(VemoProgram(), {"build", dir.File("d.json")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("nvts[0].enum_set: two enumeration sets are named \"fan_t\""),
              std::string::npos)
        << run.err;
}

}  // namespace

}  // namespace vemo_test
