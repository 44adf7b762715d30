// NVT and CPT retrieval by entry number and by name, the placeholders of empty entries, and
// the CPT value block.
#include <gtest/gtest.h>

#include "testing/open_file.h"
#include "tests/types/type_file_fixture.h"

namespace {

using types_test::FetchNvt;
using vemo_testing::DetailedNode;
using vemo_testing::OpenedFile;
using vemo_testing::WalkTreeWithDetails;
using vemo_writer::Bytes;
using vemo_writer::CptValueBlock;
using vemo_writer::StoredTypeRecord;
using vemo_writer::TypeDefinition;
using vemo_writer::TypeFileContent;
using vemo_writer::TypeLimits;

// Builds a small type file in memory, opens it and checks what the NVT and CPT getters return for
// it. ByteType and PairType encode the definitions, Fixture places them in entry slots, and each
// test opens its own copy before it calls a getter. The suite parameter is the format version,
// which also decides whether one NVT is in the name index. Trees and byte arrays that a getter
// hands out belong to the caller, so the tests walk or compare them first and then free them, the
// tree and the arrays separately.
Bytes ByteType(uint8_t version, const char* name) {
    TypeDefinition def(version);
    def.Scalar(name, VEMO_TYPE_UNSIGNED_CHAR, TypeLimits());
    return def.Data();
}

// The members are laid out in call order without padding: "hi" takes byte 0 and "lo" bytes 1 and
// 2, so the structure has 3 bytes. The count of 2 must match the number of Scalar calls that
// follow.
Bytes PairType(uint8_t version, const char* name) {
    TypeDefinition def(version);
    def.Struct(name, 2)
        .Scalar("hi", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits())
        .Scalar("lo", VEMO_TYPE_UNSIGNED_LONG, TypeLimits());
    return def.Data();
}

// NVTs: 1 "temp" (record number 0x0101), 2 "pair", 3 empty, 4 "abc" (left out of the name
// index from version 4 on).
// CPTs: 1 flags 0x83, 2 flags 0x0B, 3 empty, 4 flags 0x00.
TypeFileContent Fixture(uint8_t version, bool userSet = false) {
    // Position in the vectors decides the entry number, counting from 1, so the order of the
    // push_back calls is part of what the tests expect.
    TypeFileContent content;
    content.formatVersion = version;
    content.userSet = userSet;
    content.nvts.push_back(StoredTypeRecord(ByteType(version, "temp")));
    content.nvts.back()->entryNumber = 0x0101;  // its own number differs from its entry
    content.nvts.push_back(StoredTypeRecord(PairType(version, "pair")));
    // The empty optional still takes up slot 3; without it "abc" would become entry 3 and the
    // placeholder checks would have no entry to hit.
    content.nvts.push_back(std::nullopt);
    StoredTypeRecord abc(ByteType(version, "abc"));
    abc.inNameIndex = version < 4;
    content.nvts.push_back(abc);
    // Three bytes per array, because the CPTs that use them are PairType values of 1 + 2 bytes.
    // Distinct contents show which array a getter delivered.
    const Bytes a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9}, d{10, 11, 12};
    content.cpts.push_back(
        StoredTypeRecord(PairType(version, "cfg"), CptValueBlock(0x83, {a, b, c})));
    content.cpts.push_back(
        StoredTypeRecord(PairType(version, "mode"), CptValueBlock(0x0B, {a, b, c, d})));
    content.cpts.push_back(std::nullopt);
    // The value is a single byte to match the one-byte type, and the getter later delivers it as
    // the third array.
    content.cpts.push_back(
        StoredTypeRecord(ByteType(version, "lone"), CptValueBlock(0x00, {{0x42}})));
    return content;
}

class RetrievalTest : public ::testing::TestWithParam<uint8_t> {
  protected:
    uint8_t version() const { return GetParam(); }
};

// Five tests over four versions give 20 runs, with two versions on either side of the name index
// change at version 4.
INSTANTIATE_TEST_SUITE_P(FormatVersions, RetrievalTest, ::testing::Values(2, 3, 4, 5));

