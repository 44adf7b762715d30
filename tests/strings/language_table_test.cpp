// The language table: finding it, reading it, and the lookups of language keys and details.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "strings/language_table.h"
#include "testing/locales.h"
#include "testing/registry_writer.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/language_table_writer.h"

using namespace vemo_testing;
using namespace vemo_writer;

namespace {

// Writes small language tables as text into a temporary directory and checks what the public
// functions answer from them, so the tests start from the text of tessel32.inf and not from a
// parsed table. The fixture owns the directory and supplies its path; two tests outside it pass a
// null or empty directory instead and let a registry file written for the test lead to the table.
// Keys are line positions counted from 1, so these lines have the keys 1, 2 and 3. FRA is in
// capitals so that lookups and delivered details can be checked for their handling of case.
const std::vector<LanguageLine> kThreeLanguages = {
    {"eng", 1, kEnglish, 0x409},
    {"deu", 2, kGerman, 0x407},
    {"FRA", 3, kFrench, 0x40C},
};

// Google Test builds a new fixture object for each test, so each one gets its own directory, and a
// test that does not call WriteTable runs without a table.
class LanguageTableTest : public ::testing::Test {
  protected:
    // A failed write returns from this helper only; the test itself goes on with a recorded
    // failure. The loops over several tables rely on each call replacing the text written before.
    void WriteTable(std::string_view text) {
        ASSERT_TRUE(WriteTextFile(dir_.File("tessel32.inf"), text));
    }
    // The pointer stays usable after the return only if Path() gives a reference to a string that
    // dir_ keeps; with a Path() returning by value it would dangle.
    const char* Dir() const { return dir_.Path().c_str(); }

    // Every function of the table, each with a query that a sound table of three languages
    // answers; the status of each.
    std::vector<VemoStatus> EveryFunction() {
        // Just a place for the calls to write to. The queries all aim at the language eng, its
        // locale, identifier or key 1, so a failure common to all five comes from the table and
        // not from an unlucky query.
        uint16_t value = 0;
        return {
            VemoGetNumLanguages(Dir(), &value),
            VemoGetLanguageKeyFromLocale(Dir(), kEnglish, &value),
            VemoGetLanguageKeyFromMSLocaleID(Dir(), 0x409, &value),
            VemoGetLanguageKeyFromExtension(Dir(), "eng", &value),
            VemoGetLanguageInfo(Dir(), kEnglish, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr),
        };
    }

