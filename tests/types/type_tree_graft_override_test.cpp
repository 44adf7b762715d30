// Grafting referenced types into trees, and value overrides from byte images.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/types/type_tree_fixture.h"
#include "types/type_tree.h"

namespace types_test {
namespace {

// A one-node tree of the code, as a referenced NVT would arrive.
void BuildLeaf(Tree& t, uint32_t type, const char* name, int32_t maximum = 0) {
    EXPECT_EQ(t.Scalar(type, name, 0, maximum), VEMO_OK);
}

// Grafts and hands the subtree over: on success the tree owns its nodes.
VemoStatus Graft(Tree& tree, Tree& subtree) {
    VemoStatus status = VemoGraftReference(tree.handle, subtree.handle);
    if (status == VEMO_OK) subtree.handle = nullptr;
    return status;
}

bool HasReferences(TypeTreeHandle tree) {
    uint32_t hasReferences = 0;
    EXPECT_EQ(VemoScanTypeTree(tree, nullptr, &hasReferences), VEMO_OK);
    return hasReferences != 0;
}

// The limits of the scalar, enumeration or bitfield node a path names.
std::pair<int32_t, int32_t> Limits(TypeTreeHandle tree, const char* path) {
    int32_t minimum = 0, maximum = 0;
    EXPECT_EQ(VemoFindTypeTreeNode(tree, 0, path), VEMO_OK) << path;
    WalkedNode v;
    EXPECT_EQ(ReadWalkedNode(tree, &v), VEMO_ERR_INCOMPLETE) << path;
    if (v.type == VEMO_TYPE_BITFIELD) {
        VemoGetBitfieldDetails(tree, nullptr, nullptr, nullptr, &minimum, &maximum, nullptr,
                               nullptr, nullptr);
    } else if (v.type == VEMO_TYPE_ENUM) {
        VemoGetEnumDetails(tree, nullptr, nullptr, &minimum, &maximum);
    } else {
        EXPECT_EQ(VemoGetScalarDetails(tree, &minimum, &maximum, nullptr, nullptr, nullptr),
                  VEMO_ERR_INCOMPLETE)
            << path;
    }
    return {minimum, maximum};
}

TEST(TreeGraft, MemberKeepsItsNameOffsetAndInfoPairs) {
    Tree t;
    t.Struct("s", 3);
    EXPECT_EQ(t.Scalar(kUChar, "a"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoNewTypeTreeNode(VEMO_TYPE_REFERENCE, "r", 5, 0x50, 6, 0, 7, 0x70, &t.handle),
              VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoSetReferenceDetails(t.handle, 0, 12, 2), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kUChar, "c"), VEMO_OK);

    Tree nvt;
    EXPECT_EQ(VemoNewTypeTreeNode(kULong, "SNVT_x", 1, 0x11, 2, 0x22, 3, 0x33, &nvt.handle),
              VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoSetScalarDetails(nvt.handle, 0, 1000, 1, 0, 0), VEMO_OK);
    TypeTreeHandle consumed = nvt.handle;

    EXPECT_TRUE(HasReferences(t.handle));
    ReadWalkUntil(t.handle, "r");
    EXPECT_EQ(Graft(t, nvt), VEMO_OK);
    EXPECT_EQ(VemoFreeTypeTree(consumed), VEMO_ERR_TREE_HANDLE);
    WalkedNode next;  // the walk goes on from the grafted node
    EXPECT_EQ(ReadWalkedNode(t.handle, &next), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(next, (WalkedNode{kUChar, 3, 1, "c"}));

    EXPECT_FALSE(HasReferences(t.handle));
    EXPECT_EQ(
        ReadRestOfWalk(t.handle, true),
        (std::vector<WalkedNode>{
            {kStruct, 0, 4, "s"}, {kUChar, 0, 1, "a"}, {kULong, 1, 2, "r"}, {kUChar, 3, 1, "c"}}));
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "r"), VEMO_OK);
    uint8_t bytes[3] = {};
    uint32_t values[3] = {};
    EXPECT_EQ(VemoReadTypeTreeNode(t.handle, nullptr, nullptr, nullptr, nullptr, nullptr, &bytes[0],
                                   &values[0], &bytes[1], &values[1], &bytes[2], &values[2]),
              VEMO_ERR_INCOMPLETE);
    // Pairs whose value the reference set replace the grafted root's; the others stay.
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(values[0], 0x50u);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(values[1], 0x22u);
    EXPECT_EQ(bytes[2], 7);
    EXPECT_EQ(values[2], 0x70u);
    int32_t maximum = 0;
    EXPECT_EQ(VemoGetScalarDetails(t.handle, nullptr, &maximum, nullptr, nullptr, nullptr),
              VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(maximum, 1000);
}

TEST(TreeGraft, RootReferenceBecomesTheGraftedTypeUnderItsName) {
    Tree t;
    EXPECT_EQ(t.Reference("ref", 3), VEMO_OK);
    Tree pair;
    pair.Struct("SNVT_pair", 2);
    EXPECT_EQ(pair.Scalar(kUChar, "x"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(pair.Scalar(kSLong, "y"), VEMO_OK);

    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(Graft(t, pair), VEMO_OK);
    // The walk continues into the grafted nodes.
    EXPECT_EQ(ReadRestOfWalk(t.handle, true),
              (std::vector<WalkedNode>{{kUChar, 0, 1, "x"}, {kSLong, 1, 2, "y"}}));
    EXPECT_EQ(WalkTree(t.handle, true),
              (std::vector<WalkedNode>{
                  {kStruct, 0, 3, "ref"}, {kUChar, 0, 1, "x"}, {kSLong, 1, 2, "y"}}));
}

TEST(TreeGraft, ReferencesBroughtInAndSideBySideAreGraftedInTurn) {
    // s { r1: reference (3 bytes), r2: reference (2 bytes) }; r1's type holds a reference q.
    Tree t;
    t.Struct("s", 2);
    EXPECT_EQ(t.Reference("r1", 3), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Reference("r2", 2), VEMO_OK);
    Tree first, inner, second;
    first.Struct("T1", 2);
    EXPECT_EQ(first.Scalar(kUChar, "p"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(first.Reference("q", 2), VEMO_OK);
    BuildLeaf(inner, kULong, "T2", 7);
    // The second type is itself a reference at its root: grafting hands it r2's link.
    EXPECT_EQ(second.Reference("T3", 2), VEMO_OK);
    Tree last;
    BuildLeaf(last, kSLong, "T4", 9);

    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    ReadWalkUntil(t.handle, "r1");
    EXPECT_EQ(Graft(t, first), VEMO_OK);
    ReadWalkUntil(t.handle, "q");
    EXPECT_EQ(Graft(t, inner), VEMO_OK);
    ReadWalkUntil(t.handle, "r2");
    EXPECT_EQ(Graft(t, second), VEMO_OK);
    EXPECT_EQ(Graft(t, last), VEMO_OK);  // the walk stands on the grafted reference

    EXPECT_FALSE(HasReferences(t.handle));
    EXPECT_EQ(ReadRestOfWalk(t.handle, true), (std::vector<WalkedNode>{{kStruct, 0, 5, "s"},
                                                                       {kStruct, 0, 3, "r1"},
                                                                       {kUChar, 0, 1, "p"},
                                                                       {kULong, 1, 2, "q"},
                                                                       {kSLong, 3, 2, "r2"}}));
    EXPECT_EQ(Limits(t.handle, "r2").second, 9);
}

TEST(TreeGraft, ReferenceAsArrayElementServesEveryElement) {
    Tree t;
    t.Struct("s", 1);
    t.Array("arr", 3);
    EXPECT_EQ(t.Reference("", 2), VEMO_OK);
    Tree nvt;
    BuildLeaf(nvt, kULong, "");

    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    ReadWalkUntil(t.handle, "arr");
    EXPECT_EQ(VemoGetArrayDetails(t.handle, 1, nullptr), VEMO_ERR_INCOMPLETE);
    WalkedNode element;
    EXPECT_EQ(ReadWalkedNode(t.handle, &element), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(element, (WalkedNode{VEMO_TYPE_REFERENCE, 0, 2, "arr[0]"}));
    EXPECT_EQ(Graft(t, nvt), VEMO_OK);
    EXPECT_EQ(ReadRestOfWalk(t.handle, true),
              (std::vector<WalkedNode>{{kULong, 2, 2, "arr[1]"}, {kULong, 4, 2, "arr[2]"}}));
}

TEST(TreeGraft, RefusalsLeaveBothTreesAsTheyWere) {
    Tree t;
    t.Struct("s", 2);
    EXPECT_EQ(t.Scalar(kUChar, "a"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Reference("r", 2), VEMO_OK);
    Tree nvt;
    BuildLeaf(nvt, kULong, "N");
    Tree building;
    building.Struct("B", 1);
    int notATree = 0;
    TypeTreeHandle bogus = reinterpret_cast<TypeTreeHandle>(&notATree);

    EXPECT_EQ(Graft(t, nvt), VEMO_ERR_SEQUENCE);  // not walking
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(Graft(t, nvt), VEMO_ERR_SEQUENCE);  // walk not on a node yet
    ReadWalkUntil(t.handle, "a");
    EXPECT_EQ(Graft(t, nvt), VEMO_ERR_SEQUENCE);  // not on a reference
    ReadWalkUntil(t.handle, "r");
    EXPECT_EQ(Graft(t, building), VEMO_ERR_SEQUENCE);  // subtree under construction
    EXPECT_EQ(VemoFindTypeTreeNode(nvt.handle, 0, ""), VEMO_OK);
    EXPECT_EQ(Graft(t, nvt), VEMO_ERR_SEQUENCE);  // subtree positioned by a search
    EXPECT_EQ(VemoGraftReference(t.handle, bogus), VEMO_ERR_TREE_HANDLE);
    EXPECT_EQ(VemoGraftReference(bogus, nvt.handle), VEMO_ERR_TREE_HANDLE);
    EXPECT_EQ(VemoGraftReference(t.handle, nullptr), VEMO_ERR_TREE_HANDLE);
    EXPECT_EQ(VemoGraftReference(t.handle, t.handle), VEMO_ERR_PARAMETER);  // into itself

    // Still on the reference: the graft succeeds now.
    EXPECT_EQ(VemoScanTypeTree(nvt.handle, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(Graft(t, nvt), VEMO_OK);
    EXPECT_EQ(notATree, 0);
}

// Offsets are 16-bit: a graft that would place any node beyond 65535 bytes, counting the steps
// of the arrays around the reference, is refused with VEMO_ERR_PARAMETER.
TEST(TreeGraft, GraftBeyondSixteenBitOffsetsIsRefused) {
    Tree big;  // a 6000-byte type
    big.Struct("BIG", 1);
    big.Array("data", 6000);
    EXPECT_EQ(big.Scalar(kUChar), VEMO_OK);

    Tree t;  // a reference at offset 60000
    t.Struct("s", 2);
    EXPECT_EQ(t.Reference("pad", 60000), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Reference("r", 2), VEMO_OK);
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    ReadWalkUntil(t.handle, "r");
    EXPECT_EQ(Graft(t, big), VEMO_ERR_PARAMETER);
    EXPECT_TRUE(HasReferences(t.handle));

    Tree half;  // a 40000-byte type as the element of an array of 2
    half.Struct("HALF", 1);
    EXPECT_EQ(half.Reference("inner", 40000), VEMO_OK);
    Tree a;
    a.Struct("s", 1);
    a.Array("arr", 2);
    EXPECT_EQ(a.Reference("", 30000), VEMO_OK);
    EXPECT_EQ(VemoScanTypeTree(a.handle, nullptr, nullptr), VEMO_OK);
    ReadWalkUntil(a.handle, "arr[0]");
    EXPECT_EQ(Graft(a, half), VEMO_ERR_PARAMETER);
    EXPECT_EQ(WalkTree(a.handle, true).size(), 4u);  // unchanged: s, arr, arr[0], arr[1]
}

TEST(TreeOverride, ExamplesByCode) {
    Tree l;  // a signed long: -200 to 200
    EXPECT_EQ(l.Scalar(kSLong, "v", 1, 2), VEMO_OK);
    const uint8_t minimum[] = {0xFF, 0x38}, maximum[] = {0x00, 0xC8};
    EXPECT_EQ(VemoApplyValOverride(l.handle, minimum, maximum), VEMO_OK);
    EXPECT_EQ(ReadWalkedNode(l.handle, nullptr), VEMO_ERR_SEQUENCE);  // its walk has ended
    EXPECT_EQ(Limits(l.handle, ""), std::make_pair(-200, 200));

    Tree a;  // the element of an array takes the last element's bytes; a null image changes nothing
    a.Struct("s", 1);
    a.Array("arr", 4);
    EXPECT_EQ(a.Scalar(kUChar, "", 9, 0), VEMO_OK);
    const uint8_t elements[] = {1, 2, 3, 4};
    EXPECT_EQ(VemoApplyValOverride(a.handle, nullptr, elements), VEMO_OK);
    EXPECT_EQ(Limits(a.handle, "arr[0]"), std::make_pair(9, 4));

    Tree b;  // bitfields by bit position from the most significant bit
    b.Struct("s", 3);
    EXPECT_EQ(b.Bitfield("u", 3, 2), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(b.Bitfield("v", 3, 5), VEMO_ERR_INCOMPLETE);  // shares u's byte (size 0)
    EXPECT_EQ(b.Node(VEMO_TYPE_BITFIELD, "n"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoSetBitfieldDetails(b.handle, 3, 0, 1, -4, 3, 1, 0, 0), VEMO_OK);
    // u: bits 5..3 of byte 0 = 101; v: bits 2..0 = 011; n: bits 7..5 of byte 1 = 101
    const uint8_t bits[] = {0x2B, 0xA0};
    const uint8_t positive[] = {0x00, 0x60};  // n: 011
    EXPECT_EQ(VemoApplyValOverride(b.handle, bits, positive), VEMO_OK);
    EXPECT_EQ(Limits(b.handle, "u").first, 5);
    EXPECT_EQ(Limits(b.handle, "v").first, 3);
    // A signed bitfield's top bit is its sign: 101 is -3.
    EXPECT_EQ(Limits(b.handle, "n"), std::make_pair(-3, 3));
}

TEST(TreeOverride, EveryKindReadsItsOwnBytes) {
    Tree t;
    t.Struct("s", 11);
    EXPECT_EQ(t.Scalar(VEMO_TYPE_SIGNED_CHAR, "sc"), VEMO_ERR_INCOMPLETE);     // 0
    EXPECT_EQ(t.Scalar(VEMO_TYPE_UNSIGNED_CHAR, "uc"), VEMO_ERR_INCOMPLETE);   // 1
    EXPECT_EQ(t.Scalar(VEMO_TYPE_SIGNED_SHORT, "ss"), VEMO_ERR_INCOMPLETE);    // 2
    EXPECT_EQ(t.Scalar(VEMO_TYPE_UNSIGNED_SHORT, "us"), VEMO_ERR_INCOMPLETE);  // 3
    EXPECT_EQ(t.Scalar(VEMO_TYPE_SIGNED_LONG, "sl"), VEMO_ERR_INCOMPLETE);     // 4
    EXPECT_EQ(t.Scalar(VEMO_TYPE_UNSIGNED_LONG, "ul"), VEMO_ERR_INCOMPLETE);   // 6
    EXPECT_EQ(t.Scalar(VEMO_TYPE_ENUM, "e"), VEMO_ERR_INCOMPLETE);             // 8
    EXPECT_EQ(t.Scalar(VEMO_TYPE_SIGNED_QUAD, "q"), VEMO_ERR_INCOMPLETE);      // 9
    EXPECT_EQ(t.Scalar(VEMO_TYPE_UNSIGNED_QUAD, "uq"), VEMO_ERR_INCOMPLETE);   // 13
    EXPECT_EQ(t.Node(VEMO_TYPE_FLOAT, "f"), VEMO_ERR_INCOMPLETE);              // 17
    EXPECT_EQ(VemoSetFloatDetails(t.handle, 0, 0), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Node(VEMO_TYPE_DOUBLE_FLOAT, "d"), VEMO_ERR_INCOMPLETE);  // 21
    EXPECT_EQ(VemoSetDoubleFloatDetails(t.handle, 0, 0), VEMO_OK);

    std::vector<uint8_t> image = {
        0x80, 0x80, 0xFE, 0xFE, 0x80, 0x00, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF,
        0xFF, 0xF6, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0xC0, 0x00, 0x00,  // 1.5f
        0xC0, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};             // -2.5
    std::vector<uint8_t> invalid(image.size(), 0x01);
    EXPECT_EQ(VemoApplyValOverrideEx(t.handle, image.data(), nullptr, invalid.data()), VEMO_OK);

    struct Case {
        const char* path;
        int32_t minimum;
    };
    const Case cases[] = {{"sc", -128},  {"uc", 128}, {"ss", -2}, {"us", 254}, {"sl", -32768},
                          {"ul", 65535}, {"e", -16},  {"q", -10}, {"uq", -1}};
    for (const Case& c : cases) EXPECT_EQ(Limits(t.handle, c.path).first, c.minimum) << c.path;

    // The invalid-value image sets the scalars' invalid values.
    uint8_t set = 0;
    uint32_t value = 0;
    Limits(t.handle, "ul");
    EXPECT_EQ(VemoGetScalarInvalidValue(t.handle, &set, &value), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(value, 0x0101u);
    float fMin = 0;
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "f"), VEMO_OK);
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoGetFloatDetails(t.handle, &fMin, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(fMin, 1.5f);
    double dMin = 0;
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoGetDoubleFloatDetails(t.handle, &dMin, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(dMin, -2.5);
}

TEST(TreeOverride, RefusedOrSkippedWithoutTouchingTheTree) {
    const uint8_t image[8] = {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F};

    Tree refs;  // references left: refused, nothing changed
    refs.Struct("s", 2);
    EXPECT_EQ(refs.Scalar(kUChar, "a", 1, 2), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(refs.Reference("r", 2), VEMO_OK);
    EXPECT_EQ(VemoApplyValOverrideEx(refs.handle, image, image, image), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(Limits(refs.handle, "a"), std::make_pair(1, 2));

    Tree building;  // under construction: refused, construction goes on
    building.Struct("s", 1);
    EXPECT_EQ(VemoApplyValOverride(building.handle, image, nullptr), VEMO_ERR_SEQUENCE);
    // With no image at all nothing is checked and nothing walked.
    EXPECT_EQ(VemoApplyValOverride(building.handle, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(building.Scalar(kUChar, "a"), VEMO_OK);
    EXPECT_EQ(VemoScanTypeTree(building.handle, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(ReadWalkedNode(building.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoApplyValOverrideEx(building.handle, nullptr, nullptr, nullptr), VEMO_OK);
    WalkedNode next;
    EXPECT_EQ(ReadWalkedNode(building.handle, &next), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(next.name, "a");

    // Only bytes within the root's size are read. A grafted type larger than its reference
    // lies partly beyond the root: that node keeps its limits. An array of 0 elements holds no
    // bytes: its element keeps its limits too.
    Tree t;
    t.Struct("s", 3);
    EXPECT_EQ(t.Scalar(kUChar, "a", 1, 1), VEMO_ERR_INCOMPLETE);
    t.Array("z", 0);
    EXPECT_EQ(t.Scalar(kUChar, "", 2, 2), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Reference("r", 1), VEMO_OK);
    Tree wide;
    EXPECT_EQ(wide.Scalar(kULong, "W", 3, 3), VEMO_OK);
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    ReadWalkUntil(t.handle, "r");
    EXPECT_EQ(Graft(t, wide), VEMO_OK);
    std::vector<uint8_t> exact = {0x10, 0x20};  // the root's size, on the heap
    EXPECT_EQ(VemoApplyValOverride(t.handle, exact.data(), exact.data()), VEMO_OK);
    EXPECT_EQ(Limits(t.handle, "a"), std::make_pair(0x10, 0x10));
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "z[]"), VEMO_ERR_PARAMETER);  // no element 0
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "z"), VEMO_OK);
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    int32_t elementMinimum = 0;
    EXPECT_EQ(VemoGetScalarDetails(t.handle, &elementMinimum, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(elementMinimum, 2);
    EXPECT_EQ(Limits(t.handle, "r"), std::make_pair(3, 3));
}

// Arrays of arrays of empty elements would take 65535 x 65535 steps to walk in full. The
// override and the search for references visit each element node once, so they end at once.
TEST(TreeOverride, HugeArraysOfEmptyElementsDoNotMakeWalksLoop) {
    Tree t;
    t.Struct("s", 2);
    t.Array("outer", 65535);
    t.Array("", 65535);
    t.Struct("", 2);
    t.Array("none", 0);
    EXPECT_EQ(t.Scalar(kUChar), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Reference("r", 0), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kUChar, "last", 0, 0), VEMO_OK);

    TypeTree* tree = nullptr;
    ASSERT_EQ(ValidateTypeTree(t.handle, &tree), VEMO_OK);
    ASSERT_EQ(StartWalk(*tree, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(WalkToNextReference(*tree), VEMO_OK);
    EXPECT_EQ(tree->cursor->name, "r");
    EXPECT_EQ(WalkToNextReference(*tree), VEMO_ERR_NO_MORE_NODES);

    Tree empty;
    empty.Struct("E", 1);
    empty.Array("none", 0);
    EXPECT_EQ(empty.Scalar(kUChar), VEMO_OK);
    ASSERT_EQ(StartWalk(*tree, nullptr, nullptr), VEMO_OK);
    ASSERT_EQ(WalkToNextReference(*tree), VEMO_OK);
    EXPECT_EQ(Graft(t, empty), VEMO_OK);

    const uint8_t image[] = {0x42};
    EXPECT_EQ(VemoApplyValOverride(t.handle, image, image), VEMO_OK);
    EXPECT_EQ(Limits(t.handle, "last"), std::make_pair(0x42, 0x42));
}

}  // namespace
}  // namespace types_test
