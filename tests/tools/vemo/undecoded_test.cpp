// An entry the library cannot decode, in a file it opens (its CRCs hold): show says so at the
// entry, in text and in JSON, with the library's status, shows the rest of the file, and exits
// with status 1.
#include <gtest/gtest.h>
#include <vemo32r.h>

#include <nlohmann/json.hpp>

#include "fuzz/tool_drivers/tool_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "tools/vemo/description/description.h"

namespace {

// The status and text the library gives for NVT `index` of the file.
std::pair<VemoStatus, std::string> LibraryNvtStatus(const std::string& path, uint32_t index) {
    FileInfoHandle file = nullptr;
    EXPECT_EQ(VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, 1, &file), VEMO_OK);
    TypeTreeHandle tree = nullptr;
    const VemoStatus status = VemoGetNVT(file, index, &tree);
    if (tree != nullptr) VemoFreeTypeTree(tree);
    VemoCloseFile(file);
    char text[160] = "";
    uint16_t length = sizeof text;
    VemoGetZOTAPIErrorString(status, text, &length);
    return {status, text};
}

TEST(VemoUndecoded, AnEntryTheLibraryCannotDecodeIsShownAsSuchAndTheRestStill) {
    vemo_testing::TempDir dir;
    vemo::Description description = vemo::DecodeDescription(vemo_test::TypeFileAt(5), "X.TYP");
    ASSERT_GE(description.type.nvts.size(), 2u);
    ASSERT_TRUE(description.type.nvts[0]);
    // NVT 1 becomes a node of a base type code that does not exist; the writer sets the CRCs.
    description.type.nvts[0]->definition = {0x03, 'b', 'a', 'd', 0xEE, 0xEE, 0xEE, 0xEE};
    const std::string path = dir.File("BAD.TYP");
    ASSERT_TRUE(vemo_writer::WriteFileBytes(path, vemo::BuildDescription(description)));
    const auto [status, text] = LibraryNvtStatus(path, 1);
    ASSERT_NE(status, VEMO_OK);

    const fuzz::ToolRun shown = fuzz::RunTool({"show", path});
    EXPECT_EQ(shown.ExitStatus(), 1);
    const std::string out = shown.Out();
    EXPECT_NE(out.find("  NVT 1: not decoded: " + text + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  NVT 2"), std::string::npos) << out;
    EXPECT_NE(out.find("  CPT 1"), std::string::npos) << out;
    EXPECT_NE(shown.Err().find("NVT 1: " + text), std::string::npos) << shown.Err();

    const fuzz::ToolRun json = fuzz::RunTool({"show", "--json", path});
    EXPECT_EQ(json.ExitStatus(), 1);
    const nlohmann::json document = nlohmann::json::parse(json.Out());
    EXPECT_EQ(document["undecoded"],
              nlohmann::json::parse(R"([{"entry": "NVT 1", "status": )" + std::to_string(status) +
                                    R"(, "message": ")" + text + R"("}])"));
    EXPECT_EQ(document["nvts"].size(), description.type.nvts.size());
    EXPECT_FALSE(document["cpts"].empty());
}

}  // namespace
