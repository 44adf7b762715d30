// What the process-wide lock costs: threads each walking their own type trees at once, against
// one thread doing the same walks. Row "thread_walk": the floor is the single thread, vemo the
// threads, so the ratio of their real times is what running in parallel costs over running
// in turn.
//
// Sizes: VEMO_BENCH_THREADS (default 8) threads, VEMO_BENCH_THREAD_WALKS (default 200) walks
// per thread and round, VEMO_BENCH_THREAD_MEMBERS (default 32) members per tree; a pair for
// each combination.
#include <string>
#include <thread>
#include <vector>

#include "bench_files.h"
#include "bench_pairs.h"
#include "vemo32r.h"

namespace {

using namespace vemo_bench;

struct WalkSizes {
    size_t threads = 0;
    size_t walks = 0;
    size_t members = 0;
};

// A structure of members: an array of four unsigned shorts, then unsigned chars.
TypeTreeHandle BuildTree(size_t members) {
    TypeTreeHandle tree = nullptr;
    VemoNewTypeTreeNode(VEMO_TYPE_STRUCT, "record", 0, 0, 0, 0, 0, 0, &tree);
    VemoSetStructUnionDetails(tree, static_cast<uint32_t>(members));
    VemoNewTypeTreeNode(VEMO_TYPE_ARRAY, "values", 0, 0, 0, 0, 0, 0, &tree);
    VemoSetArrayDetails(tree, 4);
    VemoNewTypeTreeNode(VEMO_TYPE_UNSIGNED_SHORT, "", 0, 0, 0, 0, 0, 0, &tree);
    VemoStatus status = VemoSetScalarDetails(tree, 0, 65535, 1, 0, 0);
    for (size_t i = 1; i < members; ++i) {
        const std::string name = "member" + std::to_string(i);
        VemoNewTypeTreeNode(VEMO_TYPE_UNSIGNED_CHAR, name.c_str(), 0, 0, 0, 0, 0, 0, &tree);
        status = VemoSetScalarDetails(tree, 0, 255, 1, 0, 0);
    }
    if (status == VEMO_OK) return tree;
    VemoFreeTypeTree(tree);
    return nullptr;
}

void WalkRepeatedly(TypeTreeHandle tree, size_t walks) {
    for (size_t i = 0; i < walks; ++i) benchmark::DoNotOptimize(WalkTree(tree));
}

// One tree per thread, freed at the end.
class Trees {
  public:
    explicit Trees(const WalkSizes& sizes) {
        for (size_t i = 0; i < sizes.threads; ++i) trees_.push_back(BuildTree(sizes.members));
    }
    ~Trees() {
        for (TypeTreeHandle tree : trees_) VemoFreeTypeTree(tree);
    }
    Trees(const Trees&) = delete;
    Trees& operator=(const Trees&) = delete;
    bool Built() const {
        for (TypeTreeHandle tree : trees_) {
            if (tree == nullptr) return false;
        }
        return true;
    }
    const std::vector<TypeTreeHandle>& All() const { return trees_; }

  private:
    std::vector<TypeTreeHandle> trees_;
};

// The floor: one thread walks every tree in turn.
void WalkInOneThread(benchmark::State& state, const WalkSizes& sizes) {
    const Trees trees(sizes);
    if (!trees.Built()) return state.SkipWithError("the trees could not be built");
    for (auto _ : state) {
        for (TypeTreeHandle tree : trees.All()) WalkRepeatedly(tree, sizes.walks);
    }
    state.SetItemsProcessed(state.iterations() * sizes.threads * sizes.walks);
}

// The library: every tree walked at once by a thread of its own.
void WalkInThreads(benchmark::State& state, const WalkSizes& sizes) {
    const Trees trees(sizes);
    if (!trees.Built()) return state.SkipWithError("the trees could not be built");
    for (auto _ : state) {
        std::vector<std::jthread> threads;
        for (TypeTreeHandle tree : trees.All()) {
            threads.emplace_back([tree, &sizes] { WalkRepeatedly(tree, sizes.walks); });
        }
    }
    state.SetItemsProcessed(state.iterations() * sizes.threads * sizes.walks);
}

// The pair of one combination of sizes, labelled with them.
void RegisterThreadWalk(const WalkSizes& sizes) {
    const std::string label = std::to_string(sizes.threads) + "x" + std::to_string(sizes.walks) +
                              "-walks-" + std::to_string(sizes.members) + "-members";
    RegisterPair(
        "thread_walk", label, [sizes](benchmark::State& state) { WalkInOneThread(state, sizes); },
        [sizes](benchmark::State& state) { WalkInThreads(state, sizes); }, benchmark::kMillisecond);
}

const bool registered = [] {
    for (uint64_t threads : Sizes("THREADS", {8})) {
        for (uint64_t walks : Sizes("THREAD_WALKS", {200})) {
            for (uint64_t members : Sizes("THREAD_MEMBERS", {32})) {
                RegisterThreadWalk({threads, walks, members});
            }
        }
    }
    return true;
}();

}  // namespace
