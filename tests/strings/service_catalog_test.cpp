// The catalog the string functions search, and the names of languages read through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/file_registry.h"
#include "strings/service_catalog.h"
#include "testing/locales.h"
#include "testing/registry_writer.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/language_table_writer.h"
#include "writer/language_writer.h"

using namespace vemo_testing;
using namespace vemo_writer;

namespace {

// A standard language file whose strings 1 to 3 name the three languages.
LanguageFile NamesFile(uint32_t locale, const char* english, const char* german,
                       const char* french) {
    // The position in strings is the string number, and the name index of a table line selects it.
    // The order English, German, French therefore has to agree with the indexes 1, 2 and 3 in the
    // table that SetUp writes.
    LanguageFile file;
    file.locale = locale;
    file.strings = {Text(english), Text(german), Text(french)};
    return file;
}

// A name is reached in two steps: the key selects a line of the table in dir_, and the name index
// of that line selects a string in the language file of the display locale, found through the
// catalog in catalogDir_. Key 3 displayed in English gives index 3 and so "French".
class ServiceCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        catalogDir_ = dir_.File("types");
        std::filesystem::create_directory(catalogDir_);
        // Only English and German get a file of names. Tests rely on French being absent as a
        // display language until they add it.
        ASSERT_TRUE(WriteLanguageFile(catalogDir_ + "/names.eng",
                                      NamesFile(kEnglish, "English", "German", "French")));
        ASSERT_TRUE(WriteLanguageFile(catalogDir_ + "/names.deu",
                                      NamesFile(kGerman, "Englisch", "Deutsch", "Franzoesisch")));
        // The table lies beside the catalog directory and not in it, so the two can be found,
        // moved or missing independently.
        ASSERT_TRUE(WriteTextFile(dir_.File("tessel32.inf"),
                                  LanguageTableText({{"eng", 1, kEnglish, 0x409},
                                                     {"deu", 2, kGerman, 0x407},
                                                     {"fra", 3, kFrench, 0x40C}})));
    }

    // The name of the language with the key, in the display language.
    VemoStatus Name(uint32_t displayLocale, uint32_t key, const char* catalogDir, std::string* name,
                    uint16_t capacity = 64) {
        // Zeroed so that a call that writes no name leaves an empty string. A capacity above 64
        // would promise more room than there is.
        char buffer[64] = {};
        // Goes in as the capacity of the buffer; what the call leaves in it is dropped here.
        uint16_t length = capacity;
        const VemoStatus status =
            VemoGetLanguageInfo(dir_.Path().c_str(), displayLocale, key, catalogDir, nullptr,
                                nullptr, nullptr, buffer, &length);
        *name = buffer;
        return status;
    }

    bool CatalogExists(const std::string& directory) {
        // The presence of this file is how the tests see that a catalog was created.
        return std::filesystem::exists(directory + "/VEMO.CAT");
    }

    TempDir dir_;
    std::string catalogDir_;
};

TEST_F(ServiceCatalogTest, NamesComeFromTheStandardFileOfTheDisplayLanguage) {
    std::string name;
    // SetUp writes language files but no catalog, so this first lookup has to create one before it
    // can search.
    EXPECT_EQ(Name(kGerman, 1, catalogDir_.c_str(), &name), VEMO_OK);
    EXPECT_EQ(name, "Englisch");
    EXPECT_TRUE(CatalogExists(catalogDir_));  // created on first use
    EXPECT_EQ(Name(kEnglish, 3, catalogDir_.c_str(), &name), VEMO_OK);
    EXPECT_EQ(name, "French");
    // Six bytes hold five characters and the NUL, so "Franzoesisch" is cut to "Franz" and still
    // terminated.
    EXPECT_EQ(Name(kGerman, 3, catalogDir_.c_str(), &name, 6), VEMO_ERR_TRUNCATED);
    EXPECT_EQ(name, "Franz");
}

