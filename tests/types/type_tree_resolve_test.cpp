// Reference resolution over a real resource directory tree: a catalog, a standard type file and
// a device maker's user type file whose types embed standard types (and each other), resolved
// through the exported interface.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testing/open_handles.h"
#include "testing/temp_dir.h"
#include "testing/tree_walk.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/type_file_writer.h"

namespace {

using namespace vemo_testing;
using namespace vemo_writer;
using ProgramId = std::array<uint8_t, 8>;
using StoredInfo = vemo_writer::NodeInfo;

// The device: manufacturer 0x0_0001, class 0x0203, subclass 0x0405, model 6.
constexpr ProgramId kDevice = {0x90, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
constexpr uint8_t kFormat = 5;

// The standard types.
enum StandardNvt : uint16_t { kTemperature = 1, kSwitch = 2, kSetpoint = 3, kStandardLoop = 4 };
// The maker's types.
enum UserNvt : uint16_t {
    kRoom = 1,          // embeds standard types, one of them in an array, one two levels deep
    kAlias = 2,         // nothing but a reference to a standard type
    kMissingNvt = 3,    // a resolvable reference, then one to an NVT the standard file lacks
    kMissingScope = 4,  // a reference of a scope no type file has
    kExtraFile = 5,     // a reference into the type file of scope 5
    kSelfLoop = 6,      // a structure that holds itself
    kRootLoop = 7,      // a reference to itself
    kFileLoop = 8,      // holds the standard type that holds it
    kWide = 9,          // many references to a type of many nodes
    kWideMember = 10,
};

Bytes Definition(void (*build)(TypeDefinition&)) {
    TypeDefinition definition(kFormat);
    build(definition);
    return definition.Data();
}

TypeFileContent StandardTypes() {
    TypeFileContent content;
    content.formatVersion = kFormat;
    auto add = [&](void (*build)(TypeDefinition&)) {
        content.nvts.push_back(StoredTypeRecord(Definition(build)));
    };
    add([](TypeDefinition& d) {
        d.Scalar("temp_p", VEMO_TYPE_SIGNED_LONG, Bounds(-274, 32767), StoredInfo(1, 0x11));
    });
    add([](TypeDefinition& d) {
        d.Struct("switch", 2, StoredInfo(2, 0x22))
            .Scalar("value", VEMO_TYPE_UNSIGNED_CHAR, Bounds(0, 200))
            .Scalar("state", VEMO_TYPE_SIGNED_CHAR, Bounds(-1, 1));
    });
    add([](TypeDefinition& d) {
        d.Struct("setpoint", 2)
            .Reference("a", VEMO_SCOPE_STANDARD, kTemperature, 2)
            .Reference("b", VEMO_SCOPE_STANDARD, kSwitch, 2);
    });
    add([](TypeDefinition& d) {
        d.Struct("loop", 1).Reference("back", VEMO_SCOPE_MANUFACTURER, kFileLoop, 1);
    });
    return content;
}

TypeFileContent UserTypes() {
    TypeFileContent content;
    content.formatVersion = kFormat;
    content.userSet = true;
    auto add = [&](void (*build)(TypeDefinition&)) {
        content.nvts.push_back(StoredTypeRecord(Definition(build)));
    };
    add([](TypeDefinition& d) {
        d.Struct("room", 4)
            .Scalar("id", VEMO_TYPE_UNSIGNED_CHAR)
            .Reference("temperature", VEMO_SCOPE_STANDARD, kTemperature, 2, StoredInfo(7, 0x123))
            .Array("lights", 3)
            .Reference("", VEMO_SCOPE_STANDARD, kSwitch, 2)
            .Reference("control", VEMO_SCOPE_STANDARD, kSetpoint, 4);
    });
    add([](TypeDefinition& d) { d.Reference("alias", VEMO_SCOPE_STANDARD, kSwitch, 2); });
    add([](TypeDefinition& d) {
        d.Struct("missing", 2)
            .Reference("ok", VEMO_SCOPE_STANDARD, kTemperature, 2)
            .Reference("bad", VEMO_SCOPE_STANDARD, 9, 2);
    });
    add([](TypeDefinition& d) {
        d.Struct("scope4", 2)
            .Reference("ok", VEMO_SCOPE_STANDARD, kTemperature, 2)
            .Reference("bad", VEMO_SCOPE_MANUFACTURER_CLASS, 1, 2);
    });
    add([](TypeDefinition& d) {
        d.Struct("extra", 2)
            .Reference("ok", VEMO_SCOPE_STANDARD, kTemperature, 2)
            .Reference("far", VEMO_SCOPE_MANUFACTURER_CLASS_SUBCLASS, 1, 1);
    });
    add([](TypeDefinition& d) {
        d.Struct("self", 2)
            .Scalar("v", VEMO_TYPE_UNSIGNED_CHAR)
            .Reference("next", VEMO_SCOPE_MANUFACTURER, kSelfLoop, 1);
    });
    add([](TypeDefinition& d) { d.Reference("again", VEMO_SCOPE_MANUFACTURER, kRootLoop, 1); });
    add([](TypeDefinition& d) {
        d.Struct("ping", 1).Reference("pong", VEMO_SCOPE_STANDARD, kStandardLoop, 1);
    });
    add([](TypeDefinition& d) {
        d.Struct("wide", 200);
        for (int i = 0; i < 200; ++i) {
            d.Reference("m" + std::to_string(i), VEMO_SCOPE_MANUFACTURER, kWideMember, 100);
        }
    });
    add([](TypeDefinition& d) {
        d.Struct("bytes", 100);
        for (int i = 0; i < 100; ++i) d.Scalar("b" + std::to_string(i), VEMO_TYPE_UNSIGNED_CHAR);
    });
    return content;
}

TypeFileContent ExtraTypes() {
    TypeFileContent content;
    content.formatVersion = kFormat;
    content.userSet = true;
    content.nvts.push_back(StoredTypeRecord(Definition(
        [](TypeDefinition& d) { d.Scalar("far", VEMO_TYPE_UNSIGNED_CHAR, Bounds(3, 9)); })));
    return content;
}

bool WriteTypeFile(const std::string& path, const TypeFileContent& content, uint8_t scope,
                   const ProgramId& programTemplate, bool damaged = false) {
    TypeFileWriter writer(content);
    writer.Image().Header().scope = scope;
    writer.Image().Header().programId = programTemplate;
    if (damaged) writer.Image().CorruptDataCrc();
    return WriteFileBytes(path, writer.Build());
}

// A resource root with a catalog over three directories: the standard types, the maker's types
// (scope 3, the device's manufacturer) and a type file of scope 5 for the device's subclass.
class ResolveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* sub : {"standard", "maker", "extra"}) {
            std::filesystem::create_directory(Dir(sub));
        }
        ASSERT_TRUE(WriteTypeFile(StandardPath(), StandardTypes(), VEMO_SCOPE_STANDARD, {}));
        ASSERT_TRUE(WriteTypeFile(UserPath(), UserTypes(), VEMO_SCOPE_MANUFACTURER, kDevice));
        ASSERT_TRUE(WriteExtra(false));
        ASSERT_EQ(VemoOpenCatalog(root_.Path().c_str(), 0, &catalog_), VEMO_OK);
        for (const char* sub : {"standard", "maker", "extra"}) {
            ASSERT_EQ(VemoCatalogAddDir(catalog_, Dir(sub).c_str()), VEMO_OK);
        }
        ASSERT_EQ(VemoCatalogRefresh(catalog_), VEMO_OK);
        uint16_t typeFiles = 0;
        ASSERT_EQ(
            VemoGetCatalogInfo(catalog_, nullptr, nullptr, nullptr, &typeFiles, nullptr, nullptr),
            VEMO_OK);
        ASSERT_EQ(typeFiles, 3);
    }
    void TearDown() override {
        if (tree_ != nullptr) {
            EXPECT_EQ(VemoFreeTypeTree(tree_), VEMO_OK);
        }
        EXPECT_EQ(OpenTreeCount(), 0u);
        if (catalog_ != nullptr) {
            EXPECT_EQ(VemoCloseCatalog(catalog_), VEMO_OK);
        }
        EXPECT_EQ(OpenFileCount(), 0u);
    }

    std::string Dir(const char* sub) const { return root_.File(sub); }
    std::string StandardPath() const { return Dir("standard") + "/STANDARD.TYP"; }
    std::string UserPath() const { return Dir("maker") + "/MAKER.TYP"; }
    std::string ExtraPath() const { return Dir("extra") + "/EXTRA.TYP"; }
    bool WriteExtra(bool damaged) {
        return WriteTypeFile(ExtraPath(), ExtraTypes(), VEMO_SCOPE_MANUFACTURER_CLASS_SUBCLASS,
                             kDevice, damaged);
    }

    // Fetches one of the maker's types the way a tool does: search, open, fetch, close.
    void FetchUserType(uint16_t index) {
        char path[260] = {};
        uint16_t length = sizeof path;
        ASSERT_EQ(VemoSearchCatalog(catalog_, kDevice.data(), VEMO_SCOPE_MANUFACTURER,
                                    VEMO_FILE_TYPE, 0, path, &length, nullptr, nullptr),
                  VEMO_OK);
        ASSERT_EQ(std::string(path), UserPath());
        FileInfoHandle file = nullptr;
        ASSERT_EQ(VemoOpenFile(path, VEMO_FILE_TYPE, 0, 1, &file), VEMO_OK);
        EXPECT_EQ(VemoGetNVT(file, index, &tree_), VEMO_OK);
        EXPECT_EQ(VemoCloseFile(file), VEMO_OK);
    }

    VemoStatus Resolve(uint16_t* rootSize = nullptr) {
        return VemoResolveAllTypeTreeRefs(catalog_, kDevice.data(), tree_, rootSize);
    }

    bool HasReferences() {
        uint32_t references = 2;
        EXPECT_EQ(VemoScanTypeTree(tree_, nullptr, &references), VEMO_OK);
        return references != 0;
    }

    // The reference a failed resolution stopped at.
    std::pair<uint8_t, uint16_t> FailedReference() {
        std::pair<uint8_t, uint16_t> reference{};
        EXPECT_EQ(VemoGetReferenceDetails(tree_, &reference.first, &reference.second),
                  VEMO_ERR_INCOMPLETE);
        return reference;
    }

    TempDir root_;
    FileInfoHandle catalog_ = nullptr;
    TypeTreeHandle tree_ = nullptr;
};

