// Refreshing: the directory scan over files of every kind, what it passes over, and the cycle
// of creating, reopening, adding, removing and refreshing again.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/catalog/catalog_fixture.h"

namespace catalog_test {
namespace {

using namespace vemo_testing;
using namespace vemo_writer;
namespace fs = std::filesystem;

constexpr ProgramId kDevice = {0x80, 0x00, 0x0C, 0x50, 0x00, 0x03, 0x04, 0x05};

ResourceSpec Resource(uint8_t scope, uint8_t formatVersion = 0, uint32_t locale = kEnglish) {
    ResourceSpec described;
    described.scope = scope;
    described.programId = scope == 0 ? ProgramId{} : kDevice;
    described.formatVersion = formatVersion;
    described.locale = locale;
    return described;
}

std::string Search(FileInfoHandle handle, uint32_t kind, uint32_t locale = 0) {
    char buffer[300];
    uint16_t length = sizeof buffer;
    VemoStatus status = VemoSearchCatalog(handle, kDevice.data(), VEMO_SCOPE_ANY, kind, locale,
                                          buffer, &length, nullptr, nullptr);
    return status == VEMO_OK ? std::string(buffer) : "status " + std::to_string(status);
}

TEST_F(CatalogTest, RefreshCataloguesEveryKindAndPassesOverTheRest) {
    const std::string res = Dir("res");
    const std::string more = Dir("more");
    // Files of every kind and format version, found in name order whatever their case.
    WriteType(res + "b.typ", Resource(0, 2));
    WriteType(res + "A.TYP", Resource(3, 5));
    WriteType(res + "a.typ");  // the same path as A.TYP but for case: a duplicate
    WriteLanguage(res + "a.eng", Resource(0, 1));
    WriteLanguage(res + "a.deu", Resource(6, 3, kGerman));
    WriteFpt(res + "a.fpt", Resource(0, 1));
    WriteFpt(res + "b.fpt", Resource(4, 4));
    WriteFormat(res + "panel.fmt", Resource(6));
    WriteFormat(res + "Panel2.FMT", Resource(0));
    WriteType(more + "c.typ", Resource(6));
    // Passed over: names a scan skips, hidden and system entries, subdirectories, files of no
    // known kind, a format file that does not parse, and the catalog itself.
    for (const char* name : {"~a.typ", "b.ty~", "c.t#p", "d.$yp", ".hidden.typ"}) {
        WriteType(res + name);
    }
    Dir("res/sub");
    WriteType(res + "sub/e.typ");
    fs::create_symlink(res + "gone.typ", res + "broken.typ");
    fs::create_symlink(res + "b.typ", res + "link.typ");
    ASSERT_EQ(mkfifo((res + "pipe.typ").c_str(), 0600), 0);
    WriteText(res + "readme.txt", "text");
    WriteText(res + "broken.fmt", "set program_id 80:00;");
    ResourceSpec old = Resource(0);
    old.dataVersionMajor = 0;
    WriteType(res + "old.typ", old);

    FileInfoHandle handle = OpenOk(res, false);
    ASSERT_EQ(VemoCatalogAddDir(handle, more.c_str()), VEMO_OK);
    ASSERT_EQ(VemoCatalogAddDir(handle, (temp_.Path() + "/vanished").c_str()), VEMO_OK);
    EXPECT_EQ(Search(handle, VEMO_FILE_TYPE), "status 8");
    ASSERT_EQ(VemoCatalogRefresh(handle), VEMO_OK);
    EXPECT_EQ(Stale(handle), 0u);

    EXPECT_EQ(
        FilePaths(handle, VEMO_FILE_TYPE),
        (std::vector<std::string>{res + "A.TYP", res + "b.typ", res + "link.typ", more + "c.typ"}));
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_LANGUAGE),
              (std::vector<std::string>{res + "a.deu", res + "a.eng"}));
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_FPT),
              (std::vector<std::string>{res + "a.fpt", res + "b.fpt"}));
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_FORMAT),
              (std::vector<std::string>{res + "panel.fmt", res + "Panel2.FMT"}));
    std::vector<Entry> types = Files(handle, VEMO_FILE_TYPE);
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0].scope, 3);
    EXPECT_EQ(types[0].programIdTemplate, kDevice);
    EXPECT_EQ(types[3].directoryNumber, 2);
    std::vector<Entry> formats = Files(handle, VEMO_FILE_FORMAT);
    EXPECT_EQ(formats[0].scope, 6);
    EXPECT_EQ(formats[0].programIdTemplate, kDevice);
    EXPECT_EQ(formats[0].dataVersionMajor, 0);
    EXPECT_EQ(Files(handle, VEMO_FILE_LANGUAGE)[0].locale, kGerman);
    EXPECT_EQ(Search(handle, VEMO_FILE_TYPE), more + "c.typ");
    ASSERT_EQ(Close(handle), VEMO_OK);

    // Read back, read-only and for update (no refresh: the catalog is not stale).
    handle = OpenOk(res, true);
    EXPECT_EQ(Counts(handle), (std::array<uint16_t, 5>{3, 2, 4, 2, 2}));
    EXPECT_EQ(Search(handle, VEMO_FILE_LANGUAGE, kGerman), res + "a.deu");
    EXPECT_EQ(Search(handle, VEMO_FILE_FPT), res + "b.fpt");
    EXPECT_EQ(Search(handle, VEMO_FILE_FORMAT), res + "panel.fmt");
    ASSERT_EQ(Close(handle), VEMO_OK);

    // Remove a directory and a file, add one, refresh again.
    handle = OpenOk(res, false);
    EXPECT_EQ(Stale(handle), 0u);
    ASSERT_EQ(VemoCatalogRmvDir(handle, more.c_str()), VEMO_OK);
    EXPECT_EQ(Search(handle, VEMO_FILE_TYPE), res + "A.TYP");
    fs::remove(res + "b.typ");  // link.typ now is a broken link
    WriteFpt(more + "d.fpt", Resource(5));
    ASSERT_EQ(VemoCatalogAddDir(handle, more.c_str()), VEMO_OK);
    ASSERT_EQ(Close(handle), VEMO_OK);
    handle = OpenOk(res, false);  // stale: refreshed on opening
    EXPECT_EQ(Stale(handle), 0u);
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_TYPE),
              (std::vector<std::string>{res + "A.TYP", more + "c.typ"}));
    EXPECT_EQ(Files(handle, VEMO_FILE_TYPE)[1].directoryNumber, 3);
    EXPECT_EQ(Search(handle, VEMO_FILE_FPT), more + "d.fpt");
}

