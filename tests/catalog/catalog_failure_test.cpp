// Failures while a catalog is written: every failure is reported, and the catalog file is
// either the old one, byte for byte, or the complete new one. Writers exclude each other.
#include <filesystem>

#include "core/file_registry.h"
#include "fileio/window_file.h"
#include "platform/file.h"
#include "tests/catalog/catalog_fixture.h"

namespace catalog_test {
namespace {

using namespace vemo_testing;
using namespace vemo_writer;
using platform::FaultKind;
namespace fs = std::filesystem;

class CatalogFailureTest : public CatalogTest {
  protected:
    static constexpr uint16_t kTypeFiles = 80;

    void SetUp() override {
        res_ = Dir("res");
        path_ = CatalogPathIn(temp_.Path() + "/res");
        // Enough files that the catalog does not fit in one window: the write-back then reads,
        // seeks and writes the file itself.
        for (int i = 0; i < kTypeFiles; ++i) WriteType(res_ + "t" + std::to_string(i) + ".typ");
        WriteLanguage(res_ + "a.eng");
        ASSERT_EQ(Close(OpenOk(res_, false)), VEMO_OK);
        Remember();
        ASSERT_GT(old_.size(), size_t{kWindowCapacity});
    }
    void TearDown() override {
        platform::ClearFaults();
        CatalogTest::TearDown();
    }

    // Takes the catalog as it is now for the old one.
    void Remember() {
        old_ = ReadFileBytes(path_);
        FileInfoHandle handle = OpenOk(res_, true);
        oldDirectories_ = Directories(handle);
        oldTypes_ = FilePaths(handle, VEMO_FILE_TYPE);
        EXPECT_EQ(Close(handle), VEMO_OK);
    }

    // After a failed write-back the old catalog is there, unchanged, and nothing else.
    void ExpectOldCatalog() {
        EXPECT_EQ(ReadFileBytes(path_), old_);
        EXPECT_FALSE(fs::exists(path_ + "$"));
        EXPECT_EQ(FileRegistryHead(), nullptr);
        FileInfoHandle handle = OpenOk(res_, true);
        EXPECT_EQ(Directories(handle), oldDirectories_);
        EXPECT_EQ(FilePaths(handle, VEMO_FILE_TYPE), oldTypes_);
        EXPECT_EQ(Close(handle), VEMO_OK);
    }

