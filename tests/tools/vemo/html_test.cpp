// vemo html run as a program: the site of the test resource set, links and the search index
// that lead to pages that exist, names with markup shown as text, and the failures users meet.
// The pages in a real browser are tested by tests/html.
#include <gtest/gtest.h>
#include <vemo32r.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/vemo_fixture.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

#ifdef VEMO_PROGRAM

namespace {

using namespace vemo_testing;
using namespace vemo_writer;
using Json = nlohmann::json;

// Runs the program once, to its end, and returns its exit status with what it wrote to standard
// output and standard error.
ProgramRun Vemo(const std::vector<std::string>& arguments) {
    return RunProgram(VEMO_PROGRAM, arguments);
}

// Binary mode keeps the bytes as they are on disk, which the UTF-8 checks and the comparison of
// the search index rely on. A file that cannot be opened gives an empty string and no failure, so
// a test that looks for the absence of a text needs a second check that the page has content.
std::string ReadAll(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Keeps the input set in dir_ and the output in out_, so a site is not written among the files it
// is made from. GoogleTest makes a new fixture object per test, and with it new directories: no
// test sees the site of another.
class VemoHtml : public ::testing::Test {
  protected:
    void SetUp() override {
        // The type files must be there before catalog runs, as it takes them from this directory
        // and from its user folder. A failed ASSERT in SetUp keeps the test body from running on a
        // half-made set.
        ASSERT_TRUE(vemo_test::WriteFixture(dir_.Path()));
        ProgramRun made = Vemo({"catalog", Dir(), "--add-dir", dir_.File("user"), "--refresh"});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
    }
    std::string Dir() const { return dir_.Path(); }
    // Names a directory below out_ that the fixture does not create; vemo html has to make it.
    std::string Out() const { return out_.File("site"); }
    std::string Page(const std::string& name) const { return ReadAll(Out() + "/" + name); }

    TempDir dir_;
    TempDir out_;
};

TEST_F(VemoHtml, EveryLinkAndSearchEntryLeadsToAPageThatExists) {
    ProgramRun run = Vemo({"html", Dir(), "-o", Out(), "--device", vemo_test::kDeviceWithColons});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Tells whether a link of a page names a file of the site. The part from # on is cut first,
    // and without a # find gives npos, so the whole text stays. What is left must be a file in the
    // output directory: an address on another site fails, and so does a link made of a fragment
    // alone, as it leaves the directory itself.
    auto exists = [&](std::string href) {
        href = href.substr(0, href.find('#'));
        return std::filesystem::is_regular_file(Out() + "/" + href);
    };
    // Group 1 is the text between the quotes, for href and src alike, so scripts and style sheets
    // are checked along with links.
    const std::regex link("(?:href|src)=\"([^\"]*)\"");
    int pages = 0;
    for (const auto& file : std::filesystem::directory_iterator(Out())) {
        if (file.path().extension() != ".html") continue;
        ++pages;
        // The regex iterators point into this string, so it has to be a named variable that
        // outlives the loop over the links.
        std::string html = ReadAll(file.path());
        for (std::sregex_iterator at(html.begin(), html.end(), link), end; at != end; ++at) {
            std::string href = (*at)[1];
            if (href == "data:,") continue;  // the empty icon
            EXPECT_TRUE(exists(href)) << file.path() << " links to " << href;
        }
    }
    // index, 2 type files, 3 + 1 types, the profiles, the strings, the device.
    EXPECT_EQ(pages, 10);
    // An entry of the index is an array: position 1 is the name searched for, position 3 the page
    // it leads to.
    Json index = Json::parse(Page("search-index.json"));
    std::vector<std::string> names;
    for (const Json& entry : index["entries"]) {
        names.push_back(entry[1].get<std::string>());
        EXPECT_TRUE(exists(entry[3].get<std::string>())) << entry.dump();
    }
    // The last name is in UTF-8, with C3 BC for the u with two dots, because that is the encoding
    // a parsed JSON string has.
    for (const char* name : {"UNVTzone", "number", "tempSensor", "nciSendTime", "MODE_ON",
                             "Temperaturf\xC3\xBChler"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // The script carries the same index as the JSON file: the JSON text without its last
    // character, put into an assignment and closed by a semicolon and a newline. Both files
    // therefore have to change together.
    std::string json = Page("search-index.json");
    EXPECT_EQ(Page("search-index.js"),
              "window.vemoSearchIndex = " + json.substr(0, json.size() - 1) + ";\n");
    // The device's page has its types with the reference resolved: the zone's temperature is
    // the standard scalar.
    std::string device = Page("device-80012A1020304001.html");
    EXPECT_TRUE(Contains(device, "<svg class=\"layout\"")) << device;
    EXPECT_TRUE(Contains(device, "</span>temperature</td><td>signed_long</td>")) << device;
}

// Every CPT page shows each value array decoded, as `vemo show` decodes it, beside its bytes.
TEST_F(VemoHtml, CptValuesAreShownDecodedAsShowDecodesThem) {
    ASSERT_EQ(Vemo({"html", Dir(), "-o", Out()}).exitStatus, 0);
    // Group 1 is the number of the CPT, given to show as --cpt below: types-2-cpt-1.html yields 1.
    // The whole file name has to match, so pages of NVTs are passed over.
    const std::regex pageName(R"(types-\d+-cpt-(\d+)\.html)");
    // The page's own link back to its type file gives that file's name, which tells where the file
    // to run show on lies.
    const std::regex fileLink(R"(CPT \d+ of <a href="[^"]+">([^<]+)</a>)");
    const std::regex row(R"(<tr><td>(value \d)</td><td><code>([^<]*)</code></td>)");
    size_t rows = 0;
    for (const auto& file : std::filesystem::directory_iterator(Out())) {
        std::smatch name, link;
        const std::string base = file.path().filename().string();
        if (!std::regex_match(base, name, pageName)) continue;
        const std::string page = Page(base);
        ASSERT_TRUE(std::regex_search(page, link, fileLink)) << base;
        // STANDARD.TYP lies at the top of the set, the other type files in its user folder.
        const std::string typeFile = link[1] == "STANDARD.TYP" ? dir_.File("STANDARD.TYP")
                                                               : dir_.File("user/" + link[1].str());
        const ProgramRun shown = Vemo({"show", typeFile, "--cpt", name[1]});
        ASSERT_EQ(shown.exitStatus, 0) << shown.err;
        // The match results refer to the text of page, which stays unchanged while the rows are
        // walked. Rows are added up over all pages for the check at the end.
        for (auto it = std::sregex_iterator(page.begin(), page.end(), row);
             it != std::sregex_iterator(); ++it, ++rows) {
            const std::string decoded = (*it)[2];
            // The comparison that follows looks for a part of show's output, where a lone dash
            // would also fit the start of a negative number, so a dash is ruled out first.
            EXPECT_NE(decoded, "-") << base;
            EXPECT_TRUE(Contains(shown.out, (*it)[1].str() + ": " + decoded))
                << base << " shows " << decoded << " where vemo show says\n"
                << shown.out;
        }
    }
    // Without this the test would pass when no page name or table row matched the patterns.
    EXPECT_GT(rows, 0u);
}

// A set whose names and strings hold markup, quotes and Latin-1 letters.
bool WriteHostileSet(const std::string& directory) {
    TypeFileContent content;
    content.formatVersion = 5;
    // The second field already holds an escaped ampersand, which has to be escaped once more to be
    // shown as it is stored. The third has 255 letters, too wide for its box in the drawing.
    content.nvts.push_back(
        StoredTypeRecord(TypeDefinition(5)
                             .Struct("<script>alert(1)</script>", 2)
                             .Scalar("a\"b'c&amp;", VEMO_TYPE_UNSIGNED_CHAR, Bounds(0, 1))
                             .Scalar(std::string(255, 'W'), VEMO_TYPE_UNSIGNED_CHAR, Bounds(0, 1))
                             .Data()));
    LanguageFile strings;
    strings.formatVersion = 3;
    strings.locale = VEMO_LOCALE_DEFAULT;
    // FC and DF are Latin-1 letters and 01 is a control character. The literal is split before the
    // e because e is a hexadecimal digit and would be read as part of the escape before it.
    strings.strings = {Text("<img src=x onerror=alert(2)>"), Text("Gr\xFC\xDF"
                                                                  "e\x01")};
    return WriteFileBytes(directory + "/STANDARD.TYP", TypeFileWriter(content).Build()) &&
           WriteLanguageFile(directory + "/STANDARD.ENU", strings);
}

TEST_F(VemoHtml, MarkupInNamesAndStringsIsShownAsText) {
    TempDir hostile;
    ASSERT_TRUE(WriteHostileSet(hostile.Path()));
    ProgramRun run = Vemo({"html", hostile.Path(), "-o", Out()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::string type = Page("types-1-nvt-1.html");
    std::string strings = Page("strings-1.html");
    // The names also appear in lists and links, so the index is searched too. A raw double quote
    // followed by b'c would end an attribute value early.
    for (const std::string& page : {type, strings, Page("index.html")}) {
        EXPECT_FALSE(Contains(page, "<script>alert")) << page;
        EXPECT_FALSE(Contains(page, "<img")) << page;
        EXPECT_FALSE(Contains(page, "\"b'c")) << page;
    }
    // These checks also prove that the pages were written, since a missing page reads as empty
    // text and would pass the checks for absence above.
    EXPECT_TRUE(Contains(type, "&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_TRUE(Contains(type, "a&quot;b&#39;c&amp;amp;"));
    EXPECT_TRUE(Contains(strings, "&lt;img src=x onerror=alert(2)&gt;"));
    // Latin-1 letters as UTF-8, a control character as its visible symbol.
    EXPECT_TRUE(Contains(strings,
                         "Gr\xC3\xBC\xC3\x9F"
                         "e\xE2\x90\x81"))
        << strings;
    // The long name is cut to fit its box in the drawing and given whole in the table.
    EXPECT_TRUE(Contains(type, ">" + std::string(255, 'W') + "</td>"));
    EXPECT_FALSE(Contains(type, ">" + std::string(255, 'W') + "</text>"));
}

TEST_F(VemoHtml, FailuresAreReportedWithTheirExitStatus) {
    // Status 1 stands for a run that fails at its work, here on a directory that does not exist;
    // the two command lines at the end of the test give status 2.
    ProgramRun missing = Vemo({"html", dir_.File("nothing"), "-o", Out()});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_TRUE(Contains(missing.err, "No such file or directory")) << missing.err;

    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the program finds it in the place of its output directory.
    std::ofstream(out_.File("file")) << "x";
    ProgramRun onFile = Vemo({"html", Dir(), "-o", out_.File("file")});
    EXPECT_EQ(onFile.exitStatus, 1);
    EXPECT_TRUE(Contains(onFile.err, out_.File("file") + ": ")) << onFile.err;

    // A device of two digits and a missing -o are both mistakes of the command line, found
    // although the set itself is good.
    EXPECT_EQ(Vemo({"html", Dir(), "-o", Out(), "--device", "12"}).exitStatus, 2);
    EXPECT_EQ(Vemo({"html", Dir()}).exitStatus, 2);
}

}  // namespace

#endif  // VEMO_PROGRAM