TEST_F(CatalogTest, UnreadableFilesArePassedOver) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not keep the superuser out";
    const std::string res = Dir("res");
    WriteType(res + "a.typ");
    WriteType(res + "b.typ");
    ASSERT_EQ(chmod((res + "a.typ").c_str(), 0), 0);
    FileInfoHandle handle = OpenOk(res, false);
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_TYPE), std::vector<std::string>{res + "b.typ"});
}

// Repeated refreshes do not grow the catalog, and moving the highest directory record into
// the place of abandoned file records keeps every directory.
TEST_F(CatalogTest, RefreshCompactsDirectoryRecordsAndCutsTheDataRegion) {
    const std::string res = Dir("res");
    for (int i = 0; i < 6; ++i) WriteType(res + "file" + std::to_string(i) + ".typ");
    const std::string catalog = CatalogPathIn(temp_.Path() + "/res");
    FileInfoHandle handle = OpenOk(res, false);  // directory 1, then its six file records
    const std::string two = Dir("two"), three = Dir("three");
    ASSERT_EQ(VemoCatalogAddDir(handle, two.c_str()), VEMO_OK);
    ASSERT_EQ(VemoCatalogAddDir(handle, three.c_str()), VEMO_OK);
    ASSERT_EQ(VemoCatalogRefresh(handle), VEMO_OK);
    ASSERT_EQ(Close(handle), VEMO_OK);

    const Bytes bytes = ReadFileBytes(catalog);
    const uint32_t dataStart = BigEndian(bytes, 794, 4);
    const uint32_t first = BigEndian(bytes, 813, 4);
    const uint32_t second = BigEndian(bytes, 817, 4);
    const uint32_t third = BigEndian(bytes, 821, 4);
    EXPECT_EQ(first, dataStart + 2);
    EXPECT_GT(third, first);  // moved into the gap the first scan's records left
    EXPECT_LT(third, second);
    const uint32_t fileRecord = BigEndian(bytes, 825, 4);
    EXPECT_GT(fileRecord, second);  // the new scan's records follow the last directory record

    // The next refresh moves the second directory record into the rest of the gap; from then
    // on the catalog keeps its size.
    size_t settled = 0;
    for (int round = 0; round < 3; ++round) {
        handle = OpenOk(res, false);
        ASSERT_EQ(VemoCatalogRefresh(handle), VEMO_OK);
        ASSERT_EQ(Close(handle), VEMO_OK);
        const Bytes now = ReadFileBytes(catalog);
        if (round == 0) {
            EXPECT_LT(now.size(), bytes.size());
            EXPECT_LT(BigEndian(now, 817, 4), BigEndian(now, 825, 4));
            settled = now.size();
        }
        EXPECT_EQ(now.size(), settled);
    }
    handle = OpenOk(res, true);
    EXPECT_EQ(Directories(handle), (std::vector<std::string>{res, two, three}));
    EXPECT_EQ(Counts(handle)[2], 6);
    EXPECT_EQ(VemoCheckDataCRC(handle), VEMO_OK);
}

TEST_F(CatalogTest, OpeningChecksItsArgumentsAndFindsTheSameCatalog) {
    FileInfoHandle handle = nullptr;
    EXPECT_EQ(VemoOpenCatalog(nullptr, 0, &handle), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoOpenCatalog("", 0, &handle), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoOpenCatalog(Root().c_str(), 0, nullptr), VEMO_ERR_PARAMETER);
    const std::string res = Dir("res");
    EXPECT_EQ(Open(res, true, &handle), VEMO_ERR_NOT_FOUND);
    EXPECT_FALSE(fs::exists(res + "VEMO.CAT"));
    EXPECT_EQ(Open(Root() + "missing/dir", false, &handle), VEMO_ERR_SYSTEM);

    const std::string bare = temp_.Path() + "/res";
    ASSERT_EQ(Close(OpenOk(bare, false)), VEMO_OK);
    handle = OpenOk(res, true);  // with the separator: the same catalog
    EXPECT_EQ(Directories(handle), std::vector<std::string>{bare + "/"});
    FileInfoHandle again = OpenOk(bare + "\\", true);
    EXPECT_EQ(Counts(again)[0], 1);
}

}  // namespace
}  // namespace catalog_test
