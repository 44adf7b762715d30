// vemo on real folders as users meet them: run from other working directories, on copies and
// moved folders, on a read-only folder used by another user, on whole trees, and with names
// that hold spaces, UTF-8 and bytes that are not UTF-8; and the messages for the mistakes
// users make.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vemo32r.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/vemo_fixture.h"
#include "writer/file_writer.h"
#include "writer/language_table_writer.h"
#include "writer/type_file_writer.h"

#ifdef VEMO_PROGRAM

namespace {

namespace fs = std::filesystem;
using namespace vemo_testing;
using namespace vemo_writer;
using namespace vemo_test;
using Json = nlohmann::json;

// Meant for a format with one int. Text longer than 63 characters is cut, since snprintf stays
// within the array and always terminates it.
std::string Format(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Used for messages whose beginning or end is left open, such as a path with a generated ending.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// vemo run from `directory` as the working directory, with `environment` ("NAME=value")
// set; a program given first in `prefix` runs vemo in its place (setpriv, say).
ProgramRun VemoIn(const std::string& directory, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {},
                  const std::vector<std::string>& prefix = {}) {
    // After -c and its script, sh takes the next argument as $0 and the rest as "$@". So the
    // directory becomes $0 and everything from env on is the command to run. The quotes keep
    // spaces and odd bytes in names whole, exec makes the exit status that of the command, and &&
    // keeps it from running in the wrong place when cd fails.
    std::vector<std::string> command = {"-c", "cd \"$0\" && exec \"$@\"", directory, "env"};
    // The order is fixed: env reads NAME=value words up to the first other word and runs that. A
    // full command reads env XDG_CACHE_HOME=... setpriv --reuid=65534 ... vemo find res, and with
    // nothing to set env just runs the program.
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), prefix.begin(), prefix.end());
    command.push_back(VEMO_PROGRAM);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram("/bin/sh", command);
}

