// Reading header texts and versions from files as they are stored.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "container/file_open.h"
#include "core/file_registry.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_writer.h"

namespace {

using vemo_testing::TempDir;
using vemo_writer::FileImage;
using vemo_writer::WriteFileBytes;

// Reads the header, program ID and scope of a file into a registered read-only record.
class StoredFile {
  public:
    // A constructor cannot use the ASSERT macros, which return from the function they are in. The
    // result of the prologue read is therefore kept in status_, and each test asserts it before it
    // calls a getter.
    StoredFile(const std::string& path, uint32_t kind) {
        EXPECT_EQ(RegisterFileInfo(kind, &record_), VEMO_OK);
        record_->window = WindowOpen(path.c_str(), "rb", 0, 1, 1, 1);
        EXPECT_NE(record_->window, nullptr);
        status_ = ReadResourcePrologue(*record_, true);
    }
    // Runs also when a failed ASSERT leaves the test early, so the record does not stay registered
    // for the next case. Handles taken from this object end with it.
    ~StoredFile() { AbandonFileInfo(record_); }

    VemoStatus status() const { return status_; }
    FileInfoHandle handle() { return HandleOfFile(record_); }

  private:
    FileInfo* record_ = nullptr;
    VemoStatus status_ = VEMO_ERR_INTERNAL;
};

// Closes the header region and starts the data without adding any. Callers fill in Header()
// afterwards, which still works because the bytes are only made by Build().
FileImage HeaderOnlyImage(uint32_t kind, uint8_t formatVersion) {
    FileImage image(kind, formatVersion);
    image.EndHeaderRegion();
    image.BeginData();
    return image;
}

TEST(HeaderGettersTest, VersionFieldsOfEveryResourceKind) {
    TempDir temp;
    const struct {
        uint32_t kind;
        uint8_t formatVersion;
    } cases[] = {
        {VEMO_FILE_LANGUAGE, 1}, {VEMO_FILE_LANGUAGE, 3}, {VEMO_FILE_TYPE, 2},
        {VEMO_FILE_TYPE, 5},     {VEMO_FILE_FPT, 1},      {VEMO_FILE_FPT, 4},
    };
    // Every case writes the same FILE.BIN. The StoredFile of one round is destroyed at the end of
    // the loop body, before the next round replaces the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.formatVersion));
        FileImage image = HeaderOnlyImage(c.kind, c.formatVersion);
        // Must be a reference: the fields set below have to land in the image itself, and before
        // Build().
        auto& header = image.Header();
        header.userSet = true;
        header.formatRevision = 7;
        // The two bytes differ, so a swapped byte order would show as 0x3412.
        header.dataVersionMajor = 0x1234;
        header.dataVersionMinor = 56;
        header.stampYear = 2031;
        // Month to second all hold different values, so two outputs exchanged in the getter cannot
        // go unnoticed.
        header.stampMonth = 12;
        header.stampDay = 31;
        header.stampHour = 23;
        header.stampMinute = 59;
        header.stampSecond = 58;
        header.scope = 5;
        header.programId = {0x90, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
        std::string path = temp.File("FILE.BIN");
        ASSERT_TRUE(WriteFileBytes(path, image.Build()));
        StoredFile file(path, c.kind);
        ASSERT_EQ(file.status(), VEMO_OK);

        uint8_t formatVersion = 0, formatRevision = 0, minor = 0, month = 0, day = 0, hour = 0,
                minute = 0, second = 0, scope = 0;
        uint16_t major = 0, year = 0;
        // Starts null so that the check below proves the call supplied an array. The caller owns
        // that array and hands it back with VemoFreeByteArray.
        uint8_t* programId = nullptr;
        ASSERT_EQ(
            VemoGetFileVersion(file.handle(), &formatVersion, &formatRevision, &major, &minor,
                               &year, &month, &day, &hour, &minute, &second, &scope, &programId),
            VEMO_OK);
        EXPECT_EQ(formatVersion, c.formatVersion);
        EXPECT_EQ(formatRevision, 7);
        EXPECT_EQ(major, 0x1234);
        EXPECT_EQ(minor, 56);
        EXPECT_EQ(year, 2031);
        EXPECT_EQ(month, 12);
        EXPECT_EQ(day, 31);
        EXPECT_EQ(hour, 23);
        EXPECT_EQ(minute, 59);
        EXPECT_EQ(second, 58);
        EXPECT_EQ(scope, 5);
        ASSERT_NE(programId, nullptr);
        // The returned pointer carries no length, so the loop is bounded by the eight bytes that
        // were stored.
        for (size_t i = 0; i < header.programId.size(); ++i) {
            EXPECT_EQ(programId[i], header.programId[i]);
        }
        EXPECT_EQ(VemoFreeByteArray(programId), VEMO_OK);
        // Every output may be skipped.
        EXPECT_EQ(VemoGetFileVersion(file.handle(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  VEMO_OK);
    }
}

class HeaderTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileImage image = HeaderOnlyImage(VEMO_FILE_TYPE, 3);
        auto& header = image.Header();
        // The words after the 0x1A mark are there to be dropped: they would appear in the result
        // if the reader did not cut at the mark.
        header.versionText = "\r\nType file, Data version 3.01.\r\n\x1A trailing";
        header.creatorText = "Creator of the set";
        header.descriptionText = "What the set holds";
        header.infoByteA = 0x11;
        // Both values fit in 24 bits and have three different bytes, so a lost or misplaced byte
        // changes the result.
        header.infoValueA = 0xABCDEF;
        header.infoByteB = 0x22;
        header.infoValueB = 0x123456;
        path_ = temp_.File("SET.TYP");
        ASSERT_TRUE(WriteFileBytes(path_, image.Build()));
    }

    struct Texts {
        // Zero-filled, so a text the call never wrote reads as empty.
        std::array<char, 300> version{}, creator{}, description{};
        // Each length goes in as the room in its buffer and comes back as the number of bytes
        // copied. A test shrinks one before Read to force a cut.
        uint16_t versionLength = 300, creatorLength = 300, descriptionLength = 300;
        // The 9 is neither 0 nor 1, so reading 0 later proves the flag was written.
        uint32_t userSet = 9, valueA = 0, valueB = 0;
        uint8_t byteA = 0, byteB = 0;
    };

    VemoStatus Read(FileInfoHandle handle, Texts* t) {
        return VemoGetFileHdrInfo(handle, &t->userSet, t->version.data(), &t->versionLength,
                                  t->creator.data(), &t->creatorLength, t->description.data(),
                                  &t->descriptionLength, &t->byteA, &t->valueA, &t->byteB,
                                  &t->valueB);
    }

    TempDir temp_;
    std::string path_;
};

TEST_F(HeaderTextsTest, TextsAsStoredWithTheBannerCutAtItsMark) {
    StoredFile file(path_, VEMO_FILE_TYPE);
    ASSERT_EQ(file.status(), VEMO_OK);
    Texts t;
    ASSERT_EQ(Read(file.handle(), &t), VEMO_OK);
    EXPECT_EQ(t.userSet, 0u);
    // 33 characters remain: a line break of 2, 29 of text and another line break. The reported
    // length below does not shrink with the cut.
    EXPECT_EQ(std::string(t.version.data()), "\r\nType file, Data version 3.01.\r\n");
    EXPECT_EQ(t.versionLength, 252);  // the whole block was copied
    // Blocks are space-padded on disk; the padding comes with the text.
    std::string creator = t.creator.data();
    EXPECT_EQ(creator.substr(0, 18), "Creator of the set");
    // 18 characters of text and 237 spaces make 255.
    EXPECT_EQ(creator.size(), 255u);
    EXPECT_EQ(creator.find_first_not_of(' ', 18), std::string::npos);
    EXPECT_EQ(std::string(t.description.data()).substr(0, 18), "What the set holds");
    EXPECT_EQ(t.byteA, 0x11);
    EXPECT_EQ(t.valueA, 0xABCDEFu);
    EXPECT_EQ(t.byteB, 0x22);
    EXPECT_EQ(t.valueB, 0x123456u);
}

TEST_F(HeaderTextsTest, ACutTextSkipsTheTextsAfterItButNotTheNumbers) {
    StoredFile file(path_, VEMO_FILE_TYPE);
    ASSERT_EQ(file.status(), VEMO_OK);

    Texts t;
    // The room includes the terminating zero, so 10 leaves 9 characters: the line break and "Type
    // fi".
    t.versionLength = 10;
    ASSERT_EQ(Read(file.handle(), &t), VEMO_ERR_TRUNCATED);
    EXPECT_EQ(std::string(t.version.data()), std::string("\r\nType fi"));
    EXPECT_EQ(t.versionLength, 10);
    EXPECT_EQ(t.creator[0], '\0');
    EXPECT_EQ(t.description[0], '\0');
    // Still the value passed in, which shows that the creator text was not attempted at all.
    EXPECT_EQ(t.creatorLength, 300);
    EXPECT_EQ(t.byteA, 0x11);
    EXPECT_EQ(t.valueA, 0xABCDEFu);
    EXPECT_EQ(t.byteB, 0x22);
    EXPECT_EQ(t.valueB, 0x123456u);

    // A fresh set of buffers, so nothing left by the first read can pass for a result of this one.
    // The version fits now and the cut falls on the second text: room for 5 gives "Crea" and the
    // zero.
    Texts u;
    u.creatorLength = 5;
    ASSERT_EQ(Read(file.handle(), &u), VEMO_ERR_TRUNCATED);
    EXPECT_EQ(std::string(u.creator.data()), "Crea");
    EXPECT_EQ(u.description[0], '\0');
    EXPECT_EQ(u.valueB, 0x123456u);

    // A buffer without its length is refused; skipped texts need neither.
    Texts v;
    EXPECT_EQ(VemoGetFileHdrInfo(file.handle(), nullptr, v.version.data(), nullptr, nullptr,
                                 nullptr, nullptr, nullptr, &v.byteA, nullptr, nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    // The numbers are delivered even when the call reports a refused text.
    EXPECT_EQ(v.byteA, 0x11);
    // Skipping the version and creator by null does not count as a cut, so the description after
    // them is still read.
    EXPECT_EQ(VemoGetFileHdrInfo(file.handle(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                 v.description.data(), &v.descriptionLength, nullptr, nullptr,
                                 nullptr, nullptr),
              VEMO_OK);
    EXPECT_EQ(std::string(v.description.data()).substr(0, 4), "What");
}

}  // namespace