TEST_P(RetrievalTest, NvtByEntryNumber) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    // Starting from an error code means that VEMO_OK can only have come from the call.
    VemoStatus status = VEMO_ERR_INTERNAL;
    std::vector<DetailedNode> pair = FetchNvt(file.Handle(), 2, &status);
    EXPECT_EQ(status, VEMO_OK);
    // The structure itself and its two members; "lo" is node 2 and starts right after the one-byte
    // "hi".
    ASSERT_EQ(pair.size(), 3u);
    EXPECT_EQ(pair[0].name, "SNVTpair");
    EXPECT_EQ(pair[0].size, 3);
    EXPECT_EQ(pair[2].offset, 1);

    TypeTreeHandle tree = nullptr;
    // Entry numbers start at 1, so 0 is a bad parameter, while 5, one past the last slot, is a
    // valid number that is simply not found.
    EXPECT_EQ(VemoGetNVT(file.Handle(), 0, &tree), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetNVT(file.Handle(), 1, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetNVT(file.Handle(), 5, &tree), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoGetNVT(file.Handle(), 0x10001, &tree), VEMO_OK);  // low 16 bits: entry 1
    EXPECT_EQ(VemoFreeTypeTree(tree), VEMO_OK);
    EXPECT_EQ(VemoGetNVT(nullptr, 1, &tree), VEMO_ERR_HANDLE);
}

// The order inside this test matters: the placeholder checks must come before
// VemoEnableEmptyEntries, because afterwards the same calls on the same handle report
// VEMO_ERR_EMPTY_RECORD.
TEST_P(RetrievalTest, EmptyEntriesGivePlaceholdersUntilEnabled) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version(), /*userSet=*/true)), VEMO_OK);
    VemoStatus status = VEMO_ERR_INTERNAL;
    std::vector<DetailedNode> nodes = FetchNvt(file.Handle(), 3, &status);
    EXPECT_EQ(status, VEMO_OK);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].name, "UNVTempty3~");
    // The type code is unsigned short, yet the node takes one byte and its maximum is 255.
    EXPECT_EQ(nodes[0].type, VEMO_TYPE_UNSIGNED_SHORT);
    EXPECT_EQ(nodes[0].size, 1);
    EXPECT_EQ(nodes[0].maximum, 255);
    EXPECT_EQ(nodes[0].factorA, 1);

    TypeTreeHandle tree = nullptr;
    // A non-zero start value, so that the 0 expected below proves the call wrote the flag.
    uint32_t flag = 9;
    // Outputs of absent arrays are cleared, whatever they held.
    uint8_t* stale = reinterpret_cast<uint8_t*>(&flag);
    uint8_t* values[4] = {stale, stale, nullptr, stale};
    uint16_t size = 0;
    ASSERT_EQ(VemoGetCPTEx(file.Handle(), 3, &tree, &flag, &values[0], &values[1], &values[2],
                           &values[3], &size),
              VEMO_OK);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(values[0], nullptr);
    EXPECT_EQ(values[1], nullptr);
    // A placeholder CPT carries one value, a single zero byte, delivered through the third output;
    // the other three outputs become null.
    ASSERT_NE(values[2], nullptr);
    EXPECT_EQ(values[2][0], 0);
    EXPECT_EQ(values[3], nullptr);
    EXPECT_EQ(size, 1);
    std::vector<DetailedNode> cpt = WalkTreeWithDetails(tree);
    ASSERT_EQ(cpt.size(), 1u);
    EXPECT_EQ(cpt[0].name, "UCPTempty3~");
    VemoFreeTypeTree(tree);
    VemoFreeByteArray(values[2]);
    // A value nobody asked for is not handed out (the leak check sees it otherwise).
    tree = nullptr;
    ASSERT_EQ(VemoGetCPT(file.Handle(), 3, &tree, &flag, nullptr, nullptr, nullptr, &size),
              VEMO_OK);
    // The size is reported even though no value array was requested.
    EXPECT_EQ(size, 1);
    VemoFreeTypeTree(tree);

    // A user set's names start with "U".
    tree = nullptr;
    ASSERT_EQ(VemoGetNVTByName(file.Handle(), "UNVTpair", nullptr, &tree), VEMO_OK);
    VemoFreeTypeTree(tree);
    EXPECT_EQ(VemoGetNVTByName(file.Handle(), "SNVTpair", nullptr, &tree), VEMO_ERR_NOT_FOUND);

    ASSERT_EQ(VemoEnableEmptyEntries(file.Handle()), VEMO_OK);
    // Reset to null so that the last check can show that neither refused call stored a tree.
    tree = nullptr;
    EXPECT_EQ(VemoGetNVT(file.Handle(), 3, &tree), VEMO_ERR_EMPTY_RECORD);
    EXPECT_EQ(VemoGetCPT(file.Handle(), 3, &tree, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_EMPTY_RECORD);
    EXPECT_EQ(tree, nullptr);
}

