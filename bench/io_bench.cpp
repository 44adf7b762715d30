// CRC-16/ARC against memcpy of the same buffer, and opening a file with its CRCs checked
// against open, one read() and close of the same file.
#include <cstring>
#include <memory>
#include <random>

#include "bench_files.h"
#include "bench_pairs.h"
#include "vemo32r.h"

namespace {

using namespace vemo_bench;

// Seeding the generator with the size gives the same bytes on every run for a given size, which
// keeps runs comparable.
std::vector<uint8_t> RandomBuffer(size_t size) {
    std::vector<uint8_t> buffer(size);
    std::mt19937_64 random(size);
    for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(random());
    return buffer;
}

void RegisterCrc(uint64_t size) {
    // The buffer is filled at registration, outside any timing, and both bodies share ownership of
    // it, so it outlives this function.
    auto source = std::make_shared<std::vector<uint8_t>>(RandomBuffer(size));
    auto floor = [source](benchmark::State& state) {
        // Writing the target once here keeps the first touch of its memory out of the timed
        // copies.
        std::vector<uint8_t> target(source->size(), 1);
        for (auto _ : state) {
            std::memcpy(target.data(), source->data(), source->size());
            benchmark::DoNotOptimize(target.data());
            // Together with DoNotOptimize this makes the copied bytes count as used; without them
            // the compiler could drop the memcpy.
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source->size()));
    };
    auto vemo = [source](benchmark::State& state) {
        for (auto _ : state) {
            int status = VemoCheckCRC(source->data(), static_cast<uint32_t>(source->size()), 0);
            benchmark::DoNotOptimize(status);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source->size()));
    };
    RegisterPair("crc", SizeLabel(size, true), floor, vemo);
}

// The file lives as long as the benchmark program, so both benchmarks of the pair read it.
void RegisterOpen(uint64_t size) {
    auto dir = std::make_shared<vemo_testing::TempDir>();
    auto path = std::make_shared<std::string>(WriteTypeFile(*dir, "open.typ", 10, size));
    // dir is captured only for its lifetime: path is a plain string and would not keep the
    // directory object alive.
    auto floor = [dir, path, size](benchmark::State& state) {
        // WriteTypeFile takes size as a minimum, so the buffer leaves 4,096 bytes of room for a
        // somewhat larger file.
        std::vector<uint8_t> buffer(size + 4096);
        for (auto _ : state) {
            if (ReadWholeFile(*path, buffer) == 0) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(buffer.data());
        }
    };
    auto vemo = [dir, path](benchmark::State& state) {
        for (auto _ : state) {
            FileInfoHandle file = nullptr;
            if (!Ok(state, VemoOpenFile(path->c_str(), VEMO_FILE_TYPE, 0, 1, &file), "open")) {
                break;
            }
            // Closing is part of the timed work, as it is in the floor, and keeps handles from
            // piling up over the iterations.
            VemoCloseFile(file);
        }
    };
    RegisterPair("open with CRC check", SizeLabel(size, true), floor, vemo);
}

// The constant exists for its initializer, which registers the rows during static initialization.
const bool registered = [] {
    for (uint64_t size : Sizes("CRC_BYTES", {1 << 20, 64 << 20})) RegisterCrc(size);
    for (uint64_t size : Sizes("OPEN_BYTES", {1 << 20, 16 << 20})) RegisterOpen(size);
    return true;
}();

}  // namespace
