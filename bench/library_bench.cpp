// Benchmarks of the paths tools take most: checking a file's CRCs, opening a type file, and
// decoding and walking a type definition. Fixtures are written by the test file writer.
#include <benchmark/benchmark.h>

#include <string>

#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/type_file_writer.h"

namespace {

using namespace vemo_testing;
using namespace vemo_writer;

// A type file of format version 5 with count NVTs, each a structure with an array.
std::string WriteTypeFile(const TempDir& dir, size_t count) {
    TypeFileContent content;
    content.formatVersion = 5;
    for (size_t i = 0; i < count; ++i) {
        TypeDefinition def(5);
        // Struct announces three members: a, the array data and c. The unnamed Scalar after Array
        // is the element type of data, not a member of its own.
        def.Struct("SNVT_bench_" + std::to_string(i), 3)
            .Scalar("a", VEMO_TYPE_UNSIGNED_LONG, Bounds(0, 65535))
            .Array("data", 16)
            .Scalar("", VEMO_TYPE_SIGNED_SHORT, TypeLimits())
            .Scalar("c", VEMO_TYPE_FLOAT, TypeLimits());
        content.nvts.push_back(StoredTypeRecord(def.Data()));
    }
    std::string path = dir.File("bench.typ");
    WriteFileBytes(path, TypeFileWriter(content).Build());
    return path;
}

// Times an open with its matching close for a file of state.range(0) NVTs; the Arg calls below
// give 10 and 1,000. The file is written before the loop and so stays out of the timing.
void BM_OpenTypeFileWithCrc(benchmark::State& state) {
    TempDir dir;
    std::string path = WriteTypeFile(dir, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        FileInfoHandle file = nullptr;
        if (VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, 1, &file) != VEMO_OK) {
            state.SkipWithError("open failed");
            break;
        }
        VemoCloseFile(file);
    }
}
BENCHMARK(BM_OpenTypeFileWithCrc)->Arg(10)->Arg(1000);

// Each iteration decodes one NVT, scans its tree, reads the tree node by node and frees it, all
// inside the timing. The file is opened once, outside the loop.
void BM_GetAndWalkNvt(benchmark::State& state) {
    TempDir dir;
    std::string path = WriteTypeFile(dir, 100);
    FileInfoHandle file = nullptr;
    if (VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, 1, &file) != VEMO_OK) {
        state.SkipWithError("open failed");
        return;
    }
    // Entries count from 1.
    uint32_t entry = 1;
    for (auto _ : state) {
        TypeTreeHandle tree = nullptr;
        uint16_t size = 0;
        uint32_t hasReferences = 0;
        VemoGetNVT(file, entry, &tree);
        VemoScanTypeTree(tree, &size, &hasReferences);
        uint32_t type = 0;
        uint16_t offset = 0, nodeSize = 0;
        char name[64];
        uint16_t nameLength = sizeof name;
        // VEMO_ERR_INCOMPLETE means that a node was read and more follow, so the loop ends on the
        // last node's status or on an error.
        while (VemoReadTypeTreeNode(tree, &type, &offset, &nodeSize, name, &nameLength, nullptr,
                                    nullptr, nullptr, nullptr, nullptr,
                                    nullptr) == VEMO_ERR_INCOMPLETE) {
            // The length is passed by pointer, so it is set back to the full capacity of name
            // before the next read.
            nameLength = sizeof name;
        }
        VemoFreeTypeTree(tree);
        // Cycles through 1 to 100: 99 gives 100, and 100 gives 0 + 1. The 100 must match the count
        // passed to WriteTypeFile above.
        entry = entry % 100 + 1;
    }
    VemoCloseFile(file);
}
BENCHMARK(BM_GetAndWalkNvt);

}  // namespace