// For runs that must succeed. The checks are not fatal because a function with a return value
// cannot use fatal ones.
Json Parsed(const ProgramRun& run) {
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // With exceptions turned off, bad JSON gives a discarded value, which the next line reports
    // together with the output itself.
    Json document = Json::parse(run.out, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << run.out;
    return document;
}

// Expects a document with a "files" list whose entries each have a "path" string. The order of the
// list is kept.
std::vector<std::string> Paths(const Json& document) {
    std::vector<std::string> paths;
    for (const Json& file : document["files"]) paths.push_back(file["path"]);
    return paths;
}

// Gives each test its own copy of the sample folder as "res" below a temporary root. The tests run
// vemo from that root, so relative names like "res" work, while Folder() and At() give the full
// paths to expect in the output.
class VemoFolders : public ::testing::Test {
  protected:
    // When the fixture cannot be written, the fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(WriteFixture(Folder())); }
    std::string Root() const { return root_.Path(); }
    std::string Folder() const { return root_.File("res"); }
    std::string At(const std::string& name) const { return root_.File(name); }

    TempDir root_;
};

TEST_F(VemoFolders, PathsHoldFromEveryWorkingDirectory) {
    // Made from the root with a relative path; the catalog lists the tree, absolute.
    ProgramRun made = VemoIn(Root(), {"device", "res", kDevice});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    EXPECT_TRUE(Contains(made.out, Folder() + "/user/ZONE.TYP")) << made.out;
    // The news about the catalog goes to the error output, so standard output holds nothing but
    // the answer.
    EXPECT_TRUE(
        Contains(made.err, "made, listing 2 folders: " + Folder() + "/, " + Folder() + "/user/"))
        << made.err;
    // From a second working directory every path printed is there.
    ASSERT_TRUE(fs::create_directory(At("elsewhere")));
    // The same folder is now named by another relative path, and the catalog made by the first
    // command has to serve it.
    Json found = Parsed(VemoIn(At("elsewhere"), {"find", "../res", kDevice, "--json"}));
    ASSERT_EQ(found["files"].size(), 4u);
    for (const std::string& path : Paths(found)) {
        // The test process has not changed its own directory, so a relative path would mean
        // something else here. Hence both conditions.
        EXPECT_TRUE(path.starts_with("/") && fs::exists(path)) << path;
    }
    ProgramRun string = VemoIn(At("elsewhere"), {"string", "../res", kDevice, "0", "1"});
    EXPECT_EQ(string.out, "Temperature\n") << string.err;
    EXPECT_EQ(string.err, "");  // the catalog is current: nothing to say
}

TEST_F(VemoFolders, CopiedAndMovedFoldersAreNamedAndRelocated) {
    // The catalog has to exist before the copy is made, so that the copy carries one that names
    // the original folder.
    ASSERT_EQ(VemoIn(Root(), {"catalog", "res", "--add-tree"}).exitStatus, 0);
    fs::copy(Folder(), At("copy"), fs::copy_options::recursive);
    // The copy's catalog lists the original's files: no search answers from it.
    ProgramRun copied = VemoIn(Root(), {"find", "copy", kDevice, "--json"});
    // The original files still exist at this point, so the listed paths would open. The search
    // must fail all the same and print nothing, even with --json.
    EXPECT_EQ(copied.exitStatus, 1);
    EXPECT_EQ(copied.out, "");
    EXPECT_TRUE(Contains(copied.err, "made for " + Folder() + "/")) << copied.err;
    // The message gives the very command that mends the copy, with its full path.
    EXPECT_TRUE(Contains(copied.err, "vemo catalog " + At("copy") + " --relocate"));
    EXPECT_EQ(VemoIn(Root(), {"check", "copy"}).exitStatus, 1);
    ASSERT_EQ(VemoIn(Root(), {"catalog", "copy", "--relocate"}).exitStatus, 0);
    ProgramRun relocated = VemoIn(Root(), {"find", "copy", kDevice, "--json"});
    EXPECT_EQ(relocated.err, "");
    // The slash after the name matters: without it a sibling folder whose name merely begins with
    // "copy" would pass.
    for (const std::string& path : Paths(Parsed(relocated))) {
        EXPECT_TRUE(path.starts_with(At("copy") + "/")) << path;
    }

    // Unlike the copy, a move leaves the listed paths pointing at nothing, so the complaint is now
    // about a missing folder.
    fs::rename(Folder(), At("moved"));
    // Refreshing reports the missing folder but does not repair the list: the check that follows
    // still fails, and only --relocate makes it pass.
    ProgramRun refreshed = VemoIn(Root(), {"catalog", "moved", "--refresh"});
    EXPECT_TRUE(Contains(refreshed.err, "lists " + Folder() + "/user/, which is missing"))
        << refreshed.err;
    ProgramRun unsound = VemoIn(Root(), {"check", "moved"});
    EXPECT_EQ(unsound.exitStatus, 1);
    EXPECT_TRUE(Contains(unsound.err, "which is missing")) << unsound.err;
    ASSERT_EQ(VemoIn(Root(), {"catalog", "moved", "--relocate"}).exitStatus, 0);
    ProgramRun sound = VemoIn(Root(), {"check", "moved"});
    EXPECT_EQ(sound.exitStatus, 0) << sound.err;
    Json listing = Parsed(VemoIn(Root(), {"catalog", "moved", "--read-only", "--json"}));
    EXPECT_EQ(listing["directories"].size(), 2u);
    // All files of both folders are listed, whereas the search for the device in the first test
    // answers with four.
    EXPECT_EQ(listing["files"].size(), 5u);
}

TEST_F(VemoFolders, TreeCatalogIsIdempotentAndBounded) {
    ASSERT_EQ(VemoIn(Root(), {"catalog", "res", "--add-tree"}).exitStatus, 0);
    // The second command names one folder twice, once relative and once absolute with a trailing
    // slash. Both must be recognised as the folder already listed, so the count stays at 2.
    for (const std::vector<std::string>& again :
         {std::vector<std::string>{"catalog", "res", "--add-tree"},
          {"catalog", "res", "--add-dir", "res/user", "--add-dir", Folder() + "/user/"}}) {
        ProgramRun run = VemoIn(Root(), again);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(Contains(run.out, "directories: 2")) << run.out;
    }
    // More folders with resource files than a catalog can list.
    const std::string many = At("many");
    // The 250 subfolders and the folder "many" itself come to 251, one more than the limit in the
    // message. Each gets a resource file, since only folders with such files matter here. Counting
    // from 1000 keeps the names equally long.
    for (int i = 0; i < 250; ++i) {
        const std::string folder = many + "/f" + std::to_string(1000 + i);
        ASSERT_TRUE(fs::create_directories(folder));
        fs::copy_file(Folder() + "/user/ZONE.TYP", folder + "/ZONE.TYP");
    }
    ProgramRun full = VemoIn(Root(), {"find", "many", kDevice});
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_TRUE(Contains(full.err, "a catalog lists at most 250")) << full.err;
}

TEST_F(VemoFolders, CheckLooksAtEverythingBelow) {
    // The untouched folder must pass first, or the failures below would prove nothing about the
    // damage.
    ProgramRun sound = VemoIn(Root(), {"check", "res"});
    EXPECT_EQ(sound.exitStatus, 0) << sound.err;
    const Bytes types = ReadFileBytes(Folder() + "/user/ZONE.TYP");
    // One case cuts the file at 900 bytes, so it has to be longer than that for the cut to be real
    // and for the iterator to stay in range.
    ASSERT_GT(types.size(), 900u);
    struct Case {
        std::string file;
        Bytes bytes;
        std::string problem;
    };
    Bytes damaged = types;
    // Flipping a single bit of the last byte leaves the length right, so only the checksum over
    // the data can notice it.
    damaged.back() ^= 0x01;
    const std::string format =
        "set program_id 80:01:2a:10:20:30:40:01;\nset selector manufacturer;\n";
    // A case replaces a file of the fixture or adds one, even in folders that do not exist yet,
    // such as deep/er. The first 20 characters of the format text are "set program_id 80:01",
    // which breaks off in the middle of the header.
    const Case cases[] = {
        {"user/ZONE.TYP", damaged, "user/ZONE.TYP: data CRC: CRC fails"},
        {"user/ZONE.TYP", Bytes(types.begin(), types.begin() + 900), "cut short: 900 bytes"},
        {"deep/er/STANDARD.TYP", {}, "STANDARD.TYP: not a resource file"},
        {"user/NOTES.ENU", Bytes{'h', 'i', '\n'}, "NOTES.ENU: not a resource file"},
        {"user/ZONE.FMT", Bytes(format.begin(), format.begin() + 20), "format file header"},
        {"tessel32.inf", Bytes{'2', '\n', 'e', 'n', 'u', '\n'}, "tessel32.inf: language"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the file written below is the only thing wrong in
        // it.
        TempDir copy;
        fs::copy(Folder(), copy.File("res"), fs::copy_options::recursive);
        // The result is not checked, because the call returns false when the folder is already
        // there.
        fs::create_directories(fs::path(copy.File("res/" + c.file)).parent_path());
        ASSERT_TRUE(WriteFileBytes(copy.File("res/" + c.file), c.bytes));
        ProgramRun run = VemoIn(copy.Path(), {"check", "res"});
        EXPECT_EQ(run.exitStatus, 1) << c.file;
        EXPECT_TRUE(Contains(run.err, c.problem)) << c.file << ": " << run.err;
    }
    // A sound format file and the table count; so does a file the catalog lists elsewhere.
    ASSERT_TRUE(WriteTextFile(Folder() + "/user/ZONE.FMT", format));
    // Lies outside res, so check can reach the file only through the catalog and not by walking
    // the folder.
    TempDir outside;
    ASSERT_TRUE(WriteFileBytes(outside.File("EXTRA.TYP"), damaged));
    ASSERT_EQ(
        VemoIn(Root(), {"catalog", "res", "--add-file", outside.File("EXTRA.TYP")}).exitStatus,
        1);  // refused by the library's own CRC check on adding
    // The same name now gets the sound bytes, so the bad content was the reason for the refusal,
    // not the place or the name.
    ASSERT_TRUE(WriteFileBytes(outside.File("EXTRA.TYP"), types));
    ASSERT_EQ(
        VemoIn(Root(), {"catalog", "res", "--add-file", outside.File("EXTRA.TYP")}).exitStatus, 0);
    Json checked = Parsed(VemoIn(Root(), {"check", "res", "--json"}));
    std::vector<std::string> kinds;
    for (const Json& file : checked["checked"]) kinds.push_back(file["kind"]);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "format"), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "language_table"), 1);
    // The file from outside comes after all those found below the folder.
    EXPECT_EQ(checked["checked"].back()["file"], outside.File("EXTRA.TYP"));
    // Damaged after it was listed. The check has to read the file again instead of relying on the
    // catalog entry made from the sound bytes.
    ASSERT_TRUE(WriteFileBytes(outside.File("EXTRA.TYP"), damaged));
    ProgramRun listed = VemoIn(Root(), {"check", "res"});
    EXPECT_EQ(listed.exitStatus, 1);
    EXPECT_TRUE(Contains(listed.err, "EXTRA.TYP: data CRC")) << listed.err;
}

