// Refreshes over hostile directories: links to files, to directories, to themselves and to
// nothing; a FIFO and a device; names with bytes above 0x7F and control characters; files that
// vanish or change between the listing and the opening. None may hang or crash the refresh,
// no file behind a link to a directory is catalogued, and every entry that is not a readable
// resource file is passed over (VemoCatalogAddFile names why with its status).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fault_switch.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/type_file_writer.h"

namespace {

using namespace vemo_writer;
namespace fs = std::filesystem;

Bytes TypeFile() {
    TypeFileContent content;
    TypeDefinition value(content.formatVersion);
    value.Scalar("value", VEMO_TYPE_UNSIGNED_CHAR, Bounds(0, 9));
    content.nvts = {StoredTypeRecord(value.Data())};
    return TypeFileWriter(content).Build();
}

class HostileDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = temp_.Path() + "/res/";
        outside_ = temp_.Path() + "/outside/";
        fs::create_directories(dir_);
        fs::create_directories(outside_);
        ASSERT_TRUE(WriteFileBytes(dir_ + "PLAIN.TYP", TypeFile()));
        ASSERT_TRUE(WriteFileBytes(outside_ + "BEHIND.TYP", TypeFile()));
    }
    void TearDown() override { platform::SetListingHook(nullptr, nullptr); }

    // Opens (creating) the catalog, which scans the directory, and lists its type files.
    std::vector<std::string> Refreshed() {
        fs::remove(dir_ + "VEMO.CAT");
        FileInfoHandle catalog = nullptr;
        EXPECT_EQ(VemoOpenCatalog(dir_.c_str(), 0, &catalog), VEMO_OK);
        std::vector<std::string> paths;
        if (catalog == nullptr) return paths;
        EXPECT_EQ(VemoCatalogRefresh(catalog), VEMO_OK);
        uint16_t types = 0;
        VemoGetCatalogInfo(catalog, nullptr, nullptr, nullptr, &types, nullptr, nullptr);
        for (uint32_t index = 1; index <= types; ++index) {
            char path[300] = {};
            uint16_t length = sizeof path;
            EXPECT_EQ(VemoCatalogGetFile(catalog, VEMO_FILE_TYPE, index, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, path, &length),
                      VEMO_OK);
            paths.push_back(path);
        }
        EXPECT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
        return paths;
    }

    VemoStatus AddFile(const std::string& path) {
        FileInfoHandle catalog = nullptr;
        EXPECT_EQ(VemoOpenCatalog(dir_.c_str(), 0, &catalog), VEMO_OK);
        const VemoStatus status = VemoCatalogAddFile(catalog, path.c_str());
        EXPECT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
        return status;
    }

    vemo_testing::TempDir temp_;
    std::string dir_, outside_;
};

// Every entry that is not a regular file after following links is passed over by the scan
// and refused by VemoCatalogAddFile with VEMO_ERR_NOT_FOUND (it cannot be opened as a file).
TEST_F(HostileDirectory, EntriesThatAreNoRegularFilesArePassedOver) {
    fs::create_symlink(outside_, dir_ + "LINKDIR.TYP");        // a link to a directory
    fs::create_symlink(dir_ + "LOOP.TYP", dir_ + "LOOP.TYP");  // a link to itself
    fs::create_symlink(dir_ + "NONE.TYP", dir_ + "DANGLING.TYP");
    fs::create_symlink("/dev/null", dir_ + "DEVICE.TYP");
    ASSERT_EQ(::mkfifo((dir_ + "FIFO.TYP").c_str(), 0600), 0);
    fs::create_directories(dir_ + "SUB.TYP");
    ASSERT_TRUE(WriteFileBytes(dir_ + "SUB.TYP/INNER.TYP", TypeFile()));
    EXPECT_EQ(Refreshed(), std::vector<std::string>{dir_ + "PLAIN.TYP"});
    for (const char* name :
         {"LINKDIR.TYP", "LOOP.TYP", "DANGLING.TYP", "DEVICE.TYP", "FIFO.TYP", "SUB.TYP"}) {
        EXPECT_EQ(AddFile(dir_ + name), VEMO_ERR_NOT_FOUND) << name;
    }
}

