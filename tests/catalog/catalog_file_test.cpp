// The catalog file on disk: the layout of a new catalog, both format versions read and
// rewritten, growing lists that move records, and damaged catalogs.
#include <filesystem>

#include "tests/catalog/catalog_fixture.h"

namespace catalog_test {
namespace {

using namespace vemo_testing;
using namespace vemo_writer;

// CRC-16/ARC of bytes [from, to). Passing an earlier result as crc continues it, so a sum can run
// over two ranges with a gap between them. The range must lie within bytes, since subspan does not
// check it.
uint16_t Crc(const Bytes& bytes, size_t from, size_t to, uint16_t crc = 0) {
    return Crc16Arc(std::span<const uint8_t>(bytes).subspan(from, to - from), crc);
}

TEST_F(CatalogTest, NewCatalogWithOneDirectoryHasTheDocumentedLayout) {
    const std::string dir = Dir("res");
    FileInfoHandle handle = OpenOk(dir, false);
    EXPECT_EQ(Stale(handle), 0u);
    EXPECT_EQ(Counts(handle), (std::array<uint16_t, 5>{1, 0, 0, 0, 0}));
    ASSERT_EQ(Close(handle), VEMO_OK);

    // The file is read only after the close, because that is when a catalog opened for update is
    // written out.
    const Bytes bytes = ReadFileBytes(CatalogPathIn(temp_.Path() + "/res"));
    ASSERT_GT(bytes.size(), 1035u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "SCAT");
    EXPECT_EQ(bytes[786], 2);                    // format version: the large header
    // 802 bytes of header, 1 stale byte, five 2-byte counts and one 4-byte offset: 802 + 1 + 10 +
    // 4 = 817.
    EXPECT_EQ(BigEndian(bytes, 788, 4), 817u);   // header region: header, counts, one offset
    // The offsets begin at 813, so a data start of 1033 leaves 220 bytes, room for 55 offsets,
    // though one is in use. The header length counts only the used part.
    EXPECT_EQ(BigEndian(bytes, 794, 4), 1033u);  // data start stays behind the reserved index
    const uint32_t dataLength = BigEndian(bytes, 798, 4);
    // The data CRC (2), the fixed part of the directory record (4), the length byte of the path
    // (1) and the path itself. A path of 10 characters gives 17, and a file of 1033 + 17 + 1 =
    // 1051 bytes.
    EXPECT_EQ(dataLength, 2 + 4 + 1 + dir.size());
    EXPECT_EQ(bytes.size(), 1033 + dataLength + 1);  // and the trailing byte of a written file
    EXPECT_EQ(bytes[802], 0);                        // not stale
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(BigEndian(bytes, 803 + 2 * i, 2), i == 0 ? 1u : 0u);
    // The first record follows the 2-byte data CRC at 1033.
    EXPECT_EQ(BigEndian(bytes, 813, 4), 1035u);  // directory 1's record
    EXPECT_EQ(BigEndian(bytes, 1035, 2), 1u);
    // This length covers what follows it in the record: the path's length byte and the path.
    EXPECT_EQ(BigEndian(bytes, 1037, 2), 1 + dir.size());
    EXPECT_EQ(bytes[1039], dir.size());
    EXPECT_EQ(std::string(bytes.begin() + 1040, bytes.begin() + 1040 + dir.size()), dir);
    // The header CRC leaves out its own two bytes at 792: it runs over 0 to 791 and continues from
    // 794. It stops at the end of the header region, so the reserved but unused index slots up to
    // 1033 are not covered.
    EXPECT_EQ(BigEndian(bytes, 792, 2), Crc(bytes, 794, 817, Crc(bytes, 0, 792)));
    // The data CRC starts behind itself and ends with the data region, leaving out the trailing
    // byte of the file.
    EXPECT_EQ(BigEndian(bytes, 1033, 2), Crc(bytes, 1035, 1033 + dataLength));
    EXPECT_FALSE(std::filesystem::exists(CatalogPathIn(temp_.Path() + "/res") + "$"));

    handle = OpenOk(dir, true);
    char version[256], creator[260], description[260];
    uint16_t versionLength = sizeof version, creatorLength = sizeof creator,
             descriptionLength = sizeof description;
    // Each output starts with a value other than the expected one, so a call that succeeds without
    // setting it still fails the test.
    uint32_t userSet = 9, valueA = 0, valueB = 0;
    uint8_t byteA = 9, byteB = 9;
    ASSERT_EQ(VemoGetFileHdrInfo(handle, &userSet, version, &versionLength, creator, &creatorLength,
                                 description, &descriptionLength, &byteA, &valueA, &byteB, &valueB),
              VEMO_OK);
    EXPECT_EQ(userSet, 0u);
    EXPECT_NE(std::string(version).find(
                  "Catalog of Device Resource Files (CAT) file, Data version 1.00."),
              std::string::npos);
    // rfind from position 0 can match only at the start, so this demands a prefix, while the
    // version text above may hold its phrase at any position.
    EXPECT_EQ(
        std::string(creator).rfind(
            "This file was created & is maintained by software from Orvane Corporation, USA", 0),
        0u);
    EXPECT_EQ(byteA, 0);
    EXPECT_EQ(valueA, 2u);
    EXPECT_EQ(byteB, 0);
    EXPECT_EQ(valueB, 1u);
    uint16_t major = 0;
    uint8_t minor = 9, scope = 9;
    ASSERT_EQ(VemoGetFileVersion(handle, nullptr, nullptr, &major, &minor, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, &scope, nullptr),
              VEMO_OK);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(scope, 0);
    EXPECT_EQ(Directories(handle), std::vector<std::string>{dir});
}

// The parameter is the format version of the catalog under test.
class CatalogVersionTest : public CatalogTest, public ::testing::WithParamInterface<int> {};

// A catalog of either version written by another program is read, and rewriting it keeps its
// format version, its header form and the byte order of its offset tables.
TEST_P(CatalogVersionTest, ReadsAndRewritesInItsOwnFormat) {
    const uint8_t version = static_cast<uint8_t>(GetParam());
    const std::string dir = temp_.Path() + "/";
    CatalogDescription description;
    description.formatVersion = version;
    description.directories = {dir, "/elsewhere/"};
    // directoryNumber keeps its default here, and the entry must be read back with directory 1.
    CatalogFileEntry type;
    type.kind = VEMO_FILE_TYPE;
    type.scope = 3;
    type.programIdTemplate = {0x80, 0, 1, 2, 3, 4, 5, 6};
    type.dataVersionMajor = 4;
    type.dataVersionMinor = 2;
    type.path = dir + "a.typ";
    // The copy shares scope, program ID template and data version with the type file; only the
    // fields set below differ.
    CatalogFileEntry language = type;
    language.kind = VEMO_FILE_LANGUAGE;
    language.locale = kGerman;
    language.directoryNumber = 2;
    language.path = "/elsewhere/a.deu";
    description.files = {type, language};
    ASSERT_TRUE(WriteCatalog(temp_.Path(), description));

    FileInfoHandle handle = OpenOk(dir, true);
    EXPECT_EQ(Directories(handle), (std::vector<std::string>{dir, "/elsewhere/"}));
    std::vector<Entry> types = Files(handle, VEMO_FILE_TYPE);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].scope, 3);
    EXPECT_EQ(types[0].programIdTemplate, type.programIdTemplate);
    EXPECT_EQ(types[0].directoryNumber, 1);
    EXPECT_EQ(types[0].dataVersionMajor, 4);
    EXPECT_EQ(types[0].dataVersionMinor, 2);
    EXPECT_EQ(types[0].path, type.path);
    std::vector<Entry> languages = Files(handle, VEMO_FILE_LANGUAGE);
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages[0].locale, kGerman);
    EXPECT_EQ(languages[0].directoryNumber, 2);
    ASSERT_EQ(Close(handle), VEMO_OK);

    // Adding directories grows the directory list past the stored index, which moves records.
    handle = OpenOk(dir, false);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(VemoCatalogAddDir(handle, ("/added/" + std::to_string(i)).c_str()), VEMO_OK);
    }
    ASSERT_EQ(Close(handle), VEMO_OK);

    const Bytes bytes = ReadFileBytes(CatalogPathIn(temp_.Path()));
    EXPECT_EQ(bytes[786], version);
    // The header length field takes two bytes in version 1 and four in version 2, so all that
    // follows it lies two bytes further on in version 2.
    const size_t headerEnd = version == 1 ? 800 : 802;
    const uint32_t headerLength =
        version == 1 ? BigEndian(bytes, 788, 2) : BigEndian(bytes, 788, 4);
    // 11 bytes of stale mark and counts, then 4 for each of 14 directories and 2 files: 800 + 75 =
    // 875 in version 1, 877 in version 2.
    EXPECT_EQ(headerLength, headerEnd + 11 + 4 * (14 + 2));
    EXPECT_EQ(BigEndian(bytes, headerEnd + 1, 2), 14u);
    // The first directory offset, stored in the byte order of the header form.
    const uint32_t stored = BigEndian(bytes, headerEnd + 11, 4);
    // Version 1 stores offsets with the low byte first. Offset 1035 is stored as 0B 04 00 00,
    // which BigEndian reads as 0x0B040000, and the swap restores 0x0000040B.
    const uint32_t first = version == 1 ? __builtin_bswap32(stored) : stored;
    // The record is found through its stored offset, since growing the index may have moved it.
    // The path text begins 5 bytes in, behind its length byte.
    EXPECT_EQ(BigEndian(bytes, first + 5, 1), dir[0]);
    EXPECT_EQ(bytes[first + 4], dir.size());

    handle = OpenOk(dir, true);
    std::vector<std::string> expected = {dir, "/elsewhere/"};
    for (int i = 0; i < 12; ++i) expected.push_back("/added/" + std::to_string(i) + "/");
    EXPECT_EQ(Directories(handle), expected);
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_TYPE), std::vector<std::string>{type.path});
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_LANGUAGE), std::vector<std::string>{language.path});
    // Directories were added with no refresh before the close, so the catalog stays marked stale,
    // and a read-only open leaves the mark as it is.
    EXPECT_EQ(Stale(handle), 1u);
    EXPECT_EQ(VemoCheckHeaderCRC(handle), VEMO_OK);
    EXPECT_EQ(VemoCheckDataCRC(handle), VEMO_OK);
}

