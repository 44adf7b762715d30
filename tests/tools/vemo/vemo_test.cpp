// vemo run as a program on a resource directory made by the file writer: every command in text
// and in JSON (parsed and checked), and the exits for the errors users meet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/locales.h"
#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/vemo_fixture.h"
#include "writer/file_writer.h"
#include "writer/language_table_writer.h"

#ifdef VEMO_PROGRAM

namespace {

using namespace vemo_testing;
using namespace vemo_writer;
using namespace vemo_test;
using Json = nlohmann::json;

// Runs the vemo program on a freshly written fixture directory and checks each command through its
// output, messages and exit status. Vemo takes the arguments and, if given, the paths of files to
// use as standard input and standard output. VemoJson builds on it for runs that must succeed with
// a JSON document. The fixture class writes the resource files and then the catalog before each
// test, so a test may rewrite the language table, drop a directory or lock a file without touching
// the others.
ProgramRun Vemo(const std::vector<std::string>& arguments, const std::string& input = "",
                const std::string& output = "") {
    return RunProgram(VEMO_PROGRAM, arguments, input, output);
}

// Runs vemo with --json added, expects success, and parses the document.
Json VemoJson(std::vector<std::string> arguments) {
    arguments.push_back("--json");
    ProgramRun run = Vemo(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // Parsing without exceptions lets the next check print the program's output when it is not
    // JSON.
    Json document = Json::parse(run.out, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << run.out;
    EXPECT_EQ(document.value("version", 0), 1);
    return document;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class VemoTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // The files must exist before the catalog command runs, since it records what it finds. A
        // failure here is fatal, and GoogleTest then skips the test body.
        ASSERT_TRUE(WriteFixture(dir_.Path()));
        ProgramRun made = Vemo({"catalog", Dir(), "--add-dir", User(), "--refresh"});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
    }
    std::string Dir() const { return dir_.Path(); }
    std::string User() const { return dir_.File("user"); }
    std::string File(const char* name) const { return dir_.File(name); }

    TempDir dir_;
};

TEST_F(VemoTool, VersionAndHelpOnEveryCommand) {
    ProgramRun version = Vemo({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // The version macro is joined to the neighbouring literals when compiled, so the test follows
    // the library header it was built with.
    EXPECT_EQ(version.out, "vemo " VEMO32R_VERSION " (C interface 2.31.33)\n");
    for (const char* command : {"check", "catalog", "find", "depcode", "string", "languages",
                                "device", "show", "build"}) {
        ProgramRun help = Vemo({command, "--help"});
        EXPECT_EQ(help.exitStatus, 0) << command;
        EXPECT_TRUE(Contains(help.out, "Usage:")) << command;
    }
    // No command at all and an unknown command both count as wrong usage, which has status 2.
    EXPECT_EQ(Vemo({}).exitStatus, 2);
    EXPECT_EQ(Vemo({"frobnicate"}).exitStatus, 2);
}

TEST_F(VemoTool, CatalogListsDirectoriesAndFiles) {
    // With --read-only the run reports on the catalog that SetUp made.
    ProgramRun text = Vemo({"catalog", Dir(), "--read-only"});
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_TRUE(Contains(text.out, "stale: no"));
    EXPECT_TRUE(Contains(text.out, "directories: 2"));
    // Four standard files and the user's type file. The language table lies in the same directory
    // but is not counted.
    EXPECT_TRUE(Contains(text.out, "files: 5"));
    Json document = VemoJson({"catalog", Dir(), "--read-only"});
    EXPECT_EQ(document["directories"].size(), 2u);
    ASSERT_EQ(document["files"].size(), 5u);
    int userTypes = 0;
    for (const Json& file : document["files"]) {
        // The order of the files is not relied on; the user's file is picked out by its kind and
        // by the scope the fixture gave it.
        if (file["kind"] == "type" && file["scope"] == 3) {
            ++userTypes;
            EXPECT_EQ(file["program_id_template"], kDevice);
        }
    }
    EXPECT_EQ(userTypes, 1);
    // Removing the user directory takes its file out.
    Json removed = VemoJson({"catalog", Dir(), "--remove-dir", User()});
    // This run changes the catalog, so it has to come after the checks that expect two directories
    // and five files.
    EXPECT_EQ(removed["files"].size(), 4u);
    // The two options contradict each other, as a refresh writes the catalog, so the pair is
    // refused as wrong usage.
    EXPECT_EQ(Vemo({"catalog", Dir(), "--read-only", "--refresh"}).exitStatus, 2);
}

TEST_F(VemoTool, FindAndDepcode) {
    ProgramRun text = Vemo({"find", Dir(), kDeviceWithColons, "--kind", "type"});
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_TRUE(Contains(text.out, "ZONE.TYP"));
    Json all = VemoJson({"find", Dir(), kDevice});
    EXPECT_EQ(all["program_id"], kDevice);
    std::vector<std::string> kinds;
    for (const Json& file : all["files"]) kinds.push_back(file["kind"]);
    // The comparison fixes the order as well as the content. Only one type file is listed although
    // the set has two: without --scope the search gives the user's ZONE.TYP, as the text run
    // shows, and --scope 0 below brings out the standard one.
    EXPECT_EQ(kinds, (std::vector<std::string>{"language", "language", "type", "fpt"}));
    Json german = VemoJson({"find", Dir(), kDevice, "--kind", "language", "--locale", "deu"});
    ASSERT_EQ(german["files"].size(), 1u);
    EXPECT_TRUE(Contains(german["files"][0]["path"], "STANDARD.DEU"));
    // Scope 0 only: the standard type file.
    Json standard = VemoJson({"find", Dir(), kDevice, "--kind", "type", "--scope", "0"});
    ASSERT_EQ(standard["files"].size(), 1u);
    EXPECT_TRUE(Contains(standard["files"][0]["path"], "STANDARD.TYP"));

    // Dots are accepted between the bytes, as colons are in the search above.
    ProgramRun code = Vemo({"depcode", Dir(), "80.01.2A.10.20.30.40.01"});
    EXPECT_EQ(code.exitStatus, 0) << code.err;
    // Eight hex digits and a newline. It is an ASSERT because the digits are cut out below and
    // converted.
    ASSERT_EQ(code.out.size(), 9u);
    // JSON gives the code as a number and the text gives it in hex, so the text is parsed with
    // base 16 before the two are compared.
    Json coded = VemoJson({"depcode", Dir(), kDevice});
    EXPECT_EQ(coded["dependency_code"].get<uint32_t>(),
              std::stoul(code.out.substr(0, 8), nullptr, 16));
}

TEST_F(VemoTool, StringsInTheChosenLanguage) {
    // The two numbers are the scope and the index of the string, with indexes counted from 1.
    ProgramRun german = Vemo({"string", Dir(), kDevice, "0", "1", "--lang", "deu"});
    EXPECT_EQ(german.exitStatus, 0) << german.err;
    EXPECT_EQ(german.out, "Temperaturf\xC3\xBChler\n");  // Latin-1 shown as UTF-8
    // A language can be given by its extension or by its name; "German" is string 4 of the English
    // file, to which the table points. With --raw the stored Latin-1 byte 0xFC comes out unchanged
    // instead of as the two bytes C3 BC.
    ProgramRun raw = Vemo({"string", Dir(), kDevice, "0", "1", "--lang", "German", "--raw"});
    EXPECT_EQ(raw.out, "Temperaturf\xFChler\n");
    // Without --lang the English text is chosen.
    Json english = VemoJson({"string", Dir(), kDevice, "0", "1"});
    EXPECT_EQ(english["text"], "Temperature");
    EXPECT_EQ(english["found"], true);
    // A language of the table without files falls back to the next one asked for.
    ASSERT_TRUE(
        WriteTextFile(File("tessel32.inf"), LanguageTableText({{"enu", 3, kEnglish, 0x409},
                                                               {"deu", 4, kGerman, 0x407},
                                                               {"fra", 5, kFrench, 0x40C}})));
    // French needs its row in the table, because a language that the table lacks is refused with
    // status 2. No French file exists, so the second --lang supplies the text.
    Json fallback =
        VemoJson({"string", Dir(), kDevice, "0", "1", "--lang", "fra", "--lang", "deu"});
    EXPECT_EQ(fallback["text"], "Temperaturf\xC3\xBChler");
}

TEST_F(VemoTool, LanguagesFromTheTable) {
    ProgramRun text = Vemo({"languages", Dir()});
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    // The name at the end of the row is not in the table itself. It is read from the language
    // files by number, here in English; with --lang deu below, the same row is called "Deutsch".
    EXPECT_TRUE(Contains(text.out, "deu  0x64657500  0x0407  German"));
    Json document = VemoJson({"languages", Dir(), "--lang", "deu"});
    ASSERT_EQ(document["languages"].size(), 2u);
    EXPECT_EQ(document["languages"][1]["extension"], "deu");
    EXPECT_EQ(document["languages"][1]["locale"], kGerman);
    EXPECT_EQ(document["languages"][1]["name"], "Deutsch");
}

TEST_F(VemoTool, DeviceShowsResolvedTypesProfilesAndStrings) {
    ProgramRun text = Vemo({"device", Dir(), kDevice, "--lang", "deu"});
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    // The one-byte number takes offset 0, so the temperature starts at 1. The type and size can
    // only come from the standard file, which shows that the reference was resolved.
    EXPECT_TRUE(Contains(text.out, "temperature: signed_long, offset 1, size 2"));
    EXPECT_TRUE(Contains(text.out, "profile 1 tempSensor (key 1040)"));
    EXPECT_TRUE(Contains(text.out, "Temperaturf\xC3\xBChler"));

    Json document = VemoJson({"device", Dir(), kDevice, "--lang", "deu"});
    EXPECT_EQ(document["files"].size(), 5u);
    ASSERT_EQ(document["type_files"].size(), 2u);
    // The user type's reference is replaced by the standard temperature type.
    const Json* zone = nullptr;
    for (const Json& file : document["type_files"]) {
        // The pointer leads into document, which outlives it. The loop variable must stay a
        // reference, since a pointer into a copy would dangle after the round.
        if (file["scope"] == 3) zone = &file["nvts"][0]["type"];
    }
    // Stops the test when no file of scope 3 was found, before the pointer is used.
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ((*zone)["name"], "UNVTzone");
    EXPECT_EQ((*zone)["members"][1]["type"], "signed_long");
    // This limit is written only in the standard type file, so it proves that the whole definition
    // was taken over, not just the name of the type.
    EXPECT_EQ((*zone)["members"][1]["maximum"], 32766);
    ASSERT_EQ(document["fpt_files"].size(), 1u);
    const Json& profile = document["fpt_files"][0]["profiles"][0];
    EXPECT_EQ(profile["name"], "tempSensor");
    EXPECT_EQ(profile["nv_members"][0]["name"], "nvoTemp");
    EXPECT_EQ(profile["cp_members"][0]["name"], "nciSendTime");
    // Strings: entry 2 is empty and left out.
    std::vector<std::string> strings;
    for (const Json& entry : document["strings"]) strings.push_back(entry["text"]);
    EXPECT_EQ(strings,
              (std::vector<std::string>{"Temperaturf\xC3\xBChler", "Englisch", "Deutsch"}));
}

TEST_F(VemoTool, CheckFindsDamageAndPassesSoundFiles) {
    ProgramRun sound = Vemo({"check", Dir(), User()});
    EXPECT_EQ(sound.exitStatus, 0) << sound.err;
    Json document = VemoJson({"check", Dir()});
    EXPECT_EQ(document["sound"], true);
    // The four resource files, the language table, the catalog and user/ZONE.TYP.
    EXPECT_EQ(document["checked"].size(), 7u);

    Bytes bytes = ReadFileBytes(File("STANDARD.TYP"));
    // Guards the index in the next line, and makes sure that the byte changed there lies far
    // behind the start of the file.
    ASSERT_GT(bytes.size(), 900u);
    bytes[bytes.size() - 3] ^= 0x40;  // inside the data region
    TempDir other;
    // The damaged copy goes into a directory of its own, so the cataloged set stays as it was.
    ASSERT_TRUE(WriteFileBytes(other.File("BROKEN.TYP"), bytes));
    ProgramRun damaged = Vemo({"check", other.File("BROKEN.TYP")});
    EXPECT_EQ(damaged.exitStatus, 1);
    EXPECT_TRUE(Contains(damaged.err, "BROKEN.TYP: data CRC: CRC fails [ZOT#3]")) << damaged.err;
    // The same through standard input.
    ProgramRun piped = Vemo({"check", "-", "--json"}, other.File("BROKEN.TYP"));
    EXPECT_EQ(piped.exitStatus, 1);
    // VemoJson cannot be used here because it expects status 0; the document is printed even
    // though the check fails.
    Json problems = Json::parse(piped.out, nullptr, false);
    ASSERT_FALSE(problems.is_discarded());
    EXPECT_EQ(problems["sound"], false);
    // Data from a pipe has no path, so the report needs a name of its own for it.
    EXPECT_EQ(problems["problems"][0]["file"], "standard input");
}

TEST_F(VemoTool, ErrorsExitWithTheirStatusAndMessage) {
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string message;
    };
    std::string missing = File("NOTHERE.TYP");
    // Status 2 marks arguments that are refused as written. A program ID has 16 hex digits, so the
    // one with 14 fails, and so does the one that ends in G. Status 1 marks a valid request that
    // fails on the directory, the file or the string it asks for.
    const Case cases[] = {
        {{"check", missing}, 1, "vemo: " + missing + ": No such file or directory"},
        {{"find", Dir(), kDevice, "--kind", "catalog"}, 2, "'catalog' is not a kind"},
        {{"find", Dir(), "80012A10203040"}, 2, "'80012A10203040' is not a program ID"},
        {{"find", Dir(), "80012A102030400G"}, 2, "is not a program ID"},
        {{"string", Dir(), kDevice, "0", "99"}, 1, "string 99 of scope 0"},
        {{"string", Dir(), kDevice, "0", "1", "--lang", "xx"}, 2, "unknown language 'xx'"},
        {{"string", Dir(), kDevice, "0", "0"}, 2, "'0' is not an index"},
        {{"string", Dir(), kDevice, "7", "1"}, 2, "'7' is not a scope"},
        // A directory where a file is expected: what root meets in place of a file it cannot
        // read (root reads every file, so a mode of 000 does not stop it).
        {{"catalog", Dir(), "--add-file", User()}, 1, "user: Not found [ZOT#4]: Is a directory"},
        {{"catalog", File("STANDARD.TYP")}, 1, "STANDARD.TYP: Not a directory"},
        {{"find", File("nodir"), kDevice}, 1, "nodir: No such file or directory"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Vemo(c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.arguments[0] << ": " << run.err;
        // The message is searched for as a part of standard error, so a case may give only the
        // words that matter to it.
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    }
}

TEST_F(VemoTool, UnreadableFileSaysPermissionDenied) {
    // Root reads every file whatever its mode, so the case only runs for other users.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
    // The catalog was already made in SetUp, when the file could still be read. The check has to
    // open the file again and meets the missing permission there.
    ASSERT_EQ(::chmod(File("STANDARD.TYP").c_str(), 0), 0);
    ProgramRun run = Vemo({"check", File("STANDARD.TYP")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(Contains(run.err, "STANDARD.TYP: Permission denied")) << run.err;
}

TEST_F(VemoTool, FailedWriteToStandardOutputIsAFailure) {
    // One text listing, one JSON document and the version line, so that a lost write is noticed
    // however the output is made. The first list spells out its type because the loop cannot
    // deduce the element type from bare braces.
    for (std::vector<std::string> arguments : {std::vector<std::string>{"languages", Dir()},
                                               {"device", Dir(), kDevice, "--json"},
                                               {"--version"}}) {
        ProgramRun run = Vemo(arguments, "", "/dev/full");
        EXPECT_EQ(run.exitStatus, 1) << arguments[0];
        EXPECT_TRUE(Contains(run.err, "vemo: standard output: No space left on device")) << run.err;
    }
}

}  // namespace

#endif  // VEMO_PROGRAM
