/*
 * Reads benchmark sizes from the environment, turns them into labels and registers each
 * measurement as a floor and a library benchmark under one row name. The bodies handed to
 * RegisterPair run later, when the benchmark library calls them, and report failed library calls
 * through Ok.
 */
#include "bench_pairs.h"

#include <cstdlib>
#include <sstream>

#include "vemo32r.h"

namespace vemo_bench {

namespace {

// "64M" is 64 x 1,024^2; unit letters after the multiplier ("MiB") change nothing.
uint64_t ParseSize(const std::string& text) {
    size_t used = 0;
    uint64_t value = std::stoull(text, &used);
    if (used < text.size()) {
        const std::string units = "KMG";
        const size_t power = units.find(static_cast<char>(std::toupper(text[used])));
        // The position in units gives the shift: K is at 0 and shifts by 10 bits, while "2G" finds
        // 2 and becomes 2 << 30.
        if (power != std::string::npos) value <<= 10 * (power + 1);
    }
    return value;
}

}  // namespace

std::vector<uint64_t> Sizes(const char* name, std::vector<uint64_t> defaults) {
    const char* text = std::getenv((std::string("VEMO_BENCH_") + name).c_str());
    if (text == nullptr || *text == '\0') return defaults;
    std::vector<uint64_t> sizes;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        // A list of nothing but commas leaves sizes empty and so falls back to the defaults.
        if (!item.empty()) sizes.push_back(ParseSize(item));
    }
    return sizes.empty() ? defaults : sizes;
}

std::string SizeLabel(uint64_t size, bool bytes) {
    if (!bytes) return std::to_string(size);
    static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB"};
    size_t unit = 0;
    // Only exact multiples move up a unit, so 43,008 becomes 42KiB but 1,536 stays 1536B.
    while (unit + 1 < std::size(kUnits) && size >= 1024 && size % 1024 == 0) {
        size /= 1024;
        ++unit;
    }
    return std::to_string(size) + kUnits[unit];
}

void RegisterPair(const std::string& row, const std::string& label, BenchBody floor, BenchBody vemo,
                  benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark((row + ":floor/" + label).c_str(), floor)
        ->UseRealTime()
        ->Unit(unit);
    benchmark::RegisterBenchmark((row + ":vemo/" + label).c_str(), vemo)->UseRealTime()->Unit(unit);
}

bool Ok(benchmark::State& state, int status, const char* what) {
    if (status == VEMO_OK) return true;
    // SkipWithError does not leave the calling benchmark, so callers must break or return on
    // false.
    state.SkipWithError(
        (std::string(what) + " failed with status " + std::to_string(status)).c_str());
    return false;
}

}  // namespace vemo_bench
