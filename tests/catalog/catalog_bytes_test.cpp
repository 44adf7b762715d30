// The bytes of the catalog file after sequences of changes that touch every step of list
// upkeep: creation and its scan, lists growing past their reserved slots (records moved out of
// the index's way), duplicates refused, directories added and removed, refreshes that cut the
// data region and compact directory records, files added one by one, and a catalog of the small
// header form. Each result is compared, with its time stamp and header CRC set aside, with the
// digest of the file that these steps have always produced, so any change in what the catalog
// code writes shows here.
#include <filesystem>
#include <string_view>

#include "tests/catalog/catalog_fixture.h"

namespace catalog_test {
namespace {

using namespace vemo_testing;
using namespace vemo_writer;
namespace fs = std::filesystem;

// The header's time stamp (year to second) and the header CRC, in either header form.
constexpr size_t kStampOffset = 778;
constexpr size_t kStampSize = 7;

// The size of a catalog file and the digest of its bytes with the time stamp and the header
// CRC zeroed.
struct CatalogDigest {
    size_t size = 0;
    uint64_t digest = 0;
    bool operator==(const CatalogDigest&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CatalogDigest& value) {
    return out << "{" << value.size << ", 0x" << std::hex << value.digest << std::dec << "}";
}

CatalogDigest DigestOf(const std::string& path) {
    Bytes bytes = ReadFileBytes(path);
    if (bytes.size() < 802) return {bytes.size(), 0};
    std::fill_n(bytes.begin() + kStampOffset, kStampSize, 0);
    const size_t crcOffset = bytes[786] >= 2 ? 792 : 790;  // by the format version
    bytes[crcOffset] = bytes[crcOffset + 1] = 0;
    uint64_t digest = 0xcbf29ce484222325;  // 64-bit FNV-1a
    for (uint8_t byte : bytes) digest = (digest ^ byte) * 0x100000001b3;
    return {bytes.size(), digest};
}

// Runs the test inside the temporary tree, so that the stored paths are the same relative
// paths on every machine.
class CatalogBytesTest : public CatalogTest {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(temp_.Path());
    }
    void TearDown() override {
        CatalogTest::TearDown();
        fs::current_path(previous_);
    }

    // A relative directory, created, with a trailing "/".
    static std::string RelativeDir(const std::string& name) {
        fs::create_directories(name);
        return name + "/";
    }

    // Resource files of mixed kinds, scopes and versions, named by prefix and number.
    void WriteFiles(const std::string& dir, std::string_view prefix, int types, int languages,
                    int fpts, int formats) const {
        for (int i = 0; i < types; ++i) {
            ResourceSpec fields;
            fields.scope = static_cast<uint8_t>(i % 7);
            fields.programId = {0x80, 0, static_cast<uint8_t>(i), 0, 0, 0, 0, 0};
            if (fields.scope == 0) fields.programId = {};
            fields.dataVersionMajor = static_cast<uint16_t>(1 + i % 3);
            fields.dataVersionMinor = static_cast<uint8_t>(i);
            WriteType(dir + std::string(prefix) + "t" + std::to_string(i) + ".typ", fields);
        }
        for (int i = 0; i < languages; ++i) {
            ResourceSpec fields;
            fields.locale = kEnglish + static_cast<uint32_t>(i);
            WriteLanguage(dir + std::string(prefix) + "l" + std::to_string(i) + ".eng", fields);
        }
        for (int i = 0; i < fpts; ++i) {
            WriteFpt(dir + std::string(prefix) + "p" + std::to_string(i) + ".fpt");
        }
        for (int i = 0; i < formats; ++i) {
            WriteFormat(dir + std::string(prefix) + "f" + std::to_string(i) + ".fmt");
        }
    }