// check answers name lookups from the indexes it reads itself; it must find fault exactly where
// the library's own lookups fail or land on an entry of another name.
TEST_F(VemoFolders, CheckOfNameIndexesAgreesWithTheLibrary) {
    // One version on each side of 4, from which on an entry can be left out of the name index.
    for (uint8_t version : {3, 5}) {
        for (bool unsorted : {false, true}) {
            TypeFileContent content;
            content.formatVersion = version;
            content.unsortedNameIndex = unsorted;
            for (const char* name : {"a", "b", "c", "d"}) {
                content.nvts.push_back(
                    StoredTypeRecord(TypeDefinition(version)
                                         .Scalar(name, VEMO_TYPE_UNSIGNED_CHAR, TypeLimits())
                                         .Data()));
            }
            // Makes "b" an entry that is absent from the index on purpose. A failed lookup for it
            // is no fault and must not be reported.
            if (version >= 4) content.nvts[1]->inNameIndex = false;
            const std::string path = At("INDEX.TYP");
            ASSERT_TRUE(WriteFileBytes(path, TypeFileWriter(content).Build()));
            FileInfoHandle file = nullptr;
            ASSERT_EQ(VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, 1, &file), VEMO_OK);
            std::vector<std::string> expected;
            // The library is asked for the name with "SNVT" in front, so name[4] is the letter the
            // file stores.
            for (const char* name : {"SNVTa", "SNVTb", "SNVTc", "SNVTd"}) {
                uint16_t entry = 0;
                TypeTreeHandle tree = nullptr;
                VemoStatus status = VemoGetNVTByName(file, name, &entry, &tree);
                VemoFreeTypeTree(tree);
                const bool leftOut = version >= 4 && name[4] == 'b';
                if (status != VEMO_OK && !leftOut) {
                    // The letter gives the entry number counted from 1: for "SNVTc", 'c' - 'a' + 1
                    // is 3.
                    expected.push_back(Format("NVT %d: not found by its name", name[4] - 'a' + 1));
                }
            }
            VemoCloseFile(file);
            ProgramRun run = VemoIn(Root(), {"check", path, "--json"});
            std::vector<std::string> problems;
            // Parsed() is not used, because it expects status 0 and this run ends with 1 when
            // there are problems.
            Json document = Json::parse(run.out, nullptr, false);
            for (const Json& problem : document["problems"]) problems.push_back(problem["problem"]);
            // Comparing whole lists catches a problem missed, one too many, or one out of order.
            // The version is turned into an int because a uint8_t would print as a character.
            EXPECT_EQ(problems, expected) << int{version} << unsorted << run.err;
            EXPECT_EQ(run.exitStatus, expected.empty() ? 0 : 1);
            if (unsorted) {
                // Guards against a test that proves nothing: if the unsorted index made no lookup
                // fail, both lists would be empty and agree.
                EXPECT_FALSE(expected.empty());
            }
        }
    }
}

