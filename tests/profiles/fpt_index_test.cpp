// Opening FPT files of every format version: the index, entry checks, free entry numbers and
// the obsolete and inherit flags; damaged indexes.
#include "testing/temp_dir.h"
#include "tests/profiles/fpt_fixture.h"
#include "writer/language_writer.h"

namespace profiles_test {
namespace {

// Opens FPT files and checks what their index answers. A test describes a file as an FptFile,
// mostly through SampleFile, and OpenedFile opens it and holds the handle for the queries. Tests
// on this fixture run once for each format version, because the flag answers depend on it; the
// others choose their own file. Damage comes from stored counts that disagree with the entries, or
// from changing the image after it is built.
class FptIndexTest : public ::testing::TestWithParam<int> {
  protected:
    // kAllVersions lists plain ints, hence the int parameter; the values 1 to 4 fit the byte that
    // SampleFile takes.
    uint8_t Version() const { return static_cast<uint8_t>(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(EveryVersion, FptIndexTest, kAllVersions);

TEST_P(FptIndexTest, FileInfoReportsInfoWordsAndCount) {
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(SampleFile(Version())), VEMO_OK);
    uint16_t w1[7] = {}, w2[7] = {}, count = 0;
    ASSERT_EQ(
        VemoGetFPTFileInfo(fpt.Handle(), &w1[0], &w1[1], &w1[2], &w1[3], &w1[4], &w1[5], &w1[6],
                           &w2[0], &w2[1], &w2[2], &w2[3], &w2[4], &w2[5], &w2[6], &count),
        VEMO_OK);
    const FptFile sample = SampleFile(Version());
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(w1[i], sample.infoWords1[i]);
        EXPECT_EQ(w2[i], sample.infoWords2[i]);
    }
    // Entry 2 is empty and still counts: this is the number of entry numbers, not of profiles in
    // use.
    EXPECT_EQ(count, 4);
    // Each output may be null, so a caller can ask for just the ones it needs.
    EXPECT_EQ(VemoGetFPTFileInfo(fpt.Handle(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
              VEMO_OK);
}

TEST_P(FptIndexTest, ValidateChecksEntryNumbers) {
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(SampleFile(Version())), VEMO_OK);
    // Three refusals are kept apart: 0 is a bad parameter, 2 lies within the index but is empty,
    // and 5 is past the four entries.
    EXPECT_EQ(VemoValidateFPT(fpt.Handle(), 0), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoValidateFPT(fpt.Handle(), 1), VEMO_OK);
    EXPECT_EQ(VemoValidateFPT(fpt.Handle(), 2), VEMO_ERR_EMPTY_RECORD);
    EXPECT_EQ(VemoValidateFPT(fpt.Handle(), 4), VEMO_OK);
    EXPECT_EQ(VemoValidateFPT(fpt.Handle(), 5), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoValidateFPT(fpt.Handle(), 0x10001), VEMO_OK);  // only the low 16 bits count
    // Enabling empty entries changes nothing for this check, unlike for the flag queries, where it
    // turns an answer into an error.
    ASSERT_EQ(VemoEnableEmptyEntries(fpt.Handle()), VEMO_OK);
    EXPECT_EQ(VemoValidateFPT(fpt.Handle(), 2), VEMO_ERR_EMPTY_RECORD);
}

TEST_P(FptIndexTest, FlagsFollowTheFormatVersion) {
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(SampleFile(Version())), VEMO_OK);
    uint8_t obsolete = 0xEE, inherit = 0xEE;
    ASSERT_EQ(VemoGetFPTObsolete(fpt.Handle(), 1, &obsolete), VEMO_OK);
    ASSERT_EQ(VemoGetFPTInherit(fpt.Handle(), 1, &inherit), VEMO_OK);
    // Lamp has both flags set at every version, so a 0 comes from the format. Version 1 gives 0
    // and 0, version 2 gives 1 and 0, and versions 3 and 4 give 1 and 1.
    EXPECT_EQ(obsolete, Version() >= 2 ? 1 : 0);
    EXPECT_EQ(inherit, Version() >= 3 ? 1 : 0);
    // From version 2 on obsolete still holds 1 from Lamp, so the 0 expected for Dimmer has to be
    // written by this call.
    ASSERT_EQ(VemoGetFPTObsolete(fpt.Handle(), 3, &obsolete), VEMO_OK);
    ASSERT_EQ(VemoGetFPTInherit(fpt.Handle(), 3, &inherit), VEMO_OK);
    EXPECT_EQ(obsolete, 0);
    EXPECT_EQ(inherit, 0);

    // Number 5 is the first past the end. It is a parameter error here, whereas VemoValidateFPT
    // answers not found.
    for (uint32_t bad : {0u, 5u}) {
        EXPECT_EQ(VemoGetFPTObsolete(fpt.Handle(), bad, &obsolete), VEMO_ERR_PARAMETER);
        EXPECT_EQ(VemoGetFPTInherit(fpt.Handle(), bad, &inherit), VEMO_ERR_PARAMETER);
    }
    EXPECT_EQ(VemoGetFPTObsolete(fpt.Handle(), 1, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetFPTInherit(fpt.Handle(), 1, nullptr), VEMO_ERR_PARAMETER);
}

TEST_P(FptIndexTest, EmptyEntryCountsAsObsoleteAndInherited) {
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(SampleFile(Version())), VEMO_OK);
    uint8_t obsolete = 0xEE, inherit = 0xEE;
    ASSERT_EQ(VemoGetFPTObsolete(fpt.Handle(), 2, &obsolete), VEMO_OK);
    ASSERT_EQ(VemoGetFPTInherit(fpt.Handle(), 2, &inherit), VEMO_OK);
    // Formats without the byte answer 0 before looking at the entry.
    EXPECT_EQ(obsolete, Version() >= 2 ? 1 : 0);
    EXPECT_EQ(inherit, Version() >= 3 ? 1 : 0);

    ASSERT_EQ(VemoEnableEmptyEntries(fpt.Handle()), VEMO_OK);
    // Once empty entries are enabled, the flag of entry 2 is refused instead of being reported as
    // 1. Versions without the byte still succeed, as they do not get as far as the entry.
    EXPECT_EQ(VemoGetFPTObsolete(fpt.Handle(), 2, &obsolete),
              Version() >= 2 ? VEMO_ERR_EMPTY_RECORD : VEMO_OK);
    EXPECT_EQ(VemoGetFPTInherit(fpt.Handle(), 2, &inherit),
              Version() >= 3 ? VEMO_ERR_EMPTY_RECORD : VEMO_OK);
}

TEST(FptFindEmpty, FindsTheFirstFreeEntryNumber) {
    struct Case {
        const char* what;
        // Element i stands for entry i + 1, since entry numbers start at 1. In the last case
        // element 2 is false, so entry 3 is the free one.
        std::vector<bool> used;
        uint16_t expected;
    };
    const Case cases[] = {
        {"no profiles", {}, 1},
        {"entries 1 to 5 used", {true, true, true, true, true}, 6},
        {"entry 3 empty", {true, true, false, true}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FptFile file;
        for (size_t i = 0; i < c.used.size(); ++i) {
            if (c.used[i]) {
                // The position serves as key and name, so no two profiles are alike: entry 1 is P0
                // with key 0.
                file.entries.push_back(Profile(uint16_t(i), "P" + std::to_string(i)));
            } else {
                file.entries.push_back(std::nullopt);
            }
        }
        OpenedFile fpt;
        ASSERT_EQ(fpt.Open(file), VEMO_OK);
        uint16_t index = 0xEEEE;
        EXPECT_EQ(VemoFindEmptyFPT(fpt.Handle(), &index), VEMO_OK);
        EXPECT_EQ(index, c.expected);
        EXPECT_EQ(VemoFindEmptyFPT(fpt.Handle(), nullptr), VEMO_OK);
    }
}

// Entry numbers have 16 bits, so with 65535 entries in use there is no next number to offer.
TEST(FptFindEmpty, FullTableHasNoFreeNumber) {
    // 65535 used entries, all pointing at the same place (no record is read).
    FptFile file;
    // The entries stay empty so that no records have to be built; the stored offsets set next are
    // what makes them count as used.
    file.entries.assign(0xFFFF, std::nullopt);
    // The counter is wider than an entry number on purpose: 16 bits would wrap from 0xFFFF to 0
    // and the loop would never end.
    for (uint32_t entry = 1; entry <= 0xFFFF; ++entry) file.storedOffsets[uint16_t(entry)] = 900;
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(file), VEMO_OK);
    uint16_t index = 0xEEEE;
    EXPECT_EQ(VemoFindEmptyFPT(fpt.Handle(), &index), VEMO_ERR_NOT_FOUND);
    // A failed search replaces the marker with 0, which is not a valid entry number.
    EXPECT_EQ(index, 0);
}

TEST(FptHandles, InvalidHandlesAreRefused) {
    OpenedFile fpt;
    ASSERT_EQ(fpt.Open(SampleFile(4)), VEMO_OK);
    // The value is copied before the close, because the loop needs the old handle after the file
    // is gone.
    FileInfoHandle closed = fpt.Handle();
    ASSERT_EQ(fpt.Close(), VEMO_OK);
    for (FileInfoHandle handle : {closed, static_cast<FileInfoHandle>(nullptr)}) {
        uint16_t index = 0xEEEE;
        uint8_t flag = 0;
        EXPECT_EQ(VemoValidateFPT(handle, 1), VEMO_ERR_HANDLE);
        EXPECT_EQ(VemoFindEmptyFPT(handle, &index), VEMO_ERR_HANDLE);
        // The output is cleared even when the handle itself is refused.
        EXPECT_EQ(index, 0);
        EXPECT_EQ(VemoGetFPTObsolete(handle, 1, &flag), VEMO_ERR_HANDLE);
        EXPECT_EQ(VemoGetFPTFileInfo(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr),
                  VEMO_ERR_HANDLE);
    }
}

TEST(FptHandles, OtherKindsAreNotFptFiles) {
    vemo_testing::TempDir dir;
    const std::string path = dir.File("strings.eng");
    vemo_writer::LanguageFile strings;
    strings.strings = {vemo_writer::Text("text")};
    ASSERT_TRUE(vemo_writer::WriteLanguageFile(path, strings));
    FileInfoHandle handle = nullptr;
    // No OpenedFile holds this handle, so the checks after this line use EXPECT: they let the test
    // run on to VemoCloseFile.
    ASSERT_EQ(VemoOpenFile(path.c_str(), VEMO_FILE_LANGUAGE, 0, 1, &handle), VEMO_OK);
    uint16_t number = 0xEEEE, detail1 = 0, detail2 = 0;
    uint8_t flag = 0;
    uint32_t absent = 0;
    ProfileAnswer profile;
    MemberAnswer member;
    // The queries run in the order listed and share profile and member, so a name written by one
    // of them would show in the checks after the loop.
    const VemoStatus statuses[] = {
        VemoValidateFPT(handle, 1),
        VemoFindEmptyFPT(handle, &number),
        VemoGetFPTObsolete(handle, 1, &flag),
        VemoGetFPTInherit(handle, 1, &flag),
        GetFpt(handle, 1, &profile),
        GetFptByName(handle, "text", &profile),
        GetFptByKey(handle, 1, &profile),
        GetNvEx(handle, 1, 1, &member),
        GetCpEx(handle, 1, 1, &member),
        GetCpByAttributesEx(handle, 1, 0, 0, 0, &member),
        VemoGetFPTNVMemberNumber(handle, 1, 1, &number),
        VemoGetFPTCPIndex(handle, 1, 1, &number),
        VemoGetFPTCPArrayDetails(handle, 1, 1, &detail1, &detail2, &absent),
    };
    for (VemoStatus status : statuses) EXPECT_EQ(status, VEMO_ERR_NOT_FPT_FILE);
    EXPECT_STREQ(profile.name, "untouched");
    EXPECT_STREQ(member.name, "untouched");
    EXPECT_EQ(VemoCloseFile(handle), VEMO_OK);
}

// Damaged indexes fail the open with a status and leave nothing open.
TEST(FptDamagedIndex, OpenFails) {
    struct Case {
        const char* what;
        uint8_t version;
        // When unset, the writer's own number stays in the file; a value here is stored even
        // though it disagrees with the entries.
        std::optional<uint16_t> storedCount;
        std::optional<uint16_t> storedUnindexed;
        bool cutInTables;
    };
    const Case cases[] = {
        {"count far larger than the file", 4, 60000, std::nullopt, false},
        {"count far larger than the file, small header", 1, 0xFFFF, std::nullopt, false},
        {"more unindexed entries than entries", 4, std::nullopt, 5, false},
        {"file ends inside the key index", 3, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FptFile file = SampleFile(c.version);
        file.storedCount = c.storedCount;
        file.storedUnindexed = c.storedUnindexed;
        FptLayout layout;
        vemo_writer::FileImage image = vemo_writer::BuildFptImage(file, &layout);
        // The cut falls six bytes into the key index and keeps what lies before that offset. It
        // has to come before Build, which delivers the bytes to open.
        if (c.cutInTables) image.TruncateTo(layout.keyIndex + 6);
        OpenedFile fpt;
        EXPECT_EQ(fpt.Open(VEMO_FILE_FPT, image.Build(), false), VEMO_ERR_SYSTEM);
        EXPECT_EQ(fpt.Handle(), nullptr);
    }
}

// Apart from the magic this is a good version 2 file, so the status comes from the magic alone. It
// differs from the system error that damaged indexes give.
TEST(FptDamagedIndex, WrongMagicIsNotAnFptFile) {
    vemo_writer::FileImage image = vemo_writer::BuildFptImage(SampleFile(2));
    image.Header().magic = "SRES";
    OpenedFile fpt;
    EXPECT_EQ(fpt.Open(VEMO_FILE_FPT, image.Build()), VEMO_ERR_NOT_FPT_FILE);
}

}  // namespace
}  // namespace profiles_test
