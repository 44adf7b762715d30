// Benchmarks of the catalog, each a pair of the library's work and its floor (bench_pairs.h):
//
// - a refresh of small files, and of files of 256 KiB, in 10 directories, against opening and
//   reading each of those files once;
// - files added one by one with VemoCatalogAddFile, against 1,000 such adds (linear work gives
//   the ratio of the counts);
// - a search over every scope that finds the last entry of the list, against one loop over the
//   catalog's bytes in memory.
//
// Sizes: VEMO_BENCH_REFRESH_SMALL_FILES (10000), VEMO_BENCH_REFRESH_LARGE_FILES (1000),
// VEMO_BENCH_CATALOG_ADDS (25000) and VEMO_BENCH_SEARCH_ENTRIES (25000). The files are written
// by the test file writer when a row first runs.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_pairs.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/catalog_writer.h"
#include "writer/file_writer.h"
#include "writer/type_file_writer.h"

namespace {

using namespace vemo_bench;
using namespace vemo_testing;
using namespace vemo_writer;
namespace fs = std::filesystem;

constexpr int kDirectories = 10;
constexpr uint64_t kFloorAdds = 1000;

// A type file of at least minimumSize bytes: NVTs that are structures of 50 members each.
Bytes TypeFileOfSize(size_t minimumSize) {
    TypeFileContent content;
    content.formatVersion = 5;
    for (size_t i = 0;; ++i) {
        TypeDefinition def(5);
        def.Struct("SNVT_bench_" + std::to_string(i), 50);
        for (int m = 0; m < 50; ++m) {
            def.Scalar("member_" + std::to_string(m), VEMO_TYPE_UNSIGNED_LONG, Bounds(0, 65535));
        }
        content.nvts.push_back(StoredTypeRecord(def.Data()));
        Bytes bytes = TypeFileWriter(content).Build();
        if (bytes.size() >= minimumSize) return bytes;
    }
}

// Files of one content spread over 10 directories, and the paths in scan order.
struct ResourceTree {
    TempDir temp;
    std::vector<std::string> directories;
    std::vector<std::string> files;

    ResourceTree(uint64_t count, const Bytes& content) {
        for (int d = 0; d < kDirectories; ++d) {
            directories.push_back(temp.Path() + "/d" + std::to_string(d) + "/");
            fs::create_directories(directories.back());
        }
        for (uint64_t i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%06llu.typ",
                          static_cast<unsigned long long>(i / kDirectories));
            files.push_back(directories[i % kDirectories] + name);
            WriteFileBytes(files.back(), content);
        }
    }
};

// A fixture made when a benchmark of its pair first runs, shared by both and kept for the rest
// of the run; rows that a filter leaves out write no files.
template <typename Fixture>
std::function<Fixture&()> MadeOnFirstUse(std::function<std::unique_ptr<Fixture>()> make) {
    auto made = std::make_shared<std::unique_ptr<Fixture>>();
    return [made, make]() -> Fixture& {
        if (!*made) *made = make();
        return **made;
    };
}

// Opening and reading each file once, through one reused buffer.
void ReadEveryFile(benchmark::State& state, const std::vector<std::string>& files) {
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        for (const std::string& path : files) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0) {
                state.SkipWithError("open failed");
                return;
            }
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
        }
        benchmark::ClobberMemory();
    }
}

// The peak resident memory of the process so far; run one row alone to read it as that row's.
double PeakResidentKib() {
    struct rusage usage {};
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? static_cast<double>(usage.ru_maxrss) : 0;
}

// A catalog of the ten directories, opened for update, refreshed on every iteration; the peak
// resident memory before and after the refreshes is reported.
void RefreshCatalog(benchmark::State& state, const ResourceTree& tree) {
    FileInfoHandle catalog = nullptr;
    if (!Ok(state, VemoOpenCatalog(tree.directories[0].c_str(), 0, &catalog), "catalog open")) {
        return;
    }
    for (size_t d = 1; d < tree.directories.size(); ++d) {
        VemoCatalogAddDir(catalog, tree.directories[d].c_str());
    }
    state.counters["peak_rss_before_kib"] = PeakResidentKib();
    for (auto _ : state) {
        if (!Ok(state, VemoCatalogRefresh(catalog), "refresh")) break;
    }
    state.counters["peak_rss_kib"] = PeakResidentKib();
    uint16_t types = 0;
    VemoGetCatalogInfo(catalog, nullptr, nullptr, nullptr, &types, nullptr, nullptr);
    if (types != tree.files.size()) state.SkipWithError("the refresh missed files");
    VemoCloseCatalog(catalog);
    fs::remove(tree.directories[0] + "VEMO.CAT");
}