// What runs vemo as a user who cannot write the folder: setpriv to nobody when the tests run as
// root, else nothing (this user). None when that cannot be arranged.
std::optional<std::vector<std::string>> OtherUser(const std::string& root) {
    // An ordinary user is stopped by the file modes, so nothing needs to go in front of the
    // program. Root passes over them and has to become someone else. An empty list thus means "run
    // as you are", which differs from no value at all.
    if (::geteuid() != 0) return std::vector<std::string>{};
    // 65534 is the usual number of the user nobody. Clearing the extra groups matters as well,
    // since a group kept from root could still grant access.
    std::vector<std::string> prefix = {"setpriv", "--reuid=65534", "--regid=65534",
                                       "--clear-groups"};
    // setpriv being there is not enough: the trial run shows that the other user may really enter
    // the root and start vemo.
    if (::access("/usr/bin/setpriv", X_OK) != 0 ||
        VemoIn(root, {"--version"}, {}, prefix).exitStatus != 0) {
        return std::nullopt;
    }
    return prefix;
}

// Makes a folder and all below it read-only for as long as it lives, so that a test that ends
// early still leaves a folder its owner can remove.
class ReadOnlyTree {
  public:
    // Folders keep the search bit, so others can still go into them and read. Only writing is
    // taken away.
    explicit ReadOnlyTree(const std::string& folder) : folder_(folder) { Set(0555, 0444); }
    ~ReadOnlyTree() { Set(0755, 0644); }

