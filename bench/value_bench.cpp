// Node values: decoding one value of a 36-node type (every leaf read from the image with its
// scaled value) against the walk alone that delivers the same nodes.
#include <vector>

#include "bench_pairs.h"
#include "vemo32r.h"

namespace {

using namespace vemo_bench;

constexpr uint32_t kGroups = 5;  // a root of 5 structures of 6 leaves each

// Adds one leaf of a kind chosen by its position, with wide limits.
VemoStatus AddLeaf(TypeTreeHandle& tree, uint32_t position) {
    static const uint32_t kCodes[] = {VEMO_TYPE_UNSIGNED_CHAR, VEMO_TYPE_SIGNED_LONG,
                                      VEMO_TYPE_FLOAT,         VEMO_TYPE_BITFIELD,
                                      VEMO_TYPE_ENUM,          VEMO_TYPE_SIGNED_QUAD};
    const uint32_t code = kCodes[position % 6];
    VemoStatus status = VemoNewTypeTreeNode(code, "leaf", 0, 0, 0, 0, 0, 0, &tree);
    if (status != VEMO_ERR_INCOMPLETE) return status;
    switch (code) {
        case VEMO_TYPE_FLOAT:
            return VemoSetFloatDetails(tree, -1e6f, 1e6f);
        case VEMO_TYPE_BITFIELD:
            return VemoSetBitfieldDetails(tree, 4, 0, 0, 0, 15, 1, 0, 0);
        case VEMO_TYPE_ENUM:
            return VemoSetEnumDetails(tree, 0, 1, -1, 100);
        default:
            return VemoSetScalarDetails(tree, INT32_MIN, INT32_MAX, 1, 0xFFFF, 0);  // scaled
    }
}

// The 36-node type: {group x 5: {6 leaves}}, 65 bytes.
TypeTreeHandle BuildType() {
    TypeTreeHandle tree = nullptr;
    VemoNewTypeTreeNode(VEMO_TYPE_STRUCT, "value", 0, 0, 0, 0, 0, 0, &tree);
    VemoSetStructUnionDetails(tree, kGroups);
    for (uint32_t group = 0; group < kGroups; ++group) {
        VemoNewTypeTreeNode(VEMO_TYPE_STRUCT, "group", 0, 0, 0, 0, 0, 0, &tree);
        VemoSetStructUnionDetails(tree, 6);
        for (uint32_t leaf = 0; leaf < 6; ++leaf) AddLeaf(tree, leaf);
    }
    return tree;
}

// Walks the tree once, reading each leaf's value from the image when decode is set.
size_t Walk(TypeTreeHandle tree, const std::vector<uint8_t>& image, bool decode) {
    VemoScanTypeTree(tree, nullptr, nullptr);
    uint32_t type = 0;
    uint16_t offset = 0, size = 0;
    char name[64];
    uint16_t nameLength = sizeof name;
    double value = 0, scaled = 0, sum = 0;
    size_t nodes = 0;
    while (VemoReadTypeTreeNode(tree, &type, &offset, &size, name, &nameLength, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr) == VEMO_ERR_INCOMPLETE) {
        nameLength = sizeof name;
        ++nodes;
        if (decode && type != VEMO_TYPE_STRUCT &&
            VemoReadNodeValue(tree, image.data(), static_cast<uint32_t>(image.size()), &value,
                              &scaled, nullptr) == VEMO_ERR_INCOMPLETE) {
            sum += scaled;
        }
    }
    benchmark::DoNotOptimize(sum);
    return nodes;
}

void Run(benchmark::State& state, bool decode) {
    TypeTreeHandle tree = BuildType();
    uint16_t size = 0;
    if (!Ok(state, VemoScanTypeTree(tree, &size, nullptr), "build the type")) return;
    std::vector<uint8_t> image(size, 0x11);
    if (Walk(tree, image, decode) != 36) state.SkipWithError("the type has not 36 nodes");
    for (auto _ : state) benchmark::DoNotOptimize(Walk(tree, image, decode));
    VemoFreeTypeTree(tree);
}

const bool registered = [] {
    RegisterPair(
        "decoding one value", "36 nodes", [](benchmark::State& state) { Run(state, false); },
        [](benchmark::State& state) { Run(state, true); });
    return true;
}();

}  // namespace
