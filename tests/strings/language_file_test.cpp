// Language resource files: opening every format version, string queries, the length rules of
// stored texts and of the empty-entry placeholder, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/file_registry.h"
#include "strings/language_file.h"
#include "testing/locales.h"
#include "testing/open_file.h"
#include "vemo32r.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"

using vemo_testing::OpenedFile;
using namespace vemo_writer;

namespace {

// Each fixture test describes a file with the writer, opens its image through file_ and queries
// the resulting handle with the library's exported functions. Fetch is the common path for reading
// strings: the length argument carries the capacity in and the reported length out, so tests can
// compare status, text and length together. Entries are numbered from 1. The one test outside the
// fixture fills a FileInfo record directly to reach counts that would be impractical to write as a
// file.
class LanguageFileTest : public ::testing::Test {
  protected:
    VemoStatus Open(const LanguageFile& file) { return file_.Open(file); }

    // ASSERT_EQ needs a function returning void, hence the separate helper. A failure leaves this
    // helper, not the test that called it.
    void OpenOrFail(const LanguageFile& file) { ASSERT_EQ(Open(file), VEMO_OK); }

    // Fetches a string with the given capacity; the buffer is pre-filled with 'x'.
    VemoStatus Fetch(uint32_t index, uint16_t capacity, std::string* text, uint16_t* length) {
        // The capacity passed in must not exceed these 300 bytes, since the library is told it may
        // fill that many.
        char buffer[300];
        std::memset(buffer, 'x', sizeof buffer);
        *length = capacity;
        const VemoStatus status = VemoGetResourceString(Handle(), index, buffer, length);
        // Ends the text even when the library wrote nothing, so an untouched buffer reads as a run
        // of x characters instead of overrunning.
        buffer[sizeof buffer - 1] = '\0';
        *text = buffer;
        return status;
    }

    FileInfoHandle Handle() const { return file_.Handle(); }

    OpenedFile file_;  // closed when the test ends
};

LanguageFile FileWithStrings(uint8_t formatVersion) {
    LanguageFile file;
    file.formatVersion = formatVersion;
    file.locale = vemo_testing::kGerman;
    file.extraField = 0xABCDEF;
    // Entry 2 is an empty entry, while entry 4 is a stored text of no characters. The queries
    // treat them differently: entry 4 reads as "" with length 1, entry 2 as a placeholder.
    file.strings = {Text("hello"), EmptyString(), Text("a longer text with spaces"), Text("")};
    return file;
}

class LanguageFormatTest : public LanguageFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(LanguageFormatTest, OpensAndReadsEveryString) {
    OpenOrFail(FileWithStrings(static_cast<uint8_t>(GetParam())));
    uint32_t locale = 0;
    uint32_t count = 0;
    EXPECT_EQ(VemoGetLangFileInfo(Handle(), &locale, &count), VEMO_OK);
    EXPECT_EQ(locale, vemo_testing::kGerman);
    EXPECT_EQ(count, 4u);

