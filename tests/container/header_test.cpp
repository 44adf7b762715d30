// The common header: both forms, the supported format versions, the magic of each kind, the
// header and data CRCs, damaged region fields, and writing a header back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "container/header.h"
#include "fileio/codec.h"
#include "testing/temp_dir.h"
#include "tests/container/container_fixture.h"

namespace {

using container_test::Bytes;
using container_test::FileImage;
using container_test::SmallFile;
using vemo_testing::TempDir;
using vemo_writer::ReadFileBytes;
using vemo_writer::WriteFileBytes;

// Builds small file images in memory, damages or varies them, writes them to one temporary file
// and checks what the header reader, the CRC checks and the header writer make of them. Read()
// puts the bytes on disk, opens a window over them and runs ReadHeader, leaving the record in
// record_ so that a test can go on with its fields and CheckHeaderCrc or CheckDataCrc. Passing
// false for verifyCrc lets a damaged image through the read, which shows which check fails. The
// write tests take a record straight from RecordOver and must write the header, the kind's own
// part, the header's end, the data and the data CRC in that order.
class HeaderTest : public ::testing::Test {
  protected:
    // A record of the kind over the file, as the openers prepare it, not yet read.
    std::unique_ptr<FileInfo> RecordOver(uint32_t kind, const Bytes& bytes,
                                         const char* mode = "rb") {
        // The path is the same on each call, so a new call replaces the file that an earlier
        // record was opened on.
        path_ = dir_.File("header.bin");
        EXPECT_TRUE(WriteFileBytes(path_, bytes));
        auto record = std::make_unique<FileInfo>();
        // The kind has to be set before the read, because it decides which magic and which format
        // versions are accepted.
        record->kind = kind;
        record->window = WindowOpen(path_.c_str(), mode, 0, 1, 1, 1);
        EXPECT_TRUE(record->window);
        return record;
    }

    // Replaces record_ on each call, so references into the earlier record dangle afterwards. The
    // record is kept when the read fails too.
    VemoStatus Read(uint32_t kind, const Bytes& bytes, bool verifyCrc = true) {
        record_ = RecordOver(kind, bytes);
        return ReadHeader(*record_, verifyCrc);
    }

