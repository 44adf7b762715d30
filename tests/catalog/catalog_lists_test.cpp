// The directory and file lists: adding, removing and reading entries, and their limits.
#include <filesystem>

#include "tests/catalog/catalog_fixture.h"

namespace catalog_test {
namespace {

using namespace vemo_testing;
using namespace vemo_writer;

// Paths are compared without regard to case, to the kind of separator or to a missing one at the
// end, but they are stored in the spelling first given.
TEST_F(CatalogTest, DirectoriesThatDifferOnlyInCaseOrSeparatorAreDuplicates) {
    const std::string dir = Dir("res");
    FileInfoHandle handle = OpenOk(dir, false);
    const std::string other = temp_.Path() + "/Other";
    ASSERT_EQ(VemoCatalogAddDir(handle, other.c_str()), VEMO_OK);
    // Adding a directory does not scan it; the catalog is only marked stale.
    EXPECT_EQ(Stale(handle), 1u);
    // The first four spellings repeat the directory just added. The last two repeat the catalog's
    // own directory, which is in the list from the start.
    for (const std::string& spelling : {other + "/", temp_.Path() + "/OTHER", other + "\\",
                                        temp_.Path() + "\\other", dir, temp_.Path() + "/RES"}) {
        EXPECT_EQ(VemoCatalogAddDir(handle, spelling.c_str()), VEMO_ERR_DUPLICATE) << spelling;
    }
    EXPECT_EQ(VemoCatalogAddDir(handle, "C:\\devices\\"), VEMO_OK);
    // A path without a final separator gets "/" appended, as other does, while one that already
    // ends in a backslash keeps it.
    EXPECT_EQ(Directories(handle), (std::vector<std::string>{dir, other + "/", "C:\\devices\\"}));
    EXPECT_EQ(VemoCatalogAddDir(handle, nullptr), VEMO_ERR_PARAMETER);
    // The limit of 255 characters includes the final separator. 255 letters would need a 256th
    // character for it and are refused; 254 letters and "/" just fit.
    EXPECT_EQ(VemoCatalogAddDir(handle, std::string(255, 'd').c_str()), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoCatalogAddDir(handle, (std::string(254, 'd') + "/").c_str()), VEMO_OK);
}

TEST_F(CatalogTest, TheTwoHundredFiftyFirstDirectoryIsRefused) {
    const std::string dir = Dir("res");
    FileInfoHandle handle = OpenOk(dir, false);
    // Starts at 2 because the catalog's own directory is number 1, so these 249 additions bring
    // the list to 250.
    for (int i = 2; i <= 250; ++i) {
        ASSERT_EQ(VemoCatalogAddDir(handle, ("/d/" + std::to_string(i)).c_str()), VEMO_OK) << i;
    }
    EXPECT_EQ(VemoCatalogAddDir(handle, "/d/251"), VEMO_ERR_FILE_FULL);
    // A path already listed is reported as a duplicate even when the list is full, so the search
    // comes before the check for room.
    EXPECT_EQ(VemoCatalogAddDir(handle, "/d/2"), VEMO_ERR_DUPLICATE);
    ASSERT_EQ(Close(handle), VEMO_OK);

    handle = OpenOk(dir, true);
    const std::vector<std::string> paths = Directories(handle);
    ASSERT_EQ(paths.size(), 250u);
    EXPECT_EQ(paths[0], dir);
    // Index 249 is directory number 250, the last one accepted, with its separator added.
    EXPECT_EQ(paths[249], "/d/250/");
    // Opening read-only does not refresh, so the mark written by the additions is still there.
    EXPECT_EQ(Stale(handle), 1u);
    ASSERT_EQ(Close(handle), VEMO_OK);
    // Opening for update refreshes: the missing directories are passed over.
    handle = OpenOk(dir, false);
    EXPECT_EQ(Stale(handle), 0u);
    // The refresh keeps directories that do not exist in the list, so it frees no room.
    EXPECT_EQ(VemoCatalogAddDir(handle, "/d/251"), VEMO_ERR_FILE_FULL);
}

TEST_F(CatalogTest, RemovingADirectoryDropsTheFilesFoundInIt) {
    const std::string one = Dir("one"), two = Dir("two"), three = Dir("three");
    WriteType(one + "a.typ");
    WriteType(two + "b.typ");
    WriteFpt(two + "b.fpt");
    WriteType(three + "c.typ");
    WriteLanguage(three + "c.eng");
    // Creating the catalog scans only its own directory. The other two are added below and need
    // the refresh before their files appear.
    FileInfoHandle handle = OpenOk(one, false);
    ASSERT_EQ(VemoCatalogAddDir(handle, two.c_str()), VEMO_OK);
    ASSERT_EQ(VemoCatalogAddDir(handle, three.c_str()), VEMO_OK);
    ASSERT_EQ(VemoCatalogRefresh(handle), VEMO_OK);
    ASSERT_EQ(FilePaths(handle, VEMO_FILE_TYPE),
              (std::vector<std::string>{one + "a.typ", two + "b.typ", three + "c.typ"}));

    // The catalog's own directory cannot be removed, and asking for it is a parameter error,
    // unlike a path that is not listed.
    EXPECT_EQ(VemoCatalogRmvDir(handle, one.c_str()), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoCatalogRmvDir(handle, "/not/listed"), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoCatalogRmvDir(handle, nullptr), VEMO_ERR_PARAMETER);
    // Removal matches as loosely as adding does: upper case and no final separator still find the
    // directory.
    ASSERT_EQ(VemoCatalogRmvDir(handle, (temp_.Path() + "/TWO").c_str()), VEMO_OK);
    EXPECT_EQ(Directories(handle), (std::vector<std::string>{one, three}));
    // The slots are directories, language, type, FPT and format files. Both files of the second
    // directory are gone, b.typ and b.fpt, which leaves two directories, c.eng, and a.typ with
    // c.typ.
    EXPECT_EQ(Counts(handle), (std::array<uint16_t, 5>{2, 1, 2, 0, 0}));
    std::vector<Entry> types = Files(handle, VEMO_FILE_TYPE);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[1].path, three + "c.typ");
    EXPECT_EQ(types[1].directoryNumber, 3);  // until the next refresh
    // The lists already agree with the removal, so unlike an addition it does not mark the catalog
    // stale.
    EXPECT_EQ(Stale(handle), 0u);

