// Opening and closing resource files through the C interface, the kind of a file by its magic,
// and the close steps of each kind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "container/file_open.h"
#include "container/header.h"
#include "core/file_registry.h"
#include "platform/file.h"
#include "testing/allocation_failure.h"
#include "testing/open_handles.h"
#include "testing/temp_dir.h"
#include "tests/container/container_fixture.h"

namespace {

using container_test::Bytes;
using container_test::FileImage;
using container_test::OpenableFile;
using container_test::SmallFile;
using vemo_testing::OpenFileCount;
using vemo_testing::TempDir;
using vemo_writer::ReadFileBytes;
using vemo_writer::WriteFileBytes;

// The number of file descriptors the process holds open.
size_t OpenDescriptorCount() {
    size_t count = 0;
    // The iterator holds a descriptor of its own while it walks the directory, so the count
    // includes it. Compare two results of this function with each other, not with a fixed number.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// A marker that is not null, so that a failed open which sets the handle to null is noticed as
// well.
FileInfoHandle const kUntouched = reinterpret_cast<FileInfoHandle>(uintptr_t{0x5A5A});

// Shared base for the open and close tests. A test makes a file with Make, opens it with Open, and
// reaches the record behind handle_ through Record. TearDown also runs after a failed assertion,
// so it clears leftover faults before they reach the next test, and it expects each test to have
// closed what it opened.
class FileOpenTest : public ::testing::Test {
  protected:
    void TearDown() override {
        platform::ClearFaults();
        EXPECT_EQ(OpenFileCount(), 0u);
    }

    std::string Make(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    // Opens with the C interface; the handle stays kUntouched unless the open succeeds.
    VemoStatus Open(const std::string& path, uint32_t kind, uint32_t minDataVersion = 0,
                    uint32_t verifyCrc = 1) {
        // Reset on each call, since a handle from an earlier open would hide a write made by a
        // failing one.
        handle_ = kUntouched;
        const VemoStatus status =
            VemoOpenFile(path.c_str(), kind, minDataVersion, verifyCrc, &handle_);
        if (status != VEMO_OK) {
            EXPECT_EQ(handle_, kUntouched);
            EXPECT_EQ(OpenFileCount(), 0u);
        }
        return status;
    }

    // Valid just while handle_ is open. After a failed open the handle is the marker, which is why
    // tests assert the open before they use the record.
    FileInfo& Record() { return *vemo_testing::FileRecordOf(handle_); }

    TempDir dir_;
    FileInfoHandle handle_ = kUntouched;
};

// The expected scope 3, user set flag and ID bytes 0x9F and 0x02 are those the fixture puts in the
// header. The bytes are compared after the close, so a write made while closing would show up too.
TEST_F(FileOpenTest, OpensEachResourceKindAndClosesWithoutWriting) {
    struct Case {
        uint32_t kind;
        uint8_t formatVersion;
    };
    const Case cases[] = {{VEMO_FILE_LANGUAGE, 1}, {VEMO_FILE_LANGUAGE, 3}, {VEMO_FILE_TYPE, 2},
                          {VEMO_FILE_TYPE, 5},     {VEMO_FILE_FPT, 1},      {VEMO_FILE_FPT, 4}};
    for (const Case& c : cases) {
        // The unary plus turns the uint8_t into an int, so the format prints as a number.
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " format " << +c.formatVersion);
        const Bytes bytes = OpenableFile(c.kind, c.formatVersion).Build();
        const std::string path = Make("file.res", bytes);
        ASSERT_EQ(Open(path, c.kind), VEMO_OK);
        EXPECT_EQ(Record().kind, c.kind);
        EXPECT_EQ(Record().scope, 3);
        EXPECT_EQ(Record().programId[0], 0x9F);
        EXPECT_EQ(Record().programId[7], 0x02);
        EXPECT_TRUE(Record().userSet);
        // Holds because each round closes its file before the next one opens, and the new record
        // stands at the head of the registry.
        EXPECT_EQ(FileRegistryHead(), &Record());
        EXPECT_EQ(VemoCheckHeaderCRC(handle_), VEMO_OK);
        EXPECT_EQ(VemoCheckDataCRC(handle_), VEMO_OK);
        EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);
        EXPECT_EQ(ReadFileBytes(path), bytes);
    }
}

TEST_F(FileOpenTest, EveryFailedOpenLeavesNothingBehind) {
    const std::string good = Make("good.typ", SmallFile(VEMO_FILE_TYPE, 3).Build());
    FileImage wrongMagic = SmallFile(VEMO_FILE_TYPE, 3);
    wrongMagic.Header().magic = "SFPT";
    // Version 5 of a type file opens in the test above; 6 is the first one refused.
    FileImage tooNew = SmallFile(VEMO_FILE_TYPE, 6);
    FileImage badCrc = SmallFile(VEMO_FILE_TYPE, 3);
    badCrc.CorruptDataCrc();
    const std::string fifo = dir_.File("fifo.typ");
    // Opening a FIFO for reading normally blocks until a writer appears, so this case would hang
    // if the open did not turn the path down first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FileImage catalog = SmallFile(VEMO_FILE_CATALOG, 2);

    struct Case {
        std::string name;
        std::string path;
        uint32_t kind;
        VemoStatus status;
    };
    // The two kind 0 rows fix the order of the checks: a missing file gives NOT_FOUND before the
    // kind is looked at, and an existing one gives UNIMPLEMENTED. A catalog has its own error,
    // since this call does not open catalogs.
    const Case cases[] = {
        {"missing", dir_.File("missing.typ"), VEMO_FILE_TYPE, VEMO_ERR_NOT_FOUND},
        {"directory", dir_.Path(), VEMO_FILE_TYPE, VEMO_ERR_NOT_FOUND},
        {"fifo", fifo, VEMO_FILE_TYPE, VEMO_ERR_NOT_FOUND},
        {"empty", Make("empty.typ", {}), VEMO_FILE_TYPE, VEMO_ERR_SYSTEM},
        {"cut in the header", Make("cut.typ", SmallFile(VEMO_FILE_TYPE, 3).TruncateTo(500).Build()),
         VEMO_FILE_TYPE, VEMO_ERR_SYSTEM},
        {"cut in the program ID",
         Make("cut2.typ", SmallFile(VEMO_FILE_TYPE, 3).TruncateTo(805).Build()), VEMO_FILE_TYPE,
         VEMO_ERR_SYSTEM},
        {"wrong magic", Make("magic.typ", wrongMagic.Build()), VEMO_FILE_TYPE,
         VEMO_ERR_NOT_TYPE_FILE},
        {"format version", Make("new.typ", tooNew.Build()), VEMO_FILE_TYPE,
         VEMO_ERR_FORMAT_VERSION},
        {"data CRC", Make("crc.typ", badCrc.Build()), VEMO_FILE_TYPE, VEMO_ERR_CRC},
        {"catalog kind", Make("VEMO.CAT", catalog.Build()), VEMO_FILE_CATALOG, VEMO_ERR_FILE_TYPE},
        {"format kind", good, VEMO_FILE_FORMAT, VEMO_ERR_UNIMPLEMENTED},
        {"kind 0", good, 0, VEMO_ERR_UNIMPLEMENTED},
        {"missing, kind 0", dir_.File("missing.typ"), 0, VEMO_ERR_NOT_FOUND},
    };
    // Counted after the table has made its files, so just the opens lie between the two counts.
    // Open checks the registry; this catches a file whose record is gone but whose descriptor is
    // still held.
    const size_t descriptors = OpenDescriptorCount();
    for (const Case& c : cases) EXPECT_EQ(Open(c.path, c.kind), c.status) << c.name;
    EXPECT_EQ(OpenDescriptorCount(), descriptors);  // no file was left open either

    handle_ = kUntouched;
    // A null path counts as a file that is not found, whereas a null handle pointer is a parameter
    // error.
    EXPECT_EQ(VemoOpenFile(nullptr, VEMO_FILE_TYPE, 0, 1, &handle_), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(handle_, kUntouched);
    EXPECT_EQ(VemoOpenFile(good.c_str(), VEMO_FILE_TYPE, 0, 1, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(Open(good, VEMO_FILE_TYPE), VEMO_OK);  // and the good file still opens
    EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);
}

TEST_F(FileOpenTest, PathsLongerThan260CharactersAreNotTried) {
    const Bytes bytes = OpenableFile(VEMO_FILE_FPT, 2).Build();
    // The 1 is for the slash: a directory path of 20 characters leaves 239 for the name, and 20 +
    // 1 + 239 = 260.
    const size_t room = 260 - dir_.Path().size() - 1;
    // Linux file systems commonly limit one name to 255 bytes. The longer name has room + 1
    // characters, so the directory path needs at least 5.
    ASSERT_LE(room + 1, 255u) << "temporary directory path too short for this test";
    const std::string path260 = Make(std::string(room, 'a'), bytes);
    const std::string path261 = Make(std::string(room + 1, 'a'), bytes);
    ASSERT_EQ(path260.size(), 260u);
    ASSERT_EQ(Open(path260, VEMO_FILE_FPT), VEMO_OK);
    EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);
    EXPECT_EQ(Open(path261, VEMO_FILE_FPT), VEMO_ERR_NOT_FOUND);  // although the file exists
}

TEST_F(FileOpenTest, MinimumDataVersionComparesTheMajorPart) {
    FileImage image = SmallFile(VEMO_FILE_TYPE, 3);
    image.Header().dataVersionMajor = 3;
    // The high minor part cannot make up for the major one: version 3.99 still fails a minimum of
    // 4.
    image.Header().dataVersionMinor = 99;
    const std::string path = Make("v3.typ", image.Build());
    // 0x10003 is 65539 as a whole number and would refuse version 3; cut to 16 bits it is 3 and
    // passes.
    for (uint32_t minimum : {0u, 3u, 0x10003u}) {  // only the low 16 bits count
        ASSERT_EQ(Open(path, VEMO_FILE_TYPE, minimum), VEMO_OK) << minimum;
        EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);
    }
    EXPECT_EQ(Open(path, VEMO_FILE_TYPE, 4), VEMO_ERR_DATA_VERSION);
}

TEST_F(FileOpenTest, CrcChecksOnRequest) {
    FileImage image = OpenableFile(VEMO_FILE_LANGUAGE, 2);
    image.CorruptHeaderCrc();
    const std::string path = Make("bad.res", image.Build());
    EXPECT_EQ(Open(path, VEMO_FILE_LANGUAGE, 0, 1), VEMO_ERR_CRC);
    // With the check switched off the damaged file opens, and the two explicit checks then report
    // separately: the header CRC is wrong while the data CRC still holds.
    ASSERT_EQ(Open(path, VEMO_FILE_LANGUAGE, 0, 0), VEMO_OK);
    EXPECT_EQ(VemoCheckHeaderCRC(handle_), VEMO_ERR_CRC);
    EXPECT_EQ(VemoCheckDataCRC(handle_), VEMO_OK);
    EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);
}

