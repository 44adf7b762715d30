// Threads side by side. Each row but the last is a pair: the floor is one thread doing the work
// of every unit in turn, vemo is one thread per unit doing its own unit's work at the same
// time; a unit is a thread's own handles (or, for the shared catalog, one catalog of all). The
// ratio vemo / floor is thus the inverse of the speed-up: 8 threads that run fully in parallel
// give 0.125.
//
// - thread open+close: VemoOpenFile with the CRC check and VemoCloseFile of a 1 MiB type file;
// - thread decode+walk: every NVT of a type file fetched, walked with every detail, freed;
// - thread_walk: walks of a decoded tree of 32 members;
// - thread search, own catalogs: searches of a catalog of 1,000 entries, one per thread;
// - thread search, one shared catalog: the same searches, every thread on one catalog;
// - thread string cache hits: requests a thread's own string service answers from its cache;
// - thread memcpy, the machine: copies of 64 KiB within a thread's own buffers, no library at
//   all: what the machine gives the same shape of work at the moment of the run;
// - thread open+read+close 1MiB, the machine: the files of open+close opened, read whole with
//   one read() and closed without the library: what the machine gives file reading;
// - thread search beside a refresh: the floor is 8 threads searching their own catalogs, vemo
//   the same while a ninth thread refreshes its own catalog of 200 files in a loop; the ratio
//   is how much the refresh slows the searches.
//
// Sizes: VEMO_BENCH_THREADS (8) threads; VEMO_BENCH_THREAD_ROUNDS scales the work per unit
// (1 = the defaults below).
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_files.h"
#include "bench_pairs.h"
#include "vemo32r.h"
#include "writer/language_writer.h"

namespace {

using namespace vemo_bench;

// The work of one unit: false when a call failed.
using UnitWork = std::function<bool(size_t unit)>;

// Threads that stay for a whole benchmark and do their units' work each time they are
// released: an iteration times the work of the units side by side, not the start and end of
// threads, which the one thread of the floor never pays (0.15 to 0.5 ms an iteration of 2 to
// 3 ms when each iteration started threads of its own). The calling thread does unit 0 itself,
// so count threads work and none waits for a core.
class ThreadTeam {
  public:
    ThreadTeam(size_t count, const UnitWork& work) : count_(count), work_(work) {
        for (size_t unit = 1; unit < count; ++unit) {
            helpers_.emplace_back([this, unit] { Serve(unit); });
        }
    }
    ~ThreadTeam() {
        stop_ = true;
        helpers_.clear();  // joins them
    }
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    // Runs work(0) to work(count - 1) once, side by side; false when a call failed.
    bool Run() {
        failed_ = false;
        finished_ = 0;
        round_.fetch_add(1, std::memory_order_release);
        if (count_ > 0 && !work_(0)) failed_ = true;
        while (finished_.load(std::memory_order_acquire) + 1 < count_) std::this_thread::yield();
        return !failed_;
    }

  private:
    void Serve(size_t unit) {
        for (uint64_t seen = 0;;) {
            uint64_t round = 0;
            while ((round = round_.load(std::memory_order_acquire)) == seen) {
                if (stop_) return;
                std::this_thread::yield();
            }
            seen = round;
            if (!work_(unit)) failed_ = true;
            finished_.fetch_add(1, std::memory_order_release);
        }
    }