    // The moved directory's files go with it, although their number is the old one.
    ASSERT_EQ(VemoCatalogRmvDir(handle, three.c_str()), VEMO_OK);
    EXPECT_EQ(Counts(handle), (std::array<uint16_t, 5>{1, 0, 1, 0, 0}));
    ASSERT_EQ(Close(handle), VEMO_OK);
    // Reopened to show that the removals reached the file and not just the open catalog.
    handle = OpenOk(one, true);
    EXPECT_EQ(Directories(handle), std::vector<std::string>{one});
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_TYPE), std::vector<std::string>{one + "a.typ"});
}

TEST_F(CatalogTest, ReadOnlyCatalogRefusesEveryChange) {
    const std::string dir = Dir("res");
    // A read-only open does not create a catalog, so one is made first.
    ASSERT_EQ(Close(OpenOk(dir, false)), VEMO_OK);
    const Bytes before = ReadFileBytes(CatalogPathIn(temp_.Path() + "/res"));
    FileInfoHandle handle = OpenOk(dir, true);
    // Written after the catalog was made, so an add or a refresh that got through would have
    // something to record.
    const std::string type = WriteType(dir + "a.typ");
    EXPECT_EQ(VemoCatalogAddDir(handle, "/x"), VEMO_ERR_NO_MODIFY);
    // A null path gives the same answer as a good one: the open mode is checked before the
    // arguments.
    EXPECT_EQ(VemoCatalogAddDir(handle, nullptr), VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoCatalogRmvDir(handle, "/x"), VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoCatalogAddFile(handle, type.c_str()), VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoCatalogRmvFile(handle, type.c_str()), VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoCatalogRefresh(handle), VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoSetFileVersion(handle, 2, 0, 0, std::array<uint8_t, 8>{}.data()),
              VEMO_ERR_NO_MODIFY);
    ASSERT_EQ(Close(handle), VEMO_OK);
    EXPECT_EQ(ReadFileBytes(CatalogPathIn(temp_.Path() + "/res")), before);

    // The new a.typ does not make the catalog stale, so this open does not scan and the file's
    // bytes can stay the same.
    handle = OpenOk(dir, false);
    EXPECT_EQ(VemoCatalogRmvFile(handle, nullptr), VEMO_ERR_UNIMPLEMENTED);
    // The handle is checked before the missing path, which by itself gives the status above.
    EXPECT_EQ(VemoCatalogRmvFile(nullptr, nullptr), VEMO_ERR_HANDLE);
    // Opened for update and closed without a change, the catalog file is left alone.
    ASSERT_EQ(Close(handle), VEMO_OK);
    EXPECT_EQ(ReadFileBytes(CatalogPathIn(temp_.Path() + "/res")), before);
}

