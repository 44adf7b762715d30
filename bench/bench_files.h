// Fixture files for the benchmarks, written by the resource writer into a temporary directory,
// and the work that several benchmarks time.
#pragma once

#include <vemo32r.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace vemo_bench {

// A type file of format version 5 with count NVTs of mixed shape (scalars, enumerations,
// bitfields, structures with arrays, unions and nested structures), padded with data bytes
// to at least totalSize bytes.
std::string WriteTypeFile(const vemo_testing::TempDir& dir, const std::string& name, size_t count,
                          size_t totalSize = 0);

// The floor of reading a file: open, one read() of the whole file into buffer, close.
// Returns the bytes read.
size_t ReadWholeFile(const std::string& path, std::vector<uint8_t>& buffer);

// Walks the whole tree from its root; the number of nodes read.
size_t WalkTree(TypeTreeHandle tree);

// A catalog of count type files at every scope, of which only the last applies to the device.
struct SearchCatalog {
    vemo_testing::TempDir temp;
    std::array<uint8_t, 8> programId{0x81, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
    std::vector<uint8_t> catalogBytes;

    explicit SearchCatalog(uint64_t count);
    // The directory that holds the catalog, as the library is given it.
    std::string Directory() const { return temp.Path() + "/"; }
};

// Searches an open catalog of a SearchCatalog over every scope: its last entry.
VemoStatus SearchToTheLast(FileInfoHandle catalog, const SearchCatalog& fixture);

}  // namespace vemo_bench
