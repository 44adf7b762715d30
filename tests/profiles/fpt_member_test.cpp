// NV and CP members of a profile for every format version: by position, member numbers, by
// attributes, array details and the value arrays handed out.
#include "tests/profiles/fpt_fixture.h"

namespace profiles_test {
namespace {

// Opens the sample file in the tested version for each test. Most tests use entry 1, Lamp, with
// three NV and three CP members; entry 2 is empty, entry 3 has no CP members and entry 4 has one
// NV member. Where versions differ, the expectation is chosen from NumbersStored or Version, so
// one test body covers all of them.
class FptMemberTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { ASSERT_EQ(fpt.Open(SampleFile(Version())), VEMO_OK); }
    uint8_t Version() const { return static_cast<uint8_t>(GetParam()); }
    // Below version 3 the records carry no member number, and a member's number is its position.
    bool NumbersStored() const { return Version() >= 3; }

    OpenedFile fpt;
};

INSTANTIATE_TEST_SUITE_P(EveryVersion, FptMemberTest, kAllVersions);

TEST_P(FptMemberTest, NvMemberDeliversFieldsAndAnnouncedArrays) {
    MemberAnswer a;
    ASSERT_EQ(GetNvEx(fpt.Handle(), 1, 1, &a), VEMO_OK);
    EXPECT_STREQ(a.name, "nviLampValue");
    // Twelve characters and the NUL.
    EXPECT_EQ(a.nameLength, 13);
    EXPECT_EQ(a.leadByte, 0xC1u);
    EXPECT_EQ(a.infoByte1, 1);
    EXPECT_EQ(a.infoValue1, 0x010203u);
    EXPECT_EQ(a.infoByte2, 2);
    EXPECT_EQ(a.infoValue2, 0x040506u);
    EXPECT_EQ(a.attributeByte, 0x31);
    EXPECT_EQ(a.attributeValue, 0x3132);
    EXPECT_EQ(a.flagsOrByte, 0x80);  // the array bits are cleared
    EXPECT_EQ(a.valueLength, 4);
    EXPECT_EQ(a.values[0].Contents(4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(a.values[1].Contents(4), (Bytes{5, 6, 7, 8}));
    // An array that is not announced comes back as a null pointer, provided the member has a
    // nonzero value length.
    EXPECT_EQ(a.values[2].pointer, nullptr);

    // The second member announces only the third array, which shows that an array keeps its own
    // output instead of moving up to the first free one.
    MemberAnswer fb;
    ASSERT_EQ(GetNvEx(fpt.Handle(), 1, 2, &fb), VEMO_OK);
    EXPECT_STREQ(fb.name, "nvoLampValueFb");
    EXPECT_EQ(fb.values[0].pointer, nullptr);
    EXPECT_EQ(fb.values[1].pointer, nullptr);
    EXPECT_EQ(fb.values[2].Contents(2), (Bytes{9, 10}));
}

TEST_P(FptMemberTest, ZeroValueLengthLeavesArrayOutputsAlone) {
    MemberAnswer a;  // the last NV member: flags 0x07 announce arrays, but their size is 0
    ASSERT_EQ(GetNvEx(fpt.Handle(), 1, 3, &a), VEMO_OK);
    EXPECT_STREQ(a.name, "nvoLampState");
    // All of 0x07 is cleared here, although no array is delivered.
    EXPECT_EQ(a.flagsOrByte, 0);
    EXPECT_EQ(a.valueLength, 0);
    // Untouched is not the same as null: with size 0 the array outputs are not written at all, so
    // a caller must look at the value length before using a pointer.
    for (const HandedArray& value : a.values) EXPECT_TRUE(value.Untouched());

    MemberAnswer cp;
    ASSERT_EQ(GetCpEx(fpt.Handle(), 1, 2, &cp), VEMO_OK);
    EXPECT_STREQ(cp.name, "cpSecond");
    for (const HandedArray& value : cp.values) EXPECT_TRUE(value.Untouched());
}

TEST_P(FptMemberTest, PlainNvMatchesExWithoutValue3) {
    // Member 1 has the first two arrays and member 2 only the third, so the plain call is tried
    // both without and with a value3 that it has to drop.
    for (uint32_t member : {1u, 2u}) {
        MemberAnswer ex, plain;
        ASSERT_EQ(GetNvEx(fpt.Handle(), 1, member, &ex), VEMO_OK);
        ASSERT_EQ(GetNv(fpt.Handle(), 1, member, &plain), VEMO_OK);  // value3 read and dropped
        EXPECT_STREQ(plain.name, ex.name);
        EXPECT_EQ(plain.leadByte, ex.leadByte);
        EXPECT_EQ(plain.infoValue2, ex.infoValue2);
        EXPECT_EQ(plain.attributeValue, ex.attributeValue);
        EXPECT_EQ(plain.flagsOrByte, ex.flagsOrByte);
        EXPECT_EQ(plain.valueLength, ex.valueLength);
        EXPECT_EQ(plain.values[0].Contents(4), ex.values[0].Contents(4));
        EXPECT_EQ(plain.values[1].Contents(4), ex.values[1].Contents(4));
        // The plain call has no output for value3, so the filler stays in place even for member 2,
        // which stores one.
        EXPECT_TRUE(plain.values[2].Untouched());
    }
}

TEST_P(FptMemberTest, PositionsAreCheckedAgainstBothCountParts) {
    MemberAnswer a;
    // Lamp counts 2 + 1 NV and 1 + 2 CP members, so 3 is the last valid position for both kinds
    // and 4 is the first one refused.
    EXPECT_EQ(GetNvEx(fpt.Handle(), 1, 0, &a), VEMO_ERR_PARAMETER);
    EXPECT_EQ(GetNvEx(fpt.Handle(), 1, 4, &a), VEMO_ERR_PARAMETER);
    EXPECT_EQ(GetCpEx(fpt.Handle(), 1, 0, &a), VEMO_ERR_PARAMETER);
    EXPECT_EQ(GetCpEx(fpt.Handle(), 1, 4, &a), VEMO_ERR_PARAMETER);
    EXPECT_EQ(GetCpEx(fpt.Handle(), 3, 1, &a), VEMO_ERR_PARAMETER);  // no CP members
    EXPECT_EQ(GetNvEx(fpt.Handle(), 0, 1, &a), VEMO_ERR_PARAMETER);
    EXPECT_EQ(GetNvEx(fpt.Handle(), 5, 1, &a), VEMO_ERR_PARAMETER);
    // One answer served all the refused calls, so this shows that none of them wrote the name.
    EXPECT_STREQ(a.name, "untouched");

    // The counts of alarm are 0 and 1, so position 1 is valid only if both parts are added.
    MemberAnswer alarm;  // counted only in the second part
    ASSERT_EQ(GetNvEx(fpt.Handle(), 4, 1, &alarm), VEMO_OK);
    EXPECT_STREQ(alarm.name, "nvoAlarm");
}

TEST_P(FptMemberTest, EmptyProfileEntryIsAnInternalError) {
    // The setting affects fetching the profile itself but not its members. The disabled case runs
    // first because enabling stays in force on the handle.
    for (bool enabled : {false, true}) {
        if (enabled) {
            ASSERT_EQ(VemoEnableEmptyEntries(fpt.Handle()), VEMO_OK);
        }
        MemberAnswer a;
        uint16_t number = 0;
        EXPECT_EQ(GetNvEx(fpt.Handle(), 2, 1, &a), VEMO_ERR_INTERNAL);
        EXPECT_EQ(GetCpEx(fpt.Handle(), 2, 1, &a), VEMO_ERR_INTERNAL);
        EXPECT_EQ(GetCpByAttributesEx(fpt.Handle(), 2, 0x0101, 0x41, 0x4142, &a),
                  VEMO_ERR_INTERNAL);
        EXPECT_EQ(VemoGetFPTNVIndex(fpt.Handle(), 2, 1, &number), VEMO_ERR_INTERNAL);
        EXPECT_EQ(VemoGetFPTCPMemberNumber(fpt.Handle(), 2, 1, &number), VEMO_ERR_INTERNAL);
    }
}

TEST_P(FptMemberTest, CpMemberFollowsTheLastNvMember) {
    MemberAnswer a;
    // CP records start where the NV records end, so even the first one is reached only by stepping
    // over all three NV members.
    ASSERT_EQ(GetCpEx(fpt.Handle(), 1, 1, &a), VEMO_OK);
    EXPECT_EQ(a.attributeWord, 0x0101);
    EXPECT_STREQ(a.name, "cpDefault");
    EXPECT_EQ(a.leadByte, 0xD1u);
    EXPECT_EQ(a.infoByte1, 3);
    EXPECT_EQ(a.infoValue1, 0x070809u);
    EXPECT_EQ(a.infoByte2, 4);
    EXPECT_EQ(a.infoValue2, 0x0A0B0Cu);
    EXPECT_EQ(a.attributeByte, 0x41);
    EXPECT_EQ(a.attributeValue, 0x4142);
    // NV members have their array bits cleared from this output, but for CP members the byte is
    // passed on unchanged, 0x0F with all four arrays present.
    EXPECT_EQ(a.flagsOrByte, 0x0F);  // the member byte, whole
    EXPECT_EQ(a.valueLength, 3);
    EXPECT_EQ(a.values[0].Contents(3), (Bytes{0xA0, 0xA1, 0xA2}));
    EXPECT_EQ(a.values[1].Contents(3), (Bytes{0xB0, 0xB1, 0xB2}));
    EXPECT_EQ(a.values[2].Contents(3), (Bytes{0xC0, 0xC1, 0xC2}));
    EXPECT_EQ(a.values[3].Contents(3), (Bytes{0xD0, 0xD1, 0xD2}));

    MemberAnswer plain;
    ASSERT_EQ(GetCp(fpt.Handle(), 1, 1, &plain), VEMO_OK);
    EXPECT_EQ(plain.values[2].Contents(3), (Bytes{0xC0, 0xC1, 0xC2}));
    // The plain call has no output for the fourth array.
    EXPECT_TRUE(plain.values[3].Untouched());

    MemberAnswer third;
    ASSERT_EQ(GetCpEx(fpt.Handle(), 1, 3, &third), VEMO_OK);
    EXPECT_STREQ(third.name, "cpThird");
    // Only the second of the four arrays is present, one byte long.
    EXPECT_EQ(third.values[0].pointer, nullptr);
    EXPECT_EQ(third.values[1].Contents(1), (Bytes{0xEE}));
    EXPECT_EQ(third.values[2].pointer, nullptr);
    EXPECT_EQ(third.values[3].pointer, nullptr);
}

TEST_P(FptMemberTest, MemberNumbersAreStoredFromVersion3) {
    struct Case {
        bool cp;
        uint16_t position;
        uint16_t stored;
    };
    // The stored numbers are out of order and mostly differ from the positions: NV 5, 7, 2 and CP
    // 9, 1, 3. CP number 1 belongs to position 2, so confusing number and position is noticed.
    const Case cases[] = {{false, 1, 5}, {false, 2, 7}, {false, 3, 2},
                          {true, 1, 9},  {true, 2, 1},  {true, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.cp ? "CP " : "NV ") << c.position);
        // The same table serves every version; before version 3 the stored column is ignored.
        const uint16_t expected = NumbersStored() ? c.stored : c.position;
        uint16_t number = 0, position = 0;
        const auto getNumber = c.cp ? VemoGetFPTCPMemberNumber : VemoGetFPTNVMemberNumber;
        const auto getPosition = c.cp ? VemoGetFPTCPIndex : VemoGetFPTNVIndex;
        ASSERT_EQ(getNumber(fpt.Handle(), 1, c.position, &number), VEMO_OK);
        EXPECT_EQ(number, expected);
        // Looking up the number just obtained must lead back to the position it came from.
        ASSERT_EQ(getPosition(fpt.Handle(), 1, expected, &position), VEMO_OK);
        EXPECT_EQ(position, c.position);
    }
}

TEST_P(FptMemberTest, NumbersWithoutAMember) {
    uint16_t position = 0xEEEE;
    // From version 3 any number may be asked for and is searched among the records. Before that
    // the number is a position, so one outside 1 to 3 is an invalid parameter.
    const VemoStatus missing = NumbersStored() ? VEMO_ERR_NOT_FOUND : VEMO_ERR_PARAMETER;
    EXPECT_EQ(VemoGetFPTNVIndex(fpt.Handle(), 1, 0, &position), missing);
    EXPECT_EQ(VemoGetFPTNVIndex(fpt.Handle(), 1, 4, &position), missing);
    EXPECT_EQ(VemoGetFPTCPIndex(fpt.Handle(), 1, 4, &position), missing);
    EXPECT_EQ(VemoGetFPTCPIndex(fpt.Handle(), 3, 1, &position), missing);  // no CP members
    // Checked before the next call, which does write the position in versions without stored
    // numbers.
    EXPECT_EQ(position, 0xEEEE);
    // From version 3 a number equal to a position finds the member that carries it.
    ASSERT_EQ(VemoGetFPTNVIndex(fpt.Handle(), 1, 3, &position),
              NumbersStored() ? missing : VEMO_OK);
    uint16_t number = 0;
    // These two calls take positions, which are checked against the counts in every version, so
    // the status does not depend on stored numbers.
    EXPECT_EQ(VemoGetFPTNVMemberNumber(fpt.Handle(), 1, 4, &number), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetFPTCPMemberNumber(fpt.Handle(), 1, 0, &number), VEMO_ERR_PARAMETER);
}

TEST_P(FptMemberTest, ByAttributesFindsTheFirstMatch) {
    MemberAnswer a;
    // All three attributes have to match, and the search stops at the lowest position where they
    // do.
    ASSERT_EQ(GetCpByAttributesEx(fpt.Handle(), 1, 0x0202, 0x42, 0x0007, &a), VEMO_OK);
    EXPECT_EQ(a.member, 2);  // cpThird matches as well, later
    EXPECT_STREQ(a.name, "cpSecond");
    EXPECT_EQ(a.valueLength, 0);
    // Unlike the fetch by position, the search by attributes sets the array outputs to null when
    // the value length is 0.
    for (const HandedArray& value : a.values) EXPECT_EQ(value.pointer, nullptr);

    MemberAnswer first;  // only the low bits of each attribute count
    // The first and third attributes are cut to 16 bits and the second to 8: 0x30101 becomes
    // 0x0101, 0x141 becomes 0x41 and 0x14142 becomes 0x4142.
    ASSERT_EQ(GetCpByAttributesEx(fpt.Handle(), 1, 0x30101, 0x141, 0x14142, &first), VEMO_OK);
    EXPECT_EQ(first.member, 1);
    EXPECT_STREQ(first.name, "cpDefault");
    EXPECT_EQ(first.leadByte, 0xD1u);
    EXPECT_EQ(first.infoValue2, 0x0A0B0Cu);
    EXPECT_EQ(first.flagsOrByte, 0x0F);
    EXPECT_EQ(first.valueLength, 3);
    EXPECT_EQ(first.values[0].Contents(3), (Bytes{0xA0, 0xA1, 0xA2}));
    EXPECT_EQ(first.values[3].Contents(3), (Bytes{0xD0, 0xD1, 0xD2}));

    MemberAnswer plain;
    ASSERT_EQ(GetCpByAttributes(fpt.Handle(), 1, 0x0101, 0x41, 0x4142, &plain), VEMO_OK);
    EXPECT_EQ(plain.values[2].Contents(3), (Bytes{0xC0, 0xC1, 0xC2}));
    EXPECT_TRUE(plain.values[3].Untouched());

    MemberAnswer none;
    // Two attributes fit cpSecond and only the last differs, which is enough for a miss.
    EXPECT_EQ(GetCpByAttributesEx(fpt.Handle(), 1, 0x0202, 0x42, 0x0008, &none),
              VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(GetCpByAttributesEx(fpt.Handle(), 4, 0, 0, 0, &none), VEMO_ERR_NOT_FOUND);
    // The position is written only when a member was found.
    EXPECT_EQ(none.member, 0xEEEE);
}

TEST_P(FptMemberTest, ArrayDetailsFromVersion4) {
    uint16_t detail1 = 0xEEEE, detail2 = 0xEEEE;
    uint32_t absent = 0xEEEE;
    ASSERT_EQ(VemoGetFPTCPArrayDetails(fpt.Handle(), 1, 1, &detail1, &detail2, &absent), VEMO_OK);
    // Older versions store no details. The call still succeeds and reports this through the absent
    // flag, with both details set to 0.
    if (Version() >= 4) {
        EXPECT_EQ(detail1, 4);
        EXPECT_EQ(detail2, 16);
        EXPECT_EQ(absent, 0u);
    } else {
        EXPECT_EQ(detail1, 0);
        EXPECT_EQ(detail2, 0);
        EXPECT_EQ(absent, 1u);
    }
    // The filler is restored so that the values below must come from the failing call itself,
    // which sets its outputs to absent even for a refused position.
    detail1 = detail2 = 0xEEEE;
    absent = 0xEEEE;
    EXPECT_EQ(VemoGetFPTCPArrayDetails(fpt.Handle(), 1, 4, &detail1, &detail2, &absent),
              VEMO_ERR_PARAMETER);
    EXPECT_EQ(detail1, 0);
    EXPECT_EQ(detail2, 0);
    EXPECT_EQ(absent, 1u);
    EXPECT_EQ(VemoGetFPTCPArrayDetails(fpt.Handle(), 1, 1, nullptr, nullptr, nullptr), VEMO_OK);
}

TEST_P(FptMemberTest, NameThatDoesNotFitEndsTheRead) {
    MemberAnswer nv;
    // Capacity 4 holds three characters and the NUL. Everything read after the name keeps its
    // filler, including the value length and the arrays.
    nv.nameLength = 4;
    EXPECT_EQ(GetNvEx(fpt.Handle(), 1, 1, &nv), VEMO_ERR_TRUNCATED);
    EXPECT_STREQ(nv.name, "nvi");
    EXPECT_EQ(nv.nameLength, 4);
    EXPECT_EQ(nv.leadByte, 0xEEEEEEEEu);
    EXPECT_EQ(nv.valueLength, 0xEEEE);
    for (const HandedArray& value : nv.values) EXPECT_TRUE(value.Untouched());

    MemberAnswer cp;
    cp.nameLength = 3;
    EXPECT_EQ(GetCpEx(fpt.Handle(), 1, 1, &cp), VEMO_ERR_TRUNCATED);
    EXPECT_EQ(cp.attributeWord, 0x0101);  // delivered before the name
    EXPECT_EQ(cp.leadByte, 0xEEEEEEEEu);

    MemberAnswer found;
    found.nameLength = 3;
    EXPECT_EQ(GetCpByAttributesEx(fpt.Handle(), 1, 0x0101, 0x41, 0x4142, &found),
              VEMO_ERR_TRUNCATED);
    // The position of the match is delivered before the name is copied, so a caller can retry with
    // a larger buffer by position.
    EXPECT_EQ(found.member, 1);
    EXPECT_STREQ(found.name, "cp");
    EXPECT_EQ(found.valueLength, 0xEEEE);
    for (const HandedArray& value : found.values) EXPECT_TRUE(value.Untouched());
}

TEST(FptMembers, NullOutputsStillReadEveryArray) {
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(SampleFile(4)), VEMO_OK);
    EXPECT_EQ(
        VemoGetFPTNVEx(fpt.Handle(), 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        VEMO_OK);
    EXPECT_EQ(VemoGetFPTCPEx(fpt.Handle(), 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
              VEMO_OK);
    // A name buffer without its length is refused when the name is delivered.
    char name[16];
    EXPECT_EQ(
        VemoGetFPTNVEx(fpt.Handle(), 1, 1, name, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        VEMO_ERR_PARAMETER);
}

TEST(FptMembers, InvalidHandleLeavesTheArrayDetailsAbsent) {
    uint16_t detail1 = 0xEEEE, detail2 = 0xEEEE, number = 0;
    // Starts at 0 so that the 1 expected below can only come from the call, which sets its outputs
    // before giving up on the handle.
    uint32_t absent = 0;
    EXPECT_EQ(VemoGetFPTCPArrayDetails(nullptr, 1, 1, &detail1, &detail2, &absent),
              VEMO_ERR_HANDLE);
    EXPECT_EQ(detail1, 0);
    EXPECT_EQ(detail2, 0);
    EXPECT_EQ(absent, 1u);
    MemberAnswer a;
    EXPECT_EQ(GetNvEx(nullptr, 1, 1, &a), VEMO_ERR_HANDLE);
    EXPECT_EQ(VemoGetFPTNVIndex(nullptr, 1, 1, &number), VEMO_ERR_HANDLE);
}

}  // namespace
}  // namespace profiles_test