TEST_F(FileOpenTest, HandlesAreCheckedBeforeUse) {
    const std::string path = Make("file.fpt", OpenableFile(VEMO_FILE_FPT, 4).Build());
    ASSERT_EQ(Open(path, VEMO_FILE_FPT), VEMO_OK);
    // Kept so that the same value can be tried again after the close.
    FileInfoHandle open = handle_;
    EXPECT_EQ(VemoEnableEmptyEntries(open), VEMO_OK);
    EXPECT_TRUE(Record().emptyEntriesEnabled);
    EXPECT_EQ(VemoCloseFile(open), VEMO_OK);

    // The third bad handle points at a plain int. Validity therefore has to come from the handle's
    // value, as there is no whole record at that address to read.
    int notARecord = 0;
    for (FileInfoHandle bad :
         {FileInfoHandle{}, open, reinterpret_cast<FileInfoHandle>(&notARecord)}) {
        EXPECT_EQ(VemoCloseFile(bad), VEMO_ERR_HANDLE);
        EXPECT_EQ(VemoEnableEmptyEntries(bad), VEMO_ERR_HANDLE);
        EXPECT_EQ(VemoCheckHeaderCRC(bad), VEMO_ERR_HANDLE);
        EXPECT_EQ(VemoCheckDataCRC(bad), VEMO_ERR_HANDLE);
    }
}

