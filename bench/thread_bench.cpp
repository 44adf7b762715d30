// What the process-wide lock costs: threads each walking their own type trees at once, against
// one thread doing the same walks. Row "thread_walk": the floor is the single thread, vemo the
// threads, so the ratio of their real times is what running in parallel costs over running
// in turn.
//
// Sizes: VEMO_BENCH_THREADS (default 8) threads, VEMO_BENCH_THREAD_WALKS (default 200) walks
// per thread and round, VEMO_BENCH_THREAD_MEMBERS (default 32) members per tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "vemo32r.h"

namespace {

size_t SizeFromEnvironment(const char* name, size_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    const long value = std::strtol(text, nullptr, 10);
    return value > 0 ? static_cast<size_t>(value) : fallback;
}

struct Sizes {
    size_t threads = SizeFromEnvironment("VEMO_BENCH_THREADS", 8);
    size_t walks = SizeFromEnvironment("VEMO_BENCH_THREAD_WALKS", 200);
    size_t members = SizeFromEnvironment("VEMO_BENCH_THREAD_MEMBERS", 32);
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

// Walks the tree from its root to its end; the number of nodes delivered.
size_t Walk(TypeTreeHandle tree) {
    VemoScanTypeTree(tree, nullptr, nullptr);
    size_t nodes = 0;
    char name[64];
    uint16_t length = sizeof name;
    uint32_t type = 0;
    uint16_t offset = 0;
    uint16_t size = 0;
    while (VemoReadTypeTreeNode(tree, &type, &offset, &size, name, &length, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr) == VEMO_ERR_INCOMPLETE) {
        length = sizeof name;
        ++nodes;
    }
    return nodes;
}

void WalkRepeatedly(TypeTreeHandle tree, size_t walks) {
    for (size_t i = 0; i < walks; ++i) benchmark::DoNotOptimize(Walk(tree));
}

// One tree per thread, freed at the end.
class Trees {
  public:
    explicit Trees(const Sizes& sizes) {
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
void WalkInOneThread(benchmark::State& state) {
    const Sizes sizes;
    const Trees trees(sizes);
    if (!trees.Built()) return state.SkipWithError("the trees could not be built");
    for (auto _ : state) {
        for (TypeTreeHandle tree : trees.All()) WalkRepeatedly(tree, sizes.walks);
    }
    state.SetItemsProcessed(state.iterations() * sizes.threads * sizes.walks);
}

// The library: every tree walked at once by a thread of its own.
void WalkInThreads(benchmark::State& state) {
    const Sizes sizes;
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

// Registers the pair at start-up, labelled with the sizes in use.
const bool registered = [] {
    const Sizes sizes;
    const std::string label = std::to_string(sizes.threads) + "x" + std::to_string(sizes.walks) +
                              "-walks-" + std::to_string(sizes.members) + "-members";
    benchmark::RegisterBenchmark(("thread_walk:floor/" + label).c_str(), WalkInOneThread)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("thread_walk:vemo/" + label).c_str(), WalkInThreads)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
