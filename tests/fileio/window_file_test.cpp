// The window file: buffered reads and writes, the dirty range, large transfers, the logical
// end, latched errors, resizing and the trailing byte on close.
#include <gtest/gtest.h>

#include <numeric>

#include "fileio/window_file.h"
#include "platform/file.h"
#include "testing/temp_dir.h"
#include "writer/file_writer.h"

namespace {

using vemo_testing::TempDir;
using vemo_writer::Bytes;
using vemo_writer::ReadFileBytes;
using vemo_writer::WriteFileBytes;

// Bytes 0, 1, 2, ... (mod 251, so no window boundary lines up with the pattern).
Bytes Pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}

class WindowFileTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::ClearFaults(); }

    std::string MakeFile(const Bytes& bytes) {
        const std::string path = dir_.File("file.bin");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    TempDir dir_;
};

TEST_F(WindowFileTest, OpenLoadsTheFirstWindowAndReadsServeFromIt) {
    const Bytes content = Pattern(10000);
    auto window = WindowOpen(MakeFile(content).c_str(), "rb", 0, 1, 1, 1);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->length, 10000u);
    EXPECT_EQ(window->capacity, 4096);
    EXPECT_EQ(window->windowStart, 0u);
    EXPECT_EQ(window->windowLast, 4095u);
    EXPECT_FALSE(window->writable);

    // Inside the window no file access is needed: a read fault stays unused.
    platform::ArmFault(platform::FaultKind::Read, 1);
    uint8_t bytes[16] = {};
    WindowSeek(*window, 4080);
    EXPECT_EQ(WindowRead(*window, bytes, 16), 16u);
    EXPECT_EQ(bytes[0], content[4080]);
    EXPECT_EQ(WindowTell(*window), 4096u);
    platform::ClearFaults();

    // A read that crosses the window's end reloads the window at the position.
    WindowSeek(*window, 4090);
    EXPECT_EQ(WindowRead(*window, bytes, 16), 16u);
    EXPECT_EQ(window->windowStart, 4090u);
    EXPECT_TRUE(std::equal(bytes, bytes + 16, content.begin() + 4090));
}

TEST_F(WindowFileTest, WindowSizeZeroOrTooLargeMeans4096) {
    const std::string path = MakeFile(Pattern(100));
    for (uint16_t size : {0, 4097, 65535}) {
        EXPECT_EQ(WindowOpen(path.c_str(), "rb", size, 1, 1, 1)->capacity, 4096) << size;
    }
    EXPECT_EQ(WindowOpen(path.c_str(), "rb", 16, 1, 1, 1)->capacity, 16);
}

