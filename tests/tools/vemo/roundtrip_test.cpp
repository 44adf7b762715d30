// vemo show --json and vemo build as programs: the description of every file the writer makes,
// of every kind at every format version, and of every sample, builds the same bytes again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "vemo32r.h"
#include "writer/file_writer.h"

namespace vemo_test {

namespace {

using namespace vemo_testing;
using vemo_writer::Bytes;

struct Made {
    const char* name;
    uint32_t kind;
    Bytes (*make)(uint8_t);
};

std::string AsText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes AsBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Describes `file`, builds the description again (from standard input when `piped`) and
// compares the bytes.
void ExpectRoundTrip(const std::string& file, const std::string& what, bool piped = false) {
    TempDir dir;
    ProgramRun shown = RunProgram(VemoProgram(), {"show", "--json", file}, "", dir.File("d.json"));
    ASSERT_EQ(shown.exitStatus, 0) << what << ": " << shown.err;
    EXPECT_EQ(shown.err, "") << what;  // no warning that the description is not exact
    const std::string json = AsText(vemo_writer::ReadFileBytes(dir.File("d.json")));
    ASSERT_FALSE(nlohmann::json::parse(json, nullptr, false).is_discarded()) << what;
    ProgramRun built =
        piped
            ? RunProgram(VemoProgram(), {"build", "-", "-o", dir.File("copy")}, dir.File("d.json"))
            : RunProgram(VemoProgram(), {"build", dir.File("d.json"), "-o", dir.File("copy")});
    ASSERT_EQ(built.exitStatus, 0) << what << ": " << built.err;
    EXPECT_EQ(vemo_writer::ReadFileBytes(dir.File("copy")), vemo_writer::ReadFileBytes(file))
        << what << "\n"
        << json;
}

TEST(VemoRoundTrip, EveryBinaryKindAtEveryFormatVersion) {
    const Made kinds[] = {{"type", VEMO_FILE_TYPE, TypeFileAt},
                          {"fpt", VEMO_FILE_FPT, FptFileAt},
                          {"language", VEMO_FILE_LANGUAGE, LanguageFileAt},
                          {"catalog", VEMO_FILE_CATALOG, CatalogAt}};
    TempDir dir;
    for (const Made& made : kinds) {
        uint8_t lowest = 0, highest = 0;
        ASSERT_EQ(VemoSupportedFormats(made.kind, &lowest, &highest), VEMO_OK);
        for (uint8_t v = lowest; v <= highest; ++v) {
            const std::string what =
                std::string(made.name) + " at format version " + std::to_string(v);
            const std::string file = dir.File(std::string(made.name) + std::to_string(v) + ".bin");
            ASSERT_TRUE(vemo_writer::WriteFileBytes(file, made.make(v)));
            ExpectRoundTrip(file, what, v == highest);
        }
    }
}

TEST(VemoRoundTrip, FormatFilesAndLanguageTables) {
    TempDir dir;
    ASSERT_TRUE(vemo_writer::WriteFileBytes(dir.File("device.fmt"), AsBytes(FormatFileText())));
    ASSERT_TRUE(
        vemo_writer::WriteFileBytes(dir.File("tessel32.inf"), AsBytes(LanguageTableText())));
    ExpectRoundTrip(dir.File("device.fmt"), "format file");
    ExpectRoundTrip(dir.File("tessel32.inf"), "language table");
    // A table as its lines, so a description can be edited line by line.
    ProgramRun shown = RunProgram(VemoProgram(), {"show", "--json", dir.File("tessel32.inf")});
    nlohmann::json table = nlohmann::json::parse(shown.out);
    ASSERT_EQ(table["languages"].size(), 2u);
    EXPECT_EQ(table["languages"][1]["extension"], "deu");
}

TEST(VemoRoundTrip, EverySample) {
    const char* const samples[] = {"STANDARD.TYP",     "STANDARD.FPT", "STANDARD.ENU",
                                   "STANDARD.DEU",     "tessel32.inf", "user/ZONECTRL.TYP",
                                   "user/ZONECTRL.FMT"};
    for (const char* sample : samples) ExpectRoundTrip(SamplesDirectory() + "/" + sample, sample);
}

}  // namespace

}  // namespace vemo_test