void RegisterRefreshRows(const char* row, const char* sizes, uint64_t fallback, size_t fileSize) {
    for (uint64_t count : Sizes(sizes, {fallback})) {
        auto tree = MadeOnFirstUse<ResourceTree>([count, fileSize] {
            return std::make_unique<ResourceTree>(count, TypeFileOfSize(fileSize));
        });
        RegisterPair(
            row, SizeLabel(count, false),
            [tree](benchmark::State& state) { ReadEveryFile(state, tree().files); },
            [tree](benchmark::State& state) { RefreshCatalog(state, tree()); },
            benchmark::kMillisecond);
    }
}

// Adds the first count files of the tree one by one to a new catalog in an empty directory.
void AddOneByOne(benchmark::State& state, const ResourceTree& tree, uint64_t count) {
    const std::string empty = tree.temp.Path() + "/empty/";
    fs::create_directories(empty);
    for (auto _ : state) {
        state.PauseTiming();
        FileInfoHandle catalog = nullptr;
        if (!Ok(state, VemoOpenCatalog(empty.c_str(), 0, &catalog), "catalog open")) break;
        state.ResumeTiming();
        for (uint64_t i = 0; i < count; ++i) {
            if (!Ok(state, VemoCatalogAddFile(catalog, tree.files[i].c_str()), "add")) break;
        }
        state.PauseTiming();
        VemoCloseCatalog(catalog);
        fs::remove(empty + "VEMO.CAT");
        state.ResumeTiming();
    }
}

void RegisterAddRows() {
    const char* row = "VemoCatalogAddFile, files added one by one, against 1,000 adds";
    for (uint64_t count : Sizes("CATALOG_ADDS", {25000})) {
        const uint64_t files = std::max(count, kFloorAdds);
        auto tree = MadeOnFirstUse<ResourceTree>(
            [files] { return std::make_unique<ResourceTree>(files, TypeFileOfSize(0)); });
        RegisterPair(
            row, SizeLabel(count, false),
            [tree](benchmark::State& state) { AddOneByOne(state, tree(), kFloorAdds); },
            [tree, count](benchmark::State& state) { AddOneByOne(state, tree(), count); },
            benchmark::kMillisecond);
    }
}

// The floor: one loop over the catalog's bytes.
void SumCatalogBytes(benchmark::State& state, const SearchCatalog& fixture) {
    const Bytes& bytes = fixture.catalogBytes;
    for (auto _ : state) {
        uint32_t sum = std::accumulate(bytes.begin(), bytes.end(), uint32_t{0});
        benchmark::DoNotOptimize(sum);
    }
}

void SearchToTheEnd(benchmark::State& state, const SearchCatalog& fixture) {
    FileInfoHandle catalog = nullptr;
    if (!Ok(state, VemoOpenCatalog(fixture.Directory().c_str(), 1, &catalog), "catalog open")) {
        return;
    }
    for (auto _ : state) {
        if (!Ok(state, SearchToTheLast(catalog, fixture), "search")) break;
    }
    VemoCloseCatalog(catalog);
}

void RegisterSearchRows() {
    const char* row = "VemoSearchCatalog, scope 255, hit at the end";
    for (uint64_t count : Sizes("SEARCH_ENTRIES", {25000})) {
        auto fixture = MadeOnFirstUse<SearchCatalog>(
            [count] { return std::make_unique<SearchCatalog>(count); });
        RegisterPair(
            row, SizeLabel(count, false),
            [fixture](benchmark::State& state) { SumCatalogBytes(state, fixture()); },
            [fixture](benchmark::State& state) { SearchToTheEnd(state, fixture()); },
            benchmark::kMicrosecond);
    }
}

// Registers every pair when the benchmark program starts.
const bool registered = [] {
    RegisterRefreshRows("VemoCatalogRefresh, small files in 10 directories", "REFRESH_SMALL_FILES",
                        10000, 0);
    RegisterRefreshRows("VemoCatalogRefresh, files of 256 KiB in 10 directories",
                        "REFRESH_LARGE_FILES", 1000, 256 * 1024);
    RegisterAddRows();
    RegisterSearchRows();
    return true;
}();

}  // namespace
