// The dependency code of a device over real resource directories: which files count, how the
// code is made of them, and what changes it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/allocation_failure.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/catalog_writer.h"
#include "writer/file_writer.h"
#include "writer/format_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"

namespace {

using namespace vemo_testing;
using namespace vemo_writer;
using ProgramId = std::array<uint8_t, 8>;

// The device: manufacturer 0x0_0001 (byte 0 low bits 0, bytes 1 and 2), class 0x0203.
constexpr ProgramId kDevice = {0x90, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
// Differs from kDevice in byte 2 alone, which scope 3 compares. A file of one maker therefore does
// not apply to the other's device, while a standard file applies to both.
constexpr ProgramId kOtherMaker = {0x90, 0x00, 0x07, 0x02, 0x03, 0x04, 0x05, 0x06};

// The profile count is the means of changing the file's size: more entries make a longer file with
// the same scope and program ID. Scope 0 leaves userSet false.
FptFile Profiles(const ProgramId& programId, uint8_t scope, size_t profileCount) {
    FptFile file;
    file.userSet = scope != 0;
    file.scope = scope;
    file.programId = programId;
    for (size_t i = 0; i < profileCount; ++i) {
        FptProfile profile;
        profile.key = static_cast<uint16_t>(100 + i);
        profile.name = "Profile" + std::to_string(i);
        file.entries.push_back(profile);
    }
    return file;
}

// The version is set in the header before Build turns the image into bytes; set afterwards it
// would not reach the file.
bool WriteFpt(const std::string& path, const FptFile& file, uint16_t dataVersionMajor = 1) {
    FileImage image = BuildFptImage(file);
    image.Header().dataVersionMajor = dataVersionMajor;
    return WriteFileBytes(path, image.Build());
}

// Appends the low bytes first and drops whatever exceeds the width: 0x0102 at width 2 becomes 02
// 01, and a file size at width 4 keeps its low 32 bits.
void StoreLittleEndian(std::vector<uint8_t>* bytes, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The code worked out from the catalog's entries and the files on disk.
uint32_t ExpectedCode(FileInfoHandle catalog, const ProgramId& device) {
    // Holds the language, type and FPT counts in the order of their kind numbers, so that kind -
    // VEMO_FILE_LANGUAGE picks the right one. The format count is not requested because format
    // files are no part of the code.
    uint16_t counts[3] = {};
    EXPECT_EQ(
        VemoGetCatalogInfo(catalog, nullptr, nullptr, &counts[0], &counts[1], &counts[2], nullptr),
        VEMO_OK);
    uint16_t pathCrc = 0, stateCrc = 0;
    for (uint32_t kind = VEMO_FILE_LANGUAGE; kind <= VEMO_FILE_FPT; ++kind) {
        // Catalog entries are numbered from 1. The order of the visits matters, since each
        // checksum continues from the one before it.
        for (uint32_t index = 1; index <= counts[kind - VEMO_FILE_LANGUAGE]; ++index) {
            uint8_t scope = 0, minor = 0;
            uint16_t major = 0;
            uint8_t* programIdTemplate = nullptr;
            char path[300] = {};
            uint16_t length = sizeof path;
            EXPECT_EQ(VemoCatalogGetFile(catalog, kind, index, &scope, &programIdTemplate, nullptr,
                                         &major, &minor, nullptr, path, &length),
                      VEMO_OK);
            bool matches = VemoMatchProgID(scope, programIdTemplate, device.data()) == VEMO_OK;
            // Freed before the mismatch check, so that skipping an entry does not leak its
            // template.
            VemoFreeByteArray(programIdTemplate);
            if (!matches) continue;
            std::string text = path;
            // The terminator is part of the checksum, hence size() + 1. Passing pathCrc back in
            // chains the paths of the matching files into one value.
            pathCrc = Crc16Arc({reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1},
                               pathCrc);
            struct stat info {};
            EXPECT_EQ(::stat(text.c_str(), &info), 0);
            // The record has 23 bytes: 2 for major, 1 for minor, 4 for the size and 8 for each of
            // the two times. The version comes from the catalog entry, but the size and times come
            // from the disk at this moment.
            std::vector<uint8_t> state;
            StoreLittleEndian(&state, major, 2);
            StoreLittleEndian(&state, minor, 1);
            StoreLittleEndian(&state, static_cast<uint64_t>(info.st_size), 4);
            StoreLittleEndian(&state, static_cast<uint64_t>(info.st_mtime), 8);
            StoreLittleEndian(&state, static_cast<uint64_t>(info.st_ctime), 8);
            stateCrc = Crc16Arc(state, stateCrc);
        }
    }
    // Paths fill the high half and file states the low half: 0x1234 and 0xABCD give 0x1234ABCD.
    // Both start at 0, so a device without matching files gets code 0.
    return static_cast<uint32_t>(pathCrc) << 16 | stateCrc;
}

// A resource directory with a standard language file, an FPT file of the device's maker, one
// of another maker and a format file of the device's model.
class DependencyCodeTest : public ::testing::Test {
  protected:
    // The counts are asserted so that a file the catalog did not take in stops the test here,
    // instead of showing up later as an unexplained difference between codes.
    void SetUp() override {
        LanguageFile language;
        language.strings = {Text("hello")};
        ASSERT_TRUE(WriteLanguageFile(temp_.File("STANDARD.ENU"), language));
        ASSERT_TRUE(WriteFpt(DevicePath(), Profiles(kDevice, 3, 1)));
        ASSERT_TRUE(WriteFpt(temp_.File("OTHER.FPT"), Profiles(kOtherMaker, 3, 1)));
        ASSERT_TRUE(WriteFormatFile(temp_.File("DEVICE.FMT"),
                                    FormatHeaderSpec{.programTemplate = kDevice, .scope = 6}));
        ASSERT_EQ(VemoOpenCatalog(temp_.Path().c_str(), 0, &catalog_), VEMO_OK);
        uint16_t languages = 0, fpts = 0, formats = 0;
        ASSERT_EQ(
            VemoGetCatalogInfo(catalog_, nullptr, nullptr, &languages, nullptr, &fpts, &formats),
            VEMO_OK);
        ASSERT_EQ(languages, 1);
        ASSERT_EQ(fpts, 2);
        ASSERT_EQ(formats, 1);
    }
    // A test that closes the catalog itself must set catalog_ to null, or it would be closed a
    // second time here.
    void TearDown() override {
        if (catalog_ != nullptr) {
            EXPECT_EQ(VemoCloseCatalog(catalog_), VEMO_OK);
        }
    }

    std::string DevicePath() { return temp_.File("DEVICE.FPT"); }

    // The start value is returned if the call fails without writing a code, in addition to the
    // failed expectation.
    uint32_t Code(const ProgramId& device = kDevice) {
        uint32_t code = 0xDEADBEEF;
        EXPECT_EQ(VemoCatalogDependencyCode(catalog_, device.data(), &code), VEMO_OK);
        return code;
    }

    // Moves the file's modification time (and with it its status-change time).
    void Touch(const std::string& path, int seconds) {
        auto when = std::filesystem::last_write_time(path);
        // The code counts whole seconds, so the shift has to be at least one second to be sure of
        // showing.
        std::filesystem::last_write_time(path, when + std::chrono::seconds(seconds));
    }

    TempDir temp_;
    FileInfoHandle catalog_ = nullptr;
};

TEST_F(DependencyCodeTest, CodeIsMadeOfTheMatchingLanguageTypeAndFptFiles) {
    uint32_t code = Code();
    EXPECT_EQ(code, ExpectedCode(catalog_, kDevice));
    EXPECT_NE(code >> 16, 0u);
    // The other maker's device shares the standard language file only.
    uint32_t other = Code(kOtherMaker);
    EXPECT_EQ(other, ExpectedCode(catalog_, kOtherMaker));
    EXPECT_NE(other, code);
    // The catalog written back and opened read-only gives the same code.
    ASSERT_EQ(VemoCloseCatalog(catalog_), VEMO_OK);
    // Cleared before reopening: if the open fails, the assertion leaves the test and TearDown must
    // not see the closed handle.
    catalog_ = nullptr;
    ASSERT_EQ(VemoOpenCatalog(temp_.Path().c_str(), 1, &catalog_), VEMO_OK);
    EXPECT_EQ(Code(), code);
}

// The catalog is not refreshed between the steps, so each change in the code comes from the state
// of the files on disk. The high half stays because the set of matching paths does.
TEST_F(DependencyCodeTest, RewritingAMatchingFileChangesTheLowHalfOnly) {
    uint32_t before = Code();
    // Another size.
    ASSERT_TRUE(WriteFpt(DevicePath(), Profiles(kDevice, 3, 4)));
    uint32_t rewritten = Code();
    EXPECT_EQ(rewritten >> 16, before >> 16);
    EXPECT_NE(rewritten & 0xFFFF, before & 0xFFFF);
    EXPECT_EQ(rewritten, ExpectedCode(catalog_, kDevice));
    // The same size, another time stamp.
    Touch(DevicePath(), -3600);
    uint32_t touched = Code();
    EXPECT_EQ(touched >> 16, before >> 16);
    EXPECT_NE(touched, rewritten);
    // A file that does not apply to the device changes nothing, nor does a format file.
    Touch(temp_.File("OTHER.FPT"), -7200);
    // The 5000-character body changes the size of a file that does match the device at scope 6, so
    // only its kind can keep it out of the code.
    ASSERT_TRUE(WriteFormatFile(
        temp_.File("DEVICE.FMT"),
        FormatHeaderSpec{.programTemplate = kDevice, .scope = 6, .body = std::string(5000, '!')}));
    EXPECT_EQ(Code(), touched);
}

TEST_F(DependencyCodeTest, RefreshOverUnchangedFilesKeepsTheCode) {
    uint32_t before = Code();
    ASSERT_EQ(VemoCatalogRefresh(catalog_), VEMO_OK);
    EXPECT_EQ(Code(), before);
    // A new data version is taken in by the refresh.
    ASSERT_TRUE(WriteFpt(DevicePath(), Profiles(kDevice, 3, 1), 2));
    // The time is moved before the code is taken, so size and times are the same on both sides of
    // the refresh. What differs is the version in the catalog entry, 1 before and 2 after.
    Touch(DevicePath(), -3600);
    uint32_t stamped = Code();
    ASSERT_EQ(VemoCatalogRefresh(catalog_), VEMO_OK);
    uint32_t refreshed = Code();
    EXPECT_EQ(refreshed >> 16, before >> 16);
    EXPECT_NE(refreshed, stamped);
    EXPECT_EQ(refreshed, ExpectedCode(catalog_, kDevice));
}

TEST_F(DependencyCodeTest, StaleCatalogAndVanishedFileFailWithoutACode) {
    // A file that went away since the refresh.
    std::filesystem::remove(DevicePath());
    uint32_t code = 0x12345678;
    EXPECT_EQ(VemoCatalogDependencyCode(catalog_, kDevice.data(), &code), VEMO_ERR_SYSTEM);
    // A null code pointer is allowed, and the files are still examined: the missing file is
    // reported here, and the call for the other maker below succeeds.
    EXPECT_EQ(VemoCatalogDependencyCode(catalog_, kDevice.data(), nullptr), VEMO_ERR_SYSTEM);
    EXPECT_EQ(code, 0x12345678u);
    // ... but it does not count for a device it does not apply to.
    EXPECT_EQ(VemoCatalogDependencyCode(catalog_, kOtherMaker.data(), nullptr), VEMO_OK);

    TempDir more;
    ASSERT_EQ(VemoCatalogAddDir(catalog_, more.Path().c_str()), VEMO_OK);
    // The same device succeeded just before the directory was added, so the stale state is the one
    // thing that can refuse it now.
    EXPECT_EQ(VemoCatalogDependencyCode(catalog_, kOtherMaker.data(), &code),
              VEMO_ERR_STALE_CATALOG);
    EXPECT_EQ(code, 0x12345678u);
    ASSERT_EQ(VemoCatalogRefresh(catalog_), VEMO_OK);
    // The refresh has dropped the vanished FPT file, so the code now rests on the language file
    // alone.
    EXPECT_EQ(VemoCatalogDependencyCode(catalog_, kDevice.data(), &code), VEMO_OK);
    EXPECT_EQ(code, ExpectedCode(catalog_, kDevice));
}

TEST_F(DependencyCodeTest, HandlesOtherThanACatalogAreRefused) {
    uint32_t code = 7;
    EXPECT_EQ(VemoCatalogDependencyCode(nullptr, kDevice.data(), &code), VEMO_ERR_HANDLE);
    FileInfoHandle fpt = nullptr;
    ASSERT_EQ(VemoOpenFile(DevicePath().c_str(), VEMO_FILE_FPT, 0, 1, &fpt), VEMO_OK);
    EXPECT_EQ(VemoCatalogDependencyCode(fpt, kDevice.data(), &code), VEMO_ERR_NOT_CATALOG);
    EXPECT_EQ(VemoCloseFile(fpt), VEMO_OK);
    // Once closed, the handle is no longer recognised at all, so the status changes from "not a
    // catalog" to a handle error.
    EXPECT_EQ(VemoCatalogDependencyCode(fpt, kDevice.data(), &code), VEMO_ERR_HANDLE);
    EXPECT_EQ(code, 7u);
}

TEST_F(DependencyCodeTest, NullProgramIdIsAParameterError) {
    uint32_t code = 7;
    EXPECT_EQ(VemoCatalogDependencyCode(catalog_, nullptr, &code), VEMO_ERR_PARAMETER);
    EXPECT_EQ(code, 7u);
}

// Fails the first allocation, then the second, and so on until the call finishes before reaching
// the chosen one. With five allocations, rounds 1 to 5 would have to fail cleanly and round 6
// would return the expected code.
TEST_F(DependencyCodeTest, RunningOutOfMemoryGivesASystemErrorAndNoCode) {
    const uint32_t expected = Code();
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "allocation " << nth);
        // Bounds the loop in case the call never gets through.
        ASSERT_LT(nth, 10000);
        uint32_t code = 0xDEADBEEF;
        FailAllocation(nth);
        const VemoStatus status = VemoCatalogDependencyCode(catalog_, kDevice.data(), &code);
        // Has to be read before FailAllocation(0) disarms the counter. Still pending means that
        // the call made fewer than nth allocations.
        const bool failed = !AllocationFailurePending();
        // Disarmed before the expectations, whose own allocations could otherwise be the ones to
        // fail.
        FailAllocation(0);
        if (!failed) {
            EXPECT_EQ(status, VEMO_OK);
            EXPECT_EQ(code, expected);
            return;
        }
        EXPECT_EQ(status, VEMO_ERR_SYSTEM);
        EXPECT_EQ(code, 0xDEADBEEFu);
    }
}

// Catalogs written as stored files: entries that match nothing, only format files, records
// with a scope no file can have.
TEST(DependencyCodeStoredTest, CodeOfCatalogsAsStored) {
    TempDir temp;
    ASSERT_TRUE(WriteFpt(temp.File("A.FPT"), Profiles(kOtherMaker, 3, 1)));
    CatalogFileEntry otherMaker{.kind = VEMO_FILE_FPT,
                                .scope = 3,
                                .programIdTemplate = kOtherMaker,
                                .path = temp.File("A.FPT")};
    // Applies to every device by its scope, and its file does not exist. A code of 0 with VEMO_OK
    // shows that format entries are passed over without looking at the disk.
    CatalogFileEntry format{.kind = VEMO_FILE_FORMAT, .scope = 0, .path = temp.File("MISSING.FMT")};
    // The path exists, so the error can only come from the scope.
    CatalogFileEntry badScope{.kind = VEMO_FILE_TYPE,
                              .scope = 7,
                              .programIdTemplate = kDevice,
                              .path = temp.File("A.FPT")};
    CatalogFileEntry missing{.kind = VEMO_FILE_LANGUAGE, .path = temp.File("MISSING.ENU")};
    // A code of 0 means success with no file counted, and 0xFEED means that the output was left
    // alone.
    const struct {
        const char* what;
        std::vector<CatalogFileEntry> files;
        bool stale;
        VemoStatus expected;
        uint32_t code;
    } cases[] = {
        {"no file applies", {otherMaker}, false, VEMO_OK, 0},
        {"only a format file applies", {otherMaker, format}, false, VEMO_OK, 0},
        {"empty catalog", {}, false, VEMO_OK, 0},
        {"scope above 6", {otherMaker, badScope}, false, VEMO_ERR_PARAMETER, 0xFEED},
        {"standard file missing on disk", {missing}, false, VEMO_ERR_SYSTEM, 0xFEED},
        {"stale", {}, true, VEMO_ERR_STALE_CATALOG, 0xFEED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogDescription description;
        description.directories = {temp.Path() + "/"};
        description.files = c.files;
        description.stale = c.stale;
        // Each round writes its catalog into the same directory, which is why the previous one is
        // closed at the end of the loop.
        ASSERT_TRUE(WriteCatalog(temp.Path(), description));
        FileInfoHandle catalog = nullptr;
        ASSERT_EQ(VemoOpenCatalog(temp.Path().c_str(), 1, &catalog), VEMO_OK);
        uint32_t code = 0xFEED;
        EXPECT_EQ(VemoCatalogDependencyCode(catalog, kDevice.data(), &code), c.expected);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
    }
}

}  // namespace