TEST_F(ServiceCatalogTest, DetailsStayDeliveredWhenTheNameIsMissing) {
    uint32_t locale = 0;
    char extension[4] = {};
    char buffer[32] = {};
    uint16_t length = sizeof buffer;
    // Key 2 is in the table, but there is no French file to name it. The status tells of the
    // missing name, while locale and extension, which come from the table, are filled in all the
    // same.
    EXPECT_EQ(VemoGetLanguageInfo(dir_.Path().c_str(), kFrench, 2, catalogDir_.c_str(), nullptr,
                                  &locale, extension, buffer, &length),
              VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(locale, kGerman);
    EXPECT_STREQ(extension, "deu");
}

TEST_F(ServiceCatalogTest, DefaultCatalogIsTheTypesDirectoryOfTheInstallation) {
    const std::string install = dir_.File("install");
    std::filesystem::create_directory(install);
    // Moved before any lookup, so the catalog is first created in its new place.
    std::filesystem::rename(catalogDir_, install + "/TYPES");
    // Name still passes the directory of the table, so the registry is needed only to find the
    // catalog, as TYPES below the installation directory.
    ScopedRegistry registry(dir_.File("registry.reg"),
                            InstallationRegistry(dir_.File("tessel32.dll"), install));
    std::string name;
    EXPECT_EQ(Name(kGerman, 2, nullptr, &name), VEMO_OK);
    EXPECT_EQ(name, "Deutsch");
    // An empty catalog directory leads to the installation just as a null one does.
    EXPECT_EQ(Name(kEnglish, 2, "", &name), VEMO_OK);
    EXPECT_EQ(name, "German");
    EXPECT_TRUE(CatalogExists(install + "/TYPES"));
}

TEST_F(ServiceCatalogTest, ExistingFreshCatalogIsOpenedReadOnly) {
    FileInfo* catalog = nullptr;
    // Captures the variable by reference, because the second open stores a new pointer in it and
    // the handle has to follow.
    const auto handle = [&] { return HandleOfFile(catalog); };
    ASSERT_EQ(OpenServiceCatalog(catalogDir_.c_str(), &catalog), VEMO_OK);  // creates it
    ASSERT_EQ(VemoCloseCatalog(handle()), VEMO_OK);
    ASSERT_EQ(OpenServiceCatalog(catalogDir_.c_str(), &catalog), VEMO_OK);
    // The refusal to add a directory is the visible sign of a read-only catalog; one opened with
    // VemoOpenCatalog and mode 0 accepts it, as the next test shows.
    EXPECT_EQ(VemoCatalogAddDir(handle(), dir_.Path().c_str()), VEMO_ERR_NO_MODIFY);
    EXPECT_EQ(VemoCloseCatalog(handle()), VEMO_OK);
}

TEST_F(ServiceCatalogTest, StaleCatalogOpensButRefusesTheSearch) {
    // A second directory is listed but never scanned: the catalog is stale. It still opens
    // read-only, as it is; only a catalog that cannot be opened read-only is rebuilt.
    const std::string more = dir_.File("more");
    std::filesystem::create_directory(more);
    ASSERT_TRUE(WriteLanguageFile(more + "/names.fra",
                                  NamesFile(kFrench, "anglais", "allemand", "francais")));
    FileInfoHandle catalog = nullptr;
    // Mode 0 opens the catalog for changes, creating it here since no lookup has run yet.
    ASSERT_EQ(VemoOpenCatalog(catalogDir_.c_str(), 0, &catalog), VEMO_OK);
    ASSERT_EQ(VemoCatalogAddDir(catalog, more.c_str()), VEMO_OK);
    ASSERT_EQ(VemoCloseCatalog(catalog), VEMO_OK);

    std::string name;
    // The French names exist on disk, but the search must report the stale catalog instead of
    // claiming that there are none.
    EXPECT_EQ(Name(kFrench, 1, catalogDir_.c_str(), &name), VEMO_ERR_STALE_CATALOG);
    ASSERT_EQ(VemoOpenCatalog(catalogDir_.c_str(), 0, &catalog), VEMO_OK);  // refreshes
    ASSERT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
    // The same request succeeds once the reopening has scanned the added directory.
    EXPECT_EQ(Name(kFrench, 1, catalogDir_.c_str(), &name), VEMO_OK);
    EXPECT_EQ(name, "anglais");
}

TEST_F(ServiceCatalogTest, PathsThatDoNotFitOrCannotBeFoundGiveTheirStatus) {
    // A value other than null that is not dereferenced; it makes visible that a failed open sets
    // the pointer to null.
    FileInfo* catalog = reinterpret_cast<FileInfo*>(this);
    EXPECT_EQ(OpenServiceCatalog(std::string(256, 'd').c_str(), &catalog), VEMO_ERR_TRUNCATED);
    EXPECT_EQ(catalog, nullptr);

    // The installation path has 1 + 249 = 250 characters, and "/TYPES" brings it to 256, the same
    // length that was refused above when passed directly.
    ScopedRegistry tooLong(dir_.File("long.reg"),
                           InstallationRegistry("x.dll", "/" + std::string(249, 'i')));
    EXPECT_EQ(OpenServiceCatalog(nullptr, &catalog), VEMO_ERR_TRUNCATED);
    {
        // The block ends this registry before the next one is set up.
        ScopedRegistry fits(dir_.File("fits.reg"),
                            InstallationRegistry("x.dll", dir_.Path() + "/absent"));
        // Asks only for some failure: the exact status of a directory that does not exist is left
        // open.
        EXPECT_NE(OpenServiceCatalog(nullptr, &catalog), VEMO_OK);  // no such directory
        EXPECT_EQ(catalog, nullptr);
    }
    ScopedRegistry missing(dir_.File("absent.reg"));
    EXPECT_EQ(OpenServiceCatalog(nullptr, &catalog), VEMO_ERR_SYSTEM);
    EXPECT_EQ(catalog, nullptr);
    std::string name;
    // The table is read from dir_ without trouble, so this status comes from the search for the
    // catalog and is passed on by the public function.
    EXPECT_EQ(Name(kGerman, 1, nullptr, &name), VEMO_ERR_SYSTEM);
}

}  // namespace