// A link to a file is a file of the directory: it is catalogued under the link's path. A
// directory reached through a link is never scanned.
TEST_F(HostileDirectory, LinksToFilesAreFollowedLinksToDirectoriesAreNot) {
    fs::create_symlink(outside_ + "BEHIND.TYP", dir_ + "LINKED.TYP");
    fs::create_symlink(outside_, dir_ + "OUTSIDE");
    EXPECT_EQ(Refreshed(), (std::vector<std::string>{dir_ + "LINKED.TYP", dir_ + "PLAIN.TYP"}));
}

// Names are bytes: any byte but "/" and NUL is kept as it stands, in the scan and the catalog.
TEST_F(HostileDirectory, NamesWithHighBytesAndControlCharactersAreKept) {
    const std::vector<std::string> names = {"caf\xC3\xA9.TYP", "\xFF\xFE.TYP", "tab\there.TYP",
                                            "line\nend.TYP",   "bell\x07.TYP", " lead.TYP"};
    std::vector<std::string> expected = {dir_ + "PLAIN.TYP"};
    for (const std::string& name : names) {
        ASSERT_TRUE(WriteFileBytes(dir_ + name, TypeFile())) << name;
        expected.push_back(dir_ + name);
    }
    std::vector<std::string> found = Refreshed();
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

struct Change {
    const char* name;
    void (*apply)(const std::string& directory);
    bool catalogued;  // whether CHANGED.TYP is in the catalog afterwards
};

// Files that change between the listing and the opening: one removed is passed over, one
// replaced by a directory or a FIFO is passed over, one replaced by another resource file is
// catalogued as what it is then.
TEST_F(HostileDirectory, FilesChangedBetweenListingAndOpeningEndInAClearState) {
    const Change changes[] = {
        {"removed", [](const std::string& d) { fs::remove(d + "CHANGED.TYP"); }, false},
        {"replaced by a directory",
         [](const std::string& d) {
             fs::remove(d + "CHANGED.TYP");
             fs::create_directories(d + "CHANGED.TYP");
         },
         false},
        {"replaced by a FIFO",
         [](const std::string& d) {
             fs::remove(d + "CHANGED.TYP");
             ::mkfifo((d + "CHANGED.TYP").c_str(), 0600);
         },
         false},
        {"replaced by a dangling link",
         [](const std::string& d) {
             fs::remove(d + "CHANGED.TYP");
             fs::create_symlink(d + "NONE", d + "CHANGED.TYP");
         },
         false},
        {"replaced by another type file",
         [](const std::string& d) {
             fs::remove(d + "CHANGED.TYP");
             WriteFileBytes(d + "CHANGED.TYP", TypeFile());
         },
         true},
        {"cut short", [](const std::string& d) { fs::resize_file(d + "CHANGED.TYP", 100); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        fs::remove_all(dir_ + "CHANGED.TYP");
        ASSERT_TRUE(WriteFileBytes(dir_ + "CHANGED.TYP", TypeFile()));
        struct Context {
            const Change* change;
            const std::string* directory;
            bool done = false;
        } context{&change, &dir_};
        // Only the listing of the scanned directory: the change happens once.
        platform::SetListingHook(
            [](void* c) {
                auto* context = static_cast<Context*>(c);
                if (context->done) return;
                context->done = true;
                context->change->apply(*context->directory);
            },
            &context);
        const std::vector<std::string> found = Refreshed();
        platform::SetListingHook(nullptr, nullptr);
        EXPECT_TRUE(context.done);
        const bool catalogued =
            std::find(found.begin(), found.end(), dir_ + "CHANGED.TYP") != found.end();
        EXPECT_EQ(catalogued, change.catalogued);
        EXPECT_NE(std::find(found.begin(), found.end(), dir_ + "PLAIN.TYP"), found.end());
    }
}

}  // namespace
