// Damaged catalogs end in a status, read-only or for update, and are never written to.
#include <filesystem>
#include <functional>

#include "core/file_registry.h"
#include "tests/catalog/catalog_fixture.h"

namespace catalog_test {
namespace {

using namespace vemo_testing;
using namespace vemo_writer;

// Runs a table of single damages against one small catalog. For each row the test builds a fresh
// image of that catalog, lets the row change it through the positions in the layout, and writes
// the result to disk. The file is then opened read-only and for update, and both opens must give
// the row's status. After that the bytes on disk must still equal the ones written.
struct Damage {
    const char* name;
    std::function<void(FileImage&, const CatalogLayout&)> apply;
    VemoStatus expected;
};

Bytes U16(uint32_t value) {
    // High byte first, so 0xFFF0 becomes FF F0. Bits above the low sixteen are dropped.
    return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}
Bytes U32(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

// Overwrites entry n (1-based) of list's offset table.
void PatchEntry(FileImage& image, const CatalogLayout& layout, size_t list, size_t n,
                uint32_t value) {
    // Layout positions count from the start of the file, like the offsets in the table itself.
    // Entries are four bytes wide and n starts at 1, so entry 2 lies 4 bytes into the table.
    image.PatchAfterHeader(layout.tableOffsets[list] + 4 * (n - 1), U32(value));
}

CatalogDescription Sample(const std::string& dir) {
    CatalogDescription description;
    // Neither the second directory nor the two files are created on disk; only their records
    // matter. Lists 1 and 2 get one record each, which the rows reach as records[1][0] and
    // records[2][0].
    description.directories = {dir, dir + "more/"};
    CatalogFileEntry type;
    type.kind = VEMO_FILE_TYPE;
    type.path = dir + "a.typ";
    CatalogFileEntry language;
    language.kind = VEMO_FILE_LANGUAGE;
    language.path = dir + "a.eng";
    description.files = {type, language};
    return description;
}

// From the third row on, no row expects VEMO_ERR_CRC, so these must fail for their content or size
// and not for a checksum. The directory count of 3 is one more than the sample has: the lists then
// claim 3 + 1 + 1 = 5 offsets where the index holds 4.
const Damage kDamages[] = {
    {"header CRC", [](FileImage& i, const CatalogLayout&) { i.CorruptHeaderCrc(); }, VEMO_ERR_CRC},
    {"data CRC", [](FileImage& i, const CatalogLayout&) { i.CorruptDataCrc(); }, VEMO_ERR_CRC},
    {"user-set magic", [](FileImage& i, const CatalogLayout&) { i.Header().magic = "UCAT"; },
     VEMO_ERR_NOT_CATALOG},
    {"format version 3", [](FileImage& i, const CatalogLayout&) { i.Header().formatVersion = 3; },
     VEMO_ERR_FORMAT_VERSION},
    {"directory count beyond the index",
     [](FileImage& i, const CatalogLayout& l) { i.PatchAfterHeader(l.countsOffset + 1, U16(3)); },
     VEMO_ERR_NOT_CATALOG},
    {"huge file count",
     [](FileImage& i, const CatalogLayout& l) {
         // 65535 entries of four bytes would need a table of 262140 bytes.
         i.PatchAfterHeader(l.countsOffset + 3, U16(0xFFFF));
     },
     VEMO_ERR_NOT_CATALOG},
    {"offset inside the header",
     [](FileImage& i, const CatalogLayout& l) { PatchEntry(i, l, 0, 2, 100); },
     VEMO_ERR_NOT_CATALOG},
    {"offset beyond the data region",
     [](FileImage& i, const CatalogLayout& l) { PatchEntry(i, l, 2, 1, 0x7FFFFFF0); },
     VEMO_ERR_NOT_CATALOG},
    {"offset on the data CRC",
     [](FileImage& i, const CatalogLayout& l) { PatchEntry(i, l, 2, 1, l.records[0][0] - 2); },
     VEMO_ERR_NOT_CATALOG},
    {"offset inside another record",
     [](FileImage& i, const CatalogLayout& l) { PatchEntry(i, l, 1, 1, l.records[2][0] + 3); },
     VEMO_ERR_NOT_CATALOG},
    {"duplicate directory offsets",
     [](FileImage& i, const CatalogLayout& l) { PatchEntry(i, l, 0, 2, l.records[0][0]); },
     VEMO_ERR_NOT_CATALOG},
    {"one record in two lists",
     [](FileImage& i, const CatalogLayout& l) { PatchEntry(i, l, 1, 1, l.records[2][0]); },
     VEMO_ERR_NOT_CATALOG},
    {"directory record longer than its path",
     [](FileImage& i, const CatalogLayout& l) { i.PatchAfterHeader(l.records[0][0] + 2, U16(3)); },
     VEMO_ERR_NOT_CATALOG},
    {"file record length running out of the region",
     [](FileImage& i, const CatalogLayout& l) {
         i.PatchAfterHeader(l.records[1][0] + 2, U16(0xFFF0));
     },
     VEMO_ERR_NOT_CATALOG},
    {"file record shorter than its fields",
     [](FileImage& i, const CatalogLayout& l) { i.PatchAfterHeader(l.records[2][0] + 2, U16(4)); },
     VEMO_ERR_NOT_CATALOG},
    {"path length byte that lies",
     [](FileImage& i, const CatalogLayout& l) {
         // The record's own length stays as it was, so only the path length inside it is wrong.
         i.PatchAfterHeader(l.records[2][0] + 23, Bytes{200});
     },
     VEMO_ERR_NOT_CATALOG},
    {"header region past the data start",
     [](FileImage& i, const CatalogLayout& l) {
         // The first record starts two bytes after the data start, behind the data CRC, so this
         // header region would take in that CRC.
         i.OverrideHeaderLength(static_cast<uint32_t>(l.records[0][0]));
     },
     VEMO_ERR_NOT_CATALOG},
    {"data region past the end of the file",
     [](FileImage& i, const CatalogLayout&) { i.OverrideDataLength(100000); }, VEMO_ERR_SYSTEM},
    {"file cut in the header", [](FileImage& i, const CatalogLayout&) { i.TruncateTo(500); },
     VEMO_ERR_SYSTEM},
    {"file cut in the records",
     [](FileImage& i, const CatalogLayout& l) { i.TruncateTo(l.records[2][0] + 10); },
     VEMO_ERR_SYSTEM},
};

TEST_F(CatalogTest, DamagedCatalogsEndInAStatusAndStayAsTheyWere) {
    const std::string dir = Root();
    const std::string path = CatalogPathIn(temp_.Path());
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        CatalogLayout layout;
        // Built anew for each row, so damages don't add up. The call also fills the layout, which
        // the row needs next.
        FileImage image = CatalogImage(Sample(dir), &layout);
        damage.apply(image, layout);
        const Bytes written = image.Build();
        ASSERT_TRUE(WriteFileBytes(path, written));
        for (bool readOnly : {true, false}) {
            FileInfoHandle handle = nullptr;
            EXPECT_EQ(Open(dir, readOnly, &handle), damage.expected);
            // A failed open must leave no file registered. This holds only while the test has no
            // other handle open.
            EXPECT_EQ(FileRegistryHead(), nullptr);
        }
        EXPECT_EQ(ReadFileBytes(path), written);
        EXPECT_FALSE(std::filesystem::exists(path + "$"));
    }
}

TEST_F(CatalogTest, EmptyCatalogFileIsRefusedAndKept) {
    const std::string path = CatalogPathIn(temp_.Path());
    ASSERT_TRUE(WriteFileBytes(path, Bytes{}));
    FileInfoHandle handle = nullptr;
    // The update open goes first on purpose: had it put a new catalog in place of the empty file,
    // the read-only open after it would succeed.
    EXPECT_EQ(Open(Root(), false, &handle), VEMO_ERR_SYSTEM);
    EXPECT_EQ(Open(Root(), true, &handle), VEMO_ERR_SYSTEM);
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace catalog_test
