// Shared helpers of the type file tests: a one-record type file, and an NVT fetched and walked
// into plain records that the tests compare.
#pragma once

#include <cstdint>
#include <vector>

#include "testing/tree_walk.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/type_file_writer.h"

namespace types_test {

// Fetches NVT index and walks it with every node's details; the tree is freed. status receives
// the fetch status.
std::vector<vemo_testing::DetailedNode> FetchNvt(FileInfoHandle file, uint32_t index,
                                                 VemoStatus* status);

// A one-record type file holding this NVT definition.
vemo_writer::TypeFileContent OneNvt(uint8_t formatVersion, const vemo_writer::Bytes& definition);

}  // namespace types_test
