// The registry of open-file records: handles that are values, never addresses, validation by
// kind, release.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/file_registry.h"
#include "fileio/window_file.h"
#include "types/type_tree.h"

namespace {

// Registers a record that looks open (it has a window without a stream).
FileInfo* RegisterOpen(uint32_t kind) {
    // The status of the registration is not checked here, so a failed one would show up only as a
    // null record on the lines below.
    FileInfo* record = nullptr;
    RegisterFileInfo(kind, &record);
    // Validation refuses a registered record that has no window, so this empty one is what lets
    // the tests pass the record as a handle.
    record->window = std::make_unique<WindowFile>();
    return record;
}

TEST(FileRegistry, ValidationChecksTheKind) {
    FileInfo* a = RegisterOpen(VEMO_FILE_TYPE);
    FileInfo* b = RegisterOpen(VEMO_FILE_FPT);
    const FileInfoHandle handleA = HandleOfFile(a);
    EXPECT_NE(static_cast<const void*>(handleA), static_cast<const void*>(a));

    FileInfo* found = nullptr;
    EXPECT_EQ(ValidateFileInfo(handleA, VEMO_FILE_TYPE, &found), VEMO_OK);
    EXPECT_EQ(found, a);
    EXPECT_EQ(ValidateFileInfo(handleA, 0), VEMO_OK);
    EXPECT_EQ(ValidateFileInfo(HandleOfFile(b), VEMO_FILE_TYPE), VEMO_ERR_NOT_TYPE_FILE);
    EXPECT_EQ(ValidateFileInfo(handleA, VEMO_FILE_FPT), VEMO_ERR_NOT_FPT_FILE);
    EXPECT_EQ(ValidateFileInfo(handleA, VEMO_FILE_CATALOG), VEMO_ERR_NOT_CATALOG);
    EXPECT_EQ(ValidateFileInfo(handleA, VEMO_FILE_LANGUAGE), VEMO_ERR_NOT_LANGUAGE_FILE);
    EXPECT_EQ(ValidateFileInfo(handleA, VEMO_FILE_FORMAT), VEMO_ERR_NOT_FMT_FILE);
    EXPECT_EQ(ValidateFileInfo(handleA, 9), VEMO_ERR_INTERNAL);

    // A record handed in as already found must be the one the handle names.
    found = b;
    EXPECT_EQ(ValidateFileInfo(handleA, 0, &found), VEMO_OK);
    EXPECT_EQ(found, a);

    EXPECT_EQ(RegisteredFileCount(), 2u);
    ReleaseFileInfo(&a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(RegisteredFileCount(), 1u);
    EXPECT_EQ(ValidateFileInfo(handleA, 0), VEMO_ERR_HANDLE);
    ReleaseFileInfo(&b);
    EXPECT_EQ(FileRegistryHead(), nullptr);
}

// The slot of a released record is used again, under a new value: the old one stays refused.
TEST(FileRegistry, ReleasedHandlesStayRefusedThroughReuse) {
    std::set<const void*> seen;
    std::vector<const void*> released;
    for (int i = 0; i < 1000; ++i) {
        FileInfo* record = RegisterOpen(VEMO_FILE_TYPE);
        const void* handle = HandleOfFile(record);
        EXPECT_TRUE(seen.insert(handle).second) << "value made twice at cycle " << i;
        for (const void* old : released) ASSERT_EQ(ValidateFileInfo(old, 0), VEMO_ERR_HANDLE);
        if (i % 100 == 0) released.push_back(handle);
        ReleaseFileInfo(&record);
        EXPECT_EQ(ValidateFileInfo(handle, 0), VEMO_ERR_HANDLE);
    }
    EXPECT_EQ(FileRegistryHead(), nullptr);
}

TEST(FileRegistry, UnknownNullForeignAndClosedHandlesAreRefused) {
    int notARecord = 0;
    EXPECT_EQ(ValidateFileInfo(nullptr, 0), VEMO_ERR_HANDLE);
    EXPECT_EQ(ValidateFileInfo(&notARecord, 0), VEMO_ERR_HANDLE);
    EXPECT_EQ(ValidateFileInfo(reinterpret_cast<const void*>(~uintptr_t{0}), 0), VEMO_ERR_HANDLE);

    FileInfo* record = RegisterOpen(VEMO_FILE_TYPE);
    const void* handle = HandleOfFile(record);
    EXPECT_EQ(ValidateFileInfo(record, 0), VEMO_ERR_HANDLE);  // its address is no handle
    // A tree of the same slot and generation is not taken for the file, nor the file for it.
    TypeTree* tree = nullptr;
    ASSERT_EQ(RegisterTypeTree(&tree), VEMO_OK);
    EXPECT_EQ(ValidateFileInfo(HandleOf(tree), 0), VEMO_ERR_HANDLE);
    EXPECT_EQ(ValidateTypeTree(handle), VEMO_ERR_TREE_HANDLE);
    ReleaseTypeTree(&tree);

    record->window.reset();
    EXPECT_EQ(ValidateFileInfo(handle, 0), VEMO_ERR_HANDLE);
    ReleaseFileInfo(&record);
    EXPECT_EQ(ValidateFileInfo(handle, 0), VEMO_ERR_HANDLE);
    ReleaseFileInfo(&record);  // releasing twice is harmless
    ReleaseFileInfo(nullptr);
}

TEST(FileRegistry, UnsupportedKindRegistersButReportsUnimplemented) {
    FileInfo* record = nullptr;
    // The failure status does not mean that nothing was registered: the record is handed out and
    // linked at the head, so the caller still has to release it.
    EXPECT_EQ(RegisterFileInfo(VEMO_FILE_FORMAT, &record), VEMO_ERR_UNIMPLEMENTED);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(FileRegistryHead(), record);
    ReleaseFileInfo(&record);
    EXPECT_EQ(FileRegistryHead(), nullptr);
}

}  // namespace