  private:
    void Set(int folders, int files) {
        // The iterator visits what lies below the folder but not the folder itself, so its mode is
        // set separately.
        fs::permissions(folder_, fs::perms(folders));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder_)) {
            fs::permissions(entry.path(), fs::perms(entry.is_directory() ? folders : files));
        }
    }
    std::string folder_;
};

TEST_F(VemoFolders, ReadOnlyFolderUsesTheCacheOnce) {
    // The other user must be able to pass through the root to reach res, whatever mode the root
    // was created with.
    fs::permissions(Root(), fs::perms(0755));
    // A local of the test, so it gives the modes back when the body ends, by a skip or a fatal
    // failure too. That is before the fixture's root_ is destroyed.
    ReadOnlyTree readOnly(Folder());
    std::optional<std::vector<std::string>> otherUser = OtherUser(Root());
    if (!otherUser) GTEST_SKIP() << "cannot run vemo as another user here";
    const std::vector<std::string>& other = *otherUser;
    const std::string cache = At("cache");
    ASSERT_TRUE(fs::create_directory(cache));
    // The cache was just created by root, and the other user has to be able to write in it.
    // Without root it already belongs to the user running vemo.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(cache.c_str(), 65534, 65534), 0);
    }
    const std::vector<std::string> environment = {"XDG_CACHE_HOME=" + cache};

    // Has to come before the first command that makes a catalog, as it checks the case where there
    // is none in the folder or in the cache.
    ProgramRun nothing = VemoIn(Root(), {"catalog", "res", "--read-only"}, environment, other);
    EXPECT_EQ(nothing.exitStatus, 1);
    EXPECT_TRUE(Contains(nothing.err, "no VEMO.CAT in " + Folder())) << nothing.err;
    EXPECT_TRUE(fs::is_empty(cache));  // --read-only writes nothing anywhere

    ProgramRun first = VemoIn(Root(), {"device", "res", kDevice}, environment, other);
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_TRUE(Contains(first.out, Folder() + "/user/ZONE.TYP"));
    // The expected text stops at "res-", as the rest of the cache name is left open here.
    EXPECT_TRUE(Contains(first.err,
                         "cannot write the folder; its catalog is kept in " + cache + "/vemo/res-"))
        << first.err;
    EXPECT_FALSE(fs::exists(Folder() + "/VEMO.CAT"));
    // These runs must find the catalog in the cache without repeating the notice about it. The
    // last one is the command that failed at the start, which now succeeds because a catalog
    // exists.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"find", "res", kDevice, "--kind", "type"},
          {"string", "res", kDevice, "0", "1", "--lang", "deu"},
          {"catalog", "res", "--read-only"}}) {
        ProgramRun run = VemoIn(Root(), arguments, environment, other);
        EXPECT_EQ(run.exitStatus, 0) << arguments[0] << ": " << run.err;
        EXPECT_FALSE(Contains(run.err, "cannot write")) << arguments[0] << ": " << run.err;
    }
}

