// Damaged member lists: record lengths that lie, member counts that run past the profile,
// value arrays cut off by the end of the file. Each query ends in a status and leaks nothing.
#include "tests/profiles/fpt_fixture.h"

namespace profiles_test {
namespace {

// Runs every member query on every position up to limit; each must end in a known status.
void QueryEverything(FileInfoHandle handle, uint32_t index, uint32_t limit) {
    // Position 0 is never valid, and callers choose limits above the real member counts, so
    // refused positions are exercised along with damaged ones. The answers are declared inside the
    // loop to start fresh for each position.
    for (uint32_t member = 0; member <= limit; ++member) {
        MemberAnswer nv, nvPlain, cp, cpPlain, byAttributes;
        uint16_t number = 0, position = 0, detail1 = 0, detail2 = 0;
        uint32_t absent = 0;
        // The same value serves as position, as member number and as all three attributes. Several
        // calls share an output variable because only the statuses are examined.
        const VemoStatus statuses[] = {
            GetNvEx(handle, index, member, &nv),
            GetNv(handle, index, member, &nvPlain),
            GetCpEx(handle, index, member, &cp),
            GetCp(handle, index, member, &cpPlain),
            GetCpByAttributesEx(handle, index, member, member, member, &byAttributes),
            VemoGetFPTNVMemberNumber(handle, index, member, &number),
            VemoGetFPTCPMemberNumber(handle, index, member, &number),
            VemoGetFPTNVIndex(handle, index, member, &position),
            VemoGetFPTCPIndex(handle, index, member, &position),
            VemoGetFPTCPArrayDetails(handle, index, member, &detail1, &detail2, &absent),
        };
        // After damage the exact status depends on which bytes happen to be read, so the check
        // only asks for a value within the range of defined statuses.
        for (VemoStatus status : statuses) {
            EXPECT_GE(status, VEMO_OK);
            EXPECT_LE(status, VEMO_ERR_EMPTY_RECORD);
        }
    }
}

// Has no SetUp that opens a file, unlike the other fixtures, because each test has to damage its
// own sample before opening it.
class FptMemberDamageTest : public ::testing::TestWithParam<int> {
  protected:
    uint8_t Version() const { return static_cast<uint8_t>(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(EveryVersion, FptMemberDamageTest, kAllVersions);

TEST_P(FptMemberDamageTest, RecordLengthPastTheEndMisplacesLaterMembers) {
    FptFile file = SampleFile(Version());
    // The position of a member follows from the lengths of the records before it. A length of
    // 65535 therefore leaves member 1 readable but puts NV member 2, and every CP member behind
    // it, past the end.
    file.entries[0]->nvMembers[0].recordLength = 0xFFFF;
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(file), VEMO_OK);
    MemberAnswer first, second, cp, found;
    EXPECT_EQ(GetNvEx(fpt.Handle(), 1, 1, &first), VEMO_OK);  // the walk is not needed for it
    EXPECT_EQ(GetNvEx(fpt.Handle(), 1, 2, &second), VEMO_ERR_SYSTEM);
    EXPECT_EQ(GetCpEx(fpt.Handle(), 1, 1, &cp), VEMO_ERR_SYSTEM);
    EXPECT_EQ(GetCpByAttributesEx(fpt.Handle(), 1, 0x0101, 0x41, 0x4142, &found), VEMO_ERR_SYSTEM);
    uint16_t position = 0;
    // Before version 3 a number is the position itself, so no record is needed and 2 is simply
    // confirmed. From version 3 the records must be searched: running off the end among the NV
    // members counts as not found, while failing to get past them to the CP members is a read
    // failure.
    EXPECT_EQ(VemoGetFPTNVIndex(fpt.Handle(), 1, 2, &position),
              Version() >= 3 ? VEMO_ERR_NOT_FOUND : VEMO_OK);
    EXPECT_EQ(VemoGetFPTCPIndex(fpt.Handle(), 1, 1, &position),
              Version() >= 3 ? VEMO_ERR_SYSTEM : VEMO_OK);
    QueryEverything(fpt.Handle(), 1, 4);
}

TEST_P(FptMemberDamageTest, ShortRecordLengthsReadInsideOtherRecords) {
    FptFile file = SampleFile(Version());
    // Lengths shorter than the record place the next member inside bytes that belong to this one.
    // What is found there is arbitrary, so only the range of statuses is checked.
    for (FptNvMember& member : file.entries[0]->nvMembers) member.recordLength = 0;
    file.entries[0]->cpMembers[0].recordLength = 1;
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(file), VEMO_OK);
    QueryEverything(fpt.Handle(), 1, 4);
}

TEST_P(FptMemberDamageTest, CountsRunningPastTheProfile) {
    FptFile file = SampleFile(Version());
    // The stored counts are the two NV parts followed by the two CP parts. 255 + 255 makes 510 the
    // highest NV position accepted, a sum that no longer fits in a byte.
    file.entries[3]->storedCounts = std::array<uint8_t, 4>{255, 255, 255, 255};  // last profile
    file.entries[0]->storedCounts = std::array<uint8_t, 4>{3, 1, 1, 2};          // one NV too many
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(file), VEMO_OK);
    MemberAnswer last, cp, found;
    // Position 510 passes the count check and fails only when the walk over the records leaves the
    // file.
    EXPECT_EQ(GetNvEx(fpt.Handle(), 4, 510, &last), VEMO_ERR_SYSTEM);
    EXPECT_EQ(GetCpEx(fpt.Handle(), 4, 1, &cp), VEMO_ERR_SYSTEM);
    EXPECT_EQ(GetCpByAttributesEx(fpt.Handle(), 4, 1, 1, 1, &found), VEMO_ERR_SYSTEM);
    uint16_t number = 0;
    // 999 exceeds 510, so versions without stored numbers refuse it outright, while later ones
    // search the records until these run out.
    EXPECT_EQ(VemoGetFPTNVIndex(fpt.Handle(), 4, 999, &number),
              Version() >= 3 ? VEMO_ERR_NOT_FOUND : VEMO_ERR_PARAMETER);
    // Position 300 is within the claimed count, and the record is looked up even in versions where
    // the number would equal the position.
    EXPECT_EQ(VemoGetFPTNVMemberNumber(fpt.Handle(), 4, 300, &number), VEMO_ERR_SYSTEM);
    QueryEverything(fpt.Handle(), 4, 3);
    // With 3 + 1 NV members claimed and three stored, position 4 lands on the first CP record and
    // the CP positions shift by one.
    QueryEverything(fpt.Handle(), 1, 5);
}

// A profile at the end of the file whose only CP member announces arrays of size bytes, of
// which only the first present is stored.
void OpenWithCutArrays(OpenedFile* fpt, uint8_t version, uint16_t size, bool firstStored) {
    // The helper returns void because a fatal assertion such as ASSERT_EQ can only be used in a
    // void function. The added profile becomes entry 5.
    FptFile file = SampleFile(version);
    FptProfile tail = Profile(40, "Tail");
    FptCpMember member = CpMember("cpBig", 1, 7, 7, 7);
    member.valueFlags = 0x0C;  // value0 and value3
    member.valueLength = size;
    if (firstStored) member.values[0] = Bytes(size, 0x5A);
    tail.cpMembers = {member};
    file.entries.push_back(tail);
    ASSERT_EQ(fpt->Open(VEMO_FILE_FPT, vemo_writer::BuildFptImage(file).Build()), VEMO_OK);
}

TEST_P(FptMemberDamageTest, ArraysCutByTheEndOfTheFileAreNotHandedOut) {
    // With nothing stored the first array already fails. With the first one stored it reads
    // completely and the second fails, which shows that an array already read is held back too.
    for (bool firstStored : {false, true}) {
        SCOPED_TRACE(firstStored ? "first array stored" : "no array stored");
        OpenedFile fpt;
        OpenWithCutArrays(&fpt, Version(), 60000, firstStored);
        MemberAnswer a, found;
        EXPECT_EQ(GetCpEx(fpt.Handle(), 5, 1, &a), VEMO_ERR_SYSTEM);
        // The length is delivered before the arrays are read, so it is valid although the call
        // fails.
        EXPECT_EQ(a.valueLength, 60000);
        for (const HandedArray& value : a.values) EXPECT_TRUE(value.Untouched());
        EXPECT_EQ(GetCpByAttributesEx(fpt.Handle(), 5, 7, 7, 7, &found), VEMO_ERR_SYSTEM);
        // The attributes match before any array is read, so the position is known in spite of the
        // failure.
        EXPECT_EQ(found.member, 1);
        for (const HandedArray& value : found.values) EXPECT_TRUE(value.Untouched());
    }
}

TEST_P(FptMemberDamageTest, FileCutInsideAMember) {
    FptFile file = SampleFile(Version());
    FptLayout layout;
    vemo_writer::FileImage image = vemo_writer::BuildFptImage(file, &layout);
    // The layout counts from 0, so [0][1] is the second NV member of the first profile. Five bytes
    // of it remain, and member 1 in front of it is complete.
    image.TruncateTo(layout.nvMembers[0][1] + 5);  // NV member 2 of "Lamp"
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(VEMO_FILE_FPT, image.Build(), false), VEMO_OK);
    MemberAnswer first, second;
    EXPECT_EQ(GetNvEx(fpt.Handle(), 1, 1, &first), VEMO_OK);
    EXPECT_EQ(first.values[1].Contents(4), (Bytes{5, 6, 7, 8}));
    EXPECT_EQ(GetNvEx(fpt.Handle(), 1, 2, &second), VEMO_ERR_SYSTEM);
    // The limit of 4 also reaches the third NV member and the CP members, which all lie behind the
    // cut.
    QueryEverything(fpt.Handle(), 1, 4);
}

}  // namespace
}  // namespace profiles_test