TEST_F(FileOpenTest, PathsWithBackslashesOpen) {
    std::string path = Make("file.typ", SmallFile(VEMO_FILE_TYPE, 4).Build());
    // This also replaces the separators of the directory part. On Linux a backslash is an ordinary
    // character in a name, so the path resolves only if the open converts it back.
    std::replace(path.begin(), path.end(), '/', '\\');
    ASSERT_EQ(Open(path, VEMO_FILE_TYPE), VEMO_OK);
    EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);
}

TEST_F(FileOpenTest, IoFailuresSurfaceAsSystemErrors) {
    const std::string path = Make("big.typ", SmallFile(VEMO_FILE_TYPE, 3, 10000).Build());
    // Opening seeks to the end and loads the first window (a seek and a read); the data CRC
    // check then reloads the window beyond it.
    struct Case {
        platform::FaultKind kind;
        uint32_t inOpen;
        uint32_t inCrcCheck;
    };
    for (const Case& c :
         {Case{platform::FaultKind::Seek, 1, 3}, Case{platform::FaultKind::Seek, 2, 3},
          Case{platform::FaultKind::Read, 1, 2}}) {
        platform::ArmFault(c.kind, c.inOpen);
        // The same fault has two outcomes. During the opening steps it makes the file count as not
        // found; once the file is open and its CRC is being checked, it is a system error.
        EXPECT_EQ(Open(path, VEMO_FILE_TYPE), VEMO_ERR_NOT_FOUND);
        // Armed anew because the next open starts from the beginning: seeks 1 and 2 belong to
        // opening, and seek 3 is the first one of the check.
        platform::ArmFault(c.kind, c.inCrcCheck);
        EXPECT_EQ(Open(path, VEMO_FILE_TYPE), VEMO_ERR_SYSTEM);
        platform::ClearFaults();
    }
    // Opened without CRC checks, so the data has not been read through yet and read 1 after arming
    // falls into VemoCheckDataCRC.
    ASSERT_EQ(Open(path, VEMO_FILE_TYPE, 0, 0), VEMO_OK);
    platform::ArmFault(platform::FaultKind::Read, 1);
    EXPECT_EQ(VemoCheckDataCRC(handle_), VEMO_ERR_SYSTEM);
    EXPECT_EQ(VemoCheckHeaderCRC(handle_), VEMO_ERR_SYSTEM);  // the error stays latched
    EXPECT_EQ(VemoCloseFile(handle_), VEMO_ERR_SYSTEM);
    EXPECT_EQ(VemoCloseFile(handle_), VEMO_ERR_HANDLE);  // released all the same
}