TEST_F(VemoFolders, NamesArePrintedAsTheirBytes) {
    // A folder with a space and UTF-8, and one whose name is Latin-1 (not UTF-8).
    const std::string utf8 = At("Z\xC3\xB6ne files");
    // A lone F6 byte is ö in Latin-1 but not valid UTF-8, whereas the name above spells the same
    // letter as C3 B6.
    const std::string latin1 = At("Z\xF6ne");
    for (const std::string& folder : {utf8, latin1}) {
        ASSERT_TRUE(fs::create_directory(folder));
        fs::copy_file(Folder() + "/user/ZONE.TYP", folder + "/ZONE.TYP");
        fs::copy_file(Folder() + "/STANDARD.TYP", folder + "/STANDARD.TYP");
        // Text output must carry the exact bytes of the name, also for the folder that is not
        // UTF-8.
        ProgramRun text = VemoIn(Root(), {"find", folder, kDevice, "--kind", "type"});
        EXPECT_EQ(text.out, "type     version 1.00    " + folder + "/ZONE.TYP\n") << text.err;
    }
    Json plain = Parsed(VemoIn(Root(), {"find", utf8, kDevice, "--json"}));
    EXPECT_EQ(plain["files"][0]["path"], utf8 + "/ZONE.TYP");
    // The hex form appears only where the path cannot be given as text without loss.
    EXPECT_FALSE(plain["files"][0].contains("path_hex"));
    Json bytes = Parsed(VemoIn(Root(), {"catalog", latin1, "--read-only", "--json"}));
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(bytes["files"].empty());
    for (const Json& file : bytes["files"]) {
        // Two hex digits make one byte of the path, so "5A" becomes 'Z'. The rebuilt path must
        // open the real file, which the text in "path" could not do.
        std::string hex = file["path_hex"], path;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            path += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        EXPECT_TRUE(fs::exists(path)) << hex;
        // EF BF BD is the replacement character U+FFFD. JSON text has to be valid UTF-8, so the F6
        // byte cannot stand in it.
        EXPECT_TRUE(Contains(file["path"], "Z\xEF\xBF\xBDne/")) << file["path"];
    }
}

