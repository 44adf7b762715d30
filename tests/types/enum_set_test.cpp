// Enumeration sets: selection by entry number, tag and file name, member queries, the
// placeholder of an empty entry, and the close step.
#include <gtest/gtest.h>

#include <string>

#include "testing/open_file.h"
#include "tests/types/type_file_fixture.h"

namespace {

using vemo_testing::OpenedFile;
using vemo_writer::StoredEnumMember;
using vemo_writer::StoredEnumSet;
using vemo_writer::TypeFileContent;

// Sets: 1 "colour" (file Colours.ENU), 2 "mode", 3 "alpha" (not indexed from version 4 on),
// 4 empty.
TypeFileContent Fixture(uint8_t version) {
    // Checks how one enumeration set of an open file is selected and then queried. A test writes a
    // type file from Fixture, opens it and works through its handle, which holds the current
    // selection: member queries answer from that set and fail with a sequence error when there is
    // none. The tests therefore depend on the order of their calls, and many lines are there to
    // see whether a call kept, replaced or dropped the selection. Four file format versions go
    // through the same checks.
    TypeFileContent content;
    content.formatVersion = version;
    // Value 1 is stored twice, as green and as vert, so that a lookup by value can be told from
    // one by name or by index.
    content.enumSets.push_back(
        StoredEnumSet("colour", "Colours.ENU",
                      {{0, "red", 1, 0x010203}, {1, "green"}, {2, "blue"}, {1, "vert", 2, 7}}));
    content.enumSets.push_back(StoredEnumSet("mode", "modes.enu", {{5, "off"}, {6, "on"}}));
    StoredEnumSet alpha("alpha", "a.enu", {{9, "x"}});
    // The flag differs by version, so the search by tag must find alpha in versions 2 and 3 and
    // miss it in 4 and 5.
    alpha.indexed = version < 4;
    content.enumSets.push_back(alpha);
    content.enumSets.push_back(std::nullopt);
    return content;
}

class EnumSetTest : public ::testing::TestWithParam<uint8_t> {
  protected:
    uint8_t version() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(FormatVersions, EnumSetTest, ::testing::Values(2, 3, 4, 5));

struct Selected {
    VemoStatus status;
    std::string tag;
    std::string fileName;
};

Selected Select(FileInfoHandle h, uint32_t index, uint16_t tagCapacity = 64) {
    // Both buffers start zeroed, so a text the call never wrote reads as empty. The truncation
    // check on the file name relies on this.
    char tag[64] = {};
    char fileName[64] = {};
    // The lengths go in as buffer capacities; a small tagCapacity forces a truncated tag.
    uint16_t tagLength = tagCapacity;
    uint16_t fileNameLength = sizeof fileName;
    VemoStatus status = VemoSelectEnumSet(h, index, tag, &tagLength, fileName, &fileNameLength);
    return {status, tag, fileName};
}

uint16_t MemberCount(FileInfoHandle h, VemoStatus expected = VEMO_OK) {
    // An unlikely start value shows whether a failing call wrote to the count.
    uint16_t count = 999;
    EXPECT_EQ(VemoGetEnumMemberCount(h, &count), expected);
    return count;
}

TEST_P(EnumSetTest, SelectByEntryNumberAndReadMembers) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    FileInfoHandle h = file.Handle();
    EXPECT_EQ(MemberCount(h, VEMO_ERR_SEQUENCE), 999);

    Selected s = Select(h, 1);
    ASSERT_EQ(s.status, VEMO_OK);
    EXPECT_EQ(s.tag, "colour");
    EXPECT_EQ(s.fileName, "Colours.ENU");
    EXPECT_EQ(MemberCount(h), 4);