TEST_F(WindowFileTest, AppendingToAnEmptyFileExtendsTheWindowWithoutReading) {
    const std::string path = dir_.File("new.bin");
    auto window = WindowOpen(path.c_str(), "w+b", 0, 1, 1, 1);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->length, 0u);
    EXPECT_TRUE(window->writable);

    platform::ArmFault(platform::FaultKind::Read, 1);  // any read would fail the write
    const Bytes ten = Pattern(10);
    EXPECT_EQ(WindowWrite(*window, ten.data(), 10), 10u);
    EXPECT_EQ(window->length, 10u);
    EXPECT_EQ(window->error, 0u);
    EXPECT_TRUE(ReadFileBytes(path).empty());  // nothing reaches the file before a flush

    EXPECT_TRUE(WindowClose(std::move(window), 0));
    Bytes expected = ten;
    expected.push_back(0);  // the trailing byte
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(WindowFileTest, TwoWritesInOneWindowGoBackAsOneMergedRun) {
    const Bytes content(200, 0xEE);
    const std::string path = MakeFile(content);
    auto window = WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1);
    ASSERT_TRUE(window);
    const uint8_t four[4] = {1, 2, 3, 4};
    const uint8_t two[2] = {5, 6};
    WindowSeek(*window, 0);
    ASSERT_EQ(WindowWrite(*window, four, 4), 4u);
    WindowSeek(*window, 100);
    ASSERT_EQ(WindowWrite(*window, two, 2), 2u);
    EXPECT_EQ(window->dirtyStart, 0);
    EXPECT_EQ(window->dirtyLength, 102);

    // Another writer changes a byte between the two writes; the merged run writes the
    // window's copy of it back, in one piece with the rest.
    Bytes changed = content;
    changed[50] = 0x11;
    ASSERT_TRUE(WriteFileBytes(path, changed));
    EXPECT_TRUE(WindowClose(std::move(window), 0));

    Bytes expected = content;
    std::copy(four, four + 4, expected.begin());
    std::copy(two, two + 2, expected.begin() + 100);
    expected.push_back(0);
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(WindowFileTest, LargeTransfersBypassTheWindow) {
    const Bytes content = Pattern(5000);
    const std::string path = MakeFile(content);
    auto window = WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1);
    ASSERT_TRUE(window);

    // Near the physical end a large read delivers what is there but advances by the request.
    Bytes big(4097, 0xCC);
    WindowSeek(*window, 4000);
    EXPECT_EQ(WindowRead(*window, big.data(), 4097), 1000u);
    EXPECT_EQ(WindowTell(*window), 8097u);
    EXPECT_TRUE(std::equal(big.begin(), big.begin() + 1000, content.begin() + 4000));
    EXPECT_EQ(window->windowStart, 0u);  // the window still holds the file's first bytes
    platform::ArmFault(platform::FaultKind::Read, 1);  // so reading them needs no file access
    uint8_t first[16] = {};
    WindowSeek(*window, 0);
    EXPECT_EQ(WindowRead(*window, first, 16), 16u);
    EXPECT_TRUE(std::equal(first, first + 16, content.begin()));
    platform::ClearFaults();

    // A large write flushes pending bytes first, then goes straight to the file.
    const uint8_t one = 0x77;
    WindowSeek(*window, 10);
    ASSERT_EQ(WindowWrite(*window, &one, 1), 1u);
    const Bytes payload(6000, 0x42);
    WindowSeek(*window, 3000);
    EXPECT_EQ(WindowWrite(*window, payload.data(), 6000), 6000u);
    EXPECT_EQ(window->length, 9000u);
    EXPECT_TRUE(WindowClose(std::move(window), 0));
    Bytes onDisk = ReadFileBytes(path);
    ASSERT_EQ(onDisk.size(), 9001u);
    EXPECT_EQ(onDisk[10], 0x77);
    EXPECT_EQ(onDisk[2999], content[2999]);
    EXPECT_EQ(onDisk[8999], 0x42);
}

TEST_F(WindowFileTest, ReadsStopAtTheLogicalEnd) {
    auto window = WindowOpen(MakeFile(Pattern(100)).c_str(), "rb", 0, 1, 1, 1);
    ASSERT_TRUE(window);
    uint8_t bytes[8];
    std::fill(bytes, bytes + 8, 0xCC);
    WindowSeek(*window, 96);
    EXPECT_EQ(WindowRead(*window, bytes, 8), 4u);  // four bytes delivered, the rest zeroed
    EXPECT_EQ(bytes[3], 99);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[7], 0);

    // The same for a read too large for the window.
    auto small = WindowOpen(MakeFile(Pattern(100)).c_str(), "rb", 16, 1, 1, 1);
    ASSERT_TRUE(small);
    Bytes large(40, 0xCC);
    WindowSeek(*small, 80);
    EXPECT_EQ(WindowRead(*small, large.data(), 40), 20u);
    EXPECT_EQ(large[19], 99);
    EXPECT_EQ(large[20], 0);
    EXPECT_EQ(large[39], 0);

    WindowSeek(*window, 100);
    EXPECT_EQ(WindowRead(*window, bytes, 1), 0u);
    WindowSeek(*window, 0xFFFFFFF0);
    EXPECT_EQ(WindowRead(*window, bytes, 8), 0u);
    Bytes big(5000);
    EXPECT_EQ(WindowRead(*window, big.data(), 5000), 0u);
    EXPECT_EQ(WindowTell(*window), 0xFFFFFFF0u);
    EXPECT_EQ(window->error, 0u);  // reading past the end is not an I/O error
    WindowSeek(*window, 0);
    EXPECT_EQ(WindowRead(*window, bytes, 8), 8u);
}

