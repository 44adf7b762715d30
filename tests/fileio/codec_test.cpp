// The field codec: every encoding, offset tables in both byte orders, length-framed records,
// the data region helpers, the ordered key search, I/O failures as statuses, and the sticky
// field reader and writer over it.
#include <gtest/gtest.h>

#include <string>

#include "fileio/codec.h"
#include "fileio/field_reader.h"
#include "fileio/field_writer.h"
#include "platform/file.h"
#include "testing/temp_dir.h"
#include "writer/file_writer.h"

namespace {

using vemo_testing::TempDir;
using vemo_writer::Bytes;
using vemo_writer::ReadFileBytes;
using vemo_writer::WriteFileBytes;

// Runs the codec, its chained reader and its chained writer over real files in a temporary
// directory, and compares the returned statuses, the decoded values and the exact bytes left on
// disk. Open writes the starting bytes and puts an update window on them into the one shared
// record; the codec calls then work from the window's current position. Closed ends that window
// and hands back the file, so bytes still held in the window are visible to the comparison. The
// record has no window after that, and needs another Open before further codec calls.
class CodecTest : public ::testing::Test {
  protected:
    // Faults are armed through free functions rather than through the record, so one left armed by
    // a test would hit the file calls of the next.
    void TearDown() override { platform::ClearFaults(); }

    // A record over a file holding the bytes, opened for update. Type files of format
    // version 2 have the small header, from 3 on the large one.
    FileInfo& Open(const Bytes& bytes, uint8_t formatVersion = 3) {
        path_ = dir_.File("codec.bin");
        EXPECT_TRUE(WriteFileBytes(path_, bytes));
        record_.kind = VEMO_FILE_TYPE;
        record_.formatVersion = formatVersion;
        // The new window is opened before the assignment lets go of the old one, and a second
        // writable open of the same path is refused. A test that calls Open twice must therefore
        // close the first window in between.
        record_.window = WindowOpen(path_.c_str(), "r+b", 0, 1, 1, 1);
        EXPECT_TRUE(record_.window);
        return record_;
    }

    // Closes the window and returns the file without its trailing byte.
    Bytes Closed() {
        // A successful close of a writable window flushes it and appends one zero byte, which is
        // dropped below. After a failed close there is no such byte and a real one would be lost,
        // so a test that expects failure has to call WindowClose itself.
        EXPECT_TRUE(WindowClose(std::move(record_.window), 0));
        Bytes bytes = ReadFileBytes(path_);
        bytes.pop_back();
        return bytes;
    }

    TempDir dir_;
    std::string path_;
    FileInfo record_;
};

TEST_F(CodecTest, ReadsEveryIntegerEncodingBigEndian) {
    // The fields take 1, 2, 3, 4 and 4 bytes in turn, which is why the position ends at 14,
    // exactly the end of the file.
    FileInfo& record =
        Open({0xAB, 0x12, 0x34, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0x78, 1, 2, 3, 4});
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u24 = 0, u32 = 0;
    uint8_t reversed[4] = {};
    EXPECT_EQ(CodecReadU8(record, &u8), VEMO_OK);
    EXPECT_EQ(CodecReadU16(record, &u16), VEMO_OK);
    EXPECT_EQ(CodecReadU24(record, &u24), VEMO_OK);
    EXPECT_EQ(CodecReadU32(record, &u32), VEMO_OK);
    // The last byte in the file lands first in memory: 1, 2, 3, 4 is delivered as 4, 3, 2, 1.
    EXPECT_EQ(CodecReadReversed(record, reversed, 4), VEMO_OK);
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u24, 0x00123456u);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_EQ(reversed[0], 4);
    EXPECT_EQ(reversed[3], 1);
    EXPECT_EQ(CodecTell(record), VEMO_OK);
    EXPECT_EQ(record.lastPosition, 14u);