    char name[32];
    uint16_t length = sizeof name;
    uint8_t infoByte = 0;
    uint32_t infoValue = 0;
    // Two members hold value 1: the first in stored order answers.
    ASSERT_EQ(VemoGetEnumMember(h, 1, name, &length, &infoByte, &infoValue), VEMO_OK);
    EXPECT_STREQ(name, "green");
    // The length is passed by pointer, so it is set to the full capacity again before the next
    // read.
    length = sizeof name;
    // 0x100 has low byte 0x00, so this asks for value 0.
    ASSERT_EQ(VemoGetEnumMember(h, 0x100, name, &length, &infoByte, &infoValue), VEMO_OK);
    EXPECT_STREQ(name, "red");  // low 8 bits of the value
    EXPECT_EQ(infoByte, 1);
    EXPECT_EQ(infoValue, 0x010203u);
    EXPECT_EQ(VemoGetEnumMember(h, 3, name, &length, nullptr, nullptr), VEMO_ERR_NOT_FOUND);
    // Room for 3 characters holds two letters and the terminator, which cuts "blue" to "bl".
    length = 3;
    EXPECT_EQ(VemoGetEnumMember(h, 2, name, &length, nullptr, nullptr), VEMO_ERR_TRUNCATED);
    EXPECT_STREQ(name, "bl");

    uint8_t value = 0;
    EXPECT_EQ(VemoGetEnumValue(h, "vert", &value), VEMO_OK);
    EXPECT_EQ(value, 1);
    // Member names are matched with regard to case.
    EXPECT_EQ(VemoGetEnumValue(h, "Vert", &value), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoGetEnumValue(h, "violet", &value), VEMO_ERR_NOT_FOUND);

    length = sizeof name;
    // Indexes count from 1 in stored order. Index 4 reaches vert, which the lookup by value 1
    // cannot, because green comes before it.
    ASSERT_EQ(VemoGetEnumMemberByIndex(h, 4, &value, name, &length, &infoByte, &infoValue),
              VEMO_OK);
    EXPECT_EQ(value, 1);
    EXPECT_STREQ(name, "vert");
    EXPECT_EQ(infoValue, 7u);
    EXPECT_EQ(VemoGetEnumMemberByIndex(h, 0, &value, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetEnumMemberByIndex(h, 5, &value, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_NOT_FOUND);

    // Selecting the same set again keeps it and delivers the texts again.
    s = Select(h, 1);
    EXPECT_EQ(s.status, VEMO_OK);
    EXPECT_EQ(s.tag, "colour");
    s = Select(h, 2);
    EXPECT_EQ(s.status, VEMO_OK);
    // The count of 2 shows that the new selection replaced the four-member set.
    EXPECT_EQ(MemberCount(h), 2);
}

TEST_P(EnumSetTest, EntryErrorsAndThePlaceholder) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    FileInfoHandle h = file.Handle();
    ASSERT_EQ(Select(h, 2).status, VEMO_OK);
    // Entry 0 leaves the selection in place; a number beyond the count drops it.
    EXPECT_EQ(Select(h, 0).status, VEMO_ERR_PARAMETER);
    EXPECT_EQ(MemberCount(h), 2);
    EXPECT_EQ(Select(h, 5).status, VEMO_ERR_NOT_FOUND);
    MemberCount(h, VEMO_ERR_SEQUENCE);

    // The first selection of the empty entry succeeds with a made-up name, used for both texts and
    // holding the entry number, and with no members. Only a repeated selection reports the empty
    // record.
    Selected s = Select(h, 4);
    EXPECT_EQ(s.status, VEMO_OK);
    EXPECT_EQ(s.tag, "empty4~");
    EXPECT_EQ(s.fileName, "empty4~");
    EXPECT_EQ(MemberCount(h), 0);
    EXPECT_EQ(Select(h, 4).status, VEMO_ERR_EMPTY_RECORD);  // already the selected one

    // Another set is selected first so that entry 4 is no longer the current one; otherwise the
    // error below would also appear without the new setting.
    ASSERT_EQ(Select(h, 1).status, VEMO_OK);
    ASSERT_EQ(VemoEnableEmptyEntries(h), VEMO_OK);
    // With empty entries enabled no placeholder is handed out: the first attempt already fails,
    // and it drops set 1.
    EXPECT_EQ(Select(h, 4).status, VEMO_ERR_EMPTY_RECORD);
    MemberCount(h, VEMO_ERR_SEQUENCE);

    // A truncated tag stops before the file name; the set stays selected.
    s = Select(h, 1, 3);
    EXPECT_EQ(s.status, VEMO_ERR_TRUNCATED);
    EXPECT_EQ(s.tag, "co");
    EXPECT_EQ(s.fileName, "");
    EXPECT_EQ(MemberCount(h), 4);
    EXPECT_EQ(Select(nullptr, 1).status, VEMO_ERR_HANDLE);
}

TEST_P(EnumSetTest, SelectByTagAndByFileName) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    FileInfoHandle h = file.Handle();
    uint16_t number = 0;
    ASSERT_EQ(VemoSelectEnumSetByTag(h, "mode", &number), VEMO_OK);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(MemberCount(h), 2);
    // Tags are compared with regard to case, and a failed search also clears the selection.
    EXPECT_EQ(VemoSelectEnumSetByTag(h, "MODE", &number), VEMO_ERR_NOT_FOUND);
    MemberCount(h, VEMO_ERR_SEQUENCE);  // the previous selection is gone
    EXPECT_EQ(VemoSelectEnumSetByTag(h, "zzz", nullptr), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoSelectEnumSetByTag(h, nullptr, nullptr), VEMO_ERR_PARAMETER);

