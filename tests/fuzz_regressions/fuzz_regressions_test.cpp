// The fuzz drivers in the normal suite: every seed of every fuzz target, and every input a
// fuzz target ever failed on (kept as a recipe in fuzz/regressions), goes through its driver,
// whose checks become test failures here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/drivers/fuzz_inputs.h"
#include "fuzz/drivers/fuzz_recipe.h"
#include "fuzz/drivers/fuzz_seeds.h"

namespace {

// Seeds built in code and recipes read from disk go through the same drivers. SeedsFor yields the
// seeds for an input's name, while BuildRecipe turns a recipe's text into bytes and the name of
// the input that runs them. Each run gets a fresh Checker, whose failure count must stay zero. The
// other tests guard the material itself: its size, and the refusal of malformed recipes.
TEST(FuzzSeeds, EverySeedPassesItsDriver) {
    for (const fuzz::FuzzInput& input : fuzz::FuzzInputs()) {
        const std::vector<fuzz::Seed> seeds = fuzz::SeedsFor(input.name);
        EXPECT_FALSE(seeds.empty()) << input.name;
        for (const fuzz::Seed& seed : seeds) {
            sweep::Checker check;
            input.run(seed.bytes, check);
            EXPECT_EQ(check.Failures(), 0u) << input.name << " seed " << seed.name;
        }
    }
}

TEST(FuzzSeeds, LargeSeedsRunPastTheReadWindow) {
    for (const char* input : {"type_file", "fpt_file", "language_file", "catalog"}) {
        bool large = false;
        // One seed above 65536 bytes is enough for an input; exactly 65536 does not count.
        for (const fuzz::Seed& seed : fuzz::SeedsFor(input)) large |= seed.bytes.size() > 64 * 1024;
        EXPECT_TRUE(large) << input;
    }
}

TEST(FuzzRegressions, EveryKeptRecipeEndsInClearStatuses) {
    size_t recipes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VEMO32R_FUZZ_REGRESSIONS)) {
        if (entry.path().extension() != ".recipe") continue;
        ++recipes;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        fuzz::Recipe recipe;
        std::string error;
        // A recipe that does not build ends the test here, before its input name is looked up.
        ASSERT_TRUE(fuzz::BuildRecipe(text.str(), &recipe, &error))
            << entry.path() << ": " << error;
        sweep::Checker check;
        check.SetContext(entry.path().filename().string());
        fuzz::FindFuzzInput(recipe.input)->run(recipe.bytes, check);
        EXPECT_EQ(check.Failures(), 0u) << entry.path().filename();
    }
    // An empty directory would otherwise pass without running a driver.
    EXPECT_GT(recipes, 0u);
}

TEST(FuzzRegressions, MalformedRecipesAreRefused) {
    const char* const malformed[] = {
        "",
        "seed Type3\n",
        "input nothing\n",
        "input type_file\nseed Missing\n",
        "input type_file\nset 0x10 0g\n",
        "input type_file\ncut many\n",
        "input type_file\nreplace 1 2\n",
    };
    for (const char* text : malformed) {
        fuzz::Recipe recipe;
        std::string error;
        EXPECT_FALSE(fuzz::BuildRecipe(text, &recipe, &error)) << text;
    }
    fuzz::Recipe recipe;
    std::string error;
    ASSERT_TRUE(fuzz::BuildRecipe(
        "input registry\n# note\ntext [x]\nappend 41 42\nset 1 ff\ncut 3\n", &recipe, &error))
        << error;
    // "[x]" grows to five bytes, set replaces the x at offset 1, and cut keeps the first three.
    EXPECT_EQ(recipe.bytes, (vemo_writer::Bytes{'[', 0xFF, ']'}));
}

}  // namespace