INSTANTIATE_TEST_SUITE_P(FormatVersions, CatalogVersionTest, ::testing::Values(1, 2));

// Unused bytes in front of the first record are given up to the index; the data region keeps
// its end, so records appended later follow the last one directly.
TEST_F(CatalogTest, GrowingIntoUnusedBytesKeepsTheEndOfTheDataRegion) {
    const std::string dir = temp_.Path() + "/";
    CatalogDescription description;
    description.directories = {dir};
    description.unreferencedBytes = 100;
    ASSERT_TRUE(WriteCatalog(temp_.Path(), description));
    // A file from WriteCatalog ends with its data region, without the trailing byte, so its size
    // is the offset where the next record belongs.
    const uint32_t oldEnd =
        static_cast<uint32_t>(ReadFileBytes(CatalogPathIn(temp_.Path())).size());
    FileInfoHandle handle = OpenOk(dir, false);
    ASSERT_EQ(VemoCatalogAddDir(handle, "/second"), VEMO_OK);
    ASSERT_EQ(Close(handle), VEMO_OK);

    const Bytes bytes = ReadFileBytes(CatalogPathIn(temp_.Path()));
    const uint32_t dataStart = BigEndian(bytes, 794, 4);
    const uint32_t dataEnd = dataStart + BigEndian(bytes, 798, 4);
    EXPECT_EQ(BigEndian(bytes, 788, 4), 802u + 11 + 8);
    // Only the data CRC remains in front of the record: the data start has moved up over the 100
    // unused bytes.
    EXPECT_EQ(BigEndian(bytes, 813, 4), dataStart + 2);  // directory 1 stayed where it was
    EXPECT_EQ(BigEndian(bytes, 817, 4), oldEnd);         // directory 2 directly behind it
    // The new record takes 4 + 1 bytes and the 8 characters of "/second/", with the separator that
    // adding a directory appends.
    EXPECT_EQ(dataEnd, oldEnd + 4 + 1 + 8);
    EXPECT_EQ(bytes.size(), dataEnd + 1);
    handle = OpenOk(dir, true);
    EXPECT_EQ(Directories(handle), (std::vector<std::string>{dir, "/second/"}));
}

TEST_F(CatalogTest, CatalogInfoOutputsMayBeNullAndNeedACatalog) {
    FileInfoHandle handle = OpenOk(Dir("res"), false);
    EXPECT_EQ(VemoGetCatalogInfo(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_OK);
    const std::string type = WriteType(temp_.Path() + "/res/a.typ");
    FileInfoHandle file = nullptr;
    ASSERT_EQ(VemoOpenFile(type.c_str(), VEMO_FILE_TYPE, 0, 1, &file), VEMO_OK);
    EXPECT_EQ(VemoGetCatalogInfo(file, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_NOT_CATALOG);
    // The refused close leaves the file open, so VemoCloseFile below still succeeds with the same
    // handle.
    EXPECT_EQ(VemoCloseCatalog(file), VEMO_ERR_NOT_CATALOG);
    EXPECT_EQ(VemoCloseFile(file), VEMO_OK);
    EXPECT_EQ(VemoGetCatalogInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_HANDLE);
    ASSERT_EQ(Close(handle), VEMO_OK);
    // A handle that was already closed gives the same error as a null one.
    EXPECT_EQ(VemoCloseCatalog(handle), VEMO_ERR_HANDLE);
}

}  // namespace
}  // namespace catalog_test