    // Members are destroyed in reverse order, so record_ and the window it holds go before the
    // directory that contains the file.
    TempDir dir_;
    std::string path_;
    std::unique_ptr<FileInfo> record_;
};

TEST_F(HeaderTest, ReadsEveryFieldOfTheSmallAndTheLargeForm) {
    struct Case {
        uint32_t kind;
        uint8_t formatVersion;
        bool large;
    };
    // The step from the small to the large form comes at a different version for each group: type
    // files change at format 3, the other three kinds at format 2.
    const Case cases[] = {{VEMO_FILE_TYPE, 2, false},     {VEMO_FILE_TYPE, 3, true},
                          {VEMO_FILE_FPT, 1, false},      {VEMO_FILE_FPT, 2, true},
                          {VEMO_FILE_LANGUAGE, 1, false}, {VEMO_FILE_LANGUAGE, 2, true},
                          {VEMO_FILE_CATALOG, 1, false},  {VEMO_FILE_CATALOG, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " format " << +c.formatVersion);
        FileImage image = SmallFile(c.kind, c.formatVersion);
        auto& h = image.Header();
        // Set against the default so that the value read back proves the flag came from the file.
        h.userSet = false;
        h.versionText = "version banner";
        h.creatorText = std::string(300, 'c');  // cut to 255 characters
        h.descriptionText = "about";
        h.infoByteA = 0xA1;
        h.infoValueA = 0xA2A3A4;
        h.infoByteB = 0xB1;
        h.infoValueB = 0xB2B3B4;
        h.dataVersionMajor = 0x1234;
        h.stampYear = 2031;
        h.stampMonth = 12;
        h.stampDay = 31;
        h.stampHour = 23;
        h.stampMinute = 58;
        h.stampSecond = 59;
        h.dataVersionMinor = 7;
        h.formatRevision = 9;
        const Bytes bytes = image.Build();
        // The large form is two bytes longer because its header length takes four bytes instead of
        // two. Large: length at 788, CRC at 792, data start at 794, data length at 798, end at
        // 802. Small: 788, 790, 792, 796 and 800.
        const size_t headerEnd = c.large ? 802 : 800;
        // Where the form puts its fields: length at 788, then the CRC, data start and length.
        const size_t crcAt = c.large ? 792 : 790;
        EXPECT_EQ(image.HeaderCrcOffset(), crcAt);
        // Numbers are stored with the high byte first. The length is decoded by hand here so that
        // the test does not lean on the reader it is checking.
        const uint32_t storedLength =
            c.large ? (bytes[788] << 24 | bytes[789] << 16 | bytes[790] << 8 | bytes[791])
                    : (bytes[788] << 8 | bytes[789]);
        // The header length counts from the start of the file through the kind's own part, not
        // just the common fields.
        ASSERT_EQ(storedLength,
                  image.BodyStart() + container_test::SmallBodySize(c.kind, c.formatVersion));

        ASSERT_EQ(Read(c.kind, bytes), VEMO_OK);
        const FileInfo& r = *record_;
        EXPECT_FALSE(r.userSet);
        // The text comes back with its padding: 14 characters and 237 blanks make 251, and the
        // closing NUL fills the block of 252 bytes.
        EXPECT_STREQ(r.versionText.data(),
                     (std::string("version banner") + std::string(237, ' ')).c_str());
        EXPECT_EQ(std::strlen(r.creatorText.data()), 255u);
        EXPECT_EQ(r.infoByteA, 0xA1);
        EXPECT_EQ(r.infoValueA, 0xA2A3A4u);
        EXPECT_EQ(r.infoByteB, 0xB1);
        EXPECT_EQ(r.infoValueB, 0xB2B3B4u);
        EXPECT_EQ(r.dataVersionMajor, 0x1234);
        EXPECT_EQ(r.stampYear, 2031);
        EXPECT_EQ(r.stampMonth, 12);
        EXPECT_EQ(r.stampDay, 31);
        EXPECT_EQ(r.stampHour, 23);
        EXPECT_EQ(r.stampMinute, 58);
        EXPECT_EQ(r.stampSecond, 59);
        EXPECT_EQ(r.dataVersionMinor, 7);
        EXPECT_EQ(r.formatVersion, c.formatVersion);
        EXPECT_EQ(r.formatRevision, 9);
        EXPECT_EQ(r.headerLength, storedLength);
        EXPECT_EQ(r.headerCrc, bytes[crcAt] << 8 | bytes[crcAt + 1]);
        // The data region starts right where the header region ends.
        EXPECT_EQ(r.dataStart, storedLength);
        // Two bytes of stored CRC and six bytes of data: the length includes the CRC.
        EXPECT_EQ(r.dataLength, 8u);
        // The reader stops right behind the common fields, where the kind's own part begins.
        EXPECT_EQ(WindowTell(*r.window), headerEnd);
    }
}

TEST_F(HeaderTest, FormatVersionsOutsideTheKindsRangeAreRefused) {
    struct Case {
        uint32_t kind;
        uint8_t lowest;
        uint8_t highest;
    };
    const Case cases[] = {{VEMO_FILE_CATALOG, 1, 2},
                          {VEMO_FILE_LANGUAGE, 1, 3},
                          {VEMO_FILE_TYPE, 2, 5},
                          {VEMO_FILE_FPT, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        uint8_t lowest = 0xFF;
        uint8_t highest = 0xFF;
        EXPECT_EQ(VemoSupportedFormats(c.kind, &lowest, &highest), VEMO_OK);
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
        // Goes one step past both ends. For type files this tries 1 to 6, of which 1 and 6 must be
        // refused and 2 to 5 read.
        for (int version = c.lowest - 1; version <= c.highest + 1; ++version) {
            const bool supported = version >= c.lowest && version <= c.highest;
            EXPECT_EQ(Read(c.kind, SmallFile(c.kind, static_cast<uint8_t>(version)).Build()),
                      supported ? VEMO_OK : VEMO_ERR_FORMAT_VERSION)
                << "version " << version;
        }
    }
    // A refused kind still sets both outputs to 0. They start at 0xFF so that an untouched output
    // would show.
    for (uint32_t kind : {0u, 5u, 0x103u}) {
        uint8_t lowest = 0xFF;
        uint8_t highest = 0xFF;
        EXPECT_EQ(VemoSupportedFormats(kind, &lowest, &highest), VEMO_ERR_PARAMETER);
        EXPECT_EQ(lowest, 0);
        EXPECT_EQ(highest, 0);
    }
    // Both outputs are optional.
    EXPECT_EQ(VemoSupportedFormats(VEMO_FILE_TYPE, nullptr, nullptr), VEMO_OK);
}

TEST_F(HeaderTest, TheMagicMustMatchTheKind) {
    struct Case {
        uint32_t kind;
        const char* magic;
        VemoStatus status;
    };
    // A refusal carries the status of the kind asked for, not of the kind found. The comparison is
    // case-sensitive, and the first letter selects the set: S or U for type and profile files,
    // while a catalog with U is refused.
    const Case cases[] = {
        {VEMO_FILE_TYPE, "SFPT", VEMO_ERR_NOT_TYPE_FILE},
        {VEMO_FILE_TYPE, "XTYP", VEMO_ERR_NOT_TYPE_FILE},
        {VEMO_FILE_TYPE, "styp", VEMO_ERR_NOT_TYPE_FILE},
        {VEMO_FILE_CATALOG, "UCAT", VEMO_ERR_NOT_CATALOG},
        {VEMO_FILE_CATALOG, "STYP", VEMO_ERR_NOT_CATALOG},
        {VEMO_FILE_LANGUAGE, "STYP", VEMO_ERR_NOT_LANGUAGE_FILE},
        {VEMO_FILE_FPT, "URES", VEMO_ERR_NOT_FPT_FILE},
        {VEMO_FILE_FPT, "UFPT", VEMO_OK},
        {VEMO_FILE_TYPE, "UTYP", VEMO_OK},
    };
    for (const Case& c : cases) {
        // Format 2 lies in the supported range of all four kinds, so only the magic can cause a
        // refusal.
        FileImage image = SmallFile(c.kind, 2);
        image.Header().magic = c.magic;
        EXPECT_EQ(Read(c.kind, image.Build()), c.status) << c.kind << " " << c.magic;
        if (c.status == VEMO_OK) {
            EXPECT_TRUE(record_->userSet);
        }
    }
    // The image itself is a good type file. An unknown kind gets its own status instead of a magic
    // mismatch.
    EXPECT_EQ(Read(5, SmallFile(VEMO_FILE_TYPE, 3).Build()), VEMO_ERR_FILE_TYPE);
    EXPECT_EQ(Read(0, SmallFile(VEMO_FILE_TYPE, 3).Build()), VEMO_ERR_FILE_TYPE);
}

TEST_F(HeaderTest, CrcSixteenArc) {
    // The digits 1 to 9 are the customary check input for CRC algorithms; CRC-16/ARC gives 0xBB3D
    // for them.
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(VemoCheckCRC(digits, 9, 0xBB3D), VEMO_OK);
    EXPECT_EQ(VemoCheckCRC(digits, 9, 0x1BB3D), VEMO_OK);  // only the low 16 bits count
    EXPECT_EQ(VemoCheckCRC(digits, 9, 0xBB3C), VEMO_ERR_CRC);
    // The CRC starts from 0, so no bytes at all give 0 and match only a stored 0.
    EXPECT_EQ(VemoCheckCRC(digits, 0, 0), VEMO_OK);
    EXPECT_EQ(VemoCheckCRC(digits, 0, 1), VEMO_ERR_CRC);
    EXPECT_EQ(VemoCheckCRC(nullptr, 0, 0), VEMO_OK);
    // A null pointer is accepted only together with length 0.
    EXPECT_EQ(VemoCheckCRC(nullptr, 4, 0), VEMO_ERR_PARAMETER);
    // Continued over pieces it gives the same value as in one go.
    EXPECT_EQ(ContinueCrc(ContinueCrc(0, std::span(digits, 4)), std::span(digits + 4, 5)), 0xBB3D);
}

TEST_F(HeaderTest, WrongCrcsFailOnlyWhenVerified) {
    struct Case {
        bool corruptHeader;
        bool corruptData;
    };
    // The last case has no damage and serves as the control for the other two.
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        FileImage image = SmallFile(VEMO_FILE_TYPE, 3, 5000);  // data beyond the first window
        if (c.corruptHeader) image.CorruptHeaderCrc();
        if (c.corruptData) image.CorruptDataCrc();
        const Bytes bytes = image.Build();
        const bool damaged = c.corruptHeader || c.corruptData;
        EXPECT_EQ(Read(VEMO_FILE_TYPE, bytes, true), damaged ? VEMO_ERR_CRC : VEMO_OK);
        // Without verification the same damaged file reads normally, and the two checks can then
        // be run one by one on the open record.
        ASSERT_EQ(Read(VEMO_FILE_TYPE, bytes, false), VEMO_OK);
        EXPECT_EQ(CheckHeaderCrc(*record_), c.corruptHeader ? VEMO_ERR_CRC : VEMO_OK);
        EXPECT_EQ(WindowTell(*record_->window), 802u);  // the checks keep the position
        // The data check depends on its own region only, so it passes even when the header CRC is
        // wrong.
        EXPECT_EQ(CheckDataCrc(*record_), c.corruptData ? VEMO_ERR_CRC : VEMO_OK);
        EXPECT_EQ(WindowTell(*record_->window), 802u);
    }
}

// Each CRC covers exactly its range: a changed byte fails the CRC whose range holds it and no
// other. The header region and the data region both span several windows and CRC pieces.
TEST_F(HeaderTest, EachCrcCoversExactlyItsRange) {
    // Format 2 is the small form for type files and the large form for profile files, so the pair
    // covers both layouts.
    for (const auto& [kind, formatVersion] :
         {std::pair{VEMO_FILE_TYPE, uint8_t{2}}, std::pair{VEMO_FILE_FPT, uint8_t{2}}}) {
        FileImage image(kind, formatVersion);
        image.Out().Fill(5000, 0x33);
        image.EndHeaderRegion();
        image.BeginData();
        image.Out().Fill(5000, 0x44);
        image.EndData();
        image.Out().Fill(10, 0x55);  // behind the data region: in neither range
        const Bytes bytes = image.Build();
        const size_t headerLength = image.BodyStart() + 5000;
        // The two bytes between the regions are the stored data CRC, which belongs to the data
        // region's length but not to the bytes summed.
        const size_t dataEnd = headerLength + 2 + 5000;
        struct Case {
            size_t offset;
            bool headerFails;
            bool dataFails;
        };
        // The offsets sit on both sides of each boundary. They leave out the magic and the region
        // fields, where a change would alter what is read rather than just a CRC.
        const Case cases[] = {
            {4, true, false},                  // the version text
            {787, true, false},                // the format revision, before the length
            {image.HeaderEnd(), true, false},  // the program ID
            {4500, true, false},               // beyond the first window
            {headerLength - 1, true, false},   // the last byte of the header region
            {headerLength, false, true},       // the stored data CRC
            {headerLength + 2, false, true},   // the first data byte
            {dataEnd - 1, false, true},        // the last data byte
            {dataEnd, false, false},           // the first byte behind the data region
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "format " << +formatVersion << " at " << c.offset);
            Bytes changed = bytes;
            // Flipping one bit is enough, as a CRC detects any single-bit error.
            changed[c.offset] ^= 0x01;
            // Read without verification, since most of these changes would otherwise end the read
            // with VEMO_ERR_CRC before both checks could be compared.
            ASSERT_EQ(Read(kind, changed, false), VEMO_OK);
            EXPECT_EQ(record_->headerLength, headerLength);
            EXPECT_EQ(CheckHeaderCrc(*record_), c.headerFails ? VEMO_ERR_CRC : VEMO_OK);
            EXPECT_EQ(CheckDataCrc(*record_), c.dataFails ? VEMO_ERR_CRC : VEMO_OK);
        }
    }
}