    fs::path previous_;
};

TEST_F(CatalogBytesTest, ChangesThroughEveryListStepWriteTheSameBytesAsAlways) {
    const std::string res = RelativeDir("res"), more = RelativeDir("more");
    const std::string third = RelativeDir("third"), pool = RelativeDir("pool");
    WriteFiles(res, "", 25, 12, 3, 2);
    WriteText(res + "bad.fmt", "not a format header\n");
    WriteType(res + "skip~.typ");
    WriteType(res + "skip.ty$");
    WriteText(res + "notes.txt", "text\n");
    WriteFiles(more, "m", 15, 1, 11, 0);
    WriteFiles(third, "x", 4, 3, 0, 12);
    WriteFiles(pool, "q", 30, 12, 2, 1);

    // Created and scanned at once: every list but the directories grows past ten entries.
    ASSERT_EQ(Close(OpenOk(res, false)), VEMO_OK);
    EXPECT_EQ(DigestOf(res + "VEMO.CAT"), (CatalogDigest{2635, 0xf6486c32be2b6b77})) << "created";

    FileInfoHandle handle = OpenOk(res, false);
    EXPECT_EQ(VemoCatalogAddDir(handle, more.c_str()), VEMO_OK);
    EXPECT_EQ(VemoCatalogAddDir(handle, "MORE"), VEMO_ERR_DUPLICATE);
    EXPECT_EQ(VemoCatalogAddDir(handle, "res"), VEMO_ERR_DUPLICATE);
    EXPECT_EQ(VemoCatalogAddDir(handle, "gone"), VEMO_OK);
    EXPECT_EQ(VemoCatalogAddDir(handle, third.c_str()), VEMO_OK);
    EXPECT_EQ(VemoCatalogRefresh(handle), VEMO_OK);
    ASSERT_EQ(Close(handle), VEMO_OK);
    EXPECT_EQ(DigestOf(res + "VEMO.CAT"), (CatalogDigest{5783, 0x1aaebb001eee6c5c}))
        << "three directories added";

    // Removing a directory drops its files; the last directory moves into its place, and the
    // refresh afterwards moves its record into the gap.
    handle = OpenOk(res, false);
    EXPECT_EQ(VemoCatalogRmvDir(handle, "More\\"), VEMO_OK);
    EXPECT_EQ(VemoCatalogRmvDir(handle, "more/"), VEMO_ERR_NOT_FOUND);
    ASSERT_EQ(Close(handle), VEMO_OK);
    EXPECT_EQ(DigestOf(res + "VEMO.CAT"), (CatalogDigest{5784, 0xccca6cd84f99189}))
        << "directory removed";
    handle = OpenOk(res, false);
    EXPECT_EQ(VemoCatalogRmvDir(handle, "gone/"), VEMO_OK);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(VemoCatalogAddDir(handle, ("/d" + std::to_string(i)).c_str()), VEMO_OK);
    }
    EXPECT_EQ(VemoCatalogRefresh(handle), VEMO_OK);
    EXPECT_EQ(VemoCatalogRmvDir(handle, "/D3"), VEMO_OK);
    ASSERT_EQ(Close(handle), VEMO_OK);
    EXPECT_EQ(DigestOf(res + "VEMO.CAT"), (CatalogDigest{8033, 0x9218c4f6b5486f6f})) << "refreshed";

    // Files added one by one, with duplicates spelled in other ways.
    const std::string solo = RelativeDir("solo");
    handle = OpenOk(solo, false);
    for (const char* kind : {"t", "l", "p", "f"}) {
        for (int i = 0; i < 30; ++i) {
            const std::string path = pool + "q" + kind + std::to_string(i) +
                                     (*kind == 't'   ? ".typ"
                                      : *kind == 'l' ? ".eng"
                                      : *kind == 'p' ? ".fpt"
                                                     : ".fmt");
            if (!fs::exists(path)) continue;
            EXPECT_EQ(VemoCatalogAddFile(handle, path.c_str()), VEMO_OK) << path;
            // Never while every reserved slot is in use: the list grows before a duplicate is
            // found.
            if (i % 4 == 2) {
                const std::string other = "pool\\q" + path.substr(pool.size() + 1);
                EXPECT_EQ(VemoCatalogAddFile(handle, other.c_str()), VEMO_ERR_DUPLICATE);
            }
        }
    }
    EXPECT_EQ(VemoCatalogAddFile(handle, (res + "t3.typ").c_str()), VEMO_OK);
    EXPECT_EQ(VemoCatalogRefresh(handle), VEMO_ERR_UNIMPLEMENTED);
    ASSERT_EQ(Close(handle), VEMO_OK);
    EXPECT_EQ(DigestOf(solo + "VEMO.CAT"), (CatalogDigest{2912, 0xf4cbdd759ba5bdc1}))
        << "added one by one";
}

TEST_F(CatalogBytesTest, ACatalogOfTheSmallHeaderKeepsItsFormWhenRewritten) {
    const std::string old = RelativeDir("old"), res = RelativeDir("res");
    WriteFiles(res, "", 12, 2, 0, 1);
    CatalogDescription description;
    description.formatVersion = 1;
    description.directories = {old};
    description.freeSpace = 30;
    description.unreferencedBytes = 17;
    for (int i = 0; i < 9; ++i) {
        CatalogFileEntry entry;
        entry.kind = static_cast<uint8_t>(2 + i % 4);
        entry.path = old + "gone" + std::to_string(i);
        description.files.push_back(entry);
    }
    ASSERT_TRUE(WriteCatalog("old", description));
    FileInfoHandle handle = OpenOk(old, false);
    EXPECT_EQ(VemoCatalogAddDir(handle, res.c_str()), VEMO_OK);
    ASSERT_EQ(Close(handle), VEMO_OK);
    EXPECT_EQ(DigestOf(old + "VEMO.CAT"), (CatalogDigest{1216, 0x8ddccad11e9ee1ec}))
        << "directory added";
    // Stale: opening for update refreshes it.
    ASSERT_EQ(Close(OpenOk(old, false)), VEMO_OK);
    EXPECT_EQ(DigestOf(old + "VEMO.CAT"), (CatalogDigest{1431, 0x1163e567905da300})) << "refreshed";
}

}  // namespace
}  // namespace catalog_test
