// Type trees: walking a tree while many trees are alive against the same walk with one alive,
// and decoding and walking every NVT of a type file against reading the file.
#include <memory>
#include <vector>

#include "bench_files.h"
#include "bench_pairs.h"
#include "vemo32r.h"

namespace {

using namespace vemo_bench;

// A type file and the trees of one of its NVTs (a structure with an array of 16), freed with it.
struct LiveTrees {
    vemo_testing::TempDir dir;
    FileInfoHandle file = nullptr;
    std::vector<TypeTreeHandle> trees;

    LiveTrees(benchmark::State& state, size_t count) {
        const std::string path = WriteTypeFile(dir, "trees.typ", 5);
        if (!Ok(state, VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, 1, &file), "open")) return;
        trees.resize(count);
        for (TypeTreeHandle& tree : trees) {
            if (!Ok(state, VemoGetNVT(file, 2, &tree), "get NVT")) return;
        }
    }
    ~LiveTrees() {
        for (TypeTreeHandle tree : trees) VemoFreeTypeTree(tree);
        VemoCloseFile(file);
    }
};

// Walks the live trees in turn, so that each walk meets its tree where the last use left it.
void WalkInTurn(benchmark::State& state, size_t alive) {
    LiveTrees live(state, alive);
    if (state.error_occurred()) return;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WalkTree(live.trees[next]));
        next = (next + 1) % live.trees.size();
    }
}

void RegisterWalk(uint64_t alive) {
    RegisterPair(
        "walk with trees alive", SizeLabel(alive, false),
        [](benchmark::State& state) { WalkInTurn(state, 1); },
        [alive](benchmark::State& state) { WalkInTurn(state, alive); });
}

void RegisterDecode(uint64_t types) {
    auto dir = std::make_shared<vemo_testing::TempDir>();
    auto path = std::make_shared<std::string>(WriteTypeFile(*dir, "types.typ", types));
    auto floor = [dir, path](benchmark::State& state) {
        std::vector<uint8_t> buffer(16 << 20);
        for (auto _ : state) {
            if (ReadWholeFile(*path, buffer) == 0) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(buffer.data());
        }
    };
    auto vemo = [dir, path, types](benchmark::State& state) {
        FileInfoHandle file = nullptr;
        if (!Ok(state, VemoOpenFile(path->c_str(), VEMO_FILE_TYPE, 0, 1, &file), "open")) return;
        for (auto _ : state) {
            for (uint32_t entry = 1; entry <= types; ++entry) {
                TypeTreeHandle tree = nullptr;
                if (!Ok(state, VemoGetNVT(file, entry, &tree), "get NVT")) break;
                benchmark::DoNotOptimize(WalkTree(tree));
                VemoFreeTypeTree(tree);
            }
        }
        VemoCloseFile(file);
    };
    RegisterPair("decode and walk every NVT", SizeLabel(types, false) + " types", floor, vemo);
}

const bool registered = [] {
    for (uint64_t alive : Sizes("TREES", {1000})) RegisterWalk(alive);
    for (uint64_t types : Sizes("TYPES", {1000})) RegisterDecode(types);
    return true;
}();

}  // namespace