TEST_F(HeaderTest, AnEmptyDataRegionHasNothingToCheck) {
    // The stored CRC is made wrong on purpose: with no data behind it, it is not compared, and
    // even a verifying read succeeds.
    FileImage image = SmallFile(VEMO_FILE_FPT, 3, 0);  // dataLength 2: just the CRC
    image.CorruptDataCrc();
    EXPECT_EQ(Read(VEMO_FILE_FPT, image.Build()), VEMO_OK);
    EXPECT_EQ(record_->dataLength, 2u);

    FileImage noData(VEMO_FILE_FPT, 3);  // dataStart 0
    EXPECT_EQ(Read(VEMO_FILE_FPT, noData.Build()), VEMO_OK);
    EXPECT_EQ(CheckDataCrc(*record_), VEMO_OK);
}

TEST_F(HeaderTest, RegionFieldsPointingOutsideTheFileGiveAStatus) {
    struct Case {
        const char* name;
        void (*damage)(FileImage&);
    };
    // The largest values guard against wrapping sums: a data start plus 0xFFFFFFFF in 32 bits
    // comes out one below the start, which would seem to lie inside the file. The small ones, 5000
    // and 100, simply reach past the end. The cut at 815 leaves the 802 bytes of the common fields
    // whole, so the header still reads.
    const Case cases[] = {
        {"header length", [](FileImage& i) { i.OverrideHeaderLength(0xFFFFFFF0); }},
        {"header length", [](FileImage& i) { i.OverrideHeaderLength(5000); }},
        {"data start", [](FileImage& i) { i.OverrideDataStart(0x7FFFFFFF); }},
        {"data length", [](FileImage& i) { i.OverrideDataLength(0xFFFFFFFF); }},
        {"data length", [](FileImage& i) { i.OverrideDataLength(100); }},
        {"truncated data", [](FileImage& i) { i.TruncateTo(815); }},
    };
    for (const Case& c : cases) {
        FileImage image = SmallFile(VEMO_FILE_TYPE, 3);
        c.damage(image);
        const Bytes bytes = image.Build();
        // A region that cannot be read is reported as VEMO_ERR_SYSTEM, not as a CRC mismatch.
        EXPECT_EQ(Read(VEMO_FILE_TYPE, bytes, true), VEMO_ERR_SYSTEM) << c.name;
        ASSERT_EQ(Read(VEMO_FILE_TYPE, bytes, false), VEMO_OK) << c.name;
        // Both checks run because the damaged field decides which one meets the end of the file;
        // at least one must report it.
        const VemoStatus header = CheckHeaderCrc(*record_);
        const VemoStatus data = CheckDataCrc(*record_);
        EXPECT_TRUE(header == VEMO_ERR_SYSTEM || data == VEMO_ERR_SYSTEM) << c.name;
    }
}