// A name is matched on its first letter, S or U for the kind of set, and on everything from the
// fifth letter on, which must agree exactly.
TEST_P(RetrievalTest, NvtByName) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    TypeTreeHandle tree = nullptr;
    uint16_t entry = 0;
    ASSERT_EQ(VemoGetNVTByName(file.Handle(), "SNVTpair", &entry, &tree), VEMO_OK);
    EXPECT_EQ(entry, 2);
    std::vector<DetailedNode> nodes = WalkTreeWithDetails(tree);
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0].name, "SNVTpair");
    VemoFreeTypeTree(tree);

    // Letters 2 to 4 are not compared; the entry number is the record's own.
    tree = nullptr;
    ASSERT_EQ(VemoGetNVTByName(file.Handle(), "Sxyztemp", &entry, &tree), VEMO_OK);
    EXPECT_EQ(entry, 0x0101);
    VemoFreeTypeTree(tree);

    tree = nullptr;
    // Four letters are only the prefix, with no name left to look up, so this is a parameter error
    // and not a failed search.
    EXPECT_EQ(VemoGetNVTByName(file.Handle(), "SNVT", &entry, &tree), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetNVTByName(file.Handle(), nullptr, &entry, &tree), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetNVTByName(file.Handle(), "SNVTpair", &entry, nullptr), VEMO_ERR_PARAMETER);
    // Four near misses: the wrong set letter, a different case, a name cut short by one letter and
    // an unknown name. None may match by prefix or by ignoring case.
    EXPECT_EQ(VemoGetNVTByName(file.Handle(), "UNVTpair", &entry, &tree), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoGetNVTByName(file.Handle(), "SNVTPair", &entry, &tree), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoGetNVTByName(file.Handle(), "SNVTpai", &entry, &tree), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoGetNVTByName(file.Handle(), "SNVTzzz", &entry, &tree), VEMO_ERR_NOT_FOUND);
    // An entry left out of the name index is found by number only.
    VemoStatus abc = VemoGetNVTByName(file.Handle(), "SNVTabc", &entry, &tree);
    EXPECT_EQ(abc, version() >= 4 ? VEMO_ERR_NOT_FOUND : VEMO_OK);
    // Only a successful lookup, in versions 2 and 3, has produced a tree that must be freed.
    if (abc == VEMO_OK) {
        EXPECT_EQ(entry, 4);
        VemoFreeTypeTree(tree);
    }
}

