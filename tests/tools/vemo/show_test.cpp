// vemo show as a program: the samples in text and in JSON, one entry of each kind, and the
// exits for the errors users meet (missing, unreadable, damaged and foreign files, unknown
// entries, a full standard output).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "testing/locales.h"
#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "writer/file_writer.h"

namespace vemo_test {

namespace {

using namespace vemo_testing;
using Json = nlohmann::json;

// Runs vemo show as a separate program and checks its standard output, its standard error and its
// exit status. Sample builds paths into the sample directory, and ShowJson wraps the runs that
// must succeed and print JSON, so a case that must fail goes through Vemo or RunProgram directly.
// Damaged, foreign and locked files are written into a TempDir that the test makes for itself,
// which leaves the samples unchanged and lets each test stand alone.
std::string Sample(const std::string& name) {
    return SamplesDirectory() + "/" + name;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Puts "show --json" in front, so callers pass only the options and files. Exit status 0 is
// expected here, which rules this helper out for runs that print a document and still end with
// status 1.
Json ShowJson(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"show", "--json"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ProgramRun run = Vemo(all);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // With exceptions switched off, bad output gives a discarded value instead of a throw, so the
    // next check can print what the program really wrote.
    Json document = Json::parse(run.out, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << run.out;
    // A whole file's description has the description layout's version; the other documents
    // the JSON output's.
    EXPECT_EQ(document.value("version", 0), document.contains("kind") ? 2 : 1);
    return document;
}

TEST(VemoShow, EverySampleInText) {
    // Seven files of different kinds go into one run, so this also covers show taking several
    // files and printing them one after another.
    ProgramRun run = Vemo({"show", Sample("STANDARD.TYP"), Sample("STANDARD.FPT"),
                           Sample("STANDARD.ENU"), Sample("STANDARD.DEU"), Sample("tessel32.inf"),
                           Sample("user/ZONECTRL.TYP"), Sample("user/ZONECTRL.FMT")});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(run.out, "9 NVT entries, 3 CPT entries, 2 enumeration sets"));
    EXPECT_TRUE(Contains(run.out, "union"));
    EXPECT_TRUE(Contains(run.out, "thermostat"));
    // Every string entry has a line, the empty one too, and German letters come as UTF-8.
    EXPECT_TRUE(Contains(run.out, "10 string entries"));
    EXPECT_TRUE(Contains(run.out, "     4  (empty)"));
    EXPECT_TRUE(Contains(run.out, "Temperaturf\xC3\xBChler"));
}

TEST(VemoShow, EverySampleInJson) {
    Json type = ShowJson({Sample("STANDARD.TYP")});
    EXPECT_EQ(type["kind"], "type");
    EXPECT_EQ(type["header"]["scope"], 0);
    // This one is an ASSERT because the lines below index up to entry 8.
    ASSERT_EQ(type["nvts"].size(), 9u);
    // JSON arrays count from 0 and entries from 1, so this is NVT 4. The null keeps its place in
    // the array; leaving it out would shift the numbers of the entries behind it.
    EXPECT_TRUE(type["nvts"][3].is_null());
    EXPECT_EQ(type["nvts"][8]["members"][1]["type"], "union");
    EXPECT_EQ(ShowJson({Sample("STANDARD.FPT")})["profiles"][3]["name"], "thermostat");
    Json german = ShowJson({Sample("STANDARD.DEU")});
    EXPECT_EQ(german["locale"], vemo_testing::kGerman);
    EXPECT_EQ(german["strings"][5], "Temperaturf\xC3\xBChler");
    Json user = ShowJson({Sample("user/ZONECTRL.TYP")});
    EXPECT_EQ(user["header"]["program_id_template"], "80012A1020304001");
    EXPECT_EQ(user["header"]["set"], "user");
    EXPECT_EQ(ShowJson({Sample("user/ZONECTRL.FMT")})["kind"], "format");
    // Two files give one document with a "descriptions" array instead of a bare description at the
    // top level.
    Json both = ShowJson({Sample("STANDARD.ENU"), Sample("STANDARD.DEU")});
    EXPECT_EQ(both["descriptions"].size(), 2u);
}

TEST(VemoShow, OneEntryByNumberOrName) {
    // The arguments leave out "show" because the text run and ShowJson each add it themselves. The
    // option comes first and the number or name second, which is why arguments[1] labels a
    // failure.
    struct Case {
        std::vector<std::string> arguments;
        const char* field;
        const char* textLine;
    };
    const Case cases[] = {
        {{"--nvt", "1", Sample("STANDARD.TYP")}, "nvt", "SNVTtemp: signed long int"},
        {{"--nvt", "SNVTswitch", Sample("STANDARD.TYP")}, "nvt", "SNVTswitch: struct"},
        {{"--cpt", "location", Sample("STANDARD.TYP")}, "cpt", "SCPTlocation: struct"},
        {{"--enum", "priority_t", Sample("STANDARD.TYP")}, "enum_set", "PRIORITY_HIGH"},
        {{"--profile", "thermostat", Sample("STANDARD.FPT")}, "profile", "nvoSpaceTemp"},
        {{"--key", "1040", Sample("STANDARD.FPT")}, "profile", "tempSensor"},
        {{"--string", "2", Sample("STANDARD.DEU")}, "string", "Schalter"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> text = {"show"};
        text.insert(text.end(), c.arguments.begin(), c.arguments.end());
        ProgramRun run = Vemo(text);
        EXPECT_EQ(run.exitStatus, 0) << c.arguments[1] << ": " << run.err;
        EXPECT_TRUE(Contains(run.out, c.textLine)) << c.arguments[1] << ":\n" << run.out;
        // The same arguments run a second time as JSON, where the entry must stand under a key for
        // its kind, such as "enum_set" for --enum.
        EXPECT_TRUE(ShowJson(c.arguments).contains(c.field)) << c.arguments[1];
    }
    // String 4 is empty: the text listing prints "(empty)" for it, and JSON gives null under a key
    // that is still there.
    EXPECT_TRUE(ShowJson({"--string", "4", Sample("STANDARD.ENU")})["string"].is_null());
}

TEST(VemoShow, ErrorExits) {
    TempDir dir;
    // A failed write has to stop the test here, or the "not a resource file" case would report a
    // missing file instead.
    ASSERT_TRUE(vemo_writer::WriteFileBytes(dir.File("binary"), vemo_writer::Bytes{1, 0, 2, 3}));
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        const char* message;
    };
    // Status 1 stands for a file or entry that cannot be shown, status 2 for a command line that
    // is wrong in itself, such as a word where --string needs a number or two entry options at
    // once. Some lookups appear in text and in JSON because both must fail alike.
    const Case cases[] = {
        {{"show", dir.File("missing.typ")}, 1, "missing.typ: No such file or directory"},
        {{"show", dir.Path()}, 1, "Is a directory"},
        {{"show", dir.File("binary")}, 1, "not a resource file"},
        {{"show", "--nvt", "99", Sample("STANDARD.TYP")}, 1, "NVT 99 (the file has 9): Not found"},
        {{"show", "--nvt", "nosuch", Sample("STANDARD.TYP")}, 1, "nosuch: Not found"},
        {{"show", "--json", "--nvt", "nosuch", Sample("STANDARD.TYP")}, 1, "nvt nosuch: Not found"},
        {{"show", "--profile", "1", Sample("STANDARD.TYP")}, 1, "a type file has no profiles"},
        {{"show", "--json", "--profile", "1", Sample("STANDARD.TYP")}, 1, "has no profiles"},
        {{"show", "--string", "x", Sample("STANDARD.ENU")}, 2, "--string needs a number"},
        {{"show", "--nvt", "1", "--cpt", "1", Sample("STANDARD.TYP")}, 2, "excludes"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Vemo(c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.arguments.back() << ": " << run.err;
        // Only a part of the message is compared, since the full one may hold the temporary
        // directory's path, which is not known beforehand.
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    }
}

TEST(VemoShow, DamagedFileWithAndWithoutCrcCheck) {
    TempDir dir;
    vemo_writer::Bytes bytes = vemo_writer::ReadFileBytes(Sample("STANDARD.ENU"));
    // One flipped bit keeps the file's length and offsets intact, so the CRC is the only thing
    // wrong with it.
    bytes[bytes.size() - 3] ^= 0x20;  // a letter of the last string
    ASSERT_TRUE(vemo_writer::WriteFileBytes(dir.File("damaged.enu"), bytes));
    ProgramRun checked = Vemo({"show", dir.File("damaged.enu")});
    EXPECT_EQ(checked.exitStatus, 1);
    EXPECT_TRUE(Contains(checked.err, "damaged.enu: data CRC: CRC fails")) << checked.err;
    ProgramRun unchecked = Vemo({"show", "--no-crc", dir.File("damaged.enu")});
    EXPECT_EQ(unchecked.exitStatus, 0) << unchecked.err;
    EXPECT_TRUE(Contains(unchecked.err, "warning: data CRC fails")) << unchecked.err;
    EXPECT_TRUE(Contains(unchecked.out, "10 string entries"));
    Json json = ShowJson({"--no-crc", dir.File("damaged.enu")});
    // Comparing the whole array also proves that no other CRC is reported as failing.
    EXPECT_EQ(json["crc_fails"], Json::array({"data"}));

    // The first string's offset (after locale, count and the field of format version 3) points
    // far past the end: the library opens such a file, so it is described, offset and damaged
    // CRC included, and builds again byte for byte; the string the library cannot read is
    // named with its status, which makes the exit status 1.
    bytes[811 + 10] = 0x7F;
    ASSERT_TRUE(vemo_writer::WriteFileBytes(dir.File("far.enu"), bytes));
    // RunProgram is called directly because standard output must land in far.json, which the build
    // below reads. The empty argument before it is the standard input.
    ProgramRun far = RunProgram(VemoProgram(), {"show", "--json", "--no-crc", dir.File("far.enu")},
                                "", dir.File("far.json"));
    EXPECT_EQ(far.exitStatus, 1) << far.err;
    EXPECT_TRUE(Contains(far.err, "string 1: System error")) << far.err;
    ProgramRun built = Vemo({"build", dir.File("far.json"), "-o", dir.File("far.copy")});
    EXPECT_EQ(built.exitStatus, 0) << built.err;
    // The bytes hold both changes, the flipped letter and the far offset. They come back equal
    // only if the description carries the wrong CRC and the offset along, and build writes them as
    // given instead of computing new ones.
    EXPECT_EQ(vemo_writer::ReadFileBytes(dir.File("far.copy")), bytes);
}

TEST(VemoShow, CatalogShownUnderItsOwnName) {
    TempDir dir;
    // VEMO.CAT of the directory lists one directory; other.cat, beside it, lists two.
    ASSERT_TRUE(vemo_writer::WriteFileBytes(dir.File("other.cat"), CatalogAt(2)));
    ASSERT_EQ(Vemo({"catalog", dir.Path()}).exitStatus, 0);
    ProgramRun run = Vemo({"show", dir.File("other.cat")});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "res/user/DEVICE.FMT")) << run.out;
    // Had show read the directory's own catalog instead of the named file, this count would be 1.
    EXPECT_EQ(ShowJson({dir.File("other.cat")})["directories"].size(), 2u);
}

TEST(VemoShow, UnreadableFileAndFullStandardOutput) {
    // /dev/full opens normally and fails each write for lack of space. With buffered output that
    // error may first appear at the final flush, so the exit status has to take account of that as
    // well.
    ProgramRun full = RunProgram(VemoProgram(), {"show", Sample("STANDARD.TYP")}, "", "/dev/full");
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_TRUE(Contains(full.err, "standard output")) << full.err;
    // The skip stands after the /dev/full part, so root still runs that half of the test.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    ASSERT_TRUE(vemo_writer::WriteFileBytes(dir.File("locked.typ"), TypeFileAt(5)));
    // The mode is taken away after the file is written, because the write itself needs permission.
    ASSERT_EQ(::chmod(dir.File("locked.typ").c_str(), 0), 0);
    ProgramRun run = Vemo({"show", dir.File("locked.typ")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(Contains(run.err, "Permission denied")) << run.err;
}

}  // namespace

}  // namespace vemo_test
