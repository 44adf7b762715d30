#include "catalog/catalog_check.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "catalog/catalog_file.h"
#include "catalog/catalog_records.h"
#include "fileio/field_reader.h"

namespace {

using Span = std::pair<uint32_t, uint32_t>;  // first byte and the byte behind a record

// Reads the frame and the path length of the record at offset and checks that the record
// lies in the data region and that its length is that of its fields and path.
VemoStatus CheckRecord(FileInfo& record, const OffsetList& list, uint32_t offset, Span* span) {
    const uint64_t dataEnd = DataEnd(record);
    if (offset < record.dataStart + 2 || uint64_t{offset} + kRecordFrameSize > dataEnd) {
        return VEMO_ERR_NOT_CATALOG;
    }
    uint32_t end = 0;
    VemoStatus status = ReadRecordEnd(record, offset, &end);
    if (status != VEMO_OK) return status;
    const uint32_t fixed = list.pathOffset - kRecordFrameSize + 1;  // fields and length byte
    const uint32_t length = end - offset - kRecordFrameSize;
    if (end > dataEnd || length < fixed) return VEMO_ERR_NOT_CATALOG;
    uint8_t pathLength = 0;
    FieldReader in(record);
    if (in.Seek(offset + list.pathOffset).U8(&pathLength).status() != VEMO_OK) return in.status();
    if (length != fixed + pathLength) return VEMO_ERR_NOT_CATALOG;
    *span = {offset, end};
    return VEMO_OK;
}

}  // namespace

VemoStatus CheckCatalogIndex(FileInfo& record, uint32_t headerSize) {
    uint64_t entries = 0;
    for (const OffsetList& list : CatalogOf(record).lists) entries += list.count;
    const uint64_t indexEnd = headerSize + kCatalogCountsSize + 4 * entries;
    const uint64_t dataEnd = uint64_t{record.dataStart} + record.dataLength;
    if (indexEnd > record.headerLength || record.headerLength > record.dataStart ||
        record.dataLength < 2 || dataEnd > record.window->length) {
        return VEMO_ERR_NOT_CATALOG;
    }
    return VEMO_OK;
}

VemoStatus CheckCatalogRecords(FileInfo& record) {
    std::vector<Span> spans;
    for (const OffsetList& list : CatalogOf(record).lists) {
        for (uint32_t i = 1; i <= list.count; ++i) {
            Span span;
            VemoStatus status = CheckRecord(record, list, list.offsets[i], &span);
            if (status != VEMO_OK) return status;
            spans.push_back(span);
        }
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second) return VEMO_ERR_NOT_CATALOG;
    }
    return VEMO_OK;
}
