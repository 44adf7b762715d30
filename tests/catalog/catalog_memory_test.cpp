// Memory running out while a catalog is opened or written back: the call reports it and leaves
// nothing behind, neither an open record, nor a lock, nor a working copy, nor a changed or new
// catalog file.
#include <filesystem>
#include <functional>

#include "core/file_registry.h"
#include "testing/allocation_failure.h"
#include "tests/catalog/catalog_fixture.h"

namespace catalog_test {
namespace {

using namespace vemo_testing;
using namespace vemo_writer;
namespace fs = std::filesystem;

class CatalogMemoryTest : public CatalogTest {
  protected:
    void TearDown() override {
        FailAllocation(0);
        CatalogTest::TearDown();
    }

    // Opens with the n-th allocation failing, for n = 1, 2, ... until the open needs fewer
    // allocations than n. After every failed open, checks runs on what is left; an open that
    // succeeds although an allocation failed (a scanned file that could not be read is passed
    // over) is closed and the catalog file put back as it was.
    void OpenFailingEachAllocation(const std::string& directory, bool readOnly,
                                   const std::function<void()>& checks) {
        const std::string catalog = directory + "VEMO.CAT";
        const Bytes before = ReadFileBytes(catalog);
        for (long nth = 1;; ++nth) {
            SCOPED_TRACE(testing::Message() << "allocation " << nth);
            ASSERT_LT(nth, 100000);
            FileInfoHandle handle = nullptr;
            FailAllocation(nth);
            const VemoStatus status = VemoOpenCatalog(directory.c_str(), readOnly, &handle);
            const bool failed = !AllocationFailurePending();
            FailAllocation(0);
            if (status == VEMO_OK) {
                EXPECT_EQ(VemoCloseCatalog(handle), VEMO_OK);
                if (!failed) return;
                ASSERT_TRUE(before.empty() ? std::filesystem::remove(catalog)
                                           : WriteFileBytes(catalog, before));
                continue;
            }
            // A read-only open that cannot open the file reports the catalog as not found.
            if (!readOnly || status != VEMO_ERR_NOT_FOUND) {
                EXPECT_EQ(status, VEMO_ERR_SYSTEM);
            }
            EXPECT_EQ(FileRegistryHead(), nullptr);
            checks();
        }
    }
};

TEST_F(CatalogMemoryTest, OpeningAStaleCatalogForUpdateLeavesNothingBehind) {
    const std::string res = Dir("res"), more = Dir("more");
    WriteType(res + "a.typ");
    WriteLanguage(res + "a.eng");
    WriteFormat(more + "a.fmt");
    FileInfoHandle handle = OpenOk(res, false);
    ASSERT_EQ(VemoCatalogAddDir(handle, more.c_str()), VEMO_OK);
    ASSERT_EQ(Close(handle), VEMO_OK);
    const std::string catalog = CatalogPathIn(temp_.Path() + "/res");
    const Bytes before = ReadFileBytes(catalog);

    for (bool readOnly : {true, false}) {
        OpenFailingEachAllocation(res, readOnly, [&] {
            EXPECT_EQ(ReadFileBytes(catalog), before);
            EXPECT_FALSE(fs::exists(catalog + "$"));
        });
    }
    // The last open refreshed the catalog; it is whole and no longer locked.
    handle = OpenOk(res, false);
    EXPECT_EQ(Stale(handle), 0u);
    EXPECT_EQ(Counts(handle), (std::array<uint16_t, 5>{2, 1, 1, 0, 1}));
}

TEST_F(CatalogMemoryTest, CreatingACatalogLeavesNoFileBehind) {
    const std::string res = Dir("res");
    WriteType(res + "a.typ");
    OpenFailingEachAllocation(res, false, [&] {
        EXPECT_FALSE(fs::exists(res + "VEMO.CAT"));
        EXPECT_FALSE(fs::exists(res + "VEMO.CAT$"));
    });
    FileInfoHandle handle = OpenOk(res, true);
    EXPECT_EQ(FilePaths(handle, VEMO_FILE_TYPE), std::vector<std::string>{res + "a.typ"});
}

TEST_F(CatalogMemoryTest, WritingBackGivesTheOldCatalogOrTheNewOneAndNoWorkingCopy) {
    const std::string res = Dir("res");
    WriteType(res + "a.typ");
    ASSERT_EQ(Close(OpenOk(res, false)), VEMO_OK);
    const std::string catalog = res + "VEMO.CAT";
    const Bytes before = ReadFileBytes(catalog);
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "allocation " << nth);
        ASSERT_LT(nth, 100000);
        FileInfoHandle handle = nullptr;
        ASSERT_EQ(VemoOpenCatalog(res.c_str(), 0, &handle), VEMO_OK);
        ASSERT_EQ(VemoCatalogAddDir(handle, "/added"), VEMO_OK);
        FailAllocation(nth);
        const VemoStatus status = VemoCloseCatalog(handle);
        const bool failed = !AllocationFailurePending();
        FailAllocation(0);
        EXPECT_EQ(FileRegistryHead(), nullptr);
        EXPECT_FALSE(fs::exists(catalog + "$"));
        if (status == VEMO_OK) {
            FileInfoHandle reopened = OpenOk(res, true);
            EXPECT_EQ(Directories(reopened), (std::vector<std::string>{res, "/added/"}));
            ASSERT_EQ(Close(reopened), VEMO_OK);
            if (!failed) return;
            ASSERT_TRUE(WriteFileBytes(catalog, before));
            continue;
        }
        EXPECT_EQ(status, VEMO_ERR_SYSTEM);
        EXPECT_EQ(ReadFileBytes(catalog), before);
    }
}

}  // namespace
}  // namespace catalog_test
