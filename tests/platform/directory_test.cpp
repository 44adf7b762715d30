// Directory enumeration: attributes, order, wildcard and name splitting.
#include "platform/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::DirectoryEntry;
using platform::ListDirectory;
using platform::MatchesWildcard;
using platform::SplitFileName;

// Checks directory listing, wildcard matching and name splitting, the listing against real entries
// on disk. SetUp makes a unique directory below the system's temporary path, Touch puts one-byte
// files into it, and TearDown removes the tree. ListDirectory takes a path that ends in a pattern
// and fills a vector, whose names and attribute flags are then compared.
class DirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vemo_dir_XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the
        // real name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }
    void Touch(const std::string& name) { std::ofstream(root_ / name) << "x"; }

    fs::path root_;
};

TEST_F(DirectoryTest, DeliversAttributesInCaseInsensitiveOrder) {
    Touch("b.typ");
    Touch("A.res");
    Touch("a.RES");
    Touch(".hidden");
    fs::create_directory(root_ / "Sub");
    // The target does not exist, so this link cannot be followed; it must still be listed, marked
    // as system.
    fs::create_symlink(root_ / "missing", root_ / "broken");
    fs::create_symlink(root_ / "Sub", root_ / "linkdir");
    ASSERT_EQ(mkfifo((root_ / "pipe").c_str(), 0600), 0);

    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(ListDirectory(root_.string() + "/*.*", &entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    // Plain byte order would put Sub before a.RES; here it comes last. A.res and a.RES need a file
    // system that tells case apart.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A.res", "a.RES", "b.typ", "broken",
                                               "linkdir", "pipe", "Sub"}));
    auto find = [&](const std::string& name) {
        for (const auto& e : entries)
            if (e.name == name) return e;
        return DirectoryEntry{};
    };
    EXPECT_TRUE(find(".hidden").hidden);
    EXPECT_FALSE(find("A.res").hidden || find("A.res").system || find("A.res").subdirectory);
    EXPECT_TRUE(find("Sub").subdirectory);
    EXPECT_TRUE(find("linkdir").subdirectory);
    EXPECT_TRUE(find("broken").system);
    EXPECT_TRUE(find("pipe").system);
}

TEST_F(DirectoryTest, BackslashPathsAndWildcards) {
    Touch("one.fmt");
    Touch("two.typ");
    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(ListDirectory(root_.string() + "\\*.FMT", &entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "one.fmt");
    EXPECT_FALSE(ListDirectory(root_.string() + "/nowhere/*.*", &entries));
    // The vector still held one.fmt from the listing before, so the failing call has to empty it.
    EXPECT_TRUE(entries.empty());

    // The pattern *.* also takes names without a dot.
    EXPECT_TRUE(MatchesWildcard("*.*", "noextension"));
    EXPECT_TRUE(MatchesWildcard("a?c*", "ABCdef"));
    // The pattern must cover the whole name, and here the d is left over.
    EXPECT_FALSE(MatchesWildcard("a?c", "abcd"));
    EXPECT_TRUE(MatchesWildcard("*x*y", "1x2x3y"));
}

TEST(SplitFileNameTest, CutsAtTheLastDot) {
    struct Case {
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {{"file.typ", "file", "typ"},
                 {"a.b.c", "a.b", "c"},
                 {"plain", "plain", ""},
                 {".profile", "", "profile"},
                 {"ends.", "ends", ""}};
    for (const Case& c : cases) {
        std::string base, extension;
        // In .profile the last dot is also the first character, which leaves an empty base.
        SplitFileName(c.name, &base, &extension);
        EXPECT_EQ(base, c.base) << c.name;
        EXPECT_EQ(extension, c.extension) << c.name;
    }
}

}  // namespace