    // File names, unlike tags, match in any case, but the whole name is needed: "colours" without
    // its extension is not found below.
    ASSERT_EQ(VemoSelectEnumSetByFile(h, "COLOURS.enu", &number), VEMO_OK);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(MemberCount(h), 4);
    // The number is optional; a null pointer still selects the set.
    ASSERT_EQ(VemoSelectEnumSetByFile(h, "Modes.ENU", nullptr), VEMO_OK);
    EXPECT_EQ(VemoSelectEnumSetByFile(h, "colours", &number), VEMO_ERR_NOT_FOUND);

    // A set left out of the indexes is reachable by number only.
    VemoStatus alpha = VemoSelectEnumSetByTag(h, "alpha", &number);
    EXPECT_EQ(alpha, version() >= 4 ? VEMO_ERR_NOT_FOUND : VEMO_OK);
    ASSERT_EQ(Select(h, 3).status, VEMO_OK);
}

TEST(EnumSetFormat, VersionTwoMemberCountIsLittleEndian) {
    TypeFileContent content;
    content.formatVersion = 2;
    content.enumSets.push_back(StoredEnumSet("t", "f", {{1, "a"}, {2, "b"}, {3, "c"}}));
    vemo_writer::TypeFileWriter writer(content);
    vemo_writer::Bytes bytes = writer.Build();
    // The count follows 4 bytes and the two one-letter texts at 2 bytes each, so longer texts
    // would move it.
    size_t countAt = writer.Layout().enumSetRecords[0] + 4 + 2 + 2;
    // The low byte comes first: 3, 0 means 3, whereas the opposite order would read as 768.
    ASSERT_EQ(bytes[countAt], 3);
    ASSERT_EQ(bytes[countAt + 1], 0);
    OpenedFile file;
    ASSERT_EQ(file.Open(VEMO_FILE_TYPE, bytes), VEMO_OK);
    ASSERT_EQ(Select(file.Handle(), 1).status, VEMO_OK);
    EXPECT_EQ(MemberCount(file.Handle()), 3);
}

TEST(EnumSetClose, ClosingWithASelectionReleasesIt) {
    // The leak check of the sanitizer build sees a selection that outlives its file.
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(5)), VEMO_OK);
    // The test ends on purpose with set 1 still selected, so that closing the file has something
    // to release.
    ASSERT_EQ(Select(file.Handle(), 1).status, VEMO_OK);
}

}  // namespace