TEST_F(WindowFileTest, ALatchedErrorStopsEverythingThatNeedsTheFile) {
    const std::string path = MakeFile(Pattern(10000));
    auto window = WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1);
    ASSERT_TRUE(window);
    uint8_t bytes[4];

    platform::ArmFault(platform::FaultKind::Read, 1);
    WindowSeek(*window, 8000);
    EXPECT_EQ(WindowRead(*window, bytes, 4), 0u);
    EXPECT_EQ(WindowTell(*window), 8000u);
    EXPECT_NE(window->error, 0u);
    platform::ClearFaults();

    // Later reloads, large transfers and resizes fail although the file is fine again.
    WindowSeek(*window, 100);
    EXPECT_EQ(WindowRead(*window, bytes, 4), 0u);
    Bytes big(5000);
    EXPECT_EQ(WindowRead(*window, big.data(), 5000), 0u);
    EXPECT_EQ(WindowWrite(*window, big.data(), 5000), 0u);
    WindowResize(*window, 10);
    EXPECT_EQ(window->length, 10000u);
    EXPECT_FALSE(WindowClose(std::move(window), 0));
    EXPECT_EQ(ReadFileBytes(path).size(), 10000u);  // no trailing byte after a failure
}

TEST_F(WindowFileTest, AfterAFailureTheWindowStillServesButNothingIsWrittenBack) {
    const Bytes content = Pattern(10000);
    const std::string path = MakeFile(content);
    auto window = WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1);
    ASSERT_TRUE(window);
    const uint8_t changed[2] = {0xA1, 0xA2};
    WindowSeek(*window, 10);
    ASSERT_EQ(WindowWrite(*window, changed, 2), 2u);

    // Loading another window must write the change back first; that write fails.
    platform::ArmFault(platform::FaultKind::Write, 1);
    uint8_t bytes[4] = {};
    WindowSeek(*window, 8000);
    EXPECT_EQ(WindowRead(*window, bytes, 4), 0u);
    EXPECT_NE(window->error, 0u);
    platform::ClearFaults();

    // The current window still serves reads and writes, changed bytes included.
    WindowSeek(*window, 10);
    EXPECT_EQ(WindowRead(*window, bytes, 4), 4u);
    EXPECT_EQ(bytes[0], 0xA1);
    EXPECT_EQ(bytes[2], content[12]);
    WindowSeek(*window, 100);
    EXPECT_EQ(WindowWrite(*window, changed, 2), 2u);
    EXPECT_FALSE(WindowClose(std::move(window), 0));
    EXPECT_EQ(ReadFileBytes(path), content);  // nothing of it reached the file
}

TEST_F(WindowFileTest, WriteFailuresAreLatchedAndReportedOnClose) {
    const std::string path = MakeFile(Pattern(100));
    {
        auto window = WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1);
        const uint8_t byte = 1;
        ASSERT_EQ(WindowWrite(*window, &byte, 1), 1u);
        platform::ArmFault(platform::FaultKind::Write, 1);  // the flush on close
        EXPECT_FALSE(WindowClose(std::move(window), 0));
    }
    {
        auto window = WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1);
        platform::ArmFault(platform::FaultKind::Write, 1);  // the trailing byte
        EXPECT_FALSE(WindowClose(std::move(window), 0));
    }
    {
        auto window = WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1);
        const Bytes big(5000, 1);
        platform::ArmFault(platform::FaultKind::Seek, 1);
        EXPECT_EQ(WindowWrite(*window, big.data(), 5000), 0u);
        EXPECT_EQ(window->length, 100u);
        EXPECT_FALSE(WindowClose(std::move(window), 0));
    }
    EXPECT_EQ(ReadFileBytes(path), Pattern(100));
}