    std::string text;
    uint16_t length = 0;
    EXPECT_EQ(Fetch(1, 100, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(length, 6);
    EXPECT_EQ(Fetch(3, 100, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "a longer text with spaces");
    EXPECT_EQ(length, 26);
    EXPECT_EQ(Fetch(4, 100, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "");
    EXPECT_EQ(length, 1);
    EXPECT_EQ(Fetch(2, 100, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "empty2~");
    // The placeholder's length leaves out the NUL: "empty2~" has 7 characters and reports 7,
    // whereas "hello" above has 5 and reports 6.
    EXPECT_EQ(length, 7);
}

INSTANTIATE_TEST_SUITE_P(FormatVersions, LanguageFormatTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "v" + std::to_string(info.param); });

TEST_F(LanguageFileTest, UnsupportedFormatVersionsAreRefused) {
    // The values just below and just above the supported range of 1 to 3.
    for (uint8_t version : {0, 4}) {
        const size_t before = RegisteredFileCount();
        EXPECT_EQ(Open(FileWithStrings(version)), VEMO_ERR_FORMAT_VERSION) << int{version};
        // A refused open must not leave a record behind in the registry.
        EXPECT_EQ(RegisteredFileCount(), before);
    }
}

TEST_F(LanguageFileTest, InfoOutputsMayBeNull) {
    OpenOrFail(FileWithStrings(2));
    EXPECT_EQ(VemoGetLangFileInfo(Handle(), nullptr, nullptr), VEMO_OK);
    // The address of a local gives a non-null handle that no open returned. It must be refused
    // even though there are no outputs to fill.
    int notAHandle = 0;
    EXPECT_EQ(VemoGetLangFileInfo(reinterpret_cast<FileInfoHandle>(&notAHandle), nullptr, nullptr),
              VEMO_ERR_HANDLE);
}

TEST_F(LanguageFileTest, OtherKindsAreNotLanguageFiles) {
    FptFile profiles;
    profiles.entries.push_back(FptProfile{});
    ASSERT_EQ(file_.Open(VEMO_FILE_FPT, BuildFptImage(profiles).Build()), VEMO_OK);
    uint32_t locale = 7, index = 7;
    char buffer[16] = "untouched";
    uint16_t length = sizeof buffer;
    EXPECT_EQ(VemoGetLangFileInfo(Handle(), &locale, nullptr), VEMO_ERR_NOT_LANGUAGE_FILE);
    EXPECT_EQ(VemoValidateResourceString(Handle(), 1), VEMO_ERR_NOT_LANGUAGE_FILE);
    EXPECT_EQ(VemoFindEmptyResourceString(Handle(), &index), VEMO_ERR_NOT_LANGUAGE_FILE);
    EXPECT_EQ(VemoGetResourceString(Handle(), 1, buffer, &length), VEMO_ERR_NOT_LANGUAGE_FILE);
    EXPECT_EQ(locale, 7u);
    // The search for an empty entry clears its output even when it refuses the file; the other
    // outputs keep what the caller put there.
    EXPECT_EQ(index, 0u);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(length, sizeof buffer);
}

TEST_F(LanguageFileTest, ValidateChecksIndexRangeAndEmptyEntries) {
    OpenOrFail(FileWithStrings(2));
    EXPECT_EQ(VemoValidateResourceString(Handle(), 0), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoValidateResourceString(Handle(), 1), VEMO_OK);
    EXPECT_EQ(VemoValidateResourceString(Handle(), 4), VEMO_OK);
    EXPECT_EQ(VemoValidateResourceString(Handle(), 5), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoValidateResourceString(Handle(), 0xFFFFFFFF), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoValidateResourceString(Handle(), 2), VEMO_ERR_EMPTY_RECORD);
    ASSERT_EQ(VemoEnableEmptyEntries(Handle()), VEMO_OK);
    // Enabling empty entries leaves validation unchanged; what it alters is the fetch of such an
    // entry, from a placeholder to an error.
    EXPECT_EQ(VemoValidateResourceString(Handle(), 2), VEMO_ERR_EMPTY_RECORD);
}

TEST_F(LanguageFileTest, StoredTextCountsItsNulAndKeepsLengthWhenTruncated) {
    OpenOrFail(FileWithStrings(2));
    struct Case {
        uint16_t capacity;
        VemoStatus status;
        const char* text;
        uint16_t length;
    };
    // Capacity includes the NUL, so 6 just fits "hello". With 5 the text becomes "hell" and the
    // reported length is the capacity, 5, not the 6 that would be needed.
    const Case cases[] = {
        {6, VEMO_OK, "hello", 6},
        {5, VEMO_ERR_TRUNCATED, "hell", 5},
        {2, VEMO_ERR_TRUNCATED, "h", 2},
        {1, VEMO_ERR_TRUNCATED, "", 1},
    };
    for (const Case& c : cases) {
        std::string text;
        uint16_t length = 0;
        EXPECT_EQ(Fetch(1, c.capacity, &text, &length), c.status) << c.capacity;
        EXPECT_EQ(text, c.text) << c.capacity;
        EXPECT_EQ(length, c.length) << c.capacity;
    }
}

TEST_F(LanguageFileTest, PlaceholderOfEmptyEntryReportsLengthWithoutNul) {
    LanguageFile file;
    // Eleven stored strings put the empty entry at 12, which gives the placeholder a number of two
    // digits.
    for (int i = 1; i <= 11; ++i) file.strings.push_back(Text("s" + std::to_string(i)));
    file.strings.push_back(EmptyString());  // entry 12
    OpenOrFail(file);
    struct Case {
        uint16_t capacity;
        VemoStatus status;
        const char* text;
    };
    // "empty12~" has 8 characters and needs 9 bytes with its NUL, so a capacity of 8 already
    // truncates it to 7 characters.
    const Case cases[] = {
        {20, VEMO_OK, "empty12~"},
        {9, VEMO_OK, "empty12~"},
        {8, VEMO_ERR_TRUNCATED, "empty12"},
        {1, VEMO_ERR_TRUNCATED, ""},
    };
    for (const Case& c : cases) {
        std::string text;
        uint16_t length = 0;
        EXPECT_EQ(Fetch(12, c.capacity, &text, &length), c.status) << c.capacity;
        EXPECT_EQ(text, c.text) << c.capacity;
        // Unlike a stored text, a truncated placeholder still reports its full length, 8, even at
        // capacity 1.
        EXPECT_EQ(length, 8) << c.capacity;
    }
    ASSERT_EQ(VemoEnableEmptyEntries(Handle()), VEMO_OK);
    std::string text;
    uint16_t length = 0;
    EXPECT_EQ(Fetch(12, 20, &text, &length), VEMO_ERR_EMPTY_RECORD);
    // With the error status the length is left as passed in, here the capacity of 20.
    EXPECT_EQ(length, 20);
}

TEST_F(LanguageFileTest, FetchChecksIndexBeforeBufferAndRefusesZeroCapacity) {
    OpenOrFail(FileWithStrings(2));
    char buffer[8];
    uint16_t length = sizeof buffer;
    EXPECT_EQ(VemoGetResourceString(Handle(), 0, nullptr, &length), VEMO_ERR_PARAMETER);
    // Not found, in spite of the null buffer, shows that the index is judged first.
    EXPECT_EQ(VemoGetResourceString(Handle(), 9, nullptr, &length), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoGetResourceString(Handle(), 1, nullptr, &length), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetResourceString(Handle(), 1, buffer, nullptr), VEMO_ERR_PARAMETER);
    // Entry 2 is empty, yet the null buffer is still refused before a placeholder is produced.
    EXPECT_EQ(VemoGetResourceString(Handle(), 2, nullptr, &length), VEMO_ERR_PARAMETER);
    // A capacity of zero has no room even for the NUL, so it is a parameter error and not a
    // truncation.
    length = 0;
    EXPECT_EQ(VemoGetResourceString(Handle(), 1, buffer, &length), VEMO_ERR_PARAMETER);
}

TEST_F(LanguageFileTest, TextFormsOtherThanSingleByteAreRefusedUntouched) {
    LanguageFile file;
    file.strings = {Text("wide", 1), Text("ok")};
    OpenOrFail(file);
    std::string text;
    uint16_t length = 0;
    EXPECT_EQ(Fetch(1, 50, &text, &length), VEMO_ERR_UNIMPLEMENTED);
    // The fill characters survive, so nothing was written to the buffer before the refusal.
    EXPECT_EQ(text.substr(0, 4), "xxxx");
    EXPECT_EQ(length, 50);
    EXPECT_EQ(Fetch(2, 50, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "ok");
}

TEST_F(LanguageFileTest, FindEmptyGivesFirstFreeIndex) {
    struct Case {
        std::vector<LanguageString> strings;
        uint32_t expected;
    };
    // Without an empty entry the answer is one past the count: 1 for no strings, 6 for five.
    // Otherwise the lowest empty entry wins, 3 and not 5 in the last case.
    const Case cases[] = {
        {{}, 1},
        {{Text("1"), Text("2"), Text("3"), Text("4"), Text("5")}, 6},
        {{Text("1"), Text("2"), EmptyString(), Text("4"), EmptyString()}, 3},
    };
    for (const Case& c : cases) {
        LanguageFile file;
        file.strings = c.strings;
        OpenOrFail(file);
        uint32_t index = 99;
        EXPECT_EQ(VemoFindEmptyResourceString(Handle(), &index), VEMO_OK);
        EXPECT_EQ(index, c.expected);
        EXPECT_EQ(VemoFindEmptyResourceString(Handle(), nullptr), VEMO_OK);
        // Closes this round's file before the next round opens another through the same file_.
        EXPECT_EQ(file_.Close(), VEMO_OK);
    }
    uint32_t index = 99;
    EXPECT_EQ(VemoFindEmptyResourceString(nullptr, &index), VEMO_ERR_HANDLE);
    // The output is cleared from 99 to 0 even when the handle itself is refused.
    EXPECT_EQ(index, 0u);
}

TEST(LanguageFileInternal, FindEmptyAtTheLargestCountReportsNotFound) {
    FileInfo record;
    LanguageExtension& language = LanguageOf(record);
    language.stringCount = kMaxStringCount;
    // The search does not take an offset of 1 for an empty entry, so it has to run through the
    // whole table and fall back to count plus one.
    language.stringOffsets.assign(size_t{kMaxStringCount} + 1, 1);
    uint32_t index = 0;
    EXPECT_EQ(FindEmptyResourceString(record, &index), VEMO_ERR_NOT_FOUND);
    // The output still receives the index past the limit, so callers must go by the status.
    EXPECT_EQ(index, kMaxStringCount + 1);
    language.stringCount = kMaxStringCount - 1;
    EXPECT_EQ(FindEmptyResourceString(record, &index), VEMO_OK);
    // The table keeps its old size, so this also shows that the search ends at stringCount. One
    // below the limit, count plus one is still a valid index.
    EXPECT_EQ(index, kMaxStringCount);
    // A count without its offsets is an inconsistent record, which must give an internal error
    // instead of a read outside the table.
    language.stringOffsets.clear();
    EXPECT_EQ(FindEmptyResourceString(record, &index), VEMO_ERR_INTERNAL);
    EXPECT_EQ(index, 0u);
}

TEST_F(LanguageFileTest, DamagedRecordsGiveStatusAndSpareTheOtherStrings) {
    LanguageFile file;
    file.strings = {Text("good")};
    LanguageString pastEnd = Text("far");
    pastEnd.offset = 0x00100000;
    LanguageString wrapping = Text("wrap");
    // So close to the 32-bit limit that adding 2 already wraps to 0; a bounds check done in 32
    // bits would let it through.
    wrapping.offset = 0xFFFFFFFE;
    LanguageString tooShort = Text("short");
    // One below 3, the smallest record length that can be fetched, which leaves a record without
    // text.
    tooShort.recordLength = 2;
    LanguageString zeroLength = Text("zero");
    zeroLength.recordLength = 0;
    LanguageString tooLong = Text("long");
    tooLong.recordLength = 0xFFFF;
    file.strings.insert(file.strings.end(), {pastEnd, wrapping, tooShort, zeroLength, tooLong});
    OpenOrFail(file);
    for (uint32_t index = 2; index <= 6; ++index) {
        // The smallest capacity matters as well: a damaged record must not pass for a merely
        // truncated one because the caller asks for little.
        for (uint16_t capacity : {1, 3, 300}) {
            std::string text;
            uint16_t length = 0;
            EXPECT_EQ(Fetch(index, capacity, &text, &length), VEMO_ERR_SYSTEM)
                << index << " " << capacity;
        }
    }
    std::string text;
    uint16_t length = 0;
    EXPECT_EQ(Fetch(1, 100, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "good");
}

TEST_F(LanguageFileTest, RecordWithoutTextOrNulStillDeliversTerminatedText) {
    LanguageFile file;
    LanguageString noText = Text("ignored");
    noText.recordLength = 3;  // no text bytes at all, not even the NUL
    LanguageString noNul = Text("abc");
    noNul.recordLength = 6;  // counts the three characters but not the NUL
    file.strings = {noText, noNul};
    OpenOrFail(file);
    std::string text;
    uint16_t length = 0;
    EXPECT_EQ(Fetch(1, 10, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "");
    // A length of 3 leaves no text bytes, so the reported length is 0, unlike the 1 of a stored
    // empty text.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(Fetch(2, 10, &text, &length), VEMO_OK);
    // The record counts 3 text bytes, all of them characters. The terminator takes the place of
    // the last one, so "abc" arrives as "ab" with length 3, although the capacity of 10 had room.
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(length, 3);
}

TEST_F(LanguageFileTest, CountLargerThanTheFileFailsTheOpen) {
    for (uint8_t version : {1, 2, 3}) {
        LanguageFile file = FileWithStrings(version);
        // The header claims 16777215 strings while four are written, so the index cannot be read
        // in full.
        file.storedCount = 0xFFFFFF;
        const size_t before = RegisteredFileCount();
        EXPECT_EQ(Open(file), VEMO_ERR_SYSTEM) << int{version};
        EXPECT_EQ(RegisteredFileCount(), before);
    }
}

TEST_F(LanguageFileTest, FileCutInsideTheIndexFailsTheOpen) {
    FileImage image = LanguageImage(FileWithStrings(2));
    // The cut comes nine bytes into the body. With the CRC unchecked, the error must come from
    // reading the index and not from a checksum mismatch.
    EXPECT_EQ(file_.Open(VEMO_FILE_LANGUAGE, image.TruncateTo(image.BodyStart() + 9).Build(),
                         /*verifyCrc=*/false),
              VEMO_ERR_SYSTEM);
}

}  // namespace