TEST_P(RetrievalTest, CptValueBlock) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    TypeTreeHandle tree = nullptr;
    uint32_t flag = 0;
    uint8_t* v[4] = {};
    uint16_t size = 0;
    // Flags 0x83: cpFlag 1, arrays 1, 2 and 3; no fourth.
    ASSERT_EQ(VemoGetCPTEx(file.Handle(), 1, &tree, &flag, &v[0], &v[1], &v[2], &v[3], &size),
              VEMO_OK);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(size, 3);
    // Must be an ASSERT: the ranges built below would read through a null pointer if an array were
    // missing.
    ASSERT_TRUE(v[0] && v[1] && v[2]);
    EXPECT_EQ(Bytes(v[0], v[0] + 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(Bytes(v[1], v[1] + 3), (Bytes{4, 5, 6}));
    EXPECT_EQ(Bytes(v[2], v[2] + 3), (Bytes{7, 8, 9}));
    EXPECT_EQ(v[3], nullptr);
    std::vector<DetailedNode> nodes = WalkTreeWithDetails(tree);
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0].name, "SCPTcfg");
    VemoFreeTypeTree(tree);
    // v[3] is null here, which VemoFreeByteArray accepts. The freed pointers stay in v.
    for (uint8_t* array : v) VemoFreeByteArray(array);

    // Flags 0x0B, only the fourth asked for: three arrays are skipped.
    uint8_t* fourth = nullptr;
    tree = nullptr;
    ASSERT_EQ(
        VemoGetCPTEx(file.Handle(), 2, &tree, nullptr, nullptr, nullptr, nullptr, &fourth, &size),
        VEMO_OK);
    ASSERT_NE(fourth, nullptr);
    // 10, 11, 12 is the last of the four arrays in the fixture, so a miscounted skip would show
    // other bytes.
    EXPECT_EQ(Bytes(fourth, fourth + 3), (Bytes{10, 11, 12}));
    VemoFreeByteArray(fourth);
    VemoFreeTypeTree(tree);

    // The plain form never delivers the fourth; flags 0 has only the third array.
    uint8_t* third = nullptr;
    tree = nullptr;
    ASSERT_EQ(VemoGetCPT(file.Handle(), 4, &tree, &flag, &v[0], nullptr, &third, &size), VEMO_OK);
    EXPECT_EQ(flag, 0u);
    // v[0] still held the pointer freed earlier, so null here shows that the call cleared an
    // output whose array is absent.
    EXPECT_EQ(v[0], nullptr);
    EXPECT_EQ(size, 1);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third[0], 0x42);
    VemoFreeByteArray(third);
    VemoFreeTypeTree(tree);

    // No outputs but the tree: nothing after the definition is read.
    tree = nullptr;
    ASSERT_EQ(VemoGetCPT(file.Handle(), 2, &tree, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_OK);
    VemoFreeTypeTree(tree);

    tree = nullptr;
    // Asking for a value array without a place for its size is refused, since the caller could not
    // tell the length. With no array requested, as in the call above, a null size is fine.
    EXPECT_EQ(VemoGetCPT(file.Handle(), 1, &tree, nullptr, &v[0], nullptr, nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(VemoGetCPT(file.Handle(), 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetCPT(file.Handle(), 5, &tree, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoFreeByteArray(nullptr), VEMO_OK);
}

// Both name variants return the entry number along with the value outputs. No CPT in the fixture
// overrides its number, so it equals the position: "cfg" is 1 and "mode" is 2.
TEST_P(RetrievalTest, CptByName) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    TypeTreeHandle tree = nullptr;
    uint16_t entry = 0;
    uint16_t size = 0;
    uint8_t* v[4] = {};
    ASSERT_EQ(VemoGetCPTByNameEx(file.Handle(), "SCPTmode", &entry, &tree, nullptr, &v[0], &v[1],
                                 &v[2], &v[3], &size),
              VEMO_OK);
    EXPECT_EQ(entry, 2);
    EXPECT_EQ(Bytes(v[3], v[3] + 3), (Bytes{10, 11, 12}));
    // All four arrays were requested and present, so there are four to free besides the tree.
    for (uint8_t* array : v) VemoFreeByteArray(array);
    VemoFreeTypeTree(tree);

    tree = nullptr;
    uint8_t* first = nullptr;
    ASSERT_EQ(VemoGetCPTByName(file.Handle(), "SCPTcfg", &entry, &tree, nullptr, &first, nullptr,
                               nullptr, &size),
              VEMO_OK);
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(Bytes(first, first + 3), (Bytes{1, 2, 3}));
    VemoFreeByteArray(first);
    VemoFreeTypeTree(tree);

    tree = nullptr;
    // The name exists, but an array is requested without a size, so the rule of the lookup by
    // number applies here too.
    EXPECT_EQ(VemoGetCPTByName(file.Handle(), "SCPTcfg", &entry, &tree, nullptr, &first, nullptr,
                               nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetCPTByName(file.Handle(), "SCPTnone", &entry, &tree, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoGetCPTByName(file.Handle(), "SCPT", &entry, &tree, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    // None of the three refused calls may have stored a tree; one left here would never be freed.
    EXPECT_EQ(tree, nullptr);
}

}  // namespace