TEST_F(VemoFolders, MessagesSayWhatWentWrong) {
    const std::string bad = At("bad.json");
    // The list is still open when the brace comes, and that brace is the first character of the
    // fourth line. This gives the position the message must name.
    ASSERT_TRUE(WriteTextFile(bad, "{\n  \"kind\": \"type\",\n  \"x\": [1,\n}"));
    ASSERT_TRUE(WriteTextFile(At("EMPTY.TYP"), ""));
    const Bytes types = ReadFileBytes(Folder() + "/STANDARD.TYP");
    ASSERT_TRUE(WriteFileBytes(At("CUT.TYP"), Bytes(types.begin(), types.begin() + 820)));
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string message;
    };
    // Mistakes in the command line end with 2, trouble with files and folders with 1. The case
    // about the absent VEMO.CAT stands first because a later command on res may make one. For an
    // unknown language the message has to list what the table offers, each with its code, LCID and
    // name.
    const Case cases[] = {
        {{"catalog", "res", "--read-only"}, 1, "no VEMO.CAT in " + Folder()},
        {{"frobnicate"}, 2, "unknown command 'frobnicate' (the commands are show, check"},
        {{"string", "res", kDevice, "0", "1", "--lang", "1036"},
         2,
         "unknown language '1036': the language table knows enu (0x656E7500, 1033, English), "
         "deu (0x64657500, 1031, German)"},
        {{"device", "res", kDevice, "--lang", "fra"}, 2, "unknown language 'fra'"},
        {{"build", "bad.json", "-o", "out.typ"},
         1,
         "bad.json: not JSON: line 4, column 1: "
         "unexpected '}'"},
        {{"show", "EMPTY.TYP"}, 1, "EMPTY.TYP: not a resource file"},
        {{"show", "CUT.TYP"}, 1, "CUT.TYP: cut short: 820 bytes, where its header describes"},
        {{"check", "CUT.TYP"}, 1, "CUT.TYP: cut short: 820 bytes"},
    };
    for (const Case& c : cases) {
        ProgramRun run = VemoIn(Root(), c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.arguments[0] << ": " << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    }
    // A build that fails must not create the file named by -o.
    EXPECT_FALSE(fs::exists(At("out.typ")));
    // With the German LCID the German text, not a silent fallback to English.
    EXPECT_EQ(VemoIn(Root(), {"string", "res", kDevice, "0", "1", "--lang", "1031"}).out,
              "Temperaturf\xC3\xBChler\n");
    // Pointing the variable at a file that does not exist takes the configuration away for this
    // run only.
    ProgramRun none = VemoIn(Root(), {"languages"}, {"VEMO32R_REGISTRY=" + At("no-registry.reg")});
    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_TRUE(Contains(none.err, "no language table is configured")) << none.err;
    EXPECT_TRUE(Contains(none.err, "VEMO32R_REGISTRY"));
    ProgramRun help = VemoIn(Root(), {"depcode", "--help"});
    EXPECT_TRUE(Contains(help.out, "format files are not covered")) << help.out;
}

TEST_F(VemoFolders, FloatsPrintInTheirShortestForm) {
    TypeFileContent content;
    content.formatVersion = 5;
    // Neither 0.1 nor 100.7 has an exact binary form. A float nearest to 0.1 shows as
    // 0.100000001490116 when widened to a double, so the digits must be chosen for a float to
    // print 0.1 again.
    content.nvts.push_back(StoredTypeRecord(
        TypeDefinition(5).Scalar("ratio", VEMO_TYPE_FLOAT, Bounds(0.1, 100.7)).Data()));
    ASSERT_TRUE(WriteFileBytes(At("FLOAT.TYP"), TypeFileWriter(content).Build()));
    ProgramRun text = VemoIn(Root(), {"show", "FLOAT.TYP", "--nvt", "1"});
    EXPECT_TRUE(Contains(text.out, "range 0.1..100.7")) << text.out << text.err;
    ASSERT_TRUE(fs::create_directory(At("floats")));
    // device takes a folder, so the file moves into one of its own. The same bounds must come out
    // there as from show.
    fs::rename(At("FLOAT.TYP"), At("floats/FLOAT.TYP"));
    ProgramRun device = VemoIn(Root(), {"device", "floats", "0000000000000000"});
    EXPECT_TRUE(Contains(device.out, "range 0.1..100.7")) << device.out << device.err;
}

}  // namespace

#endif  // VEMO_PROGRAM
