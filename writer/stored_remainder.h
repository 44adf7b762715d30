// What the fields of a read file do not carry: bytes the writer would not put where they stand
// (gaps between records and what is in them, records no index names, bytes after the data
// region, damaged tables), a file shorter than its fields, and CRCs as stored when they do not
// match. With it, the records of any file read back build that file again byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "writer/file_writer.h"

namespace vemo_writer {

struct StoredPatch {
    size_t offset = 0;
    Bytes bytes;
};

struct StoredRemainder {
    std::vector<StoredPatch> patches;  // by offset; where two overlap they hold the same bytes
    std::optional<size_t> size;        // the file ends here, before the end of what is built
    std::optional<uint16_t> headerCrc;
    std::optional<uint16_t> dataCrc;
    bool Empty() const { return patches.empty() && !size && !headerCrc && !dataCrc; }
};

// Puts the remainder into an image before it is built: the patches before the CRCs are worked
// out, the stored CRCs and the size after.
void ApplyRemainder(FileImage& image, const StoredRemainder& remainder);

// The remainder that makes `image` (built from the records of `stored`) build `stored`.
StoredRemainder RemainderOf(const FileImage& image, const Bytes& stored);

}  // namespace vemo_writer
