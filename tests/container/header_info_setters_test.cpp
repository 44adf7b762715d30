// Setting header texts and versions on writable files, and reading them back through the C
// interface.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "container/file_open.h"
#include "container/header.h"
#include "core/file_registry.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/fpt_writer.h"

namespace {

using ProgramId = std::array<uint8_t, 8>;

constexpr const char* kOpening = "This file was created & is maintained by ";

// A writable file record with a new header in memory, as the catalog makes one.
class WritableFile {
  public:
    WritableFile(const std::string& path, uint32_t kind, bool standardSet = true) {
        EXPECT_EQ(RegisterFileInfo(kind, &record_),
                  kind <= VEMO_FILE_FPT ? VEMO_OK : VEMO_ERR_UNIMPLEMENTED);
        record_->window = WindowOpen(path.c_str(), "w+b", 0, 1, 1, 1);
        EXPECT_NE(record_->window, nullptr);
        EXPECT_EQ(InitHeader(*record_, 2), VEMO_OK);
        record_->userSet = !standardSet;
        record_->writable = true;
    }
    ~WritableFile() { AbandonFileInfo(record_); }

    FileInfo& record() { return *record_; }
    FileInfoHandle handle() { return HandleOfFile(record_); }

  private:
    FileInfo* record_ = nullptr;
};

class HeaderSettersTest : public ::testing::Test {
  protected:
    std::string Path(const char* name) { return temp_.File(name); }
    vemo_testing::TempDir temp_;
};

std::string CreatorText(FileInfoHandle handle) {
    char buffer[300] = {};
    uint16_t length = sizeof buffer;
    EXPECT_EQ(VemoGetFileHdrInfo(handle, nullptr, nullptr, nullptr, buffer, &length, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_OK);
    return buffer;
}

std::string VersionText(FileInfoHandle handle) {
    char buffer[300] = {};
    uint16_t length = sizeof buffer;
    EXPECT_EQ(VemoGetFileHdrInfo(handle, nullptr, buffer, &length, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_OK);
    return buffer;
}

TEST_F(HeaderSettersTest, CreatorTextIsComposedPieceByPieceWithinItsRoom) {
    const std::string c214(214, 'c'), c215(215, 'c'), c300(300, 'c');
    const std::string tel = "+1 555 0100", web = "www.example.test";
    const struct {
        const char* what;
        std::string creator;
        const char* telephone;
        const char* webAddress;
        std::string expected;
    } cases[] = {
        {"all pieces", "Maker", tel.c_str(), web.c_str(),
         std::string(kOpening) + "Maker.\nContact us at " + tel + ",\nor at " + web +
             " on the internet.\n"},
        {"no contact", "Maker", nullptr, nullptr, std::string(kOpening) + "Maker.\n"},
        {"empty contact", "Maker", "", "", std::string(kOpening) + "Maker.\n"},
        {"only web address", "Maker", "", web.c_str(),
         std::string(kOpening) + "Maker.\nContact us at " + web + " on the internet.\n"},
        {"only telephone", "Maker", tel.c_str(), nullptr,
         std::string(kOpening) + "Maker.\nContact us at " + tel + ".\n"},
        {"empty creator", "", nullptr, nullptr, std::string(kOpening) + ".\n"},
        {"creator fills the block", c215, tel.c_str(), web.c_str(), kOpening + c215},
        {"creator beyond the block", c300, nullptr, nullptr, kOpening + c300.substr(0, 215)},
        {"one character left: no full stop", c214, nullptr, nullptr, kOpening + c214},
        {"two characters left", std::string(213, 'c'), nullptr, nullptr,
         kOpening + std::string(213, 'c') + ".\n"},
        // 41 + 190 + 16 = 247: the telephone number gets the 9 characters left.
        {"telephone cut", std::string(190, 'c'), "0123456789abc", web.c_str(),
         kOpening + std::string(190, 'c') + ".\nContact us at 012345678"},
        // 41 + 180 + 16 + 11 + 8 = 256: the web address finds no room.
        {"no room for the web address", std::string(180, 'c'), tel.c_str(), web.c_str(),
         kOpening + std::string(180, 'c') + ".\nContact us at " + tel + ",\nor at "},
        // 41 + 185 + 16 + 11 = 253: three characters of ",\nor at " fit.
        {"separator cut", std::string(185, 'c'), tel.c_str(), web.c_str(),
         kOpening + std::string(185, 'c') + ".\nContact us at " + tel + ",\no"},
        // 41 + 166 + 16 + 17 = 240: " on the internet" fills the last 16, no full stop.
        {"suffix fits exactly", std::string(166, 'c'), nullptr, "w2345678901234567",
         kOpening + std::string(166, 'c') + ".\nContact us at w2345678901234567 on the internet"},
    };
    WritableFile file(Path("VEMO.CAT"), VEMO_FILE_CATALOG);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(VemoSetFileHdrInfo(file.handle(), c.creator.c_str(), c.telephone, c.webAddress,
                                     nullptr, 0, 0, 0, 0),
                  VEMO_OK);
        std::string text = CreatorText(file.handle());
        EXPECT_EQ(text, c.expected);
        EXPECT_LE(text.size(), 256u);
    }
}

TEST_F(HeaderSettersTest, HeaderInfoStoresDescriptionAndNumbersAndClearsPending) {
    WritableFile file(Path("VEMO.CAT"), VEMO_FILE_CATALOG);
    ASSERT_TRUE(file.record().headerInfoPending);
    file.record().headerDirty = false;
    std::string longDescription(300, 'd');
    ASSERT_EQ(VemoSetFileHdrInfo(file.handle(), "Maker", nullptr, nullptr, longDescription.c_str(),
                                 0x1A5, 0xFF123456, 7, 0x01000001),
              VEMO_OK);
    EXPECT_FALSE(file.record().headerInfoPending);
    EXPECT_TRUE(file.record().versionPending);
    EXPECT_TRUE(file.record().headerDirty);

    char description[300] = {};
    uint16_t descriptionLength = sizeof description;
    uint32_t userSet = 9, valueA = 0, valueB = 0;
    uint8_t byteA = 0, byteB = 0;
    ASSERT_EQ(VemoGetFileHdrInfo(file.handle(), &userSet, nullptr, nullptr, nullptr, nullptr,
                                 description, &descriptionLength, &byteA, &valueA, &byteB, &valueB),
              VEMO_OK);
    EXPECT_EQ(userSet, 0u);
    EXPECT_EQ(std::string(description), longDescription.substr(0, 255));
    EXPECT_EQ(descriptionLength, 256);
    EXPECT_EQ(byteA, 0xA5);
    EXPECT_EQ(valueA, 0x123456u);
    EXPECT_EQ(byteB, 7);
    EXPECT_EQ(valueB, 1u);

    // A null description empties it; the version banner is not touched.
    std::string banner = VersionText(file.handle());
    ASSERT_EQ(VemoSetFileHdrInfo(file.handle(), "Maker", nullptr, nullptr, nullptr, 0, 0, 0, 0),
              VEMO_OK);
    descriptionLength = sizeof description;
    ASSERT_EQ(
        VemoGetFileHdrInfo(file.handle(), nullptr, nullptr, nullptr, nullptr, nullptr, description,
                           &descriptionLength, nullptr, nullptr, nullptr, nullptr),
        VEMO_OK);
    EXPECT_EQ(std::string(description), "");
    EXPECT_EQ(VersionText(file.handle()), banner);
    // A null creator is refused.
    EXPECT_EQ(VemoSetFileHdrInfo(file.handle(), nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0),
              VEMO_ERR_PARAMETER);
}

TEST_F(HeaderSettersTest, VersionBannerPerKindAndVersion) {
    const struct {
        uint32_t kind;
        uint16_t major;
        uint8_t minor;
        const char* kindText;
        const char* version;
    } cases[] = {
        {VEMO_FILE_CATALOG, 1, 0, "Catalog of Device Resource Files (CAT)", "1.00"},
        {VEMO_FILE_LANGUAGE, 1, 5, "Language Resource (RES)", "1.05"},
        {VEMO_FILE_TYPE, 12, 34, "NV and CP Type and Enum (TYP)", "12.34"},
        {VEMO_FILE_FPT, 65535, 255, "Functional Profile Template (FPT)", "65535.255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kindText);
        WritableFile file(Path("NEW.BIN"), c.kind);
        ProgramId zero{};
        ASSERT_EQ(VemoSetFileVersion(file.handle(), c.major, c.minor, 0, zero.data()), VEMO_OK);
        std::string expected = std::string("\r\n") + c.kindText + " file, Data version " +
                               c.version +
                               ".\r\nThis file is a binary (non-ASCII) file - DO NOT EDIT!\r\n";
        EXPECT_EQ(std::string(file.record().versionText.data()), expected + "\x1A");
        // The reader cuts the end-of-file mark but reports the length of the full copy.
        char buffer[300] = {};
        uint16_t length = sizeof buffer;
        ASSERT_EQ(VemoGetFileHdrInfo(file.handle(), nullptr, buffer, &length, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  VEMO_OK);
        EXPECT_EQ(std::string(buffer), expected);
        EXPECT_EQ(length, expected.size() + 2);
    }
}

TEST_F(HeaderSettersTest, VersionStoresScopeProgramIdAndUtcStamp) {
    WritableFile file(Path("VEMO.CAT"), VEMO_FILE_CATALOG, false);
    ASSERT_TRUE(file.record().versionPending);
    const ProgramId programId = {0x9F, 1, 2, 3, 4, 5, 6, 7};
    std::time_t before = std::time(nullptr);
    ASSERT_EQ(VemoSetFileVersion(file.handle(), 0x10002, 0x1FF, 0x104, programId.data()), VEMO_OK);
    std::time_t after = std::time(nullptr);
    EXPECT_FALSE(file.record().versionPending);
    EXPECT_TRUE(file.record().headerInfoPending);
    EXPECT_TRUE(file.record().headerDirty);

    uint8_t formatVersion = 0, formatRevision = 9, minor = 0, month = 0, day = 0, hour = 99,
            minute = 99, second = 99, scope = 0;
    uint16_t major = 0, year = 0;
    uint8_t* copy = nullptr;
    ASSERT_EQ(VemoGetFileVersion(file.handle(), &formatVersion, &formatRevision, &major, &minor,
                                 &year, &month, &day, &hour, &minute, &second, &scope, &copy),
              VEMO_OK);
    EXPECT_EQ(formatVersion, 2);
    EXPECT_EQ(formatRevision, 0);
    EXPECT_EQ(major, 2);  // the low 16 bits of the argument
    EXPECT_EQ(minor, 0xFF);
    EXPECT_EQ(scope, 4);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ProgramId(std::to_array(
                  {copy[0], copy[1], copy[2], copy[3], copy[4], copy[5], copy[6], copy[7]})),
              programId);
    EXPECT_EQ(VemoFreeByteArray(copy), VEMO_OK);

    // The stamp is the UTC time of the call, to the second.
    std::tm stamp{};
    stamp.tm_year = year - 1900;
    stamp.tm_mon = month - 1;
    stamp.tm_mday = day;
    stamp.tm_hour = hour;
    stamp.tm_min = minute;
    stamp.tm_sec = second;
    std::time_t stampTime = timegm(&stamp);
    EXPECT_GE(stampTime, before);
    EXPECT_LE(stampTime, after);
}

TEST_F(HeaderSettersTest, VersionIsNeverLowered) {
    WritableFile file(Path("VEMO.CAT"), VEMO_FILE_CATALOG);
    ProgramId zero{};
    const struct {
        uint32_t major, minor;
        VemoStatus expected;
    } steps[] = {
        {2, 10, VEMO_OK}, {2, 5, VEMO_ERR_DATA_VERSION},
        {2, 10, VEMO_OK}, {1, 99, VEMO_ERR_DATA_VERSION},
        {3, 0, VEMO_OK},  {2, 200, VEMO_ERR_DATA_VERSION},
        {3, 1, VEMO_OK},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.major) + "." + std::to_string(step.minor));
        EXPECT_EQ(VemoSetFileVersion(file.handle(), step.major, step.minor, 0, zero.data()),
                  step.expected);
    }
    EXPECT_EQ(file.record().dataVersionMajor, 3);
    EXPECT_EQ(file.record().dataVersionMinor, 1);
}

TEST_F(HeaderSettersTest, ScopeMustFitTheSetAndProgramIdIsRequired) {
    ProgramId zero{};
    WritableFile standard(Path("S.CAT"), VEMO_FILE_CATALOG, true);
    EXPECT_EQ(VemoSetFileVersion(standard.handle(), 1, 0, 3, zero.data()), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoSetFileVersion(standard.handle(), 1, 0, 0, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoSetFileVersion(standard.handle(), 1, 0, 0x100, zero.data()), VEMO_OK);
    WritableFile user(Path("U.CAT"), VEMO_FILE_CATALOG, false);
    EXPECT_EQ(VemoSetFileVersion(user.handle(), 4, 2, 0, zero.data()), VEMO_ERR_PARAMETER);
    // Nothing of a refused call is kept.
    EXPECT_TRUE(user.record().versionPending);
    EXPECT_EQ(user.record().dataVersionMajor, 0);
    EXPECT_EQ(user.record().dataVersionMinor, 0);
    EXPECT_EQ(VemoSetFileVersion(user.handle(), 1, 0, 6, zero.data()), VEMO_OK);
    EXPECT_EQ(user.record().scope, 6);
}

TEST_F(HeaderSettersTest, RefusalsInTheirOrderChangeNothing) {
    ProgramId zero{};
    // An unknown kind is refused after the writable check.
    WritableFile unknownKind(Path("X.BIN"), VEMO_FILE_FORMAT);
    EXPECT_EQ(VemoSetFileVersion(unknownKind.handle(), 1, 0, 0, zero.data()), VEMO_ERR_FILE_TYPE);
    unknownKind.record().writable = false;
    EXPECT_EQ(VemoSetFileVersion(unknownKind.handle(), 1, 0, 0, zero.data()), VEMO_ERR_NO_MODIFY);

    WritableFile readOnly(Path("R.CAT"), VEMO_FILE_CATALOG);
    readOnly.record().writable = false;
    readOnly.record().headerDirty = false;
    EXPECT_EQ(VemoSetFileHdrInfo(readOnly.handle(), "Maker", "1", "w", "d", 1, 2, 3, 4),
              VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoSetFileVersion(readOnly.handle(), 0, 0, 7, nullptr), VEMO_ERR_NO_MODIFY);
    EXPECT_TRUE(readOnly.record().headerInfoPending);
    EXPECT_TRUE(readOnly.record().versionPending);
    EXPECT_FALSE(readOnly.record().headerDirty);
    EXPECT_EQ(readOnly.record().infoByteA, 0);

    int notAHandle = 0;
    auto bogus = reinterpret_cast<FileInfoHandle>(&notAHandle);
    for (FileInfoHandle handle : {static_cast<FileInfoHandle>(nullptr), bogus}) {
        EXPECT_EQ(VemoSetFileHdrInfo(handle, "Maker", nullptr, nullptr, nullptr, 0, 0, 0, 0),
                  VEMO_ERR_HANDLE);
        EXPECT_EQ(VemoSetFileVersion(handle, 1, 0, 0, zero.data()), VEMO_ERR_HANDLE);
        EXPECT_EQ(VemoGetFileHdrInfo(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr),
                  VEMO_ERR_HANDLE);
        EXPECT_EQ(VemoGetFileVersion(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  VEMO_ERR_HANDLE);
    }
}

// What the setters leave in memory reaches the file through the header writer and reads back.
TEST_F(HeaderSettersTest, WrittenHeaderReadsBackWithoutTheEndOfFileMark) {
    std::string path = Path("VEMO.CAT");
    std::string creator(230, 'c');
    {
        WritableFile file(path, VEMO_FILE_CATALOG);
        ProgramId zero{};
        ASSERT_EQ(VemoSetFileHdrInfo(file.handle(), creator.c_str(), nullptr, nullptr, "about", 0,
                                     2, 0, 1),
                  VEMO_OK);
        ASSERT_EQ(VemoSetFileVersion(file.handle(), 1, 0, 0, zero.data()), VEMO_OK);
        ASSERT_EQ(WriteHeader(file.record()), VEMO_OK);
        ASSERT_EQ(FinishHeader(file.record()), VEMO_OK);
        ASSERT_TRUE(WindowClose(std::move(file.record().window), 0));
    }
    FileInfo* record = nullptr;
    ASSERT_EQ(RegisterFileInfo(VEMO_FILE_CATALOG, &record), VEMO_OK);
    record->window = WindowOpen(path.c_str(), "rb", 0, 1, 1, 1);
    ASSERT_NE(record->window, nullptr);
    ASSERT_EQ(ReadHeader(*record, false), VEMO_OK);
    auto handle = HandleOfFile(record);
    EXPECT_EQ(VersionText(handle),
              "\r\nCatalog of Device Resource Files (CAT) file, Data version 1.00.\r\n"
              "This file is a binary (non-ASCII) file - DO NOT EDIT!\r\n");
    // The block on disk holds 255 characters of the 256 composed, then its padding.
    std::string text = CreatorText(handle);
    EXPECT_EQ(text, (kOpening + creator).substr(0, 255));
    uint32_t valueA = 0, valueB = 0;
    ASSERT_EQ(VemoGetFileHdrInfo(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, &valueA, nullptr, &valueB),
              VEMO_OK);
    EXPECT_EQ(valueA, 2u);
    EXPECT_EQ(valueB, 1u);
    AbandonFileInfo(record);
}

}  // namespace

namespace {

// Files the library opens itself: a resource file is read-only, a new catalog carries the
// texts and version its creation set.
TEST_F(HeaderSettersTest, OpenedFilesAndNewCatalogs) {
    vemo_writer::FptFile fpt;
    std::string fptPath = Path("SET.FPT");
    ASSERT_TRUE(vemo_writer::WriteFileBytes(fptPath, vemo_writer::BuildFptImage(fpt).Build()));
    FileInfoHandle file = nullptr;
    ASSERT_EQ(VemoOpenFile(fptPath.c_str(), VEMO_FILE_FPT, 0, 1, &file), VEMO_OK);
    ProgramId zero{};
    EXPECT_EQ(VemoSetFileHdrInfo(file, "Maker", nullptr, nullptr, nullptr, 0, 0, 0, 0),
              VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoSetFileVersion(file, 9, 0, 0, zero.data()), VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoCloseFile(file), VEMO_OK);
    EXPECT_EQ(vemo_writer::ReadFileBytes(fptPath), vemo_writer::BuildFptImage(fpt).Build());

    vemo_testing::TempDir directory;
    FileInfoHandle catalog = nullptr;
    ASSERT_EQ(VemoOpenCatalog(directory.Path().c_str(), 0, &catalog), VEMO_OK);
    ASSERT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
    ASSERT_EQ(VemoOpenCatalog(directory.Path().c_str(), 1, &catalog), VEMO_OK);
    std::string banner = VersionText(catalog);
    EXPECT_EQ(banner,
              "\r\nCatalog of Device Resource Files (CAT) file, Data version 1.00.\r\n"
              "This file is a binary (non-ASCII) file - DO NOT EDIT!\r\n");
    std::string creator = CreatorText(catalog);
    EXPECT_EQ(creator.rfind(std::string(kOpening) + "software from Orvane Corporation, USA.\n"
                                                    "Contact us at ",
                            0),
              0u)
        << creator;
    uint32_t userSet = 9, valueA = 0, valueB = 0;
    ASSERT_EQ(VemoGetFileHdrInfo(catalog, &userSet, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, &valueA, nullptr, &valueB),
              VEMO_OK);
    EXPECT_EQ(userSet, 0u);
    EXPECT_EQ(valueA, 2u);
    EXPECT_EQ(valueB, 1u);
    uint16_t major = 9;
    uint8_t minor = 9, scope = 9;
    ASSERT_EQ(VemoGetFileVersion(catalog, nullptr, nullptr, &major, &minor, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, &scope, nullptr),
              VEMO_OK);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(scope, 0);
    EXPECT_EQ(VemoSetFileVersion(catalog, 2, 0, 0, zero.data()), VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
}

}  // namespace
