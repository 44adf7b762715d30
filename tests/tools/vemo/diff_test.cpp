// vemo diff as a program: two versions of a sample, two directories of them, the JSON form, and
// the exits for trouble.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "writer/file_writer.h"
#include "writer/language_table_writer.h"

namespace vemo_test {

namespace {

using namespace vemo_testing;
using Json = nlohmann::json;

// A copy of the sample STANDARD.TYP built from its description as `edit` changes it.
void WriteEditedTypes(const std::string& path, void (*edit)(Json&)) {
    // A directory of its own for the intermediate description, so that d.json does not turn up in
    // a directory the caller is about to compare.
    TempDir dir;
    // What show prints as JSON is what build accepts, so a sample can be taken apart, edited and
    // put together again.
    ProgramRun shown = Vemo({"show", "--json", SamplesDirectory() + "/STANDARD.TYP"});
    // A fatal assertion returns from this helper only, not from the test that called it. It also
    // requires the helper to return void.
    ASSERT_EQ(shown.exitStatus, 0) << shown.err;
    Json description = Json::parse(shown.out);
    edit(description);
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("d.json"), description.dump()));
    ProgramRun built = Vemo({"build", dir.File("d.json"), "-o", path});
    ASSERT_EQ(built.exitStatus, 0) << built.err;
}

TEST(VemoDiff, TwoVersionsOfASampleByDescriptionPath) {
    const std::string sample = SamplesDirectory() + "/STANDARD.TYP";
    // The edits are lambdas without captures, which convert to the plain function pointer that the
    // helper takes. The "same" case sends the sample through show and build unedited, so it also
    // proves that this round trip changes nothing diff would report.
    struct Case {
        const char* what;
        void (*edit)(Json&);
        const char* expected;  // the output starts with it; "" for no output
    } cases[] = {
        {"same", [](Json&) {}, ""},
        {"a bound", [](Json& d) { d["nvts"][1]["members"][0]["maximum"] = 150; },
         "nvts[1].members[0].maximum: 200 -> 150\n"},
        {"an entry emptied", [](Json& d) { d["cpts"][0] = nullptr; },
         "cpts[0]: removed {\"name\":"},
        {"a field added", [](Json& d) { d["nvts"][0]["entry_number"] = 77; },
         "nvts[0].entry_number: added 77\n"},
    };
    TempDir dir;
    for (auto& c : cases) {
        WriteEditedTypes(dir.File("new.typ"), c.edit);
        ProgramRun run = Vemo({"diff", sample, dir.File("new.typ")});
        const std::string expected = c.expected;
        // Only the beginning is compared, because a removed entry is printed with its whole
        // content. For an empty expectation this compares "" with "" and holds for any output; the
        // next check is the one that demands silence.
        EXPECT_EQ(run.out.substr(0, expected.size()), expected) << c.what;
        EXPECT_EQ(run.out.empty(), expected.empty()) << c.what;
        // As with the usual diff, 0 means no difference and 1 means some.
        EXPECT_EQ(run.exitStatus, expected.empty() ? 0 : 1) << c.what << ": " << run.err;
    }
}

TEST(VemoDiff, DirectoriesMatchedByName) {
    TempDir from, to;
    for (const char* name : {"STANDARD.TYP", "STANDARD.ENU", "tessel32.inf"})
        std::filesystem::copy_file(SamplesDirectory() + "/" + name, from.File(name));
    // tessel32.inf sits at the top on one side and in sub on the other. Files are matched by their
    // path below the directory, so this shows as one file added and one removed, not as a move.
    std::filesystem::create_directory(to.File("sub"));
    std::filesystem::copy_file(SamplesDirectory() + "/STANDARD.ENU", to.File("STANDARD.ENU"));
    std::filesystem::copy_file(SamplesDirectory() + "/tessel32.inf", to.File("sub/tessel32.inf"));
    WriteEditedTypes(to.File("STANDARD.TYP"),
                     [](Json& d) { d["nvts"][1]["members"][0]["maximum"] = 150; });
    ProgramRun run = Vemo({"diff", from.Path(), to.Path()});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    // Lines come in byte order of the paths, capitals first: "STANDARD.TYP", "sub/",
    // "tessel32.inf". STANDARD.ENU is the same on both sides and gets no line.
    EXPECT_EQ(run.out,
              "STANDARD.TYP: nvts[1].members[0].maximum: 200 -> 150\n"
              "sub/tessel32.inf: added\n"
              "tessel32.inf: removed\n");
    ProgramRun json = Vemo({"diff", "--json", from.Path(), to.Path()});
    EXPECT_EQ(json.exitStatus, 1);
    const Json document = Json::parse(json.out);
    // Fatal, as the checks below index into the list.
    ASSERT_EQ(document["changes"].size(), 3u);
    // Comparing the whole object also fails on a field too many, and it requires from and to as
    // numbers, not as text.
    EXPECT_EQ(document["changes"][0], (Json{{"file", "STANDARD.TYP"},
                                            {"path", "nvts[1].members[0].maximum"},
                                            {"change", "changed"},
                                            {"from", 200},
                                            {"to", 150}}));
    EXPECT_EQ(document["changes"][1]["change"], "added");
    EXPECT_EQ(Vemo({"diff", from.Path(), from.Path()}).exitStatus, 0);
}

// Status 2 keeps trouble apart from status 1, which means that the two sides differ.
TEST(VemoDiff, TroubleIsExitStatusTwo) {
    TempDir dir;
    const std::string sample = SamplesDirectory() + "/STANDARD.TYP";
    ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("cut.typ"), "STYP and then nothing"));
    vemo_writer::Bytes future = vemo_writer::ReadFileBytes(sample);
    // The offset fits the layout of this sample. Using at() makes a sample too short for it throw
    // instead of being written past its end.
    future.at(786) = 9;  // a format version the library refuses
    ASSERT_TRUE(vemo_writer::WriteFileBytes(dir.File("future.typ"), future));
    // The file that cannot be read stands first in one case and second in others, so both sides
    // are covered. The last case is a mistake in the command line and shares the same status.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"diff", sample, dir.File("none.typ")}, "none.typ: No such file or directory"},
        {{"diff", sample, dir.File("cut.typ")}, "cut.typ: cannot be described: offset"},
        {{"diff", dir.File("future.typ"), sample},
         "future.typ: cannot be described: format version 9: Format version not supported"},
        {{"diff", sample, dir.Path()}, "compare a directory with a directory"},
        {{"diff", sample}, "B is required"},
    };
    for (const auto& c : cases) {
        ProgramRun run = Vemo(c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace

}  // namespace vemo_test
