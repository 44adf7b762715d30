// The registry of open-file records: order, validation by kind, release.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/file_registry.h"
#include "fileio/window_file.h"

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

// Collects addresses along the next links only; the previous links need a check of their own.
std::vector<const FileInfo*> Order() {
    std::vector<const FileInfo*> order;
    for (const FileInfo* at = FileRegistryHead(); at != nullptr; at = at->next) order.push_back(at);
    return order;
}

TEST(FileRegistry, ValidationMovesToFrontAndWrongKindDoesNot) {
    FileInfo* a = RegisterOpen(VEMO_FILE_TYPE);
    FileInfo* b = RegisterOpen(VEMO_FILE_FPT);
    FileInfo* c = RegisterOpen(VEMO_FILE_LANGUAGE);
    // A new record goes to the front, so registering a, b, c reads back as c, b, a.
    EXPECT_EQ(Order(), (std::vector<const FileInfo*>{c, b, a}));

    FileInfo* found = nullptr;
    // A match moves a from the tail to the front and leaves the others in their order: c, b, a
    // becomes a, c, b.
    EXPECT_EQ(ValidateFileInfo(a, VEMO_FILE_TYPE, &found), VEMO_OK);
    EXPECT_EQ(found, a);
    EXPECT_EQ(Order(), (std::vector<const FileInfo*>{a, c, b}));
    // Kind 0 accepts a record of whatever kind; a is at the front already, so the order stands.
    EXPECT_EQ(ValidateFileInfo(a, 0), VEMO_OK);
    EXPECT_EQ(Order(), (std::vector<const FileInfo*>{a, c, b}));

    // The error names the kind that was asked for, not the kind the record has: b is an FPT
    // record, but the answer is "not a type file".
    EXPECT_EQ(ValidateFileInfo(b, VEMO_FILE_TYPE), VEMO_ERR_NOT_TYPE_FILE);
    EXPECT_EQ(ValidateFileInfo(a, VEMO_FILE_FPT), VEMO_ERR_NOT_FPT_FILE);
    EXPECT_EQ(ValidateFileInfo(a, VEMO_FILE_CATALOG), VEMO_ERR_NOT_CATALOG);
    EXPECT_EQ(ValidateFileInfo(a, VEMO_FILE_LANGUAGE), VEMO_ERR_NOT_LANGUAGE_FILE);
    EXPECT_EQ(ValidateFileInfo(a, VEMO_FILE_FORMAT), VEMO_ERR_NOT_FMT_FILE);
    EXPECT_EQ(ValidateFileInfo(a, 9), VEMO_ERR_INTERNAL);
    // Of the refused calls only the one on b could show a wrong move, since a was in front anyway;
    // a move would have given b, a, c.
    EXPECT_EQ(Order(), (std::vector<const FileInfo*>{a, c, b}));

    ReleaseFileInfo(&c);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(Order(), (std::vector<const FileInfo*>{a, b}));
    // The registry outlives a test, so each test must empty it or the next one would find foreign
    // records in its order.
    ReleaseFileInfo(&a);
    ReleaseFileInfo(&b);
    EXPECT_EQ(FileRegistryHead(), nullptr);
}

// Moves from the tail and the middle, releases at the head, in the middle and at the tail: the
// order stays most recently used first and both directions of the links agree.
TEST(FileRegistry, OrderStaysWholeThroughMovesAndReleasesAnywhere) {
    std::vector<FileInfo*> records;
    for (int i = 0; i < 5; ++i) records.push_back(RegisterOpen(VEMO_FILE_TYPE));
    auto [a, b, c, d, e] = std::array{records[0], records[1], records[2], records[3], records[4]};
    // Checks the list forwards against the expected order, then that each previous link names the
    // record just passed, which is null for the head.
    auto expect = [](std::vector<const FileInfo*> order) {
        EXPECT_EQ(Order(), order);
        const FileInfo* before = nullptr;
        for (const FileInfo* at = FileRegistryHead(); at != nullptr; before = at, at = at->next) {
            EXPECT_EQ(at->previous, before);
        }
    };
    expect({e, d, c, b, a});
    ASSERT_EQ(ValidateFileInfo(a, 0), VEMO_OK);  // the tail
    ASSERT_EQ(ValidateFileInfo(c, 0), VEMO_OK);  // the middle
    // From e, d, c, b, a the first call gives a, e, d, c, b and the second c, a, e, d, b.
    expect({c, a, e, d, b});
    ReleaseFileInfo(&c);  // the head
    ReleaseFileInfo(&e);  // the middle
    ReleaseFileInfo(&b);  // the tail
    expect({a, d});
    ReleaseFileInfo(&a);
    ReleaseFileInfo(&d);
    expect({});
}

TEST(FileRegistry, UnknownNullReleasedAndClosedHandlesAreRefused) {
    int notARecord = 0;
    EXPECT_EQ(ValidateFileInfo(nullptr, 0), VEMO_ERR_HANDLE);
    EXPECT_EQ(ValidateFileInfo(&notARecord, 0), VEMO_ERR_HANDLE);

    FileInfo* record = RegisterOpen(VEMO_FILE_TYPE);
    // Release sets record to null, so the address is kept here to be presented again afterwards.
    const void* handle = record;
    // The record is still registered at this point; the missing window alone gets it refused.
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
