// Opening files through the platform layer: exclusive creation.
#include <gtest/gtest.h>

#include "platform/file.h"
#include "testing/temp_dir.h"
#include "writer/file_writer.h"

namespace {

using vemo_testing::TempDir;
using vemo_writer::Bytes;
using vemo_writer::ReadFileBytes;
using vemo_writer::WriteFileBytes;

// Checks that an open mode with x refuses a path that already exists and leaves its bytes alone,
// while a new path can be created and written.
TEST(PlatformFile, ExclusiveCreationNeverTouchesAnExistingFile) {
    TempDir dir;
    const std::string existing = dir.File("present.cat");
    const Bytes stored = {1, 2, 3, 4};
    ASSERT_TRUE(WriteFileBytes(existing, stored));
    EXPECT_EQ(platform::OpenFile(existing.c_str(), "w+bx"), nullptr);
    EXPECT_EQ(ReadFileBytes(existing), stored);

    const std::string fresh = dir.File("fresh.cat");
    std::FILE* created = platform::OpenFile(fresh.c_str(), "w+bx");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(std::fputc('A', created), 'A');
    // The byte may still sit in the stream's buffer until the close, so the file is read back only
    // afterwards.
    EXPECT_TRUE(platform::CloseFile(created));
    EXPECT_EQ(ReadFileBytes(fresh), Bytes{'A'});

    EXPECT_EQ(platform::OpenFile(fresh.c_str(), "r+bx"), nullptr);  // only "w" modes create
}

}  // namespace
