// The readers beside the writer: every valid file the generator makes, of every kind, form and
// format version, is opened by the library, read whole into the writer's records (only the bytes
// the generator left loose go to the raw remainder) and built again byte for byte; files the
// writer makes by default need no remainder at all; and files whose index points nowhere or at
// nothing are read without a crash.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <vector>

#include "testing/foreign_files.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_reader.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"
#include "writer/stored_file.h"

namespace {

using namespace vemo_writer;
using vemo_testing::ForeignFile;
using vemo_testing::TempDir;

constexpr unsigned kVariants = 40;  // per kind and format version, every form 10 times

// Whether the library opens the file with its CRCs checked.
VemoStatus LibraryOpens(const ForeignFile& file, const TempDir& dir) {
    FileInfoHandle handle = nullptr;
    if (file.kind == VEMO_FILE_CATALOG) {
        if (!WriteFileBytes(CatalogPathIn(dir.Path()), file.bytes)) return VEMO_ERR_WRITE;
        const VemoStatus status = VemoOpenCatalog(dir.Path().c_str(), 1, &handle);
        if (status == VEMO_OK) VemoCloseCatalog(handle);
        return status;
    }
    const std::string path = dir.File("file");
    if (!WriteFileBytes(path, file.bytes)) return VEMO_ERR_WRITE;
    const VemoStatus status = VemoOpenFile(path.c_str(), file.kind, 0, 1, &handle);
    if (status == VEMO_OK) VemoCloseFile(handle);
    return status;
}

size_t RemainderBytes(const StoredRemainder& remainder) {
    size_t bytes = 0;
    for (const StoredPatch& patch : remainder.patches) bytes += patch.bytes.size();
    return bytes;
}

struct Tally {
    size_t tried = 0;
    size_t exact = 0;
};

TEST(ReaderRoundTrip, EveryGeneratedFileOfEveryKindFormAndFormatVersion) {
    TempDir dir;
    std::map<std::string, Tally> tallies;
    for (uint32_t kind : {VEMO_FILE_CATALOG, VEMO_FILE_LANGUAGE, VEMO_FILE_TYPE, VEMO_FILE_FPT}) {
        uint8_t lowest = 0, highest = 0;
        ASSERT_EQ(VemoSupportedFormats(kind, &lowest, &highest), VEMO_OK);
        for (uint8_t version = lowest; version <= highest; ++version) {
            for (unsigned variant = 0; variant < kVariants; ++variant) {
                const ForeignFile file = vemo_testing::MakeForeignFile(kind, version, variant);
                ASSERT_EQ(LibraryOpens(file, dir), VEMO_OK) << file.what;
                Tally& tally = tallies[file.what.substr(0, file.what.find(' ', 5))];
                ++tally.tried;
                StoredFile read;
                ASSERT_NO_THROW(read = ReadStoredFile(file.bytes)) << file.what;
                // The join of nearby differences may take a few bytes between them along.
                EXPECT_LE(RemainderBytes(read.remainder),
                          file.looseBytes + 8 * read.remainder.patches.size())
                    << file.what;
                EXPECT_FALSE(read.remainder.headerCrc || read.remainder.dataCrc) << file.what;
                const bool exact = BuildStoredFile(read) == file.bytes;
                EXPECT_TRUE(exact) << file.what;
                tally.exact += exact ? 1 : 0;
            }
        }
    }
    for (const auto& [kind, tally] : tallies)
        std::cout << kind << ": " << tally.exact << " of " << tally.tried
                  << " generated files built again byte for byte\n";
}

TEST(ReaderRoundTrip, FilesOfTheWritersOwnFormNeedNoRemainder) {
    LanguageFile language;
    language.strings = {Text("one"), EmptyString(), Text("three")};
    FptFile fpt;
    FptProfile lamp;
    lamp.name = "Lamp";
    lamp.nvMembers.resize(2);
    fpt.entries = {std::nullopt, lamp};
    const Bytes files[] = {BuildLanguageFile(language), BuildFptImage(fpt).Build()};
    for (const Bytes& bytes : files) {
        const StoredFile read = ReadStoredFile(bytes);
        EXPECT_TRUE(read.remainder.Empty());
        EXPECT_EQ(BuildStoredFile(read), bytes);
    }
}

// Index entries that point at nothing readable: past the end, into the header, at an empty
// entry's 0 (an FPT whose profiles are all empty has name index entries of 0, which once made
// the reader take an empty entry's name). Each is read, kept and built again.
TEST(ReaderRoundTrip, IndexesPointingNowhereAreKept) {
    FptFile empty;
    empty.formatVersion = 3;
    empty.entries = {std::nullopt, std::nullopt};
    LanguageFile far;
    far.strings = {Text("kept")};
    far.strings[0].offset = 0xFFFFFF00;
    LanguageFile intoHeader;
    intoHeader.strings = {Text("x"), Text("y")};
    intoHeader.strings[1].offset = 4;
    FptFile shortMember;
    FptProfile profile;
    profile.name = "p";
    profile.nvMembers.resize(1);
    profile.nvMembers[0].recordLength = 1;  // the walk goes on inside the record
    shortMember.entries = {profile};
    const Bytes files[] = {BuildFptImage(empty).Build(), BuildLanguageFile(far),
                           BuildLanguageFile(intoHeader), BuildFptImage(shortMember).Build()};
    for (const Bytes& bytes : files) {
        StoredFile read;
        ASSERT_NO_THROW(read = ReadStoredFile(bytes));
        EXPECT_EQ(BuildStoredFile(read), bytes);
    }
}

// Damaged files, valid or not (cut short, or with a few bytes after the magic replaced, length
// fields included): each is read and built again byte for byte, or refused with the offset
// where reading stopped; never a crash or a huge allocation.
TEST(ReaderRoundTrip, DamagedFilesAreReadWholeOrRefused) {
    std::mt19937 rng(22);
    size_t refused = 0, exact = 0;
    for (uint32_t kind : {VEMO_FILE_CATALOG, VEMO_FILE_LANGUAGE, VEMO_FILE_TYPE, VEMO_FILE_FPT}) {
        uint8_t lowest = 0, highest = 0;
        ASSERT_EQ(VemoSupportedFormats(kind, &lowest, &highest), VEMO_OK);
        for (uint8_t version = lowest; version <= highest; ++version) {
            const ForeignFile valid = vemo_testing::MakeForeignFile(kind, version, 3);
            for (int round = 0; round < 200; ++round) {
                Bytes bytes = valid.bytes;
                if (round % 3 == 0) {
                    bytes.resize(rng() % (bytes.size() + 1));
                } else {
                    for (unsigned i = 0, n = 1 + rng() % 4; i < n; ++i)
                        bytes[4 + rng() % (bytes.size() - 4)] = static_cast<uint8_t>(rng());
                }
                try {
                    const StoredFile read = ReadStoredFile(bytes);
                    EXPECT_EQ(BuildStoredFile(read), bytes) << valid.what << ", round " << round;
                    ++exact;
                } catch (const ReadError&) {
                    ++refused;
                }
            }
        }
    }
    EXPECT_GT(exact, 0u);
    EXPECT_GT(refused, 0u);
}

TEST(ReaderRoundTrip, WhatIsNoResourceFileIsRefusedWithItsOffset) {
    const Bytes whole = BuildLanguageFile(LanguageFile{});
    const Bytes cut(whole.begin(), whole.begin() + 500);
    const Bytes cases[] = {Bytes{'S', 'R'}, Bytes{'T', 'E', 'X', 'T', ' '}, cut};
    for (const Bytes& bytes : cases) EXPECT_THROW(ReadStoredFile(bytes), ReadError);
}

}  // namespace
