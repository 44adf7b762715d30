// vemo32r-dump run as a program: on the sample resource directory that make_samples writes,
// and on damaged files, where it must report the library's status text and exit with 1, never
// crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/type_file_writer.h"

#if defined(VEMO32R_DUMP_PROGRAM) && defined(VEMO32R_SAMPLES_PROGRAM)

namespace {

using namespace vemo_testing;
using namespace vemo_writer;

// The default of -1 lies outside the 0 to 255 a program can exit with, so it never equals a status
// that a test expects.
struct RunResult {
    int exitStatus = -1;  // -1 when the program crashed or a sanitizer reported a fault
    std::string out;
    std::string err;
};

// Makes one shell word of any argument. Inside single quotes the shell takes everything literally
// except the quote itself, so each one closes the word, adds an escaped quote and opens it again:
// it's becomes 'it'\''s'.
std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string AsText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Runs the program through the shell and waits for it. Both streams go to files in a directory of
// this call's own, which must last until they have been read back, so runs don't mix their output.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    TempDir outputs;
    std::string command = Quoted(program);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    command += " >" + Quoted(outputs.File("out")) + " 2>" + Quoted(outputs.File("err"));
    int status = std::system(command.c_str());
    RunResult result;
    result.out = AsText(ReadFileBytes(outputs.File("out")));
    result.err = AsText(ReadFileBytes(outputs.File("err")));
    // A sanitizer ends the program with an exit status of its own choice, often 1.
    bool sanitizerReport = result.err.find("Sanitizer") != std::string::npos ||
                           result.err.find("runtime error:") != std::string::npos;
    // A status of -1 means that system itself failed, and WEXITSTATUS has a meaning only once
    // WIFEXITED holds. In the other cases the result keeps its -1.
    if (status != -1 && WIFEXITED(status) && !sanitizerReport) {
        result.exitStatus = WEXITSTATUS(status);
    }
    return result;
}

RunResult Dump(const std::vector<std::string>& arguments) {
    return RunProgram(VEMO32R_DUMP_PROGRAM, arguments);
}

