// The type file writer's bytes, read back by hand: the index after the header, the byte order
// of the offset tables, the record frames, a stored definition, the CPT value block and an
// enumeration set record. The reader is tested against the writer everywhere else; this keeps
// the writer itself true to the file format.
#include <gtest/gtest.h>

#include "vemo32r.h"
#include "writer/type_file_writer.h"

namespace {

using vemo_writer::Bounds;
using vemo_writer::Bytes;
using vemo_writer::CptValueBlock;
using vemo_writer::StoredEnumSet;
using vemo_writer::StoredTypeRecord;
using vemo_writer::TypeDefinition;
using vemo_writer::TypeFileContent;
using vemo_writer::TypeFileWriter;

uint32_t BigEndian(const Bytes& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value = value << 8 | bytes.at(at + i);
    return value;
}

uint32_t TableEntry(const Bytes& bytes, size_t at, bool bigEndian) {
    if (bigEndian) return BigEndian(bytes, at, 4);
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

Bytes Slice(const Bytes& bytes, size_t at, size_t count) {
    return Bytes(bytes.begin() + at, bytes.begin() + at + count);
}

Bytes Zeros(size_t count) {
    return Bytes(count, 0);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class WriterLayoutTest : public ::testing::TestWithParam<uint8_t> {
  protected:
    uint8_t version() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(FormatVersions, WriterLayoutTest, ::testing::Values(2, 3, 4, 5));

TEST_P(WriterLayoutTest, BytesFollowTheFileFormat) {
    const uint8_t v = version();
    const bool large = v >= 3;
    const Bytes invalidFlag = v >= 3 ? Bytes{0} : Bytes{};
    TypeFileContent content;
    content.formatVersion = v;
    content.infoWords1[0] = 0x0102;
    content.infoWords2[6] = 0xA0B0;
    TypeDefinition nvt(v);
    nvt.Struct("s", 1).Array("list", 3).Scalar("", VEMO_TYPE_UNSIGNED_LONG, Bounds(1, 9));
    StoredTypeRecord nvtRecord(nvt.Data());
    nvtRecord.entryNumber = 0x0A0B;
    nvtRecord.obsolete = 1;
    content.nvts.push_back(nvtRecord);
    TypeDefinition cpt(v);
    cpt.Scalar("c", VEMO_TYPE_UNSIGNED_CHAR, Bounds(5, 240));
    content.cpts.push_back(StoredTypeRecord(cpt.Data(), CptValueBlock(0x83, {{1}, {2}, {3}})));
    content.enumSets.push_back(StoredEnumSet("t", "f", {{7, "x", 0x11, 0x223344}}));
    const Bytes file = TypeFileWriter(content).Build();

    // The body follows the header (800 or 802 bytes), the program ID and the scope.
    const size_t body = (large ? 802 : 800) + 9;
    EXPECT_EQ(BigEndian(file, body, 2), 0x0102u);
    EXPECT_EQ(BigEndian(file, body + 26, 2), 0xA0B0u);
    const size_t counts = body + 28;
    EXPECT_EQ(Slice(file, counts, 6), (Bytes{0, 1, 0, 1, 0, 1}));
    size_t tables = counts + 6;
    if (v >= 4) {
        EXPECT_EQ(Slice(file, tables, 6), Zeros(6));  // nothing left out of the indexes
        tables += 6;
    }
    uint32_t entries[7];
    for (size_t t = 0; t < 7; ++t) entries[t] = TableEntry(file, tables + 4 * t, large);
    const uint32_t nvtAt = entries[0], cptAt = entries[2], setAt = entries[4];
    EXPECT_EQ(entries[1], nvtAt);
    EXPECT_EQ(entries[3], cptAt);
    EXPECT_EQ(entries[5], setAt);
    EXPECT_EQ(entries[6], setAt);
    ASSERT_GT(nvtAt, tables + 28);

    // NVT record: own entry number, 2 bytes, obsolete flag (version 3 on), 2 bytes, definition:
    // structure "s" of 1, array "list" of 3, then the element without a name and its range.
    const size_t frame = v == 2 ? 6 : 7;
    EXPECT_EQ(BigEndian(file, nvtAt, 2), 0x0A0Bu);
    if (v >= 3) {
        EXPECT_EQ(file.at(nvtAt + 4), 1);
    }
    const Bytes definition = Join({{1, 's'},
                                   Zeros(12),
                                   {VEMO_TYPE_STRUCT, 0, 1},
                                   {4, 'l', 'i', 's', 't'},
                                   Zeros(12),
                                   {VEMO_TYPE_ARRAY, 0, 3},
                                   Zeros(12),
                                   {VEMO_TYPE_UNSIGNED_LONG, 0x00, 0, 1, 0, 9},
                                   invalidFlag});
    EXPECT_EQ(Slice(file, nvtAt + frame, definition.size()), definition);

    // CPT record: a one-byte scalar, then the flags byte 0x83 and three one-byte arrays.
    const Bytes cptBytes = Join({{1, 'c'},
                                 Zeros(12),
                                 {VEMO_TYPE_UNSIGNED_CHAR, 0x00, 5, 240},
                                 invalidFlag,
                                 {0x83, 1, 2, 3}});
    EXPECT_EQ(BigEndian(file, cptAt, 2), 1u);
    EXPECT_EQ(Slice(file, cptAt + frame, cptBytes.size()), cptBytes);

    // Enumeration set: number, 2 bytes, tag, file name, member count (little-endian in version
    // 2), then value, name offset from the record start, info byte, 24-bit info value; the name.
    const Bytes count = v == 2 ? Bytes{1, 0} : Bytes{0, 1};
    const Bytes set =
        Join({{0, 1, 0, 0, 1, 't', 1, 'f'}, count, {7, 0, 17, 0x11, 0x22, 0x33, 0x44, 1, 'x'}});
    EXPECT_EQ(Slice(file, setAt, set.size()), set);
}

}  // namespace