TEST_F(HeaderTest, TruncatedHeadersFailToRead) {
    const Bytes whole = SmallFile(VEMO_FILE_LANGUAGE, 2).Build();
    // The cuts fall inside the magic (3), right behind it (4), in the texts (300), before the
    // format revision (787), inside the data start (797) and one byte short of the full 802 (801).
    for (size_t size : {0, 3, 4, 300, 787, 797, 801}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
        EXPECT_EQ(Read(VEMO_FILE_LANGUAGE, cut, false), VEMO_ERR_SYSTEM) << size;
    }
}

// A catalog header written by the library reads back with both CRCs right.
TEST_F(HeaderTest, WrittenCatalogHeaderReadsBack) {
    for (uint8_t formatVersion : {1, 2}) {
        SCOPED_TRACE(+formatVersion);
        // Opened for writing and reading on an empty file. This record is separate from record_,
        // which is used later for reading back.
        auto record = RecordOver(VEMO_FILE_CATALOG, {}, "w+b");
        ASSERT_EQ(InitHeader(*record, formatVersion), VEMO_OK);
        const uint32_t headerEnd = formatVersion >= 2 ? 802 : 800;
        // At first the length covers only the common fields; FinishHeader later extends it over
        // the kind's own part.
        EXPECT_EQ(record->headerLength, headerEnd);
        EXPECT_TRUE(record->userSet);
        EXPECT_TRUE(record->headerDirty);
        // Both pending flags block the writer. Clearing one at a time shows that neither is enough
        // alone.
        EXPECT_EQ(WriteHeader(*record), VEMO_ERR_INCOMPLETE);
        record->headerInfoPending = false;
        EXPECT_EQ(WriteHeader(*record), VEMO_ERR_INCOMPLETE);
        record->versionPending = false;

        // InitHeader leaves the flag true, but a catalog must carry the magic SCAT to be read
        // back.
        record->userSet = false;
        std::strcpy(record->creatorText.data(), "the creator");
        record->dataVersionMajor = 4;
        record->stampYear = 2030;
        // The region fields are filled in ahead of the writing, from the 11 bytes that the kind's
        // own part will take. For format 2 the data starts at 802 + 11 = 813.
        record->dataStart = headerEnd + 11;
        record->dataLength = 2 + 3;
        ASSERT_EQ(WriteHeader(*record), VEMO_OK);
        ASSERT_EQ(CodecWrite(*record, "eleven byte", 11), VEMO_OK);  // the kind's own part
        // Takes the current position as the end of the header region, so it must follow the last
        // byte of the kind's own part and come before any data. It leaves the position there for
        // the data to follow.
        ASSERT_EQ(FinishHeader(*record), VEMO_OK);
        EXPECT_EQ(record->headerLength, headerEnd + 11);
        EXPECT_EQ(WindowTell(*record->window), headerEnd + 11);
        // The length is given explicitly because the text begins with two NUL bytes, which hold
        // the place of the CRC until WriteDataCrc fills it.
        ASSERT_EQ(CodecWrite(*record, "\0\0xyz", 5), VEMO_OK);  // data CRC slot and data
        ASSERT_EQ(WriteDataCrc(*record), VEMO_OK);
        // Filling in the CRC goes back to the start of the data region, but the position
        // afterwards is again the end: 11 + 5 bytes behind the common fields.
        EXPECT_EQ(WindowTell(*record->window), headerEnd + 16);
        // The window is closed before the bytes are fetched, and before Read() below rewrites the
        // same path.
        ASSERT_TRUE(WindowClose(std::move(record->window), 0));

        const Bytes bytes = ReadFileBytes(path_);
        ASSERT_EQ(bytes.size(), headerEnd + 17u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "SCAT");
        EXPECT_EQ(bytes[4 + 251], 0);  // every text block ends in a NUL
        // Offset 254 is the last character before that NUL; unused room is filled with blanks.
        EXPECT_EQ(bytes[4 + 250], ' ');
        ASSERT_EQ(Read(VEMO_FILE_CATALOG, bytes, true), VEMO_OK);
        // 11 characters and 244 blanks make the 255 that a creator block holds before its NUL.
        EXPECT_STREQ(record_->creatorText.data(),
                     (std::string("the creator") + std::string(244, ' ')).c_str());
        EXPECT_EQ(record_->dataVersionMajor, 4);
        EXPECT_EQ(record_->stampYear, 2030);
        // The length read back is the one FinishHeader set, not the shorter one in force when
        // WriteHeader ran.
        EXPECT_EQ(record_->headerLength, headerEnd + 11);
        EXPECT_EQ(record_->dataStart, headerEnd + 11);
    }
}

TEST_F(HeaderTest, WritingRefusals) {
    auto record = RecordOver(VEMO_FILE_TYPE, {}, "w+b");
    EXPECT_EQ(WriteHeader(*record), VEMO_ERR_INTERNAL);   // only catalogs are written
    EXPECT_EQ(WriteDataCrc(*record), VEMO_ERR_INTERNAL);  // no data region
    // The same record becomes a catalog, so that the next refusal comes from the length and not
    // from the kind.
    record->kind = VEMO_FILE_CATALOG;
    record->formatVersion = 1;  // small header: the length must fit 16 bits
    // Moving the position stands in for a very long header region: 70000 is above 65535, the most
    // a two-byte length can hold.
    WindowSeek(*record->window, 70000);
    EXPECT_EQ(FinishHeader(*record), VEMO_ERR_INTERNAL);
}

}  // namespace
