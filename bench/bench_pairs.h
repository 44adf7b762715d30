// What every benchmark file shares. Each row of the table that scripts/bench.sh prints is a
// pair of benchmarks registered at run time: "<row>:floor/<label>", the least the work can
// cost (the same bytes read or copied without the library), and "<row>:vemo/<label>", the
// library doing it; the ratio is the second's real time over the first's. Sizes come from
// environment variables VEMO_BENCH_<NAME> (comma-separated; a K, M or G suffix multiplies by
// 1,024, 1,024^2 or 1,024^3), defaults otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vemo_bench {

// The sizes of VEMO_BENCH_<name>, or the defaults when it is unset or empty.
std::vector<uint64_t> Sizes(const char* name, std::vector<uint64_t> defaults);

// A size as a label: "64MiB", "42KiB" for bytes, "1000" for counts.
std::string SizeLabel(uint64_t size, bool bytes);

using BenchBody = std::function<void(benchmark::State&)>;

// Registers "<row>:floor/<label>" and "<row>:vemo/<label>", both timed in real time and
// reported in `unit`.
void RegisterPair(const std::string& row, const std::string& label, BenchBody floor, BenchBody vemo,
                  benchmark::TimeUnit unit = benchmark::kNanosecond);

// Fails the benchmark with the message when the status is not VEMO_OK; true when it is.
bool Ok(benchmark::State& state, int status, const char* what);

}  // namespace vemo_bench
