// vemo show --json and vemo build as programs: the description of every file the writer makes,
// of every kind at every format version, of every sample, and of files in every form another
// writer might choose, builds the same bytes again, which the library reads with the same
// answers; and every description validates against the JSON Schema of descriptions.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "testing/foreign_files.h"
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

// Validates every description under `directory` against the schema.
void ExpectValidDescriptions(const std::string& directory) {
    ProgramRun run = RunProgram(
        "/usr/bin/python3", {SourceDirectory() + "/scripts/validate-descriptions.py", "--schema",
                             SourceDirectory() + "/docs/vemo-description.schema.json", directory});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// Describes `file` into `descriptions` (under `name`), builds the description again (from
// standard input when `piped`) into `copy` and compares the bytes. A file of the writer's own
// form needs no raw bytes.
void ExpectRoundTrip(const std::string& file, const std::string& what, const TempDir& descriptions,
                     const std::string& name, bool piped = false, bool ownForm = true,
                     std::string copy = "") {
    TempDir dir;
    if (copy.empty()) copy = dir.File("copy");
    const std::string description = descriptions.File(name + ".json");
    ProgramRun shown = RunProgram(VemoProgram(), {"show", "--json", file}, "", description);
    const std::string json = AsText(vemo_writer::ReadFileBytes(description));
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << what << ": " << shown.err;
    // An entry the library cannot decode (a definition no decoder understands) is named with
    // its status and makes the exit status 1, all but a stored form the library does not read
    // (27); the description is whole all the same.
    bool undecoded = false;
    for (const nlohmann::json& entry : parsed.value("undecoded", nlohmann::json::array()))
        undecoded = undecoded || entry["status"] != VEMO_ERR_UNIMPLEMENTED;
    ASSERT_EQ(shown.exitStatus, undecoded ? 1 : 0) << what << ": " << shown.err;
    if (!parsed.contains("undecoded")) {
        EXPECT_EQ(shown.err, "") << what;  // no warning that the description is not exact
    }
    EXPECT_EQ(parsed["$schema"], "vemo-description.schema.json") << what;
    if (ownForm) {
        EXPECT_FALSE(parsed.contains("raw")) << what << "\n" << json;
    }
    ProgramRun built = piped ? RunProgram(VemoProgram(), {"build", "-", "-o", copy}, description)
                             : RunProgram(VemoProgram(), {"build", description, "-o", copy});
    ASSERT_EQ(built.exitStatus, 0) << what << ": " << built.err;
    EXPECT_EQ(vemo_writer::ReadFileBytes(copy), vemo_writer::ReadFileBytes(file)) << what << "\n"
                                                                                  << json;
}

TEST(VemoRoundTrip, EveryBinaryKindAtEveryFormatVersion) {
    const Made kinds[] = {{"type", VEMO_FILE_TYPE, TypeFileAt},
                          {"fpt", VEMO_FILE_FPT, FptFileAt},
                          {"language", VEMO_FILE_LANGUAGE, LanguageFileAt},
                          {"catalog", VEMO_FILE_CATALOG, CatalogAt}};
    TempDir dir, descriptions;
    for (const Made& made : kinds) {
        uint8_t lowest = 0, highest = 0;
        ASSERT_EQ(VemoSupportedFormats(made.kind, &lowest, &highest), VEMO_OK);
        for (uint8_t v = lowest; v <= highest; ++v) {
            const std::string what =
                std::string(made.name) + " at format version " + std::to_string(v);
            const std::string file = dir.File(std::string(made.name) + std::to_string(v) + ".bin");
            ASSERT_TRUE(vemo_writer::WriteFileBytes(file, made.make(v)));
            ExpectRoundTrip(file, what, descriptions, made.name + std::to_string(v), v == highest);
        }
    }
    ExpectValidDescriptions(descriptions.Path());
}

TEST(VemoRoundTrip, FormatFilesAndLanguageTables) {
    TempDir dir;
    ASSERT_TRUE(vemo_writer::WriteFileBytes(dir.File("device.fmt"), AsBytes(FormatFileText())));
    ASSERT_TRUE(
        vemo_writer::WriteFileBytes(dir.File("tessel32.inf"), AsBytes(LanguageTableText())));
    TempDir descriptions;
    ExpectRoundTrip(dir.File("device.fmt"), "format file", descriptions, "fmt");
    ExpectRoundTrip(dir.File("tessel32.inf"), "language table", descriptions, "inf");
    ExpectValidDescriptions(descriptions.Path());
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
    TempDir descriptions;
    for (size_t i = 0; i < std::size(samples); ++i)
        ExpectRoundTrip(SamplesDirectory() + "/" + samples[i], samples[i], descriptions,
                        std::to_string(i));
    ExpectValidDescriptions(descriptions.Path());
    ExpectValidDescriptions(SourceDirectory() + "/samples");  // the samples' own text
}

// A catalog the library wrote and rewrote: records moved out of the index's way, a directory
// removed, a file added by itself; its free space and stale records are kept as raw bytes.
TEST(VemoRoundTrip, CatalogTheLibraryChanged) {
    TempDir dir, descriptions;
    for (const char* name : {"STANDARD.TYP", "STANDARD.ENU", "STANDARD.FPT"})
        std::filesystem::copy_file(SamplesDirectory() + "/" + name, dir.File(name));
    std::filesystem::create_directory(dir.File("more"));
    std::filesystem::copy_file(SamplesDirectory() + "/STANDARD.DEU", dir.File("more/X.DEU"));
    const std::vector<std::vector<std::string>> steps = {
        {"catalog", dir.Path(), "--add-dir", dir.File("more"), "--refresh"},
        {"catalog", dir.Path(), "--remove-dir", dir.File("more") + "/"},
        {"catalog", dir.Path(), "--add-file", dir.File("more/X.DEU")}};
    for (const auto& step : steps) {
        ProgramRun run = RunProgram(VemoProgram(), step);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }
    ExpectRoundTrip(dir.File("VEMO.CAT"), "catalog the library changed", descriptions, "cat", false,
                    false);
    ExpectValidDescriptions(descriptions.Path());
}

// `vemo show` of a file, with the file's directory taken out of the text.
std::string ShownText(const std::string& directory, const std::string& name) {
    ProgramRun run = RunProgram(VemoProgram(), {"show", directory + "/" + name});
    std::string text = run.out + run.err + std::to_string(run.exitStatus);
    for (size_t at; (at = text.find(directory)) != std::string::npos;)
        text.replace(at, directory.size(), "DIR");
    return text;
}

// One generated file of every form at every format version of every kind: described, built
// again byte for byte, and shown alike before and after.
TEST(VemoRoundTrip, FilesInTheFormsOfOtherWriters) {
    TempDir original, rebuilt, descriptions;
    for (uint32_t kind : {VEMO_FILE_CATALOG, VEMO_FILE_LANGUAGE, VEMO_FILE_TYPE, VEMO_FILE_FPT}) {
        uint8_t lowest = 0, highest = 0;
        ASSERT_EQ(VemoSupportedFormats(kind, &lowest, &highest), VEMO_OK);
        for (uint8_t v = lowest; v <= highest; ++v) {
            for (unsigned variant = 0; variant < kForeignForms; ++variant) {
                const ForeignFile file = MakeForeignFile(kind, v, variant + 4);
                const std::string name = kind == VEMO_FILE_CATALOG ? "VEMO.CAT" : "file.res";
                ASSERT_TRUE(vemo_writer::WriteFileBytes(original.File(name), file.bytes));
                ExpectRoundTrip(
                    original.File(name), file.what, descriptions,
                    std::to_string(kind) + "-" + std::to_string(v) + "-" + std::to_string(variant),
                    false, false, rebuilt.File(name));
                EXPECT_EQ(ShownText(original.Path(), name), ShownText(rebuilt.Path(), name))
                    << file.what;
            }
        }
    }
    ExpectValidDescriptions(descriptions.Path());
}

}  // namespace

}  // namespace vemo_test
