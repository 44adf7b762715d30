// Fetching profiles by entry number, name and key, for every format version; the placeholder
// of empty entries; damaged record offsets and indexes.
#include <cstring>

#include "tests/profiles/fpt_fixture.h"

namespace profiles_test {
namespace {

// Opens the sample file in the format version given by the test parameter and keeps it open for
// one test. The sample holds Lamp (entry 1, key 20), an empty entry 2, Dimmer (entry 3, key 10)
// and alarm (entry 4, key 30), so neither keys nor names follow entry order. A failed open is
// fatal in SetUp, which keeps the test body from running on an unusable handle.
class FptLookupTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { ASSERT_EQ(fpt.Open(SampleFile(Version())), VEMO_OK); }
    uint8_t Version() const { return static_cast<uint8_t>(GetParam()); }

    OpenedFile fpt;
};

INSTANTIATE_TEST_SUITE_P(EveryVersion, FptLookupTest, kAllVersions);

// Shared by the lookups by number, name and key, so that all three are held to the same record.
// The values within each pair differ, for example NV counts 2 and 1 against CP counts 1 and 2, so
// swapped outputs show up.
void ExpectLampValues(const ProfileAnswer& a) {
    EXPECT_EQ(a.infoByte1, 0x11);
    EXPECT_EQ(a.infoValue1, 0x123456u);
    EXPECT_EQ(a.infoByte2, 0x22);
    EXPECT_EQ(a.infoValue2, 0xABCDEFu);
    EXPECT_EQ(a.nvCount1, 2);
    EXPECT_EQ(a.nvCount2, 1);
    EXPECT_EQ(a.cpCount1, 1);
    EXPECT_EQ(a.cpCount2, 2);
    EXPECT_EQ(a.tailByte, 0x5A);
}

TEST_P(FptLookupTest, ByEntryNumberReadsTheRecord) {
    ProfileAnswer a;
    ASSERT_EQ(GetFpt(fpt.Handle(), 1, &a), VEMO_OK);
    EXPECT_EQ(a.key, 20);
    EXPECT_STREQ(a.name, "Lamp");
    EXPECT_EQ(a.nameLength, 5);  // a stored name counts its NUL
    ExpectLampValues(a);

    // The only NV member of alarm is counted in the second part, so a reader that looks at the
    // first count alone would take the profile for one without NV members.
    ProfileAnswer alarm;
    ASSERT_EQ(GetFpt(fpt.Handle(), 4, &alarm), VEMO_OK);
    EXPECT_STREQ(alarm.name, "alarm");
    EXPECT_EQ(alarm.nvCount1, 0);
    EXPECT_EQ(alarm.nvCount2, 1);

    // Entry numbers start at 1. Zero is refused as a parameter, while 5, one past the four
    // entries, is merely not found; the member queries answer VEMO_ERR_PARAMETER for both.
    EXPECT_EQ(GetFpt(fpt.Handle(), 0, &a), VEMO_ERR_PARAMETER);
    EXPECT_EQ(GetFpt(fpt.Handle(), 5, &a), VEMO_ERR_NOT_FOUND);
    // Each output may be null, and a call that asks for nothing still succeeds.
    EXPECT_EQ(VemoGetFPT(fpt.Handle(), 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_OK);
}

TEST_P(FptLookupTest, NameThatDoesNotFitIsCutAndEndsTheRead) {
    ProfileAnswer a;
    // The length goes in as the buffer's capacity and comes back as the bytes used. Capacity 3
    // holds "La" and the NUL, so 3 is returned.
    a.nameLength = 3;
    EXPECT_EQ(GetFpt(fpt.Handle(), 1, &a), VEMO_ERR_TRUNCATED);
    EXPECT_STREQ(a.name, "La");
    EXPECT_EQ(a.nameLength, 3);
    EXPECT_EQ(a.key, 20);          // read before the name
    EXPECT_EQ(a.infoByte1, 0xEE);  // nothing after it
    EXPECT_EQ(a.nvCount1, 0xEE);

    // With capacity 0 not even the NUL fits, so the call is refused instead of reported as
    // truncated.
    a.nameLength = 0;
    EXPECT_EQ(GetFpt(fpt.Handle(), 1, &a), VEMO_ERR_PARAMETER);
    EXPECT_EQ(GetFptByKey(fpt.Handle(), 20, &a), VEMO_ERR_PARAMETER);
    // A name buffer passed without a length pointer has no known capacity and is refused as well.
    uint16_t key = 0;
    EXPECT_EQ(VemoGetFPT(fpt.Handle(), 1, &key, a.name, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_PARAMETER);
}

TEST_P(FptLookupTest, EmptyEntryGivesThePlaceholder) {
    ProfileAnswer a;
    ASSERT_EQ(GetFpt(fpt.Handle(), 2, &a), VEMO_OK);
    // The entry number is part of the placeholder, here the 2 before the tilde.
    EXPECT_STREQ(a.name, "UFPTempty2~");
    EXPECT_EQ(a.nameLength, 11);  // the placeholder does not count its NUL
    EXPECT_EQ(a.key, 0xFFFF);
    // The casts give the braced list a single element type, which the range-based for needs to
    // deduce it.
    for (uint32_t value : {uint32_t{a.infoByte1}, a.infoValue1, uint32_t{a.infoByte2}, a.infoValue2,
                           uint32_t{a.nvCount1}, uint32_t{a.nvCount2}, uint32_t{a.cpCount1},
                           uint32_t{a.cpCount2}, uint32_t{a.tailByte}}) {
        EXPECT_EQ(value, 0u);
    }

    // Capacity 8 leaves room for seven characters and the NUL. The returned 7 leaves out the NUL,
    // as for the uncut placeholder.
    ProfileAnswer cut;
    cut.nameLength = 8;
    ASSERT_EQ(GetFpt(fpt.Handle(), 2, &cut), VEMO_OK);  // never reported as truncated
    EXPECT_STREQ(cut.name, "UFPTemp");
    EXPECT_EQ(cut.nameLength, 7);

    // Enabling empty entries changes what this handle reports from here on, so it comes after the
    // placeholder checks. The status then replaces the placeholder, and key and name keep their
    // initial filler.
    ASSERT_EQ(VemoEnableEmptyEntries(fpt.Handle()), VEMO_OK);
    ProfileAnswer reported;
    EXPECT_EQ(GetFpt(fpt.Handle(), 2, &reported), VEMO_ERR_EMPTY_RECORD);
    EXPECT_EQ(reported.key, 0xEEEE);
    EXPECT_STREQ(reported.name, "untouched");
}

TEST_P(FptLookupTest, ByNameFindsStoredNamesCaseSensitively) {
    ProfileAnswer a;
    ASSERT_EQ(GetFptByName(fpt.Handle(), "Lamp", &a), VEMO_OK);
    EXPECT_EQ(a.entryNumber, 1);
    EXPECT_EQ(a.key, 20);
    ExpectLampValues(a);
    ProfileAnswer alarm;
    ASSERT_EQ(GetFptByName(fpt.Handle(), "alarm", &alarm), VEMO_OK);
    EXPECT_EQ(alarm.entryNumber, 4);
    EXPECT_EQ(alarm.key, 30);

    // The misses cover wrong case, a prefix of a stored name, a longer name, and names sorting
    // before the first (AAA before Dimmer) and after the last (zzz after alarm).
    for (const char* missing : {"lamp", "ALARM", "AAA", "Lam", "Lampe", "zzz", ""}) {
        SCOPED_TRACE(missing);
        ProfileAnswer none;
        EXPECT_EQ(GetFptByName(fpt.Handle(), missing, &none), VEMO_ERR_NOT_FOUND);
        // The filler is still there, so a failed search does not write the entry number.
        EXPECT_EQ(none.entryNumber, 0xEEEE);
    }
    EXPECT_EQ(GetFptByName(fpt.Handle(), nullptr, &a), VEMO_ERR_PARAMETER);
}

TEST_P(FptLookupTest, ByKeyUsesTheLowSixteenBits) {
    ProfileAnswer a;
    ASSERT_EQ(GetFptByKey(fpt.Handle(), 10, &a), VEMO_OK);
    EXPECT_EQ(a.entryNumber, 3);
    EXPECT_STREQ(a.name, "Dimmer");
    ProfileAnswer lamp;
    // 0x10014 cut to sixteen bits is 0x0014, which is 20, the key of Lamp.
    ASSERT_EQ(GetFptByKey(fpt.Handle(), 0x10014, &lamp), VEMO_OK);
    EXPECT_EQ(lamp.entryNumber, 1);
    EXPECT_STREQ(lamp.name, "Lamp");
    ExpectLampValues(lamp);

    // These keys lie below the smallest key, between 10 and 20, and above 30. 0xFFFF is the key
    // reported for an empty entry, yet searching for it does not find one.
    for (uint32_t missing : {0u, 15u, 31u, 0xFFFFu}) {
        ProfileAnswer none;
        EXPECT_EQ(GetFptByKey(fpt.Handle(), missing, &none), VEMO_ERR_NOT_FOUND);
    }
}

TEST(FptLookup, NamesSortAsUnsignedBytes) {
    // A byte of 0x80 or above sorts after every ASCII letter.
    FptFile file = SampleFile(2);
    // The two profiles become entries 5 and 6. By unsigned bytes the name order is Dimmer, Lamp,
    // Zone, alarm and then the name starting with 0xC3; compared as signed chars, that last one
    // would come first and the search would look on the wrong side.
    file.entries.push_back(Profile(40, "\xC3\xA9tage"));
    file.entries.push_back(Profile(50, "Zone"));
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(file), VEMO_OK);
    // Deduction turns both literals into const char pointers, so the pairs share one type although
    // the strings differ in length.
    for (auto [name, entry] : {std::pair{"\xC3\xA9tage", 5}, std::pair{"Zone", 6}}) {
        SCOPED_TRACE(entry);
        ProfileAnswer a;
        ASSERT_EQ(GetFptByName(fpt.Handle(), name, &a), VEMO_OK);
        EXPECT_EQ(a.entryNumber, entry);
    }
    ProfileAnswer none;
    // A lone first byte is only a prefix of the stored name and must not match it.
    EXPECT_EQ(GetFptByName(fpt.Handle(), "\xC3", &none), VEMO_ERR_NOT_FOUND);
}

TEST(FptLookup, PlaceholderNamesTheStandardScope) {
    FptFile file = SampleFile(2);
    file.scope = 0;
    file.userSet = true;  // the scope decides, not the magic
    // Growing the list from 4 to 12 adds empty entries 5 to 12, which also gives the placeholder a
    // two-digit number.
    file.entries.resize(12);
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(file), VEMO_OK);
    ProfileAnswer a;
    ASSERT_EQ(GetFpt(fpt.Handle(), 12, &a), VEMO_OK);
    EXPECT_STREQ(a.name, "SFPTempty12~");
}

TEST(FptLookup, UnindexedProfilesAreOnlyReachedByEntryNumber) {
    FptFile file = SampleFile(4);
    // The record stays in the file and only its index entries are left out, so entry 1 remains
    // readable by number while both searches miss it.
    file.entries[0]->indexed = false;
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(file), VEMO_OK);
    ProfileAnswer a;
    EXPECT_EQ(GetFptByName(fpt.Handle(), "Lamp", &a), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(GetFptByKey(fpt.Handle(), 20, &a), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(GetFptByName(fpt.Handle(), "alarm", &a), VEMO_OK);
    EXPECT_EQ(GetFptByKey(fpt.Handle(), 10, &a), VEMO_OK);
    EXPECT_EQ(GetFpt(fpt.Handle(), 1, &a), VEMO_OK);
}

TEST(FptLookup, FileWithoutIndexedProfilesFindsNothing) {
    FptFile file = SampleFile(4);
    for (auto& entry : file.entries) {
        // Entry 2 holds no profile and must be skipped before it is dereferenced.
        if (entry) entry->indexed = false;
    }
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(file), VEMO_OK);
    ProfileAnswer a;
    EXPECT_EQ(GetFptByName(fpt.Handle(), "Lamp", &a), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(GetFptByKey(fpt.Handle(), 20, &a), VEMO_ERR_NOT_FOUND);
}

TEST(FptLookup, UnsortedIndexMissesButNeverFails) {
    FptFile file = SampleFile(3);
    // The keys now run 30, 20, 10. Key 10 is below both the first and the middle one, so a search
    // relying on ascending order turns to the front and never reaches it. All records are still
    // readable, hence not found and not a read failure.
    file.reverseIndexes = true;  // descending: the first entry sorts after most keys
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(file), VEMO_OK);
    ProfileAnswer a;
    EXPECT_EQ(GetFptByKey(fpt.Handle(), 10, &a), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(GetFptByName(fpt.Handle(), "Dimmer", &a), VEMO_ERR_NOT_FOUND);
}

// Record offsets that point outside the file, or at a record the file cuts short, give the
// read status wherever they are used.
TEST(FptLookup, OffsetsPastTheEndGiveReadFailures) {
    // The first offset lies 16 bytes below the 32-bit limit, so adding a field position could wrap
    // round to the start of the file. The second is simply too large.
    for (uint32_t offset : {0xFFFFFFF0u, 0x00100000u}) {
        SCOPED_TRACE(offset);
        FptFile file = SampleFile(4);
        // The override is keyed by entry number, counting from 1, whereas file.entries counts from
        // 0.
        file.storedOffsets[1] = offset;
        OpenedFile fpt;
        // Opening succeeds because a bad record offset only matters once the record is read.
        ASSERT_EQ(fpt.Open(file), VEMO_OK);
        ProfileAnswer a;
        uint8_t flag = 0;
        uint16_t number = 0;
        EXPECT_EQ(GetFpt(fpt.Handle(), 1, &a), VEMO_ERR_SYSTEM);
        EXPECT_EQ(VemoGetFPTObsolete(fpt.Handle(), 1, &flag), VEMO_ERR_SYSTEM);
        EXPECT_EQ(VemoGetFPTInherit(fpt.Handle(), 1, &flag), VEMO_ERR_SYSTEM);
        EXPECT_EQ(VemoGetFPTNVMemberNumber(fpt.Handle(), 1, 1, &number), VEMO_ERR_SYSTEM);
    }
}

TEST(FptLookup, IndexEntryPastTheEndGivesReadFailure) {
    FptFile file = SampleFile(2);
    FptLayout layout;
    vemo_writer::FileImage image = vemo_writer::BuildFptImage(file, &layout);
    // The first entry of each ordered index points far past the end (large header: big-endian).
    const uint8_t farAway[] = {0x7F, 0x00, 0x00, 0x00};
    // Patching the finished image through the layout damages just these two index entries and
    // leaves the records intact.
    image.PatchAfterHeader(layout.nameIndex, farAway);
    image.PatchAfterHeader(layout.keyIndex, farAway);
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(VEMO_FILE_FPT, image.Build()), VEMO_OK);
    ProfileAnswer a;
    // Lamp and key 20 come second in their indexes, yet both searches fail: the broken first entry
    // is read on the way, and its failure is passed on instead of counting as a miss.
    EXPECT_EQ(GetFptByName(fpt.Handle(), "Lamp", &a), VEMO_ERR_SYSTEM);
    EXPECT_EQ(GetFptByKey(fpt.Handle(), 20, &a), VEMO_ERR_SYSTEM);
}

TEST(FptLookup, RecordCutShortByTheEndOfTheFile) {
    FptFile file = SampleFile(1);
    FptLayout layout;
    vemo_writer::FileImage image = vemo_writer::BuildFptImage(file, &layout);
    image.TruncateTo(layout.profiles[3] + 8);  // "alarm": key and part of the name
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(VEMO_FILE_FPT, image.Build(), false), VEMO_OK);
    ProfileAnswer a;
    EXPECT_EQ(GetFpt(fpt.Handle(), 4, &a), VEMO_ERR_SYSTEM);
    // The key precedes the cut and is already delivered, so outputs can be partly filled when the
    // status is an error.
    EXPECT_EQ(a.key, 30);
    EXPECT_EQ(GetFptByName(fpt.Handle(), "alarm", &a), VEMO_ERR_SYSTEM);
    EXPECT_EQ(GetFpt(fpt.Handle(), 1, &a), VEMO_OK);  // earlier records still read
}

}  // namespace
}  // namespace profiles_test