    const size_t count_;
    const UnitWork& work_;
    std::atomic<uint64_t> round_{0};
    std::atomic<size_t> finished_{0};
    std::atomic<bool> failed_{false};
    std::atomic<bool> stop_{false};
    std::vector<std::jthread> helpers_;
};

// Registers the pair of a row: every unit in turn on one thread, and every unit on its own.
void RegisterThreadPair(const std::string& row, size_t units,
                        std::function<UnitWork(benchmark::State&)> prepare) {
    auto inTurn = [units, prepare](benchmark::State& state) {
        const UnitWork work = prepare(state);
        if (state.error_occurred()) return;
        for (auto _ : state) {
            for (size_t unit = 0; unit < units; ++unit) {
                if (!work(unit)) return state.SkipWithError("a call failed");
            }
        }
    };
    auto together = [units, prepare](benchmark::State& state) {
        const UnitWork work = prepare(state);
        if (state.error_occurred()) return;
        ThreadTeam team(units, work);
        for (auto _ : state) {
            if (!team.Run()) return state.SkipWithError("a call failed");
        }
    };
    RegisterPair(row, std::to_string(units) + "-threads", inTurn, together,
                 benchmark::kMillisecond);
}

size_t Rounds(size_t base) {
    static const uint64_t scale = Sizes("THREAD_ROUNDS", {1}).front();
    return base * scale;
}

// Type files, one per unit, each of count NVTs padded to at least size bytes.
struct TypeFiles {
    vemo_testing::TempDir dir;
    std::vector<std::string> paths;
    TypeFiles(size_t units, size_t count, size_t size) {
        for (size_t unit = 0; unit < units; ++unit) {
            paths.push_back(
                WriteTypeFile(dir, "types" + std::to_string(unit) + ".typ", count, size));
        }
    }
};

// Handles opened for a row and closed with it.
struct OpenFiles {
    std::vector<FileInfoHandle> files;
    std::vector<TypeTreeHandle> trees;
    std::vector<StringServiceHandle> services;
    OpenFiles() = default;
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;
    ~OpenFiles() {
        for (TypeTreeHandle tree : trees) VemoFreeTypeTree(tree);
        for (FileInfoHandle file : files) VemoCloseFile(file);
        for (StringServiceHandle& service : services) VemoStopStringService(&service);
    }
};

void RegisterOpenClose(size_t units) {
    auto files = std::make_shared<TypeFiles>(units, 10, size_t{1} << 20);
    RegisterThreadPair("thread open+close 1MiB", units, [files](benchmark::State&) -> UnitWork {
        return [files](size_t unit) {
            for (size_t i = 0; i < Rounds(40); ++i) {
                FileInfoHandle file = nullptr;
                if (VemoOpenFile(files->paths[unit].c_str(), VEMO_FILE_TYPE, 0, 1, &file) !=
                    VEMO_OK) {
                    return false;
                }
                if (VemoCloseFile(file) != VEMO_OK) return false;
            }
            return true;
        };
    });
}

void RegisterDecodeWalk(size_t units) {
    constexpr uint32_t kTypes = 100;
    auto files = std::make_shared<TypeFiles>(units, kTypes, 0);
    RegisterThreadPair(
        "thread decode+walk", units, [files, units](benchmark::State& state) -> UnitWork {
            auto open = std::make_shared<OpenFiles>();
            for (size_t unit = 0; unit < units; ++unit) {
                FileInfoHandle& file = open->files.emplace_back();
                if (!Ok(state,
                        VemoOpenFile(files->paths[unit].c_str(), VEMO_FILE_TYPE, 0, 1, &file),
                        "open")) {
                    break;
                }
            }
            return [open](size_t unit) {
                for (size_t round = 0; round < Rounds(10); ++round) {
                    for (uint32_t entry = 1; entry <= kTypes; ++entry) {
                        TypeTreeHandle tree = nullptr;
                        if (VemoGetNVT(open->files[unit], entry, &tree) != VEMO_OK) return false;
                        benchmark::DoNotOptimize(WalkTree(tree));
                        if (VemoFreeTypeTree(tree) != VEMO_OK) return false;
                    }
                }
                return true;
            };
        });
}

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

void RegisterWalk(size_t units) {
    RegisterThreadPair("thread_walk", units, [units](benchmark::State& state) -> UnitWork {
        auto open = std::make_shared<OpenFiles>();
        for (size_t unit = 0; unit < units; ++unit) {
            open->trees.push_back(BuildTree(32));
            if (open->trees.back() == nullptr) state.SkipWithError("the tree could not be built");
        }
        return [open](size_t unit) {
            for (size_t i = 0; i < Rounds(2000); ++i) {
                if (WalkTree(open->trees[unit]) == 0) return false;
            }
            return true;
        };
    });
}

constexpr uint64_t kCatalogEntries = 1000;

// Catalogs of kCatalogEntries entries, opened read-only: one per unit, or one for all.
struct SearchCatalogs {
    std::vector<std::unique_ptr<SearchCatalog>> catalogs;
    SearchCatalogs(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            catalogs.push_back(std::make_unique<SearchCatalog>(kCatalogEntries));
        }
    }
    // The searches of one unit on its catalog (or on the one).
    UnitWork Searches(benchmark::State& state, size_t units) const {
        auto open = std::make_shared<OpenFiles>();
        for (const auto& catalog : catalogs) {
            FileInfoHandle& file = open->files.emplace_back();
            if (!Ok(state, VemoOpenCatalog(catalog->Directory().c_str(), 1, &file), "open")) break;
        }
        const bool shared = catalogs.size() < units;
        return [this, open, shared](size_t unit) {
            const size_t at = shared ? 0 : unit;
            for (size_t i = 0; i < Rounds(1000); ++i) {
                if (SearchToTheLast(open->files[at], *catalogs[at]) != VEMO_OK) return false;
            }
            return true;
        };
    }
};

void RegisterSearches(size_t units) {
    auto own = std::make_shared<SearchCatalogs>(units);
    RegisterThreadPair("thread search, own catalogs", units, [own, units](benchmark::State& state) {
        return own->Searches(state, units);
    });
    auto one = std::make_shared<SearchCatalogs>(1);
    RegisterThreadPair(
        "thread search, one shared catalog", units,
        [one, units](benchmark::State& state) { return one->Searches(state, units); });
}