// A file much longer than the window is checked in large pieces: every piece counts, a read
// failure in any of them is a system error, and short memory only means smaller pieces.
TEST_F(FileOpenTest, LongFilesAreCheckedWholeInLargePieces) {
    const std::string good = Make("long.typ", SmallFile(VEMO_FILE_TYPE, 3, 600 * 1024).Build());
    ASSERT_EQ(Open(good, VEMO_FILE_TYPE), VEMO_OK);
    EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);

    Bytes bytes = ReadFileBytes(good);
    // Flipping a single bit is enough, since a CRC detects every one-bit error. Near the end of
    // the file it proves that the last, shorter piece is included.
    bytes[bytes.size() - 3] ^= 0x10;  // in the last piece
    EXPECT_EQ(Open(Make("damaged.typ", bytes), VEMO_FILE_TYPE), VEMO_ERR_CRC);

    // The open reads the first window, the check three pieces (256 KiB, 256 KiB, the rest).
    for (uint32_t nth : {2u, 3u, 4u}) {
        platform::ArmFault(platform::FaultKind::Read, nth);
        EXPECT_EQ(Open(good, VEMO_FILE_TYPE), VEMO_ERR_SYSTEM) << "read " << nth;
        platform::ClearFaults();
    }

    bool checkedInSmallPieces = false;
    // Each round makes a later allocation fail, until the open finishes without reaching the
    // chosen one. The limit of 100 stops the loop if that never happens.
    for (long nth = 1;; ++nth) {
        ASSERT_LT(nth, 100);
        vemo_testing::FailAllocation(nth);
        const VemoStatus status = Open(good, VEMO_FILE_TYPE);
        // Has to be read before the next line disarms the failure. No longer pending means that
        // the allocation was reached and did fail.
        const bool failed = !vemo_testing::AllocationFailurePending();
        vemo_testing::FailAllocation(0);
        // Short memory may make the open fail, but it must not be reported as a damaged file.
        EXPECT_NE(status, VEMO_ERR_CRC) << "allocation " << nth;
        if (status == VEMO_OK) {
            EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);
            // An open that succeeds despite a failed allocation must have found another way. The
            // check after the loop demands this at least once, or the fallback was never
            // exercised.
            checkedInSmallPieces |= failed;
        }
        if (!failed) break;
    }
    EXPECT_TRUE(checkedInSmallPieces);
}