// Matches whole lines only. The newline put in front lets the first line match too; a last line
// without a newline at its end does not count.
bool HasLine(const std::string& output, const std::string& line) {
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

class DumpToolTest : public ::testing::Test {
  protected:
    // Every test gets a freshly written sample directory, so none depends on what another did. The
    // fatal assertion keeps the test body from running without samples.
    void SetUp() override {
        RunResult made = RunProgram(VEMO32R_SAMPLES_PROGRAM, {samples_.Path()});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
    }
    std::string Sample(const std::string& name) const { return samples_.File(name); }

    TempDir samples_;
};

TEST_F(DumpToolTest, DumpsEverySampleFileWithoutAFailure) {
    // The directory appears twice: first as the value of --catalog, used to resolve references,
    // then as the first thing to dump, which prints the catalog itself.
    RunResult result = Dump({"--catalog", samples_.Path(), samples_.Path(), Sample("STANDARD.TYP"),
                             Sample("STANDARD.FPT"), Sample("STANDARD.ENU"), Sample("STANDARD.DEU"),
                             Sample("user/ZONECTRL.TYP"), Sample("user/ZONECTRL.FMT")});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string& out = result.out;
    const std::vector<std::string> lines = {
        // The catalog the library made over both directories.
        "  kind:            catalog (SCAT, standard set)",
        "  stale:           no",
        "  directories: 2",
        "  type files: 2",
        "         template 80012A1020304001, scope 3 (manufacturer), version 2.01, directory 2",
        // The standard type file: header, trees, an empty entry, CPT values, enumeration sets.
        "  kind:            type file (STYP, standard set)",
        "  data version:    1.10",
        "  time stamp:      2024-03-15 10:30:00 UTC",
        "  program ID:      0000000000000000",
        "  contents:        8 NVT entries, 3 CPT entries, 2 enumeration sets",
        "    SNVTtemp: signed long int, offset 0, size 2, range -27400..32766, factors 1 2 0, "
        "invalid 0x7FFF",
        "      priority: bitfield, offset 1, size 0, 3 bits at bit 1, unsigned, range 0..7",
        "  NVT 4: empty",
        "      samples: array, offset 1, size 16, 8 elements",
        "    SNVTelapsed_hours: unsigned quad int, offset 0, size 4, range 0..4294967295",
        "      value 2: 17 70",
        "  enumeration set 1: tag hvac_t, file hvac_t.htm",
        "    255  HVAC_NUL",
        // The FPT file.
        "  profile 3: empty",
        "        value 0: 00 32",
        // The language files.
        "  locale:          0x64657500 (deu)",
        "       5  Betriebsart Heizung, L\\xFCftung, Klima",
        "       8  Maximum send time",
        // The user type file: the reference resolved through the catalog, a double float.
        "  kind:            type file (UTYP, user set)",
        "  program ID:      80012A1020304001",
        "      temperature: signed long int, offset 1, size 2, range -27400..32766, factors 1 2 "
        "0, invalid 0x7FFF",
        "      energy: double float, offset 4, size 8, range 0..1000000000",
        // The format file, through its catalog entry.
        "  template:        80012A1020304001",
    };
    // Each line is looked up in the whole output, so neither its order nor the file it belongs to
    // is checked. A line that several files print passes if one of them prints it.
    for (const std::string& line : lines) EXPECT_TRUE(HasLine(out, line)) << line;
}

TEST_F(DumpToolTest, ShowsReferencesUnresolvedAndArraysExpandedOnRequest) {
    // Without --catalog, temperature stays a reference, at the same offset 1 and size 2 where the
    // run above shows a signed long int.
    RunResult result = Dump({"--expand", Sample("user/ZONECTRL.TYP"), Sample("STANDARD.TYP")});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(HasLine(
        result.out, "      temperature: reference, offset 1, size 2, refers to NVT 1 of scope 0"));
    EXPECT_TRUE(HasLine(result.out,
                        "        samples[0]: signed long int, offset 1, size 2, "
                        "range -27400..32766"));
    // Eight elements of 2 bytes starting at offset 1 put the last one at 1 + 7 * 2 = 15.
    EXPECT_TRUE(HasLine(result.out,
                        "        samples[7]: signed long int, offset 15, size 2, "
                        "range -27400..32766"));
    EXPECT_TRUE(
        HasLine(result.out, "        text[5]: unsigned char, offset 5, size 1, range 0..255"));
}

TEST_F(DumpToolTest, ForcedKindAndUsage) {
    // The forced kind overrides what the file is, so a good type file fails on opening. This test
    // also covers both spellings of the option, with an equals sign and as two arguments.
    RunResult wrongKind = Dump({"--kind=fpt", Sample("STANDARD.TYP")});
    EXPECT_EQ(wrongKind.exitStatus, 1);
    EXPECT_NE(wrongKind.err.find("opening as FPT file: File is not a FPT file [ZOT#19]"),
              std::string::npos)
        << wrongKind.err;

    // A file given as a catalog stands for the catalog of its directory, hence the two directories
    // in the output of a language file.
    RunResult catalogOfFile = Dump({"--kind", "catalog", Sample("STANDARD.ENU")});
    EXPECT_EQ(catalogOfFile.exitStatus, 0) << catalogOfFile.err;
    EXPECT_TRUE(HasLine(catalogOfFile.out, "  directories: 2"));

    // Wrong usage exits with 2, which keeps it apart from the 1 of a file that could not be read.
    EXPECT_EQ(Dump({}).exitStatus, 2);
    EXPECT_EQ(Dump({"--kind=tree", Sample("STANDARD.TYP")}).exitStatus, 2);
    EXPECT_EQ(Dump({"--bogus"}).exitStatus, 2);
    RunResult help = Dump({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("Usage: vemo32r-dump"), std::string::npos);
}

// A standard type file with one NVT, for damage.
TypeFileWriter OneNvtTypeFile() {
    TypeFileContent content;
    content.nvts.push_back(StoredTypeRecord(
        TypeDefinition(content.formatVersion).Scalar("level", VEMO_TYPE_UNSIGNED_CHAR, {}).Data()));
    return TypeFileWriter(content);
}

TEST_F(DumpToolTest, DamagedFilesEndInTheLibrarysStatusText) {
    TempDir dir;
    // Damage made through the writer has to come before Build, which produces the bytes. The FPT
    // file and the catalog are damaged as finished bytes instead.
    TypeFileWriter badCrc = OneNvtTypeFile();
    badCrc.Image().CorruptDataCrc();
    ASSERT_TRUE(WriteFileBytes(dir.File("crc.typ"), badCrc.Build()));
    TypeFileWriter badOffset = OneNvtTypeFile();
    // The case below expects this file to open and the error to name NVT 1, so the fault is met
    // only when the entry is fetched.
    badOffset.PatchTableEntry(0, 1, 0x7FFFFFF0);  // NVT 1 lies far beyond the end
    ASSERT_TRUE(WriteFileBytes(dir.File("offset.typ"), badOffset.Build()));
    Bytes cut = ReadFileBytes(Sample("STANDARD.FPT"));
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(WriteFileBytes(dir.File("cut.fpt"), cut));
    ASSERT_TRUE(WriteFileBytes(dir.File("text.txt"), Bytes{'h', 'e', 'l', 'l', 'o', '\n'}));
    Bytes catalog = ReadFileBytes(Sample("VEMO.CAT"));
    // Flipping all eight bits changes the byte whatever it was. The copy keeps the name VEMO.CAT
    // so that opening the directory finds it.
    catalog[catalog.size() - 10] ^= 0xFF;  // inside the last record
    ASSERT_TRUE(WriteFileBytes(dir.File("VEMO.CAT"), catalog));

    struct Case {
        std::vector<std::string> arguments;
        // Looked for as a part of stderr, so a message that ends in a colon leaves open which
        // status follows.
        std::string message;  // expected on stderr
    };
    // The user directory is refused although the catalog above it lists its files: a directory
    // argument needs a catalog of its own. A format file, by contrast, is looked up in the
    // directories above as well.
    const std::vector<Case> cases = {
        {{dir.File("crc.typ")}, "crc.typ: opening as type file: CRC fails [ZOT#3]"},
        {{dir.File("offset.typ")}, "offset.typ: NVT 1: "},
        {{dir.File("cut.fpt")}, "cut.fpt: opening as FPT file: "},
        {{dir.File("text.txt")},
         "text.txt: not a type, FPT or language file: Incorrect file "
         "type [ZOT#2]"},
        {{dir.File("missing.typ")}, "missing.typ: opening as type file: Not found [ZOT#4]"},
        {{dir.Path()}, "opening the catalog of " + dir.Path() + ": CRC fails [ZOT#3]"},
        {{Sample("user")}, "opening the catalog of " + Sample("user") + ": Not found [ZOT#4]"},
        {{"--kind=format", dir.File("crc.typ")}, "no catalog in its directory or above lists it"},
    };
    for (const Case& c : cases) {
        // One run for each case, so that the exit status of 1 comes from this damage alone.
        RunResult result = Dump(c.arguments);
        EXPECT_EQ(result.exitStatus, 1) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }

    // Without CRC checks the file with the bad CRC reads, and the good files given with a
    // damaged one are still dumped.
    RunResult unchecked =
        Dump({"--no-crc", dir.File("crc.typ"), dir.File("text.txt"), Sample("STANDARD.ENU")});
    // The text file causes the 1. It stands between the other two, so the language file's line
    // shows that the tool went on after a failure.
    EXPECT_EQ(unchecked.exitStatus, 1);
    // The empty limits given to OneNvtTypeFile show up here as the range 0..0.
    EXPECT_TRUE(
        HasLine(unchecked.out, "    SNVTlevel: unsigned char, offset 0, size 1, range 0..0"));
    EXPECT_TRUE(HasLine(unchecked.out, "       1  Temperature"));
}

// Every sample file cut short at many lengths and with single bytes flipped, all read without
// CRC checks in one run: every damage must end in a status, never in a crash.
TEST_F(DumpToolTest, SurvivesCutAndFlippedSampleFiles) {
    TempDir dir;
    // With the checks on, a flipped byte could be refused for its CRC before the code that reads
    // the damaged structures is reached.
    std::vector<std::string> arguments = {"--no-crc"};
    const char* const names[] = {"STANDARD.TYP", "STANDARD.FPT", "STANDARD.ENU",
                                 "user/ZONECTRL.TYP"};
    int made = 0;
    for (const char* name : names) {
        const Bytes original = ReadFileBytes(Sample(name));
        // Makes sure that the flip loop, which starts at 786, has work to do: a file of 801 bytes
        // gets flips at 786, 789, 792, 795 and 798.
        ASSERT_GT(original.size(), 800u) << name;
        // Starts with the empty file and then grows by 13 bytes, so cuts fall inside structures as
        // well as between them.
        for (size_t length = 0; length < original.size(); length += 13) {
            Bytes cut(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length));
            // One counter serves cuts and flips of all samples, so no path is used twice. The name
            // says nothing about the kind of file inside.
            std::string path = dir.File("cut" + std::to_string(made++) + ".bin");
            ASSERT_TRUE(WriteFileBytes(path, cut));
            arguments.push_back(path);
        }
        // The step is odd, so even and odd offsets alternate: 786 has all its bits inverted, 789
        // only its top bit, 792 all again. Each file differs from the sample in a single byte.
        for (size_t at = 786; at < original.size(); at += 3) {
            Bytes flipped = original;
            flipped[at] ^= static_cast<uint8_t>(at % 2 == 0 ? 0xFF : 0x80);
            std::string path = dir.File("flip" + std::to_string(made++) + ".bin");
            ASSERT_TRUE(WriteFileBytes(path, flipped));
            arguments.push_back(path);
        }
    }
    // All files go into one run, so a crash on any of them would keep the later ones out of the
    // output.
    RunResult result = Dump(arguments);
    EXPECT_NE(result.out.find(arguments.back()), std::string::npos);  // it got to the last file
    // Shows at most the last 2000 characters of the errors. The size is compared first because the
    // subtraction is unsigned and would wrap around for a shorter text.
    EXPECT_EQ(result.exitStatus, 1)
        << result.err.substr(result.err.size() > 2000 ? result.err.size() - 2000 : 0);
    EXPECT_NE(result.err.find("[ZOT#"), std::string::npos);
}

}  // namespace

#else

// Stands in when either program is not defined for the build, so that the suite reports a skipped
// test instead of silently having none.
TEST(DumpToolTest, NeedsTheToolAndTheSampleWriter) {
    GTEST_SKIP() << "built without the command-line tools";
}

#endif
