// Program-ID matching and the catalog search with its order of precedence.
#include "platform/file.h"
#include "tests/catalog/catalog_fixture.h"

namespace catalog_test {
namespace {

using namespace vemo_testing;
using namespace vemo_writer;

// Checks how a program ID is matched against a template at each scope, and which entry of a
// catalog a search picks. The match test is a table of direct calls. The search tests fill a
// catalog description in SetUp, may change it, write and open it with OpenSample, and then query
// the handle, often through Find. OpenSample writes the description as it stands, so changes have
// to come before it. kDevice is the program ID that the sample templates are built to match.
constexpr ProgramId kDevice = {0x90, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};

// The 9s in a matching row show which bytes its scope ignores. At scope 1, {0x80, 9, 9, 3, 4, 9,
// 9, 9} matches kDevice on bytes 3 and 4, and scope 2 adds bytes 5 and 6. Scopes 3, 4, 5 and 6
// compare from the front and reach bytes 2, 4, 6 and 7 in turn.
TEST(MatchProgIdTest, ScopesCompareTheirParts) {
    const ProgramId zero{};
    struct Case {
        uint32_t scope;
        // The high half of byte 0 need not be equal when the template holds 8 there: 0x80 accepts
        // 0x90. With 0x12 it must be, so 0x92 is refused although its low half is the same.
        ProgramId programTemplate;
        ProgramId programId;
        VemoStatus expected;
    } cases[] = {
        {0, zero, kDevice, VEMO_OK},
        {0, {0, 0, 0, 0, 0, 0, 0, 1}, zero, VEMO_ERR_NOT_FOUND},
        {6, {0x80, 1, 2, 3, 4, 5, 6, 7}, kDevice, VEMO_OK},  // same low four bits
        {6, {0x85, 1, 2, 3, 4, 5, 6, 7}, {0x86, 1, 2, 3, 4, 5, 6, 7}, VEMO_ERR_NOT_FOUND},
        {6, {0x12, 1, 2, 3, 4, 5, 6, 7}, {0x12, 1, 2, 3, 4, 5, 6, 7}, VEMO_OK},
        {6, {0x12, 1, 2, 3, 4, 5, 6, 7}, {0x92, 1, 2, 3, 4, 5, 6, 7}, VEMO_ERR_NOT_FOUND},
        {6, {0x80, 1, 2, 3, 4, 5, 6, 8}, kDevice, VEMO_ERR_NOT_FOUND},
        {1, {0x80, 9, 9, 3, 4, 9, 9, 9}, kDevice, VEMO_OK},
        {1, {0x80, 9, 9, 3, 4, 9, 9, 9}, {0x70, 1, 2, 3, 4, 5, 6, 7}, VEMO_ERR_NOT_FOUND},
        {1, {0xA0, 9, 9, 3, 4, 9, 9, 9}, kDevice, VEMO_ERR_NOT_FOUND},
        {2, {0x8F, 9, 9, 3, 4, 5, 6, 9}, kDevice, VEMO_OK},
        {2, {0x8F, 9, 9, 3, 4, 5, 7, 9}, kDevice, VEMO_ERR_NOT_FOUND},
        {3, {0x80, 1, 2, 9, 9, 9, 9, 9}, kDevice, VEMO_OK},
        {3, {0x80, 1, 2, 9, 9, 9, 9, 9}, {0x90, 1, 2, 8, 8, 8, 8, 8}, VEMO_OK},
        {3, {0x81, 1, 2, 9, 9, 9, 9, 9}, kDevice, VEMO_ERR_NOT_FOUND},
        {4, {0x80, 1, 2, 3, 4, 9, 9, 9}, kDevice, VEMO_OK},
        {4, {0x80, 1, 2, 3, 5, 9, 9, 9}, kDevice, VEMO_ERR_NOT_FOUND},
        {5, {0x80, 1, 2, 3, 4, 5, 6, 9}, kDevice, VEMO_OK},
        {5, {0x80, 1, 2, 3, 4, 5, 9, 9}, kDevice, VEMO_ERR_NOT_FOUND},
        {7, kDevice, kDevice, VEMO_ERR_PARAMETER},
        {0x103, {0x80, 1, 2, 9, 9, 9, 9, 9}, kDevice, VEMO_OK},  // the low 8 bits count
    };
    for (const Case& c : cases) {
        // The cast in the message prints the byte as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(VemoMatchProgID(c.scope, c.programTemplate.data(), c.programId.data()),
                  c.expected)
            << "scope " << c.scope << " template byte 0 " << int(c.programTemplate[0]);
    }
    // Scope 0 looks at the template alone, so a null program ID passes. Scope 3 has to compare and
    // refuses it, and a null template is an error even at scope 0.
    EXPECT_EQ(VemoMatchProgID(0, zero.data(), nullptr), VEMO_OK);
    EXPECT_EQ(VemoMatchProgID(3, zero.data(), nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoMatchProgID(0, nullptr, kDevice.data()), VEMO_ERR_PARAMETER);
}

// The data version follows from the scope, so a result shows which scope it came from: scope 4
// gives major 5 and minor 14. Entries above scope 0 start with one shared template; a test that
// needs a mismatch overwrites a byte afterwards.
CatalogFileEntry File(uint8_t kind, uint8_t scope, const std::string& path, uint32_t locale = 0) {
    CatalogFileEntry entry;
    entry.kind = kind;
    entry.scope = scope;
    if (scope != 0) entry.programIdTemplate = {0x80, 1, 2, 3, 4, 5, 6, 7};
    entry.dataVersionMajor = scope + 1;
    entry.dataVersionMinor = 10 + scope;
    entry.locale = locale;
    entry.path = path;
    return entry;
}

class CatalogSearchTest : public CatalogTest {
  protected:
    // The order of the entries matters. standard.typ comes first, so class.typ beats it by scope
    // and not by position, while class-second.typ has the same scope as class.typ and loses by
    // position.
    void SetUp() override {
        description_.directories = {Root()};
        description_.files = {
            File(VEMO_FILE_TYPE, 0, "standard.typ"),
            File(VEMO_FILE_TYPE, 4, "class.typ"),
            File(VEMO_FILE_TYPE, 4, "class-second.typ"),
            File(VEMO_FILE_TYPE, 7, "damaged-scope.typ"),
            File(VEMO_FILE_TYPE, 6, "other-model.typ"),
            File(VEMO_FILE_LANGUAGE, 0, "standard.deu", kGerman),
            File(VEMO_FILE_FPT, 3, "maker.fpt"),
            File(VEMO_FILE_FORMAT, 5, "panel.fmt"),
        };
        // Index 4 is other-model.typ, so an entry inserted above it in the list would move this
        // change to the wrong file. Byte 7 counts at scope 6; without the mismatch this entry
        // would outrank class.typ.
        description_.files[4].programIdTemplate[7] = 0x99;  // another model
    }
    FileInfoHandle OpenSample() {
        EXPECT_TRUE(WriteCatalog(temp_.Path(), description_));
        return OpenOk(Root(), true);
    }
    VemoStatus Find(FileInfoHandle handle, uint32_t scope, uint32_t kind, uint32_t locale,
                    std::string* path, const uint8_t* programId = kDevice.data()) {
        char buffer[64];
        uint16_t length = sizeof buffer;
        VemoStatus status = VemoSearchCatalog(handle, programId, scope, kind, locale, buffer,
                                              &length, nullptr, nullptr);
        *path = status == VEMO_OK ? buffer : "";
        return status;
    }

