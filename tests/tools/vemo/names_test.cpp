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
      "header": {"formatVersion": 5, "set": "user", "programId": "80012A1020304001",
                 "scope": 3, "timeStamp": "2024-01-01 00:00:00"},
      "cpts": [],
      "enumSets": [{"tag": "mode_t", "members": [{"value": 0, "name": "OFF"}]},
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
        {"name": "temp", "type": "signed long int", "min": -100, "max": 100},
        {"name": "fan", "type": "enum", "enumSet": "fan_t", "min": 0, "max": 0},
        {"name": "pair", "type": "struct", "fields": [
          {"name": "a", "type": "reference", "nvt": "temp", "size": 2}]}])"),
                                    byName);
    EXPECT_EQ(named["version"], 2);
    EXPECT_EQ(named["nvts"][1]["enumSet"], "fan_t");
    EXPECT_FALSE(named["nvts"][1].contains("enumWord"));
    EXPECT_EQ(named["nvts"][2]["fields"][0]["nvt"], "temp");
    BuildAndShow(dir, Described(R"([
        {"name": "temp", "type": "signed long int", "min": -100, "max": 100},
        {"name": "fan", "type": "enum", "enumByte": 3, "enumWord": 2, "min": 0, "max": 0},
        {"name": "pair", "type": "struct", "fields": [
          {"name": "a", "type": "reference", "scope": 3, "index": 1, "size": 2}]}])"),
                 byNumber);
    EXPECT_EQ(byName, byNumber);
}

// Numbers that name no entry of the file, or an entry whose name is not its own alone, stay
// numbers: another scope, a number no set has, two NVTs of one name.
TEST(VemoNames, NumbersStayWhereANameWouldBeInDoubt) {
    TempDir dir;
    vemo_writer::Bytes bytes;
    const Json shown = BuildAndShow(dir, Described(R"([
        {"name": "temp", "type": "signed long int", "min": -100, "max": 100},
        {"name": "other", "type": "enum", "enumByte": 0, "enumWord": 1, "min": 0, "max": 0},
        {"name": "twin", "type": "unsigned char", "min": 0, "max": 1},
        {"name": "twin2", "type": "struct", "fields": [
          {"name": "a", "type": "reference", "scope": 3, "index": 3, "size": 1},
          {"name": "b", "type": "reference", "scope": 0, "index": 1, "size": 2}]}])"),
                                    bytes);
    EXPECT_EQ(shown["nvts"][1]["enumByte"], 0);
    EXPECT_EQ(shown["nvts"][3]["fields"][0]["nvt"], "twin");
    EXPECT_EQ(shown["nvts"][3]["fields"][1]["index"], 1);
    // The same description with two NVTs named "twin": the reference keeps its number.
    Json twice = shown;
    twice["nvts"][3]["fields"][0].erase("nvt");
    twice["nvts"][3]["fields"][0]["scope"] = 3;
    twice["nvts"][3]["fields"][0]["index"] = 3;
    twice["nvts"][0]["name"] = "twin";
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("t.json"), twice.dump()));
    ASSERT_EQ(
        RunProgram(VemoProgram(), {"build", dir.File("t.json"), "-o", dir.File("T")}).exitStatus,
        0);
    const ProgramRun again = RunProgram(VemoProgram(), {"show", "--json", dir.File("T")});
    const Json reshown = Json::parse(again.out);
    EXPECT_EQ(reshown["nvts"][3]["fields"][0]["index"], 3);
    EXPECT_FALSE(reshown["nvts"][3]["fields"][0].contains("nvt"));
}

// The type names of the --json outputs build the same types as the library's names.
TEST(VemoNames, TypeNamesOfTheJsonOutputsAreRead) {
    TempDir dir;
    vemo_writer::Bytes library, output;
    BuildAndShow(dir,
                 Described(R"([{"name": "t", "type": "signed long int", "min": 0, "max": 1}])"),
                 library);
    const Json shown = BuildAndShow(
        dir, Described(R"([{"name": "t", "type": "signed_long", "min": 0, "max": 1}])"), output);
    EXPECT_EQ(library, output);
    EXPECT_EQ(shown["nvts"][0]["type"], "signed long int");
}

// A name that two entries have cannot be resolved.
TEST(VemoNames, ANameOfTwoEntriesIsAnError) {
    TempDir dir;
    Json description = Described(R"([
        {"name": "fan", "type": "enum", "enumSet": "fan_t", "min": 0, "max": 0}])");
    description["enumSets"][0]["tag"] = "fan_t";
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("d.json"), description.dump()));
    const ProgramRun run = RunProgram(VemoProgram(), {"build", dir.File("d.json")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("nvts[0].enumSet: two enumeration sets are named \"fan_t\""),
              std::string::npos)
        << run.err;
}

}  // namespace

}  // namespace vemo_test