TEST_F(ResolveTest, UserTypeEmbedsStandardTypesAtEveryLevel) {
    FetchUserType(kRoom);
    ASSERT_TRUE(HasReferences());
    uint16_t rootSize = 0;
    ASSERT_EQ(Resolve(&rootSize), VEMO_OK);
    EXPECT_EQ(rootSize, 13);
    // The walk has ended: a read needs a new walk.
    EXPECT_EQ(VemoReadTypeTreeNode(tree_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_SEQUENCE);
    EXPECT_FALSE(HasReferences());

    const std::vector<WalkedNode> expected = {
        {VEMO_TYPE_STRUCT, 0, 13, "UNVTroom"},        {VEMO_TYPE_UNSIGNED_CHAR, 0, 1, "id"},
        {VEMO_TYPE_SIGNED_LONG, 1, 2, "temperature"}, {VEMO_TYPE_ARRAY, 3, 6, "lights"},
        {VEMO_TYPE_STRUCT, 3, 2, "lights[0]"},        {VEMO_TYPE_UNSIGNED_CHAR, 3, 1, "value"},
        {VEMO_TYPE_SIGNED_CHAR, 4, 1, "state"},       {VEMO_TYPE_STRUCT, 5, 2, "lights[1]"},
        {VEMO_TYPE_UNSIGNED_CHAR, 5, 1, "value"},     {VEMO_TYPE_SIGNED_CHAR, 6, 1, "state"},
        {VEMO_TYPE_STRUCT, 7, 2, "lights[2]"},        {VEMO_TYPE_UNSIGNED_CHAR, 7, 1, "value"},
        {VEMO_TYPE_SIGNED_CHAR, 8, 1, "state"},       {VEMO_TYPE_STRUCT, 9, 4, "control"},
        {VEMO_TYPE_SIGNED_LONG, 9, 2, "a"},           {VEMO_TYPE_STRUCT, 11, 2, "b"},
        {VEMO_TYPE_UNSIGNED_CHAR, 11, 1, "value"},    {VEMO_TYPE_SIGNED_CHAR, 12, 1, "state"},
    };
    EXPECT_EQ(WalkTree(tree_, true), expected);

    // The grafted types keep their limits; a grafted root takes the reference's info pairs that
    // are set and keeps its own where the reference's are 0.
    ASSERT_EQ(VemoFindTypeTreeNode(tree_, 0, "temperature"), VEMO_OK);
    uint8_t infoByte = 0;
    uint32_t infoValue = 0;
    ASSERT_EQ(VemoReadTypeTreeNode(tree_, nullptr, nullptr, nullptr, nullptr, nullptr, &infoByte,
                                   &infoValue, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(infoByte, 7);
    EXPECT_EQ(infoValue, 0x123u);
    int32_t minimum = 0, maximum = 0;
    EXPECT_EQ(VemoGetScalarDetails(tree_, &minimum, &maximum, nullptr, nullptr, nullptr),
              VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(minimum, -274);
    EXPECT_EQ(maximum, 32767);
    ASSERT_EQ(VemoFindTypeTreeNode(tree_, 0, "lights[1]"), VEMO_OK);
    ASSERT_EQ(VemoReadTypeTreeNode(tree_, nullptr, nullptr, nullptr, nullptr, nullptr, &infoByte,
                                   &infoValue, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(infoByte, 2);
    EXPECT_EQ(infoValue, 0x22u);

    // A resolved tree resolves again at once.
    rootSize = 0;
    EXPECT_EQ(Resolve(&rootSize), VEMO_OK);
    EXPECT_EQ(rootSize, 13);
}

TEST_F(ResolveTest, RootReferenceBecomesTheStandardTypeUnderTheUserName) {
    FetchUserType(kAlias);
    uint16_t rootSize = 0;
    ASSERT_EQ(Resolve(&rootSize), VEMO_OK);
    EXPECT_EQ(rootSize, 2);
    const std::vector<WalkedNode> expected = {
        {VEMO_TYPE_STRUCT, 0, 2, "UNVTalias"},
        {VEMO_TYPE_UNSIGNED_CHAR, 0, 1, "value"},
        {VEMO_TYPE_SIGNED_CHAR, 1, 1, "state"},
    };
    EXPECT_EQ(WalkTree(tree_, true), expected);
}

TEST_F(ResolveTest, TreeBuiltByTheCallerAndTreeWithoutReferences) {
    // A caller's own structure around a reference to the maker's scope.
    ASSERT_EQ(VemoNewTypeTreeNode(VEMO_TYPE_STRUCT, "mine", 0, 0, 0, 0, 0, 0, &tree_),
              VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(VemoSetStructUnionDetails(tree_, 2), VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(VemoNewTypeTreeNode(VEMO_TYPE_REFERENCE, "far", 0, 0, 0, 0, 0, 0, &tree_),
              VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(VemoSetReferenceDetails(tree_, VEMO_SCOPE_MANUFACTURER_CLASS_SUBCLASS, 1, 1),
              VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(VemoNewTypeTreeNode(VEMO_TYPE_UNSIGNED_LONG, "tail", 0, 0, 0, 0, 0, 0, &tree_),
              VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(VemoSetScalarDetails(tree_, 0, 65535, 1, 0, 0), VEMO_OK);
    uint16_t rootSize = 0;
    ASSERT_EQ(Resolve(&rootSize), VEMO_OK);
    EXPECT_EQ(rootSize, 3);
    const std::vector<WalkedNode> expected = {
        {VEMO_TYPE_STRUCT, 0, 3, "mine"},
        {VEMO_TYPE_UNSIGNED_CHAR, 0, 1, "far"},
        {VEMO_TYPE_UNSIGNED_LONG, 1, 2, "tail"},
    };
    EXPECT_EQ(WalkTree(tree_, true), expected);
    EXPECT_EQ(VemoFreeTypeTree(tree_), VEMO_OK);
    tree_ = nullptr;

    // Without references nothing is searched: even a stale catalog serves. With one, the stale
    // catalog refuses the search.
    FetchUserType(kAlias);
    TypeTreeHandle alias = std::exchange(tree_, nullptr);
    FetchUserType(kWideMember);
    std::filesystem::create_directory(Dir("later"));
    ASSERT_EQ(VemoCatalogAddDir(catalog_, Dir("later").c_str()), VEMO_OK);
    rootSize = 0;
    EXPECT_EQ(Resolve(&rootSize), VEMO_OK);
    EXPECT_EQ(rootSize, 100);
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(catalog_, kDevice.data(), alias, nullptr),
              VEMO_ERR_STALE_CATALOG);
    EXPECT_EQ(VemoFreeTypeTree(alias), VEMO_OK);
}

TEST_F(ResolveTest, ArgumentsAndHandles) {
    FetchUserType(kAlias);
    FileInfoHandle typeFile = nullptr;
    ASSERT_EQ(VemoOpenFile(UserPath().c_str(), VEMO_FILE_TYPE, 0, 1, &typeFile), VEMO_OK);
    auto bogus = reinterpret_cast<FileInfoHandle>(&typeFile);
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(nullptr, kDevice.data(), tree_, nullptr), VEMO_ERR_HANDLE);
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(bogus, kDevice.data(), tree_, nullptr), VEMO_ERR_HANDLE);
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(typeFile, kDevice.data(), tree_, nullptr),
              VEMO_ERR_NOT_CATALOG);
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(catalog_, nullptr, nullptr, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(catalog_, kDevice.data(), nullptr, nullptr),
              VEMO_ERR_TREE_HANDLE);
    // A tree still under construction is refused and its construction goes on.
    TypeTreeHandle building = nullptr;
    ASSERT_EQ(VemoNewTypeTreeNode(VEMO_TYPE_REFERENCE, "r", 0, 0, 0, 0, 0, 0, &building),
              VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(catalog_, kDevice.data(), building, nullptr),
              VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSetReferenceDetails(building, VEMO_SCOPE_STANDARD, kTemperature, 2), VEMO_OK);
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(catalog_, kDevice.data(), building, nullptr), VEMO_OK);
    EXPECT_EQ(VemoFreeTypeTree(building), VEMO_OK);
    EXPECT_EQ(VemoCloseFile(typeFile), VEMO_OK);
    EXPECT_TRUE(HasReferences());

    // Standard types need no program ID; the maker's types do, and the search says so.
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(catalog_, nullptr, tree_, nullptr), VEMO_OK);
    EXPECT_EQ(VemoFreeTypeTree(tree_), VEMO_OK);
    tree_ = nullptr;
    FetchUserType(kExtraFile);
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(catalog_, nullptr, tree_, nullptr), VEMO_ERR_PARAMETER);
    // Another device of the same maker has no file of scope 5.
    ProgramId otherModel = kDevice;
    otherModel[5] = 0x77;
    EXPECT_EQ(VemoResolveAllTypeTreeRefs(catalog_, otherModel.data(), tree_, nullptr),
              VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(Resolve(), VEMO_OK);
}

// Each failure ends the resolution with its status and leaves the tree whole: the reference
// before the failing one is resolved, the walk stands on the failing one, the tree can be walked
// and freed, and no type file stays open.
struct Failure {
    const char* what;
    uint16_t userNvt;
    VemoStatus expected;
    std::pair<uint8_t, uint16_t> failedReference;
    void (*damage)(const std::string& extraPath);
};

// Test output shows a failure by its name.
void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.what;
}

class ResolveFailureTest : public ResolveTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ResolveFailureTest, EndsWithItsStatusAndLeavesTheTreeWhole) {
    const Failure& failure = GetParam();
    if (failure.damage != nullptr) failure.damage(ExtraPath());
    FetchUserType(failure.userNvt);
    EXPECT_EQ(Resolve(), failure.expected);
    EXPECT_EQ(OpenFileCount(), 1u);  // the catalog
    EXPECT_EQ(OpenTreeCount(), 1u);
    EXPECT_EQ(FailedReference(), failure.failedReference);

    std::vector<WalkedNode> nodes = WalkTree(tree_, true);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1], (WalkedNode{VEMO_TYPE_SIGNED_LONG, 0, 2, "ok"}));
    EXPECT_EQ(nodes[2].type, uint32_t{VEMO_TYPE_REFERENCE});
    EXPECT_TRUE(HasReferences());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ResolveFailureTest,
    ::testing::Values(
        Failure{"NvtMissing", kMissingNvt, VEMO_ERR_NOT_FOUND, {VEMO_SCOPE_STANDARD, 9}, nullptr},
        Failure{"NoFileOfTheScope",
                kMissingScope,
                VEMO_ERR_NOT_FOUND,
                {VEMO_SCOPE_MANUFACTURER_CLASS, 1},
                nullptr},
        Failure{"FileGoneFromDisk",
                kExtraFile,
                VEMO_ERR_NOT_FOUND,
                {VEMO_SCOPE_MANUFACTURER_CLASS_SUBCLASS, 1},
                [](const std::string& path) { std::filesystem::remove(path); }},
        Failure{"FileDamaged",
                kExtraFile,
                VEMO_ERR_CRC,
                {VEMO_SCOPE_MANUFACTURER_CLASS_SUBCLASS, 1},
                [](const std::string& path) {
                    ASSERT_TRUE(WriteTypeFile(
                        path, ExtraTypes(), VEMO_SCOPE_MANUFACTURER_CLASS_SUBCLASS, kDevice, true));
                }}),
    [](const ::testing::TestParamInfo<Failure>& info) { return info.param.what; });

TEST_F(ResolveTest, RepairedFileResolvesOnTheNextCall) {
    std::filesystem::remove(ExtraPath());
    FetchUserType(kExtraFile);
    ASSERT_EQ(Resolve(), VEMO_ERR_NOT_FOUND);
    ASSERT_TRUE(WriteExtra(false));
    uint16_t rootSize = 0;
    ASSERT_EQ(Resolve(&rootSize), VEMO_OK);
    EXPECT_EQ(rootSize, 3);
    const std::vector<WalkedNode> expected = {
        {VEMO_TYPE_STRUCT, 0, 3, "UNVTextra"},
        {VEMO_TYPE_SIGNED_LONG, 0, 2, "ok"},
        {VEMO_TYPE_UNSIGNED_CHAR, 2, 1, "far"},
    };
    EXPECT_EQ(WalkTree(tree_, true), expected);
}

// A type that holds itself through references, in its own file or through another, cannot be
// resolved: the resolution stops at the reference that would bring it in once more.
TEST_F(ResolveTest, ReferenceCyclesEndTheResolution) {
    struct Cycle {
        uint16_t userNvt;
        std::vector<WalkedNode> left;  // the tree after the resolution stopped
    };
    const std::vector<Cycle> cycles = {
        {kSelfLoop,
         {{VEMO_TYPE_STRUCT, 0, 2, "UNVTself"},
          {VEMO_TYPE_UNSIGNED_CHAR, 0, 1, "v"},
          {VEMO_TYPE_STRUCT, 1, 2, "next"},
          {VEMO_TYPE_UNSIGNED_CHAR, 1, 1, "v"},
          {VEMO_TYPE_REFERENCE, 2, 1, "next"}}},
        {kRootLoop, {{VEMO_TYPE_REFERENCE, 0, 1, "UNVTagain"}}},
        {kFileLoop,
         {{VEMO_TYPE_STRUCT, 0, 1, "UNVTping"},
          {VEMO_TYPE_STRUCT, 0, 1, "pong"},
          {VEMO_TYPE_STRUCT, 0, 1, "back"},
          {VEMO_TYPE_REFERENCE, 0, 1, "pong"}}},
    };
    for (const Cycle& cycle : cycles) {
        SCOPED_TRACE(cycle.userNvt);
        FetchUserType(cycle.userNvt);
        EXPECT_EQ(Resolve(), VEMO_ERR_INTERNAL);
        EXPECT_EQ(OpenFileCount(), 1u);
        EXPECT_EQ(OpenTreeCount(), 1u);
        EXPECT_EQ(WalkTree(tree_, true), cycle.left);
        // A second call stops as well, one round later at most.
        EXPECT_EQ(Resolve(), VEMO_ERR_INTERNAL);
        EXPECT_EQ(VemoFreeTypeTree(tree_), VEMO_OK);
        tree_ = nullptr;
    }
}

// Grafted types may bring only so many nodes into one tree.
TEST_F(ResolveTest, GraftedNodesAreBounded) {
    FetchUserType(kWide);
    EXPECT_EQ(Resolve(), VEMO_ERR_SYSTEM);
    EXPECT_EQ(OpenFileCount(), 1u);
    EXPECT_EQ(OpenTreeCount(), 1u);
    EXPECT_TRUE(HasReferences());
    // Each of the 162 members resolved holds 101 nodes; the 163rd would pass 16384.
    std::vector<WalkedNode> nodes = WalkTree(tree_, true);
    EXPECT_EQ(nodes.size(), 1u + 162 * 101 + 38);
    EXPECT_EQ(nodes[1], (WalkedNode{VEMO_TYPE_STRUCT, 0, 100, "m0"}));
    EXPECT_EQ(nodes[1 + 162 * 101], (WalkedNode{VEMO_TYPE_REFERENCE, 16200, 100, "m162"}));
}

}  // namespace
