// The string service: a request that has to open its language file against open, read and
// close of that file, and requests answered from the caches against a lookup in a hash map.
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench_files.h"
#include "bench_pairs.h"
#include "vemo32r.h"
#include "writer/language_writer.h"

namespace {

using namespace vemo_bench;

// Many more devices than the service keeps files open, so nearly every request in turn opens
// its file.
constexpr uint8_t kDevices = 40;
constexpr uint32_t kCachedStrings = 20;  // fewer than the service caches

// Program IDs differ only in the last byte, so each model number gives a distinct device.
std::array<uint8_t, 8> Device(uint8_t model) {
    return {0x80, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, model};
}

// A text of 36 characters for entry n.
std::string TextFor(size_t n) {
    std::string text = "string " + std::to_string(n) + " of the device ";
    // Padding gives every text the same length: "string 7 of the device " has 23 characters and
    // gets 13 dots.
    text.resize(36, '.');
    return text;
}

// Language files of about fileSize bytes, one per device, in a catalog directory.
struct ServiceFiles {
    vemo_testing::TempDir dir;
    // Members are initialized in declaration order, so dir must stay declared before catalogDir.
    std::string catalogDir = dir.File("types");
    std::vector<std::string> paths;
    uint32_t strings = 0;

    explicit ServiceFiles(uint64_t fileSize, uint8_t devices) {
        std::filesystem::create_directory(catalogDir);
        vemo_writer::LanguageFile file;
        file.locale = VEMO_LOCALE_DEFAULT;
        file.scope = VEMO_SCOPE_MODEL;
        // Adds strings in batches of 64 and rebuilds the file after each batch until it reaches
        // fileSize, so the result can exceed fileSize by part of a batch.
        while (vemo_writer::BuildLanguageFile(file).size() < fileSize) {
            for (int i = 0; i < 64; ++i) {
                // Adding 1 numbers the texts from 1, in step with the indexes that the requests
                // use.
                file.strings.push_back(vemo_writer::Text(TextFor(file.strings.size() + 1)));
            }
        }
        strings = static_cast<uint32_t>(file.strings.size());
        // Every device gets the same strings; only the program ID and the path change between
        // files.
        for (uint8_t model = 0; model < devices; ++model) {
            file.programId = Device(model);
            paths.push_back(catalogDir + "/dev" + std::to_string(model) + ".eng");
            vemo_writer::WriteLanguageFile(paths.back(), file);
        }
    }
};

// A running service over the files, stopped with it.
struct RunningService {
    StringServiceHandle service = nullptr;
    // A constructor cannot return a status, so a failed start is recorded in state. Callers must
    // check state.error_occurred() before the first request.
    RunningService(benchmark::State& state, const ServiceFiles& files) {
        Ok(state, VemoStartStringService(VEMO_LOCALE_DEFAULT, files.catalogDir.c_str(), &service),
           "start");
    }
    ~RunningService() {
        // After a failed start the handle may still be null, and then there is nothing to stop.
        if (service != nullptr) VemoStopStringService(&service);
    }
    VemoStatus Request(uint8_t model, uint32_t index, char* buffer, uint16_t capacity) {
        const std::array<uint8_t, 8> id = Device(model);
        // The request takes the length by pointer; a local copy lets each call start from the full
        // capacity.
        uint16_t length = capacity;
        return VemoStringServiceRequest(service, id.data(), VEMO_SCOPE_MODEL, index, buffer,
                                        &length);
    }
};

void RegisterOpeningRequest(uint64_t fileSize) {
    // The files for all devices are written here, at registration, and shared by both bodies.
    auto files = std::make_shared<ServiceFiles>(fileSize, kDevices);
    auto floor = [files](benchmark::State& state) {
        // The buffer is sized from the first file and reused for all of them, since their strings
        // are the same; the extra 4,096 bytes are slack.
        std::vector<uint8_t> buffer(std::filesystem::file_size(files->paths[0]) + 4096);
        size_t next = 0;
        for (auto _ : state) {
            if (ReadWholeFile(files->paths[next], buffer) == 0) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(buffer.data());
            next = (next + 1) % files->paths.size();
        }
    };
    auto vemo = [files](benchmark::State& state) {
        // Starting and stopping the service falls outside the timed loop, so only the requests are
        // measured.
        RunningService running(state, *files);
        if (state.error_occurred()) return;
        char text[256];
        uint8_t model = 0;
        uint32_t index = 1;
        for (auto _ : state) {
            if (!Ok(state, running.Request(model, index, text, sizeof text), "request")) break;
            model = static_cast<uint8_t>((model + 1) % kDevices);
            // Moves on by 7 and wraps within 1 to strings: with 64 strings, 1 leads to 8, and 64
            // leads to 70 % 64 + 1 = 7. A device's next turn comes 40 requests later, when the
            // index has moved by 280, so it is asked for a different text.
            index = (index + 6) % files->strings + 1;
        }
    };
    RegisterPair("string request that opens its file", SizeLabel(fileSize, true), floor, vemo);
}

void RegisterCacheHits() {
    auto files = std::make_shared<ServiceFiles>(4096, 1);
    auto floor = [](benchmark::State& state) {
        std::unordered_map<uint64_t, std::string> cache;
        // The map holds the same numbered texts that the service is asked for, under keys 1 to 20.
        for (uint32_t index = 1; index <= kCachedStrings; ++index) cache[index] = TextFor(index);
        char text[256];
        uint32_t index = 1;
        for (auto _ : state) {
            // index stays within the keys filled above, so find always hits and its result can be
            // dereferenced unchecked.
            const std::string& found = cache.find(index)->second;
            // The extra byte copies the terminating null.
            std::memcpy(text, found.c_str(), found.size() + 1);
            benchmark::DoNotOptimize(text);
            index = index % kCachedStrings + 1;
        }
    };
    auto vemo = [files](benchmark::State& state) {
        RunningService running(state, *files);
        if (state.error_occurred()) return;
        char text[256];
        // Asks for each text once before timing, so that the loop repeats only requests the
        // service has already answered. A failure here is not checked, but the same request is
        // checked in the loop.
        for (uint32_t index = 1; index <= kCachedStrings; ++index) {
            running.Request(0, index, text, sizeof text);
        }
        uint32_t index = 1;
        for (auto _ : state) {
            if (!Ok(state, running.Request(0, index, text, sizeof text), "request")) break;
            // Runs through 1 to 20 and back to 1, in the same order as the floor.
            index = index % kCachedStrings + 1;
        }
    };
    RegisterPair("string request from the caches", std::to_string(kCachedStrings) + " texts", floor,
                 vemo);
}

const bool registered = [] {
    // The default of 42 << 10 is 43,008 bytes, which SizeLabel shows as 42KiB.
    for (uint64_t size : Sizes("LANGUAGE_BYTES", {42 << 10})) RegisterOpeningRequest(size);
    RegisterCacheHits();
    return true;
}();

}  // namespace