TEST_F(WindowFileTest, CloseAppendsTheTrailingByteOnlyToWritableFiles) {
    const Bytes content = Pattern(30);
    for (const char* mode : {"rb", "r+b"}) {
        const std::string path = MakeFile(content);
        EXPECT_TRUE(WindowClose(WindowOpen(path.c_str(), mode, 0, 1, 1, 1), 0)) << mode;
        Bytes expected = content;
        if (mode[1] == '+') expected.push_back(0);
        EXPECT_EQ(ReadFileBytes(path), expected) << mode;
    }
    EXPECT_FALSE(WindowClose(nullptr, 0));
}

TEST_F(WindowFileTest, ResizeChangesThePhysicalSizeOnlyWhenAllowed) {
    const std::string path = MakeFile(Pattern(5000));
    auto window = WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1);
    WindowSeek(*window, 77);
    WindowResize(*window, 100);
    EXPECT_EQ(window->length, 100u);
    EXPECT_EQ(WindowTell(*window), 0u);
    EXPECT_EQ(ReadFileBytes(path).size(), 5000u);

    // Pending changes go back to the file before it is cut.
    window->resizeAllowed = true;
    const uint8_t changed[2] = {0xA1, 0xA2};
    WindowSeek(*window, 150);
    ASSERT_EQ(WindowWrite(*window, changed, 2), 2u);
    WindowSeek(*window, 4500);
    ASSERT_EQ(WindowWrite(*window, changed, 2), 2u);
    WindowResize(*window, 200);
    const Bytes resized = ReadFileBytes(path);
    ASSERT_EQ(resized.size(), 200u);
    EXPECT_EQ(resized[150], 0xA1);
    uint8_t bytes[2];
    WindowSeek(*window, 198);
    EXPECT_EQ(WindowRead(*window, bytes, 2), 2u);
    EXPECT_EQ(bytes[1], 199 % 251);
    EXPECT_TRUE(WindowClose(std::move(window), 0));
    EXPECT_EQ(ReadFileBytes(path).size(), 201u);
}

TEST_F(WindowFileTest, OpenFailsCleanly) {
    const std::string path = MakeFile(Pattern(10));
    EXPECT_FALSE(WindowOpen(dir_.File("missing").c_str(), "rb", 0, 1, 1, 1));
    EXPECT_FALSE(WindowOpen(dir_.Path().c_str(), "rb", 0, 1, 1, 1));
    EXPECT_FALSE(WindowOpen(nullptr, "rb", 0, 1, 1, 1));
    EXPECT_FALSE(WindowOpen(path.c_str(), "a+b", 0, 1, 1, 1));
    platform::ArmFault(platform::FaultKind::Seek, 1);
    EXPECT_FALSE(WindowOpen(path.c_str(), "rb", 0, 1, 1, 1));
    platform::ArmFault(platform::FaultKind::Read, 1);
    EXPECT_FALSE(WindowOpen(path.c_str(), "rb", 0, 1, 1, 1));
    EXPECT_TRUE(WindowOpen(path.c_str(), "rb", 0, 1, 1, 1));
}

TEST_F(WindowFileTest, OnlyOneWritableOpenAtATime) {
    const std::string path = MakeFile(Pattern(50));
    auto writer = WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1);
    ASSERT_TRUE(writer);
    EXPECT_FALSE(WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1));
    EXPECT_FALSE(WindowOpen(path.c_str(), "w+b", 0, 1, 1, 1));
    EXPECT_EQ(ReadFileBytes(path).size(), 50u);  // the refused "w+b" truncated nothing
    auto reader = WindowOpen(path.c_str(), "rb", 0, 1, 1, 1);
    EXPECT_TRUE(reader);
    EXPECT_TRUE(WindowClose(std::move(writer), 0));
    EXPECT_TRUE(WindowOpen(path.c_str(), "r+b", 0, 1, 1, 1));  // the lock went with the close
}

TEST_F(WindowFileTest, BackslashesInPathsBecomeSlashes) {
    const std::string path = MakeFile(Pattern(10));
    std::string windowsPath = path;
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    EXPECT_TRUE(WindowOpen(windowsPath.c_str(), "rb", 0, 1, 1, 1));
}

}  // namespace
