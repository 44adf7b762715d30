// The tutorial docs/authoring.md builds as it stands in the page: every description in it (a
// JSON block after a "<!-- file: NAME -->" line) is written to NAME, built with --strict, and
// the set is catalogued, checked and shown with `vemo device` in both of its languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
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

// The descriptions of the page: file name and JSON text, in page order.
std::vector<std::pair<std::string, std::string>> PageDescriptions() {
    const vemo_writer::Bytes page =
        vemo_writer::ReadFileBytes(SourceDirectory() + "/docs/authoring.md");
    const std::string text(page.begin(), page.end());
    const std::regex block("<!-- file: (\\S+) -->\n```json\n([^`]*)```");
    std::vector<std::pair<std::string, std::string>> found;
    for (std::sregex_iterator it(text.begin(), text.end(), block), end; it != end; ++it)
        found.emplace_back((*it)[1].str(), (*it)[2].str());
    return found;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(VemoAuthoring, TheTutorialBuildsAndShowsAsWritten) {
    const auto descriptions = PageDescriptions();
    ASSERT_EQ(descriptions.size(), 6u);
    TempDir dir;
    for (const auto& [name, json] : descriptions) {
        std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
        ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File(name), json));
        const std::string built = dir.File(name.substr(0, name.size() - 5));  // without .json
        // As the page builds them: the profiles name their types from the type description.
        const ProgramRun run = RunProgram(
            VemoProgram(), {"build", "--strict", "--types", dir.File("pump/PUMP.TYP.json"),
                            dir.File(name), "-o", built});
        EXPECT_EQ(run.exitStatus, 0) << name << ": " << run.err;
        EXPECT_EQ(run.err, "") << name;
    }
    const ProgramRun validated = RunProgram(
        "/usr/bin/python3", {SourceDirectory() + "/scripts/validate-descriptions.py", "--schema",
                             SourceDirectory() + "/docs/vemo-description.schema.json", dir.Path()});
    EXPECT_EQ(validated.exitStatus, 0) << validated.out << validated.err;
    ASSERT_EQ(RunProgram(VemoProgram(), {"catalog", dir.Path(), "--add-tree"}).exitStatus, 0);
    const ProgramRun check = RunProgram(VemoProgram(), {"check", dir.Path()});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
    const ProgramRun english =
        RunProgram(VemoProgram(), {"device", dir.Path(), "9000A51020304001"});
    ASSERT_EQ(english.exitStatus, 0) << english.err;
    for (const char* part : {"UNVTpump_state: struct", "mode: enum", "UCPTrun_limit", "PUMP_MANUAL",
                             "pumpController", "nciRunLimit", "Pump state"})
        EXPECT_TRUE(Contains(english.out, part)) << part << "\n" << english.out;
    const ProgramRun german =
        RunProgram(VemoProgram(), {"device", dir.Path(), "9000A51020304001", "--lang", "deu"});
    ASSERT_EQ(german.exitStatus, 0) << german.err;
    EXPECT_TRUE(Contains(german.out, "Pumpenzustand")) << german.out;
}

}  // namespace

}  // namespace vemo_test