TEST_F(CatalogTest, EntriesAreReadBackWithTheirChecks) {
    const std::string dir = Dir("res");
    ResourceSpec described;
    described.scope = 4;
    described.programId = {0x81, 2, 3, 4, 5, 6, 7, 8};
    described.dataVersionMajor = 3;
    described.dataVersionMinor = 7;
    described.locale = kFrench;
    const std::string language = WriteLanguage(dir + "a.fra", described);
    FileInfoHandle handle = OpenOk(dir, false);
    std::vector<Entry> entries = Files(handle, VEMO_FILE_LANGUAGE);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].scope, 4);
    EXPECT_EQ(entries[0].programIdTemplate, described.programId);
    EXPECT_EQ(entries[0].directoryNumber, 1);
    EXPECT_EQ(entries[0].dataVersionMajor, 3);
    EXPECT_EQ(entries[0].dataVersionMinor, 7);
    EXPECT_EQ(entries[0].locale, kFrench);
    EXPECT_EQ(entries[0].path, language);

    uint8_t* copy = reinterpret_cast<uint8_t*>(1);
    char buffer[8];
    uint16_t length = sizeof buffer;
    EXPECT_EQ(VemoCatalogGetFile(handle, VEMO_FILE_CATALOG, 1, nullptr, &copy, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_FILE_TYPE);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(VemoCatalogGetFile(handle, 6, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
              VEMO_ERR_FILE_TYPE);
    for (uint32_t index : {0u, 2u, 0x10000u}) {
        EXPECT_EQ(VemoCatalogGetFile(handle, VEMO_FILE_LANGUAGE, index, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr),
                  VEMO_ERR_PARAMETER);
        EXPECT_EQ(VemoCatalogGetDir(handle, index, buffer, &length), VEMO_ERR_PARAMETER);
    }
    EXPECT_EQ(VemoCatalogGetFile(handle, VEMO_FILE_TYPE, 1, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    // All outputs null, then a path that does not fit: the template is still handed over.
    EXPECT_EQ(VemoCatalogGetFile(handle, VEMO_FILE_LANGUAGE, 1, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr),
              VEMO_OK);
    EXPECT_EQ(VemoCatalogGetFile(handle, VEMO_FILE_LANGUAGE, 1, nullptr, &copy, nullptr, nullptr,
                                 nullptr, nullptr, buffer, &length),
              VEMO_ERR_TRUNCATED);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[0], 0x81);
    EXPECT_EQ(VemoFreeByteArray(copy), VEMO_OK);
    EXPECT_EQ(length, sizeof buffer);
    EXPECT_EQ(std::string(buffer), language.substr(0, 7));
    EXPECT_EQ(VemoCatalogGetDir(handle, 1, buffer, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoCatalogGetDir(handle, 1, buffer, &length), VEMO_ERR_TRUNCATED);
    EXPECT_EQ(VemoCatalogGetDir(handle, 1, nullptr, nullptr), VEMO_OK);
}

// Files are added by name from a directory that the catalog does not list. The refused cases must
// leave the lists as they were.
TEST_F(CatalogTest, AddingSingleFilesAndWhatItRefuses) {
    const std::string dir = Dir("res");
    const std::string files = Dir("files");
    FileInfoHandle handle = OpenOk(dir, false);
    // A directory scan passes over names that begin with "~", but adding the file by name accepts
    // it.
    const std::string type = WriteType(files + "~backup.typ");
    const std::string format = WriteFormat(files + "panel.fmt");
    ResourceSpec old;
    old.dataVersionMajor = 0;
    // The rows are tried in order, and the duplicate row relies on the first row having been
    // added. The files written inside the table all exist before the first call. An unknown
    // extension is refused as a file type, while bad.FMT is taken for a format file and fails on
    // its content. The last path has 256 characters, one more than the limit.
    struct Case {
        std::string path;
        VemoStatus expected;
    } cases[] = {
        {type, VEMO_OK},
        {format, VEMO_OK},
        {files + "~BACKUP.TYP", VEMO_ERR_NOT_FOUND},  // the file system tells the case apart
        {type, VEMO_ERR_DUPLICATE},
        {files + "missing.typ", VEMO_ERR_NOT_FOUND},
        {WriteText(files + "notes.txt", "set program_id"), VEMO_ERR_FILE_TYPE},
        {WriteText(files + "bad.FMT", "set selector standard;"), VEMO_ERR_NOT_FMT_FILE},
        {WriteType(files + "old.typ", old), VEMO_ERR_DATA_VERSION},
        {CatalogPathIn(temp_.Path() + "/res"), VEMO_ERR_FILE_TYPE},
        {"/" + std::string(255, 'p'), VEMO_ERR_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VemoCatalogAddFile(handle, c.path.c_str()), c.expected) << c.path;
    }
    EXPECT_EQ(VemoCatalogAddFile(handle, nullptr), VEMO_ERR_PARAMETER);
    std::vector<Entry> types = Files(handle, VEMO_FILE_TYPE);
    ASSERT_EQ(types.size(), 1u);
    // Directory number 0 marks a file that was added by itself and not found through a listed
    // directory.
    EXPECT_EQ(types[0].directoryNumber, 0);
    std::vector<Entry> formats = Files(handle, VEMO_FILE_FORMAT);
    ASSERT_EQ(formats.size(), 1u);
    // Format entries are listed with data version 0, although a type file with major version 0 is
    // refused above.
    EXPECT_EQ(formats[0].dataVersionMajor, 0);
    EXPECT_EQ(formats[0].locale, 0u);
    // Adding single files leaves the catalog current; it is adding a directory further down that
    // makes it stale.
    EXPECT_EQ(Stale(handle), 0u);

    // A catalog with files added by themselves cannot be refreshed; the lists stay.
    EXPECT_EQ(VemoCatalogRefresh(handle), VEMO_ERR_UNIMPLEMENTED);
    EXPECT_EQ(Counts(handle), (std::array<uint16_t, 5>{1, 0, 1, 0, 1}));
    ASSERT_EQ(VemoCatalogAddDir(handle, files.c_str()), VEMO_OK);
    ASSERT_EQ(Close(handle), VEMO_OK);
    // Stale, opened for update: the refresh is refused, and so is the open.
    const Bytes before = ReadFileBytes(CatalogPathIn(temp_.Path() + "/res"));
    // Stays out of open_ because the open fails, so TearDown has nothing to close for it.
    FileInfoHandle refused = nullptr;
    EXPECT_EQ(Open(dir, false, &refused), VEMO_ERR_UNIMPLEMENTED);
    EXPECT_EQ(ReadFileBytes(CatalogPathIn(temp_.Path() + "/res")), before);
    // Read-only needs no refresh, so the same stale catalog opens and still lists both directories
    // and both single files.
    handle = OpenOk(dir, true);
    EXPECT_EQ(Counts(handle), (std::array<uint16_t, 5>{2, 0, 1, 0, 1}));
}

TEST_F(CatalogTest, AFileListHoldsAtMostTwentyFiveThousandEntries) {
    const std::string dir = Dir("res");
    CatalogDescription description;
    description.directories = {dir};
    for (int i = 0; i < 24999; ++i) {
        CatalogFileEntry entry;
        entry.path = "/t/" + std::to_string(i);
        description.files.push_back(entry);
    }
    ASSERT_TRUE(WriteCatalog(temp_.Path() + "/res", description));
    FileInfoHandle handle = OpenOk(dir, false);
    // The last ten slots are added as one step of four bytes, which moves the first record.
    ASSERT_EQ(VemoCatalogAddFile(handle, WriteType(dir + "last.typ").c_str()), VEMO_OK);
    EXPECT_EQ(VemoCatalogAddFile(handle, WriteType(dir + "over.typ").c_str()), VEMO_ERR_FILE_FULL);
    // The full list is found before the duplicate: a listed path is refused as full too.
    EXPECT_EQ(VemoCatalogAddFile(handle, (dir + "last.typ").c_str()), VEMO_ERR_FILE_FULL);
    // Other lists are not full: there a listed path is a duplicate.
    const std::string language = WriteLanguage(dir + "a.eng");
    EXPECT_EQ(VemoCatalogAddFile(handle, language.c_str()), VEMO_OK);
    EXPECT_EQ(VemoCatalogAddFile(handle, language.c_str()), VEMO_ERR_DUPLICATE);
    ASSERT_EQ(Close(handle), VEMO_OK);
    handle = OpenOk(dir, true);
    EXPECT_EQ(Counts(handle)[2], 25000);
    EXPECT_EQ(Directories(handle), std::vector<std::string>{dir});
    const std::vector<std::string> paths = FilePaths(handle, VEMO_FILE_TYPE);
    EXPECT_EQ(paths.front(), "/t/0");
    EXPECT_EQ(paths.back(), dir + "last.typ");
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_LANGUAGE), std::vector<std::string>{language});
}

}  // namespace
}  // namespace catalog_test