    CatalogDescription description_;
};

// Kind 0 shows that kind outranks scope: standard.deu at scope 0 wins over class.typ at scope 4.
// Scope 7 is a valid request that finds nothing, even though damaged-scope.typ carries it, while 8
// and 254 are refused as arguments.
TEST_F(CatalogSearchTest, KindThenScopeThenPosition) {
    FileInfoHandle handle = OpenSample();
    std::string path;
    struct Case {
        uint32_t scope, kind, locale;
        VemoStatus expected;
        const char* path;
    } cases[] = {
        {VEMO_SCOPE_ANY, VEMO_FILE_TYPE, 0, VEMO_OK, "class.typ"},
        {0, VEMO_FILE_TYPE, 0, VEMO_OK, "standard.typ"},
        {4, VEMO_FILE_TYPE, 0, VEMO_OK, "class.typ"},
        {6, VEMO_FILE_TYPE, 0, VEMO_ERR_NOT_FOUND, ""},
        {7, VEMO_FILE_TYPE, 0, VEMO_ERR_NOT_FOUND, ""},
        {VEMO_SCOPE_ANY, 0, 0, VEMO_OK, "standard.deu"},  // language first, locale ignored
        {VEMO_SCOPE_ANY, VEMO_FILE_LANGUAGE, kGerman, VEMO_OK, "standard.deu"},
        {VEMO_SCOPE_ANY, VEMO_FILE_LANGUAGE, kEnglish, VEMO_ERR_NOT_FOUND, ""},
        {VEMO_SCOPE_ANY, VEMO_FILE_FPT, 0, VEMO_OK, "maker.fpt"},
        {VEMO_SCOPE_ANY, VEMO_FILE_FORMAT, 0, VEMO_OK, "panel.fmt"},
        {8, VEMO_FILE_TYPE, 0, VEMO_ERR_PARAMETER, ""},
        {254, VEMO_FILE_TYPE, 0, VEMO_ERR_PARAMETER, ""},
        {VEMO_SCOPE_ANY, VEMO_FILE_CATALOG, 0, VEMO_ERR_PARAMETER, ""},
        {VEMO_SCOPE_ANY, 6, 0, VEMO_ERR_PARAMETER, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(handle, c.scope, c.kind, c.locale, &path), c.expected)
            << "scope " << c.scope << " kind " << c.kind;
        EXPECT_EQ(path, c.path) << "scope " << c.scope << " kind " << c.kind;
    }
    // Without a program ID only scope 0 can be searched.
    EXPECT_EQ(Find(handle, 0, VEMO_FILE_TYPE, 0, &path, nullptr), VEMO_OK);
    EXPECT_EQ(path, "standard.typ");
    EXPECT_EQ(Find(handle, VEMO_SCOPE_ANY, VEMO_FILE_TYPE, 0, &path, nullptr), VEMO_ERR_PARAMETER);
    // A device the specific files do not match falls back to the standard set.
    const ProgramId stranger = {0x9F, 9, 9, 9, 9, 9, 9, 9};
    // The stranger differs from the template in byte 1 already, so just the scope 0 entries
    // remain. There is a standard type file but no standard FPT file, hence the different results.
    EXPECT_EQ(Find(handle, VEMO_SCOPE_ANY, VEMO_FILE_TYPE, 0, &path, stranger.data()), VEMO_OK);
    EXPECT_EQ(path, "standard.typ");
    EXPECT_EQ(Find(handle, VEMO_SCOPE_ANY, VEMO_FILE_FPT, 0, &path, stranger.data()),
              VEMO_ERR_NOT_FOUND);
}

TEST_F(CatalogSearchTest, OutputsAndTheirChecks) {
    FileInfoHandle handle = OpenSample();
    char buffer[64];
    uint16_t length = sizeof buffer;
    uint16_t major = 0;
    uint8_t minor = 0;
    ASSERT_EQ(VemoSearchCatalog(handle, kDevice.data(), VEMO_SCOPE_ANY, VEMO_FILE_TYPE, 0, buffer,
                                &length, &major, &minor),
              VEMO_OK);
    // The returned length counts the terminating zero: 9 characters and the zero make 10.
    EXPECT_EQ(length, sizeof "class.typ");
    EXPECT_EQ(major, 5);
    EXPECT_EQ(minor, 14);
    // Six bytes hold five characters and the zero, so "class" comes back still terminated. The
    // major version was reset to 0 to show that a truncated result does not write it.
    length = 6;
    major = 0;
    EXPECT_EQ(VemoSearchCatalog(handle, kDevice.data(), VEMO_SCOPE_ANY, VEMO_FILE_TYPE, 0, buffer,
                                &length, &major, &minor),
              VEMO_ERR_TRUNCATED);
    EXPECT_EQ(std::string(buffer), "class");
    EXPECT_EQ(length, 6);
    EXPECT_EQ(major, 0);
    EXPECT_EQ(
        VemoSearchCatalog(handle, kDevice.data(), 0, 0, 0, nullptr, &length, nullptr, nullptr),
        VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoSearchCatalog(handle, kDevice.data(), 0, 0, 0, buffer, nullptr, nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    EXPECT_EQ(
        VemoSearchCatalog(nullptr, kDevice.data(), 0, 0, 0, buffer, &length, nullptr, nullptr),
        VEMO_ERR_HANDLE);
}

TEST_F(CatalogSearchTest, StaleCatalogIsRefusedAfterTheArgumentChecks) {
    // Has to be set before OpenSample writes the catalog. The open still succeeds; it is the
    // search that refuses.
    description_.stale = true;
    FileInfoHandle handle = OpenSample();
    std::string path;
    EXPECT_EQ(Find(handle, VEMO_SCOPE_ANY, VEMO_FILE_TYPE, 0, &path), VEMO_ERR_STALE_CATALOG);
    EXPECT_EQ(Find(handle, 0, VEMO_FILE_TYPE, 0, &path), VEMO_ERR_STALE_CATALOG);
    EXPECT_EQ(Find(handle, 9, VEMO_FILE_TYPE, 0, &path), VEMO_ERR_PARAMETER);
}

// A catalog larger than one window: the search works on the records read when the catalog was
// opened, so a failing read of the catalog file cannot change its answer.
TEST_F(CatalogSearchTest, TheSearchReadsNothingFromTheCatalogFile) {
    // These entries have scope 5 and stand in front, so they would beat class.typ if they matched.
    // Byte 6 counts at scope 5 and differs, so the search has to pass all 300 and still find the
    // same file.
    for (int i = 0; i < 300; ++i) {
        description_.files.insert(description_.files.begin(),
                                  File(VEMO_FILE_TYPE, 5, "elsewhere" + std::to_string(i)));
        description_.files.front().programIdTemplate[6] = 0x99;  // another subclass
    }
    FileInfoHandle handle = OpenSample();
    std::string expected, found;
    ASSERT_EQ(Find(handle, VEMO_SCOPE_ANY, VEMO_FILE_TYPE, 0, &expected), VEMO_OK);
    for (platform::FaultKind kind : {platform::FaultKind::Read, platform::FaultKind::Seek}) {
        // The very first read or seek would fail. A search that touches neither leaves the fault
        // armed, so it is cleared before the next round.
        platform::ArmFault(kind, 1);
        EXPECT_EQ(Find(handle, VEMO_SCOPE_ANY, VEMO_FILE_TYPE, 0, &found), VEMO_OK);
        platform::ClearFaults();
        EXPECT_EQ(found, expected);
    }
}

}  // namespace
}  // namespace catalog_test
