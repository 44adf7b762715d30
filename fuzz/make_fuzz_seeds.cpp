// Writes the seed corpus of every fuzz target: make_fuzz_seeds <directory> makes
// <directory>/<input>/<seed> for every input kind and seed.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/drivers/fuzz_inputs.h"
#include "fuzz/drivers/fuzz_seeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const fuzz::FuzzInput& input : fuzz::FuzzInputs()) {
        const std::filesystem::path directory = root / input.name;
        std::filesystem::create_directories(directory);
        for (const fuzz::Seed& seed : fuzz::SeedsFor(input.name)) {
            if (!vemo_writer::WriteFileBytes((directory / seed.name).string(), seed.bytes)) {
                std::fprintf(stderr, "cannot write %s\n", (directory / seed.name).c_str());
                return 1;
            }
        }
    }
    return 0;
}