    TempDir dir_;
};

TEST_F(LanguageTableTest, LooksUpKeysByLocaleIdentifierAndExtension) {
    WriteTable(LanguageTableText(kThreeLanguages));
    uint16_t count = 0;
    EXPECT_EQ(VemoGetNumLanguages(Dir(), &count), VEMO_OK);
    EXPECT_EQ(count, 3);
    // The output pointer is optional: a null one still gets the status, here and in the lookup by
    // locale further down.
    EXPECT_EQ(VemoGetNumLanguages(Dir(), nullptr), VEMO_OK);

    // Each lookup returns the position of the matching line: kGerman stands on the second line and
    // gives 2, 0x40C on the third and gives 3.
    uint16_t key = 0;
    EXPECT_EQ(VemoGetLanguageKeyFromLocale(Dir(), kGerman, &key), VEMO_OK);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(VemoGetLanguageKeyFromMSLocaleID(Dir(), 0x40C, &key), VEMO_OK);
    EXPECT_EQ(key, 3);
    // Case is ignored in both directions: "fra" finds the FRA of the table, and "Eng" finds its
    // eng.
    EXPECT_EQ(VemoGetLanguageKeyFromExtension(Dir(), "fra", &key), VEMO_OK);
    EXPECT_EQ(key, 3);
    EXPECT_EQ(VemoGetLanguageKeyFromExtension(Dir(), "Eng", &key), VEMO_OK);
    EXPECT_EQ(key, 1);
    EXPECT_EQ(VemoGetLanguageKeyFromLocale(Dir(), kEnglish, nullptr), VEMO_OK);

    // 77 is no key of this table. It must survive all four failing lookups, which shows that a
    // failure leaves the output alone.
    key = 77;
    EXPECT_EQ(VemoGetLanguageKeyFromLocale(Dir(), 0x12345678, &key), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoGetLanguageKeyFromMSLocaleID(Dir(), 0x411, &key), VEMO_ERR_NOT_FOUND);
    // The whole extension has to match: neither a longer one that begins with eng nor a shorter
    // one that eng begins with is accepted.
    EXPECT_EQ(VemoGetLanguageKeyFromExtension(Dir(), "engl", &key), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoGetLanguageKeyFromExtension(Dir(), "en", &key), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(key, 77);
    // A null extension is a bad argument, which is kept apart from an extension that is not in the
    // table.
    EXPECT_EQ(VemoGetLanguageKeyFromExtension(Dir(), nullptr, &key), VEMO_ERR_PARAMETER);
}

TEST_F(LanguageTableTest, SharedLocaleReportsTheFirstEntry) {
    // Both lines carry kEnglish, so the lookup by locale stops at key 1. The second line can still
    // be reached through a value of its own: 0x809 gives key 2.
    WriteTable(LanguageTableText({{"enu", 1, kEnglish, 0x409}, {"eng", 2, kEnglish, 0x809}}));
    uint16_t key = 0;
    EXPECT_EQ(VemoGetLanguageKeyFromLocale(Dir(), kEnglish, &key), VEMO_OK);
    EXPECT_EQ(key, 1);
    EXPECT_EQ(VemoGetLanguageKeyFromMSLocaleID(Dir(), 0x809, &key), VEMO_OK);
    EXPECT_EQ(key, 2);
}

TEST_F(LanguageTableTest, InfoDeliversTheDetailsOfAKey) {
    WriteTable(LanguageTableText(kThreeLanguages));
    uint32_t msLocaleId = 0;
    uint32_t locale = 0;
    // Filled with x and no NUL, so the string comparison below holds only if the call writes the
    // terminator into the fourth byte as well.
    char extension[4] = {'x', 'x', 'x', 'x'};
    // A null name buffer never touches a catalog, so a directory that does not exist is fine.
    const std::string noCatalog = dir_.File("nowhere");
    EXPECT_EQ(VemoGetLanguageInfo(Dir(), kGerman, 3, noCatalog.c_str(), &msLocaleId, &locale,
                                  extension, nullptr, nullptr),
              VEMO_OK);
    EXPECT_EQ(msLocaleId, 0x40Cu);
    EXPECT_EQ(locale, kFrench);
    // The extension is delivered in the case of the table; ignoring case is a matter of the lookup
    // alone.
    EXPECT_STREQ(extension, "FRA");
    // Using a catalog directory can leave files behind, so the path must still be absent after the
    // call.
    EXPECT_FALSE(std::filesystem::exists(noCatalog));
    // Only the low 16 bits of the key count.
    EXPECT_EQ(VemoGetLanguageInfo(Dir(), kGerman, 0x10002, nullptr, nullptr, &locale, nullptr,
                                  nullptr, nullptr),
              VEMO_OK);
    // 0x10002 cut to 16 bits is 2, the German line.
    EXPECT_EQ(locale, kGerman);
    // Keys run from 1 to the count. 0 lies below, 4 is one past the last of three lines, and
    // 0x10000 cut to 16 bits is 0 again.
    for (uint32_t key : {0u, 4u, 0x10000u}) {
        EXPECT_EQ(VemoGetLanguageInfo(Dir(), kGerman, key, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr),
                  VEMO_ERR_PARAMETER)
            << key;
    }
}

TEST_F(LanguageTableTest, LinesAreScannedAsCharactersAndNumbers) {
    // No space after the three characters, a 0x prefix, a sign, trailing words and Windows
    // line ends all scan; the first three characters are taken as they stand.
    WriteTable(
        "3 languages\r\neng1059 0x656e7500 +409 trailing words\r\n ab 7 1 2\r\n"
        "x y -5 -1 A\r\nlines after the last language are not read\r\n");
    // "3 languages" counts as 3: the number at the start of the line is taken and the words after
    // it are ignored.
    uint16_t count = 0;
    EXPECT_EQ(VemoGetNumLanguages(Dir(), &count), VEMO_OK);
    EXPECT_EQ(count, 3);
    // The table is also read directly, because the name index and the stored extension cannot be
    // seen through a count or a key.
    LanguageTable table;
    ASSERT_EQ(ReadLanguageTable(Dir(), &table), VEMO_OK);
    ASSERT_EQ(table.entries.size(), 3u);
    // The first three characters are split off before any number is scanned, so "eng1059" gives
    // the extension eng and the name index 1059.
    EXPECT_STREQ(table.entries[0].extension.data(), "eng");
    EXPECT_EQ(table.entries[0].nameIndex, 1059);
    EXPECT_EQ(table.entries[0].locale, kEnglish);
    EXPECT_EQ(table.entries[0].msLocaleId, 0x409u);
    // The leading space is one of the three characters. Skipping blanks first would give "ab " and
    // shift the rest of the line.
    EXPECT_STREQ(table.entries[1].extension.data(), " ab");
    EXPECT_STREQ(table.entries[2].extension.data(), "x y");
    EXPECT_EQ(table.entries[2].nameIndex, -5);
    // The locale is scanned as hexadecimal with an optional sign, and -1 wraps to the highest
    // 32-bit value instead of failing.
    EXPECT_EQ(table.entries[2].locale, 0xFFFFFFFFu);
    uint16_t key = 0;
    // The blank belongs to the extension in a lookup too; only the case of the letters may differ.
    EXPECT_EQ(VemoGetLanguageKeyFromExtension(Dir(), " AB", &key), VEMO_OK);
    EXPECT_EQ(key, 2);
}

TEST_F(LanguageTableTest, RestOfALongLineIsDroppedNotReadAsTheNextLine) {
    // The first language line has 18 + 300 + 5 = 323 characters. Were its tail handed out as the
    // next line, it would take the place of the second language and deu would not get key 2.
    WriteTable("2\neng 1 656e7500 409" + std::string(300, ' ') + "x y z\ndeu 2 64657500 407\n");
    uint16_t key = 0;
    EXPECT_EQ(VemoGetLanguageKeyFromExtension(Dir(), "deu", &key), VEMO_OK);
    EXPECT_EQ(key, 2);
}

TEST_F(LanguageTableTest, MalformedTableFailsEveryFunction) {
    const char* tables[] = {
        "2\neng 1 656e7500 409\n",               // one language line missing
        "1\n",                                   // no language line at all
        "1\nen\n",                               // fewer than three characters
        "1\n\n",                                 // an empty line
        "1\neng x 656e7500 409\n",               // name index not a number
        "1\neng 1 656e7500\n",                   // msLocaleId missing
        "1\neng 1 656e7500 zz\n",                // msLocaleId not hexadecimal
        "1\neng 1 1656e7500 409\n",              // locale wider than 32 bits
        "1\neng 99999999999 656e7500 409\n",     // name index wider than 32 bits
        "70000\neng 1 656e7500 409\n",           // more languages than keys
        "99999999999999999999999\neng 1 1 1\n",  // a count far beyond any key
    };
    // All five functions must fail for each of the 11 texts. That includes the count, although it
    // stands on the first line: the language lines are checked before any answer is given.
    for (const char* text : tables) {
        WriteTable(text);
        for (VemoStatus status : EveryFunction()) EXPECT_EQ(status, VEMO_ERR_PARAMETER) << text;
    }
}

TEST_F(LanguageTableTest, FirstLineWithoutPositiveCountGivesNoLanguages) {
    // A first line that yields no number above 0 means an empty table, not a malformed one. With
    // "0" the language line after it is not used, so eng is not found below.
    for (const char* text : {"0\neng 1 656e7500 409\n", "", "none\n", "-3\n", "\n"}) {
        WriteTable(text);
        // Starts at 9 so that the 0 has to be written by the call.
        uint16_t count = 9;
        EXPECT_EQ(VemoGetNumLanguages(Dir(), &count), VEMO_OK) << text;
        EXPECT_EQ(count, 0) << text;
        uint16_t key = 0;
        // In an empty table a search by value ends as not found, whereas key 1 lies outside the
        // range of keys and is a parameter error.
        EXPECT_EQ(VemoGetLanguageKeyFromLocale(Dir(), kEnglish, &key), VEMO_ERR_NOT_FOUND);
        EXPECT_EQ(VemoGetLanguageKeyFromExtension(Dir(), "eng", &key), VEMO_ERR_NOT_FOUND);
        EXPECT_EQ(VemoGetLanguageInfo(Dir(), kEnglish, 1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr),
                  VEMO_ERR_PARAMETER);
    }
}

TEST_F(LanguageTableTest, MissingTableIsNotFound) {
    // The directory exists but holds no table. This status differs from that of a malformed table,
    // so callers can tell the two apart.
    for (VemoStatus status : EveryFunction()) EXPECT_EQ(status, VEMO_ERR_NOT_FOUND);
}

TEST(FindLanguageTableTest, JoinsTheDirectoryAndTheTableName) {
    std::string path;
    // A slash is added only if the directory ends in neither kind of separator, and it is a slash
    // even after a path with backslashes. The path is put together without looking for the file.
    EXPECT_EQ(FindLanguageTable("C:\\lang", &path), VEMO_OK);
    EXPECT_EQ(path, "C:\\lang/tessel32.inf");
    EXPECT_EQ(FindLanguageTable("C:\\lang\\", &path), VEMO_OK);
    EXPECT_EQ(path, "C:\\lang\\tessel32.inf");
    EXPECT_EQ(FindLanguageTable("lang/", &path), VEMO_OK);
    EXPECT_EQ(path, "lang/tessel32.inf");
    // The path and its NUL must fit 256 bytes: 242 + 1 + 12 characters fit, one more does not.
    EXPECT_EQ(FindLanguageTable(std::string(242, 'd').c_str(), &path), VEMO_OK);
    EXPECT_EQ(path.size(), 255u);
    EXPECT_EQ(FindLanguageTable(std::string(243, 'd').c_str(), &path), VEMO_ERR_TRUNCATED);
}

TEST(FindLanguageTableTest, FollowsTheRegisteredComponent) {
    TempDir dir;
    const std::string registry = dir.File("registry.reg");
    // One registered component path, with the status and the table path expected from it.
    struct Case {
        std::string component;
        VemoStatus status;
        std::string table;
    };
    // The table path is the component path up to its first ".dll", in any case, with ".inf" put
    // after it; what stands before keeps its case. For the third path that cuts off
    // "/tessel32.dll" too. A path without ".dll" names no table.
    const Case cases[] = {
        {"/opt/Brevanto/bin/Tessel32.DLL", VEMO_OK, "/opt/Brevanto/bin/Tessel32.inf"},
        {"C:\\Tools\\tessel32.dll", VEMO_OK, "C:\\Tools\\tessel32.inf"},
        {"/opt/x.Dll.d/tessel32.dll", VEMO_OK, "/opt/x.inf"},  // the first ".dll" counts
        {"/opt/brevanto/bin/tessel32.so", VEMO_ERR_NOT_FOUND, ""},
        {"/opt/" + std::string(250, 'c') + ".dll", VEMO_ERR_SYSTEM, ""},  // does not fit
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so both lookups below see this component and the next
        // pass starts with its own.
        ScopedRegistry scoped(registry, InstallationRegistry(c.component, "/opt/brevanto"));
        std::string path;
        EXPECT_EQ(FindLanguageTable(nullptr, &path), c.status) << c.component;
        if (c.status == VEMO_OK) {
            EXPECT_EQ(path, c.table);
        }
        // An empty directory means the same as a null one.
        EXPECT_EQ(FindLanguageTable("", &path), c.status) << c.component;
    }
    // This registry file is not written, so there is no component to follow. That is a system
    // error, unlike a component whose path lacks ".dll".
    ScopedRegistry missing(dir.File("absent.reg"));
    std::string path;
    EXPECT_EQ(FindLanguageTable(nullptr, &path), VEMO_ERR_SYSTEM);
}

TEST(FindLanguageTableTest, TableBesideTheComponentIsRead) {
    TempDir dir;
    // The capital T matters: the table name is derived from the registered "Tessel32.DLL" and
    // keeps its case, so on a file system that tells case apart "tessel32.inf" would not be found.
    ASSERT_TRUE(WriteTextFile(dir.File("Tessel32.inf"), LanguageTableText(kThreeLanguages)));
    ScopedRegistry scoped(dir.File("registry.reg"),
                          InstallationRegistry(dir.File("Tessel32.DLL"), dir.Path()));
    uint16_t count = 0;
    // The null directory here and the empty one below must both lead through the registry to the
    // same table.
    EXPECT_EQ(VemoGetNumLanguages(nullptr, &count), VEMO_OK);
    EXPECT_EQ(count, 3);
    uint16_t key = 0;
    EXPECT_EQ(VemoGetLanguageKeyFromExtension("", "deu", &key), VEMO_OK);
    EXPECT_EQ(key, 2);
}

}  // namespace
