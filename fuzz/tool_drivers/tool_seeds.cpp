// The seeds of the tool's fuzz targets, taken from the library's: show and check read the files
// of their kinds, the description reader every file, and build the descriptions of them all
// beside the samples' descriptions.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/drivers/fuzz_seeds.h"
#include "tools/vemo/description/description.h"

namespace fuzz {

namespace {

constexpr const char* kFileInputs[] = {"type_file", "fpt_file",    "language_file",
                                       "catalog",   "format_file", "language_table"};

void AddSeedsOf(std::initializer_list<const char*> inputs, std::vector<Seed>& seeds) {
    for (const char* input : inputs) {
        for (Seed& seed : SeedsFor(input)) seeds.push_back({input + ("-" + seed.name), seed.bytes});
    }
}

vemo_writer::Bytes TextBytes(const std::string& text) {
    return vemo_writer::Bytes(text.begin(), text.end());
}

std::vector<Seed> DescriptionSeeds() {
    std::vector<Seed> seeds;
    for (const char* input : kFileInputs) {
        const char* fileName = std::string_view(input) == "language_table" ? "tessel32.inf" : "X";
        for (const Seed& seed : SeedsFor(input)) {
            try {
                const vemo::Description description = vemo::DecodeDescription(seed.bytes, fileName);
                seeds.push_back({std::string(input) + "-" + seed.name,
                                 TextBytes(vemo::DescriptionToJson(description).dump())});
            } catch (const vemo::DescriptionError&) {
                // a seed the writer made but the reader cannot describe gives no description
            }
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VEMO32R_SAMPLES)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        seeds.push_back({"sample-" + entry.path().stem().string(), TextBytes(text.str())});
    }
    return seeds;
}

}  // namespace

std::vector<Seed> ToolSeedsFor(std::string_view input) {
    std::vector<Seed> seeds;
    if (input == "show_type") AddSeedsOf({"type_file"}, seeds);
    if (input == "show_fpt") AddSeedsOf({"fpt_file"}, seeds);
    if (input == "show_language") AddSeedsOf({"language_file"}, seeds);
    if (input == "show_catalog") AddSeedsOf({"catalog"}, seeds);
    if (input == "show_text") AddSeedsOf({"format_file", "language_table"}, seeds);
    if (input == "check") AddSeedsOf({"type_file", "fpt_file", "language_file", "catalog"}, seeds);
    if (input == "description") {
        for (const char* fileInput : kFileInputs) AddSeedsOf({fileInput}, seeds);
    }
    if (input == "build") seeds = DescriptionSeeds();
    return seeds;
}

}  // namespace fuzz
