/*
 * Fetches an NVT, copies its tree into a vector of nodes and frees the tree before returning, so
 * the tests compare plain values and hold no handle that they would have to release.
 */
#include "tests/types/type_file_fixture.h"

#include <gtest/gtest.h>

namespace types_test {

using vemo_testing::DetailedNode;

std::vector<DetailedNode> FetchNvt(FileInfoHandle file, uint32_t index, VemoStatus* status) {
    TypeTreeHandle tree = nullptr;
    *status = VemoGetNVT(file, index, &tree);
    // An empty vector alone does not signal failure; callers check the status.
    if (*status != VEMO_OK) {
        EXPECT_EQ(tree, nullptr);
        return {};
    }
    std::vector<DetailedNode> nodes = vemo_testing::WalkTreeWithDetails(tree);
    EXPECT_EQ(VemoFreeTypeTree(tree), VEMO_OK);
    return nodes;
}

vemo_writer::TypeFileContent OneNvt(uint8_t formatVersion, const vemo_writer::Bytes& definition) {
    vemo_writer::TypeFileContent content;
    content.formatVersion = formatVersion;
    content.nvts.push_back(vemo_writer::StoredTypeRecord(definition));
    return content;
}

}  // namespace types_test