    EXPECT_EQ(CodecReadU32(record, &u32), VEMO_ERR_SYSTEM);  // past the end
    EXPECT_EQ(CodecReadU16(record, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(CodecRead(record, nullptr, 1), VEMO_ERR_PARAMETER);
    // A plain read of no bytes succeeds, while the reversed read below refuses a length of zero.
    EXPECT_EQ(CodecRead(record, &u8, 0), VEMO_OK);
    EXPECT_EQ(CodecReadReversed(record, reversed, 0), VEMO_ERR_PARAMETER);
}

TEST_F(CodecTest, WritesEveryIntegerEncodingBigEndian) {
    FileInfo& record = Open({});
    const uint16_t u16 = 0x1234;
    const uint32_t u24 = 0xFFABCDEF;  // only the low 24 bits are written
    const uint32_t u32 = 0x01020304;
    EXPECT_EQ(CodecWriteU8(record, 0x99), VEMO_OK);
    EXPECT_EQ(CodecWriteU16(record, &u16), VEMO_OK);
    EXPECT_EQ(CodecWriteU24(record, &u24), VEMO_OK);
    EXPECT_EQ(CodecWriteU32(record, &u32), VEMO_OK);
    EXPECT_EQ(CodecWriteU32(record, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(CodecWrite(record, nullptr, 1), VEMO_ERR_PARAMETER);
    // Ten bytes, one for each byte of the four good writes: the two refused calls added nothing.
    EXPECT_EQ(Closed(), (Bytes{0x99, 0x12, 0x34, 0xAB, 0xCD, 0xEF, 1, 2, 3, 4}));
}

TEST_F(CodecTest, CountedTexts) {
    FileInfo& record = Open({3, 'a', 'b', 'c', 0, 5, 'x'});
    std::string text = "old";
    EXPECT_EQ(CodecReadText(record, &text), VEMO_OK);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(CodecReadText(record, &text), VEMO_OK);
    EXPECT_EQ(text, "");
    EXPECT_EQ(CodecReadText(record, &text), VEMO_ERR_SYSTEM);  // 5 announced, 1 there
    EXPECT_EQ(CodecReadText(record, nullptr), VEMO_ERR_PARAMETER);

    EXPECT_EQ(CodecSeek(record, 0), VEMO_OK);
    // The length argument decides, not the string's own end: 2, 'h', 'e' replace the first three
    // bytes. The empty text then puts its zero count over the old 'c', and the bytes from offset 4
    // on stay as they were.
    EXPECT_EQ(CodecWriteText(record, "hello", 2), VEMO_OK);
    EXPECT_EQ(CodecWriteText(record, "", 0), VEMO_OK);
    EXPECT_EQ(CodecWriteText(record, nullptr, 0), VEMO_ERR_PARAMETER);
    EXPECT_EQ(Closed(), (Bytes{2, 'h', 'e', 0, 0, 5, 'x'}));
}

TEST_F(CodecTest, FixedTextBlocks) {
    struct Case {
        const char* text;
        uint16_t width;
        std::string written;
    };
    // The width counts the closing zero: text is cut to width - 1 characters or padded with spaces
    // up to there, so "abcdefg" in 4 gives "abc" and a zero. Width 0 means the text's own length
    // plus the zero, and width 1 leaves room for the zero alone. The expected strings carry
    // explicit lengths because they contain zero bytes.
    const Case cases[] = {
        {"abc", 6, std::string("abc  \0", 6)}, {"abcdefg", 4, std::string("abc\0", 4)},
        {"abc", 0, std::string("abc\0", 4)},   {"", 3, std::string("  \0", 3)},
        {"ab", 1, std::string("\0", 1)},
    };
    for (const Case& c : cases) {
        FileInfo& record = Open({});
        EXPECT_EQ(CodecWriteFixedText(record, c.text, c.width), VEMO_OK);
        const Bytes bytes = Closed();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.written) << c.text << "/" << c.width;
    }
    EXPECT_EQ(CodecWriteFixedText(Open({}), nullptr, 4), VEMO_ERR_PARAMETER);
}

TEST_F(CodecTest, OffsetTablesFollowTheHeaderForm) {
    const Bytes stored = {1, 2, 3, 4, 0, 0, 0, 9};
    struct Case {
        uint8_t formatVersion;
        uint32_t first;
        uint32_t second;
    };
    // Format version 2 stores entries with the low byte first, version 3 with the high byte first.
    // The bytes 0, 0, 0, 9 are thus 0x09000000 in one and 9 in the other.
    for (const Case& c : {Case{2, 0x04030201, 0x09000000}, Case{3, 0x01020304, 9}}) {
        FileInfo& record = Open(stored, c.formatVersion);
        OffsetTable table;
        EXPECT_EQ(ReadOffsetTable(record, 5, 2, &table), VEMO_OK);
        ASSERT_EQ(table.size(), 6u);  // reserve 5 entries plus slot 0
        EXPECT_EQ(table[1], c.first);
        EXPECT_EQ(table[2], c.second);

        // Written back in the same order, and the caller's table is unchanged.
        const OffsetTable copy = table;
        EXPECT_EQ(CodecSeek(record, 0), VEMO_OK);
        EXPECT_EQ(WriteOffsetTable(record, 2, &table), VEMO_OK);
        // Catches a writer that swaps the entries in place for the low-byte-first form and leaves
        // the caller with swapped offsets.
        EXPECT_EQ(table, copy);
        EXPECT_EQ(Closed(), stored);
    }
}

TEST_F(CodecTest, OffsetTableEdgeCases) {
    // Twelve bytes hold exactly three 4-byte entries.
    FileInfo& record = Open(Bytes(12, 0));
    OffsetTable table;
    EXPECT_EQ(ReadOffsetTable(record, 0, 0, &table), VEMO_OK);
    EXPECT_TRUE(table.empty());
    // A count running past the end of the file fails before anything is allocated.
    EXPECT_EQ(ReadOffsetTable(record, 0, 4, &table), VEMO_ERR_SYSTEM);
    // This count times 4 is 2^32, which wraps to 0 in 32 bits, so a size check done in that width
    // would let it through.
    EXPECT_EQ(ReadOffsetTable(record, 0, 0x40000000, &table), VEMO_ERR_SYSTEM);
    EXPECT_TRUE(table.empty());
    // Needs all twelve bytes, so it also shows that the refused reads above did not move the
    // position.
    EXPECT_EQ(ReadOffsetTable(record, 0, 3, &table), VEMO_OK);
    EXPECT_EQ(table.size(), 4u);
    // The position is now at the end of the file, where reading one entry would be a system error.
    // The internal error shows that the filled table is refused first.
    EXPECT_EQ(ReadOffsetTable(record, 0, 1, &table), VEMO_ERR_INTERNAL);  // not empty
    // Room reserved without stored entries reads nothing.
    OffsetTable reserved;
    EXPECT_EQ(ReadOffsetTable(record, 5, 0, &reserved), VEMO_OK);
    EXPECT_EQ(reserved.size(), 6u);
    EXPECT_EQ(WriteOffsetTable(record, 0, nullptr), VEMO_OK);
    EXPECT_EQ(WriteOffsetTable(record, 1, nullptr), VEMO_ERR_INTERNAL);
    EXPECT_EQ(WriteOffsetTable(record, 4, &table), VEMO_ERR_INTERNAL);  // only 3 entries
}

TEST_F(CodecTest, SearchKeyChainIsLinearAndStopsAtTheFirstLargerEntry) {
    const OffsetTable table = {0, 10, 20, 30};
    struct Case {
        uint32_t key;
        VemoStatus status;
        uint32_t index;
        int calls;
    };
    // A positive order means the key lies beyond the entry and the search goes on; zero is a match
    // and a negative order stops it. For key 15, entry 10 gives 5 and entry 20 gives -5, so it
    // ends after two calls without looking at 30. Key 40 passes all three entries. The index keeps
    // its 0 when nothing is found.
    const Case cases[] = {{20, VEMO_OK, 2, 2},
                          {15, VEMO_ERR_NOT_FOUND, 0, 2},
                          {40, VEMO_ERR_NOT_FOUND, 0, 3},
                          {10, VEMO_OK, 1, 1},
                          {5, VEMO_ERR_NOT_FOUND, 0, 1}};
    for (const Case& c : cases) {
        int calls = 0;
        uint32_t index = 0;
        const VemoStatus status =
            SearchKeyChain(&table, 3, &index, [&](uint32_t entry, int32_t* order) {
                ++calls;
                *order = static_cast<int32_t>(c.key) - static_cast<int32_t>(entry);
                return VEMO_OK;
            });
        EXPECT_EQ(status, c.status) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        EXPECT_EQ(calls, c.calls) << c.key;
    }
}

TEST_F(CodecTest, SearchKeyChainGuards) {
    const OffsetTable table = {0, 10, 20};
    const CompareEntry never = [](uint32_t, int32_t*) -> VemoStatus {
        ADD_FAILURE() << "compared";
        return VEMO_OK;
    };
    // A count of zero is answered before the table is looked at, so a null table is accepted here
    // but not with a count of 1.
    EXPECT_EQ(SearchKeyChain(nullptr, 0, nullptr, never), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(SearchKeyChain(nullptr, 1, nullptr, never), VEMO_ERR_INTERNAL);
    EXPECT_EQ(SearchKeyChain(&table, 1, nullptr, CompareEntry()), VEMO_ERR_INTERNAL);
    EXPECT_EQ(SearchKeyChain(&table, 3, nullptr, never), VEMO_ERR_INTERNAL);  // beyond the table
    const OffsetTable empty;
    EXPECT_EQ(SearchKeyChain(&empty, 1, nullptr, never), VEMO_ERR_INTERNAL);
    // A failing comparison ends the search with its status; a null index is allowed.
    EXPECT_EQ(
        SearchKeyChain(&table, 2, nullptr, [](uint32_t, int32_t*) { return VEMO_ERR_SYSTEM; }),
        VEMO_ERR_SYSTEM);
    EXPECT_EQ(SearchKeyChain(&table, 2, nullptr,
                             [](uint32_t entry, int32_t* order) {
                                 *order = entry == 20 ? 0 : 1;
                                 return VEMO_OK;
                             }),
              VEMO_OK);
}

TEST_F(CodecTest, PatchRecordLengthWritesTheBodyLengthOrRefusesAnOverflow) {
    FileInfo& record = Open(Bytes(16, 0xEE));
    // The length is lastPosition less the record's start, its prefix and the 2-byte length field:
    // 13 - 2 - 2 - 2 = 7. It is stored at offsets 4 and 5, which leaves the window at 6, the first
    // body byte.
    record.lastPosition = 2 + 2 + 2 + 7;  // record at 2, prefix 2, length field, 7 body bytes
    EXPECT_EQ(PatchRecordLength(record, 2, 2), VEMO_OK);
    EXPECT_EQ(WindowTell(*record.window), 6u);

    // One more than a 16-bit length field can hold.
    record.lastPosition = 2 + 2 + 2 + 65536;
    EXPECT_EQ(PatchRecordLength(record, 2, 2), VEMO_ERR_INTERNAL);
    record.lastPosition = 3;  // ends before its own length field
    EXPECT_EQ(PatchRecordLength(record, 2, 2), VEMO_ERR_INTERNAL);

    Bytes expected(16, 0xEE);
    expected[4] = 0;
    expected[5] = 7;
    EXPECT_EQ(Closed(), expected);
}

TEST_F(CodecTest, NoteDataWrittenGrowsTheDataRegion) {
    FileInfo& record = Open(Bytes(100, 0));
    record.dataStart = 20;
    record.dataLength = 30;
    EXPECT_EQ(CodecSeek(record, 40), VEMO_OK);
    // The current position is taken as the end of what was written. The region runs from 20 to 50,
    // so 40 lies inside it and just the data is marked dirty. Position 70 makes the length 70 - 20
    // = 50, and that change dirties the header too.
    EXPECT_EQ(NoteDataWritten(record), VEMO_OK);
    EXPECT_EQ(record.dataLength, 30u);
    EXPECT_TRUE(record.dataDirty);
    EXPECT_FALSE(record.headerDirty);
    EXPECT_EQ(CodecSeek(record, 70), VEMO_OK);
    EXPECT_EQ(NoteDataWritten(record), VEMO_OK);
    EXPECT_EQ(record.dataLength, 50u);
    EXPECT_TRUE(record.headerDirty);
}

TEST_F(CodecTest, MoveRecordCopiesARecordAndAdvancesTheDataStart) {
    // Data region at 10: CRC, then a record (prefix 2 bytes, length 3, body), then another.
    vemo_writer::ByteWriter out;
    // The CRC is at 10, the first record at 12 to 18, the second at 19 to 23, and the file ends at
    // 24.
    out.Fill(10).U16(0xCCCC);
    out.U16(0x0102).U16(3).Raw("abc");
    out.U16(0x0304).U16(1).Raw("z");
    FileInfo& record = Open(out.Data());
    record.dataStart = 10;
    record.dataLength = static_cast<uint32_t>(out.Size() - 10);  // 14

    const uint32_t end = static_cast<uint32_t>(out.Size());
    EXPECT_EQ(MoveRecord(record, 12, end, 2), VEMO_OK);
    EXPECT_EQ(record.dataStart, 12u + 2 + 3);  // the old record's last two bytes hold the CRC
    // The copy ends at 24 + 7 = 31 and the region now starts at 17, so its length is 14 again.
    EXPECT_EQ(record.dataLength, end + 7 - record.dataStart);
    EXPECT_TRUE(record.headerDirty);
    EXPECT_TRUE(record.dataDirty);

    // A record that is not the first moves without touching the data start.
    record.headerDirty = false;
    // The first record is now the one at 19, two bytes after the data start, so moving the copy at
    // 24 leaves the start alone.
    EXPECT_EQ(MoveRecord(record, end, 12, 2), VEMO_OK);
    EXPECT_EQ(record.dataStart, 17u);
    EXPECT_FALSE(record.headerDirty);

    EXPECT_EQ(MoveRecord(record, 12, 40, 4), VEMO_ERR_INTERNAL);
    const Bytes record1 = {1, 2, 0, 3, 'a', 'b', 'c'};
    Bytes bytes = Closed();
    EXPECT_EQ(Bytes(bytes.begin() + end, bytes.end()), record1);
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 19), record1);
    EXPECT_EQ(Bytes(bytes.begin() + 19, bytes.begin() + 24), (Bytes{3, 4, 0, 1, 'z'}));
}

TEST_F(CodecTest, MoveRecordRefusesEmptyAndOverlongBodies) {
    vemo_writer::ByteWriter out;
    // The record at 0 has a zero length field. The one at 4 announces 500 body bytes, but five
    // follow.
    out.U16(0).U16(0).U16(0).U16(500).Raw("short");
    FileInfo& record = Open(out.Data());
    EXPECT_EQ(MoveRecord(record, 0, 20, 2), VEMO_ERR_SYSTEM);  // zero-length body
    EXPECT_EQ(MoveRecord(record, 4, 20, 2), VEMO_ERR_SYSTEM);  // body past the end
    EXPECT_EQ(Closed(), out.Data());
}

TEST_F(CodecTest, IoFailuresBecomeStatuses) {
    FileInfo& record = Open(Bytes(10000, 1));
    uint32_t value = 0;
    const uint32_t one = 1;
    platform::ArmFault(platform::FaultKind::Write, 1);
    // Larger than the 4096-byte window, so the write goes straight to the file and meets the fault
    // at once instead of at a later flush.
    Bytes big(5000, 2);
    EXPECT_EQ(CodecWrite(record, big.data(), 5000), VEMO_ERR_WRITE);
    EXPECT_EQ(CodecSeek(record, 0), VEMO_ERR_SYSTEM);  // the failure stays latched
    EXPECT_EQ(CodecWriteU32(record, &one), VEMO_ERR_WRITE);
    EXPECT_EQ(CodecSeek(record, 9000), VEMO_ERR_SYSTEM);
    EXPECT_EQ(CodecReadU32(record, &value), VEMO_ERR_SYSTEM);
    EXPECT_FALSE(WindowClose(std::move(record.window), 0));

    FileInfo& again = Open(Bytes(10000, 1));
    // Armed after Open, because opening loads the first window and that read would use up the
    // fault. The seek to 9000 still succeeds; the read there needs a new window and fails.
    platform::ArmFault(platform::FaultKind::Read, 1);
    EXPECT_EQ(CodecSeek(again, 9000), VEMO_OK);
    EXPECT_EQ(CodecReadU32(again, &value), VEMO_ERR_SYSTEM);
    EXPECT_EQ(CodecSeek(again, 0), VEMO_ERR_SYSTEM);
    // The status follows the call being made, not the original fault: after a failed read, a write
    // still reports a write error.
    EXPECT_EQ(CodecWriteU32(again, &one), VEMO_ERR_WRITE);
    EXPECT_FALSE(WindowClose(std::move(again.window), 0));
    EXPECT_EQ(ReadFileBytes(path_), Bytes(10000, 1));  // nothing written after the failure
}

TEST_F(CodecTest, FieldReaderReadsInOrderUntilTheFirstFailureAndKeepsIt) {
    FileInfo& record = Open({0x12, 0x34, 2, 'h', 'i', 0, 0, 0, 7, 0xAB});
    uint16_t u16 = 0;
    std::string text;
    OffsetTable table;
    FieldReader in(record);
    EXPECT_EQ(in.U16(&u16).Text(&text).Table(1, 1, &table).Tell().status(), VEMO_OK);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(table, (OffsetTable{0, 7}));
    EXPECT_EQ(record.lastPosition, 9u);

    uint32_t u32 = 0;
    // Differs from the 0x12 at offset 0, so a read that ran after the skipped seek would show.
    uint8_t u8 = 0xEE;
    int laterSteps = 0;
    auto laterStep = [&] {
        ++laterSteps;
        return VEMO_ERR_PARAMETER;
    };
    in.U32(&u32);  // one byte left: the first failure
    // The step's own status differs from the one already kept, so both running it and overwriting
    // the first failure would be noticed.
    in.Then(laterStep).Seek(0).U8(&u8).U16(nullptr);
    EXPECT_EQ(in.status(), VEMO_ERR_SYSTEM);
    EXPECT_EQ(laterSteps, 0);
    EXPECT_EQ(u8, 0xEE);  // the seek and the read after the failure did not run

    // The kept status belongs to the reader, not to the record: a new reader over the same record
    // starts afresh, since running past the end does not latch an error in the window.
    FieldReader refused(record);  // a first failure other than the end of the file stays too
    EXPECT_EQ(refused.Seek(0).U16(nullptr).U8(&u8).status(), VEMO_ERR_PARAMETER);
    EXPECT_EQ(u8, 0xEE);
}

TEST_F(CodecTest, FieldWriterWritesInOrderUntilTheFirstFailureAndKeepsIt) {
    FileInfo& record = Open({});
    const OffsetTable table = {0, 9};
    FieldWriter out(record);
    out.U8(0x99).U16(0x1234).U24(0xFFABCDEF).U32(0x01020304).Text("hi", 2);
    EXPECT_EQ(out.FixedText("ab", 4).Table(1, &table).status(), VEMO_OK);

    int laterSteps = 0;
    auto laterStep = [&] {
        ++laterSteps;
        return VEMO_ERR_WRITE;
    };
    out.Text(nullptr, 1);  // the first failure
    // Had these run, 0xEE and 'x' would have replaced the first two bytes of the file.
    out.Then(laterStep).Seek(0).U8(0xEE).Bytes("x", 1);
    EXPECT_EQ(out.status(), VEMO_ERR_PARAMETER);
    EXPECT_EQ(laterSteps, 0);
    // The refused text left no count byte behind, so the file ends with the table's single entry,
    // stored high byte first; slot 0 of the table is not written.
    EXPECT_EQ(Closed(), (Bytes{0x99, 0x12, 0x34, 0xAB, 0xCD, 0xEF, 1, 2, 3, 4, 2,
                               'h',  'i',  'a',  'b',  ' ',  0,    0, 0, 0, 9}));
}

}  // namespace