// A folder of standard texts over which every thread starts a service of its own.
struct ServiceFolder {
    vemo_testing::TempDir dir;
    ServiceFolder() {
        vemo_writer::LanguageFile file;
        file.locale = VEMO_LOCALE_DEFAULT;
        for (int i = 1; i <= 20; ++i) {
            file.strings.push_back(vemo_writer::Text("standard text " + std::to_string(i)));
        }
        vemo_writer::WriteLanguageFile(dir.File("standard.eng"), file);
    }
};

void RegisterStringHits(size_t units) {
    auto folder = std::make_shared<ServiceFolder>();
    RegisterThreadPair(
        "thread string cache hits", units, [folder, units](benchmark::State& state) -> UnitWork {
            auto open = std::make_shared<OpenFiles>();
            for (size_t unit = 0; unit < units; ++unit) {
                StringServiceHandle& service = open->services.emplace_back();
                if (!Ok(state,
                        VemoStartStringService(VEMO_LOCALE_DEFAULT, folder->dir.Path().c_str(),
                                               &service),
                        "start")) {
                    break;
                }
            }
            return [open](size_t unit) {
                const uint8_t device[8] = {0x80, 0, 1, 2, 3, 4, 5, 6};
                char text[64];
                for (size_t i = 0; i < Rounds(100000); ++i) {
                    uint16_t length = sizeof text;
                    const uint32_t index = 1 + static_cast<uint32_t>(i % 20);
                    if (VemoStringServiceRequest(open->services[unit], device, VEMO_SCOPE_STANDARD,
                                                 index, text, &length) != VEMO_OK) {
                        return false;
                    }
                }
                return true;
            };
        });
}

// A folder of small type files whose catalog a thread refreshes in a loop.
struct RefreshFolder {
    vemo_testing::TempDir dir;
    RefreshFolder() {
        for (int i = 0; i < 200; ++i) WriteTypeFile(dir, "file" + std::to_string(i) + ".typ", 2);
    }
};

// The searches of every unit at once, beside a refresher when one is given.
void SearchBeside(benchmark::State& state, const SearchCatalogs& catalogs, size_t units,
                  const RefreshFolder* refresh) {
    const UnitWork searches = catalogs.Searches(state, units);
    FileInfoHandle refreshed = nullptr;
    if (refresh != nullptr &&
        !Ok(state, VemoOpenCatalog(refresh->dir.Path().c_str(), 0, &refreshed), "open")) {
        return;
    }
    std::atomic<bool> done = false;
    std::atomic<size_t> refreshes = 0;
    std::jthread refresher([&] {
        while (refreshed != nullptr && !done) {
            if (VemoCatalogRefresh(refreshed) != VEMO_OK) return;
            ++refreshes;
        }
    });
    ThreadTeam team(units, searches);
    for (auto _ : state) {
        if (!team.Run()) state.SkipWithError("a search failed");
    }
    done = true;
    refresher.join();
    if (refreshed != nullptr) VemoCloseCatalog(refreshed);
    state.counters["refreshes"] = static_cast<double>(refreshes);
}

void RegisterSearchBesideRefresh(size_t units) {
    auto catalogs = std::make_shared<SearchCatalogs>(units);
    auto folder = std::make_shared<RefreshFolder>();
    RegisterPair(
        "thread search beside a refresh", std::to_string(units) + "-threads",
        [catalogs, units](benchmark::State& state) {
            SearchBeside(state, *catalogs, units, nullptr);
        },
        [catalogs, folder, units](benchmark::State& state) {
            SearchBeside(state, *catalogs, units, folder.get());
        },
        benchmark::kMillisecond);
}

void RegisterMachine(size_t units) {
    RegisterThreadPair("thread memcpy, the machine", units, [](benchmark::State&) -> UnitWork {
        return [](size_t) {
            std::vector<char> from(64 << 10, 'a'), to(64 << 10);
            for (size_t i = 0; i < Rounds(4000); ++i) {
                std::memcpy(to.data(), from.data(), to.size());
                benchmark::DoNotOptimize(to.data());
                ++from[i % from.size()];
            }
            return true;
        };
    });
}

void RegisterMachineRead(size_t units) {
    auto files = std::make_shared<TypeFiles>(units, 10, size_t{1} << 20);
    RegisterThreadPair("thread open+read+close 1MiB, the machine", units,
                       [files](benchmark::State&) -> UnitWork {
                           return [files](size_t unit) {
                               std::vector<uint8_t> buffer(size_t{2} << 20);
                               for (size_t i = 0; i < Rounds(40); ++i) {
                                   if (ReadWholeFile(files->paths[unit], buffer) == 0) return false;
                               }
                               return true;
                           };
                       });
}

const bool registered = [] {
    for (uint64_t threads : Sizes("THREADS", {8})) {
        RegisterMachine(threads);
        RegisterMachineRead(threads);
        RegisterOpenClose(threads);
        RegisterDecodeWalk(threads);
        RegisterWalk(threads);
        RegisterSearches(threads);
        RegisterStringHits(threads);
        RegisterSearchBesideRefresh(threads);
    }
    return true;
}();

}  // namespace