    std::string res_, path_;
    Bytes old_;
    std::vector<std::string> oldDirectories_, oldTypes_;
};

// A fault at every read, write and seek of the write-back in turn.
TEST_F(CatalogFailureTest, EveryFailureOfTheWriteBackIsReportedAndKeepsTheOldCatalog) {
    for (FaultKind kind : {FaultKind::Write, FaultKind::Read, FaultKind::Seek}) {
        int failures = 0;
        for (uint32_t nth = 1;; ++nth) {
            SCOPED_TRACE(testing::Message() << "fault kind " << int(kind) << " at " << nth);
            ASSERT_LT(nth, 100u);
            FileInfoHandle handle = OpenOk(res_, false);
            ASSERT_EQ(VemoCatalogAddDir(handle, "/added"), VEMO_OK);
            platform::ArmFault(kind, nth);
            const VemoStatus status = Close(handle);
            platform::ClearFaults();
            if (status == VEMO_OK) break;  // the write-back needs fewer operations than nth
            ++failures;
            ExpectOldCatalog();
        }
        EXPECT_GT(failures, 0) << "fault kind " << int(kind);
        FileInfoHandle handle = OpenOk(res_, true);
        EXPECT_EQ(Directories(handle), (std::vector<std::string>{res_, "/added/"}));
        EXPECT_EQ(Close(handle), VEMO_OK);
        ASSERT_EQ(WriteFileBytes(path_, old_), true);
    }
}

// Faults while the catalog is being changed: the changes never reach the catalog file unless
// the close reports success, and then the catalog is whole.
TEST_F(CatalogFailureTest, FailuresDuringARefreshNeverLeaveAPartialCatalog) {
    WriteFpt(res_ + "b.fpt");
    for (FaultKind kind : {FaultKind::Write, FaultKind::Read, FaultKind::Seek}) {
        // Faults spread over the whole refresh: the catalog's own file and the files scanned.
        for (uint32_t nth = 1; nth < 3000; nth += 1 + nth / 4) {
            SCOPED_TRACE(testing::Message() << "fault kind " << int(kind) << " at " << nth);
            FileInfoHandle handle = OpenOk(res_, false);
            platform::ArmFault(kind, nth);
            const VemoStatus refreshed = VemoCatalogRefresh(handle);
            const VemoStatus added = VemoCatalogAddDir(handle, "/added");
            const VemoStatus closed = Close(handle);
            platform::ClearFaults();
            if (closed != VEMO_OK) {
                ExpectOldCatalog();
                continue;
            }
            // Success all along the way: the new catalog is complete and sound.
            FileInfoHandle reopened = OpenOk(res_, true);
            EXPECT_EQ(VemoCheckHeaderCRC(reopened), VEMO_OK);
            EXPECT_EQ(VemoCheckDataCRC(reopened), VEMO_OK);
            if (refreshed == VEMO_OK && added == VEMO_OK) {
                EXPECT_EQ(Directories(reopened), (std::vector<std::string>{res_, "/added/"}));
            }
            EXPECT_EQ(Close(reopened), VEMO_OK);
            ASSERT_TRUE(WriteFileBytes(path_, old_));
        }
    }
}

// An existing catalog that cannot be read is reported, never taken for a missing one.
TEST_F(CatalogFailureTest, FailuresWhileOpeningForUpdateKeepTheCatalog) {
    // A catalog that a new one would not reproduce.
    FileInfoHandle handle = OpenOk(res_, false);
    ASSERT_EQ(VemoCatalogAddDir(handle, "/kept"), VEMO_OK);
    ASSERT_EQ(VemoCatalogRefresh(handle), VEMO_OK);
    ASSERT_EQ(Close(handle), VEMO_OK);
    Remember();
    for (FaultKind kind : {FaultKind::Read, FaultKind::Seek, FaultKind::Write}) {
        for (uint32_t nth = 1;; ++nth) {
            SCOPED_TRACE(testing::Message() << "fault kind " << int(kind) << " at " << nth);
            ASSERT_LT(nth, 200u);
            platform::ArmFault(kind, nth);
            const VemoStatus status = Open(res_, false, &handle);
            platform::ClearFaults();
            if (status == VEMO_OK) {
                EXPECT_EQ(Close(handle), VEMO_OK);
                break;
            }
            EXPECT_EQ(status, VEMO_ERR_SYSTEM);
            ExpectOldCatalog();
        }
        EXPECT_EQ(ReadFileBytes(path_), old_);
    }
}

TEST_F(CatalogFailureTest, AFailedCreationLeavesNoCatalogBehind) {
    const std::string fresh = Dir("fresh");
    WriteType(fresh + "a.typ");
    int failures = 0;
    for (uint32_t nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "write fault at " << nth);
        ASSERT_LT(nth, 100u);
        platform::ArmFault(FaultKind::Write, nth);
        FileInfoHandle handle = nullptr;
        VemoStatus status = Open(fresh, false, &handle);
        if (status == VEMO_OK) status = Close(handle);
        platform::ClearFaults();
        if (status == VEMO_OK) break;
        ++failures;
        EXPECT_FALSE(fs::exists(fresh + "VEMO.CAT"));
        EXPECT_FALSE(fs::exists(fresh + "VEMO.CAT$"));
        EXPECT_EQ(FileRegistryHead(), nullptr);
    }
    EXPECT_GT(failures, 0);
    FileInfoHandle handle = OpenOk(fresh, true);
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_TYPE), std::vector<std::string>{fresh + "a.typ"});
}

TEST_F(CatalogFailureTest, OneWriterAtATimeWhileReadersSeeTheLastWrittenCatalog) {
    FileInfoHandle writer = OpenOk(res_, false);
    ASSERT_EQ(VemoCatalogAddDir(writer, "/added"), VEMO_OK);
    FileInfoHandle second = nullptr;
    EXPECT_EQ(Open(res_, false, &second), VEMO_ERR_SYSTEM);
    FileInfoHandle reader = OpenOk(res_, true);
    EXPECT_EQ(Counts(reader)[0], 1);
    ASSERT_EQ(Close(writer), VEMO_OK);
    EXPECT_EQ(Counts(reader)[0], 1);  // the reader keeps the catalog it opened
    EXPECT_EQ(Directories(reader), std::vector<std::string>{res_});
    FileInfoHandle later = OpenOk(res_, true);
    EXPECT_EQ(Counts(later)[0], 2);
    second = OpenOk(res_, false);  // the writer is gone
    EXPECT_EQ(Counts(second)[0], 2);

    // While a catalog is being created, other opens fail instead of reading it half made.
    const std::string fresh = Dir("fresh");
    FileInfoHandle creator = OpenOk(fresh, false);
    FileInfoHandle other = nullptr;
    EXPECT_EQ(Open(fresh, false, &other), VEMO_ERR_SYSTEM);
    EXPECT_EQ(Open(fresh, true, &other), VEMO_ERR_SYSTEM);
    ASSERT_EQ(Close(creator), VEMO_OK);
    EXPECT_EQ(Open(fresh, true, &other), VEMO_OK);
}

}  // namespace
}  // namespace catalog_test