TEST_F(FileOpenTest, PeekFileKindReadsTheMagic) {
    struct Case {
        std::string name;
        Bytes bytes;
        VemoStatus status;
        uint32_t kind;
    };
    // Four bytes are enough, so the file need not be complete. The first letter may be S or U but
    // not X, and a catalog is refused although its file is otherwise well formed.
    const Case cases[] = {
        {"a.res", Bytes{'S', 'R', 'E', 'S'}, VEMO_OK, VEMO_FILE_LANGUAGE},
        {"a.typ", Bytes{'U', 'T', 'Y', 'P', 0}, VEMO_OK, VEMO_FILE_TYPE},
        {"a.fpt", SmallFile(VEMO_FILE_FPT, 2).Build(), VEMO_OK, VEMO_FILE_FPT},
        {"VEMO.CAT", SmallFile(VEMO_FILE_CATALOG, 2).Build(), VEMO_ERR_FILE_TYPE, 0},
        {"short", Bytes{'S', 'T', 'Y'}, VEMO_ERR_FILE_TYPE, 0},
        {"other", Bytes{'X', 'T', 'Y', 'P'}, VEMO_ERR_FILE_TYPE, 0},
    };
    for (const Case& c : cases) {
        // Starts at 99 so that the 0 expected after a failure has to be written by the call.
        uint32_t kind = 99;
        EXPECT_EQ(PeekFileKind(Make(c.name, c.bytes).c_str(), &kind), c.status) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    uint32_t kind = 99;
    EXPECT_EQ(PeekFileKind(dir_.File("missing").c_str(), &kind), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(kind, 0u);
    // On these failures the output pointer may be null.
    EXPECT_EQ(PeekFileKind(dir_.Path().c_str(), nullptr), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(PeekFileKind(nullptr, nullptr), VEMO_ERR_NOT_FOUND);
}

// The close steps, seen through an extension that records what ran.
struct RecordingExtension : KindExtension {
    // Points to the log of the test fixture and has to be set before the record is closed, since
    // both steps write through it.
    std::vector<std::string>* log = nullptr;
    VemoStatus closeStatus = VEMO_OK;
    VemoStatus writeBackStatus = VEMO_OK;
    VemoStatus CloseStep(FileInfo&) override {
        log->push_back("close step");
        return closeStatus;
    }
    VemoStatus WriteBack(FileInfo&) override {
        // Logged before the status is returned, so a write back that fails still appears in the
        // log.
        log->push_back("write back");
        return writeBackStatus;
    }
};

// Builds records by hand instead of through VemoOpenFile, because the tests need a writable file,
// a kind of their choice and an extension of their own. The file starts with a wrong data CRC, so
// DataCrcFixed can tell after the close whether the CRC was rewritten. path_ and log_ link the
// steps of one test.
class CloseStepsTest : public FileOpenTest {
  protected:
    // A registered record of the kind over a writable file whose data CRC is wrong.
    FileInfo* OpenForUpdate(uint32_t kind, RecordingExtension** extension) {
        FileImage image = SmallFile(VEMO_FILE_TYPE, 3);
        image.CorruptDataCrc();
        path_ = Make("update.typ", image.Build());
        FileInfo* record = nullptr;
        EXPECT_EQ(RegisterFileInfo(kind, &record), VEMO_OK);
        record->window = WindowOpen(path_.c_str(), "r+b", 0, 1, 1, 1);
        // The file is a type file whatever kind was asked for, so the header is read as that kind.
        // The requested kind is put back afterwards, because it decides what the close does.
        record->kind = VEMO_FILE_TYPE;
        // Read without CRC checks, as the data CRC is wrong on purpose.
        EXPECT_EQ(ReadHeader(*record, false), VEMO_OK);
        record->kind = kind;
        auto owned = std::make_unique<RecordingExtension>();
        owned->log = &log_;
        *extension = owned.get();
        // The record now owns the extension. The caller's pointer is good for setting statuses
        // before the close, not for use after it.
        record->extension = std::move(owned);
        return record;
    }

    bool DataCrcFixed() {
        FileInfo* record = nullptr;
        RegisterFileInfo(VEMO_FILE_TYPE, &record);
        record->window = WindowOpen(path_.c_str(), "rb", 0, 1, 1, 1);
        // With checking on, the header read succeeds only if the CRC matches. Call this after the
        // close, when the file has its final content.
        const bool fixed = ReadHeader(*record, true) == VEMO_OK;
        AbandonFileInfo(record);
        return fixed;
    }

    std::string path_;
    std::vector<std::string> log_;
};

TEST_F(CloseStepsTest, ACatalogWritesBackItsHeaderAndDataCrc) {
    RecordingExtension* extension = nullptr;
    FileInfo* record = OpenForUpdate(VEMO_FILE_CATALOG, &extension);
    // The flags are set by hand, as if an edit had changed both parts; they are what gives the
    // close something to write back.
    record->headerDirty = true;
    record->dataDirty = true;
    EXPECT_EQ(CloseFileInfo(record), VEMO_OK);
    EXPECT_EQ(log_, (std::vector<std::string>{"close step", "write back"}));
    EXPECT_TRUE(DataCrcFixed());
}

TEST_F(CloseStepsTest, AFailedStepSkipsTheWriteBackButStillReleases) {
    struct Case {
        uint32_t kind;
        VemoStatus closeStatus;
        VemoStatus writeBackStatus;
        VemoStatus result;
        std::vector<std::string> log;
    };
    // The first row stops at the close step, the second in the write back. In the third both steps
    // would succeed, but a changed type file cannot be written back, so the close reports
    // UNIMPLEMENTED without calling the extension's write back.
    const Case cases[] = {
        {VEMO_FILE_TYPE, VEMO_ERR_INTERNAL, VEMO_OK, VEMO_ERR_INTERNAL, {"close step"}},
        {VEMO_FILE_CATALOG, VEMO_OK, VEMO_ERR_WRITE, VEMO_ERR_WRITE, {"close step", "write back"}},
        {VEMO_FILE_TYPE, VEMO_OK, VEMO_OK, VEMO_ERR_UNIMPLEMENTED, {"close step"}},
    };
    for (const Case& c : cases) {
        // The log belongs to the fixture and would otherwise still hold the steps of the previous
        // case.
        log_.clear();
        RecordingExtension* extension = nullptr;
        FileInfo* record = OpenForUpdate(c.kind, &extension);
        extension->closeStatus = c.closeStatus;
        extension->writeBackStatus = c.writeBackStatus;
        record->headerDirty = true;
        record->dataDirty = true;
        EXPECT_EQ(CloseFileInfo(record), c.result);
        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(OpenFileCount(), 0u);
        // The wrong CRC is still in the file, so none of these closes got as far as repairing it.
        EXPECT_FALSE(DataCrcFixed());
    }
}

TEST_F(CloseStepsTest, AFailedCloseOfTheFileIsASystemError) {
    RecordingExtension* extension = nullptr;
    // Neither dirty flag is set, so the UNIMPLEMENTED result of a changed type file does not get
    // in the way. The error comes from closing the file itself, and TearDown confirms that the
    // record is released even so.
    FileInfo* record = OpenForUpdate(VEMO_FILE_TYPE, &extension);
    platform::ArmFault(platform::FaultKind::Write, 1);  // the trailing byte
    EXPECT_EQ(CloseFileInfo(record), VEMO_ERR_SYSTEM);
}

}  // namespace
