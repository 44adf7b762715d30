// Building trees: call order, layout, bitfield packing, refusals, 16-bit limits, handles.
#include <gtest/gtest.h>

#include <vector>

#include "tests/types/type_tree_fixture.h"
#include "types/type_tree.h"

namespace types_test {
namespace {

// Builds type trees through the C API and checks the status of each step and the resulting layout.
// A node is added first and its details are set next; VEMO_ERR_INCOMPLETE means that the step was
// accepted and more is awaited, and VEMO_OK from a details setter means that the tree is complete.
// A completed tree can be scanned, searched and walked, which is how sizes, offsets and stored
// details are read back. Calls in the wrong order give VEMO_ERR_SEQUENCE, and refused details can
// be given again. The handle tests cover validation, the registry order and freeing.
TEST(TreeConstruction, StructureOfTwoMembersCompletesWithItsLayout) {
    Tree t;
    EXPECT_EQ(t.Node(kStruct, "s"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoSetStructUnionDetails(t.handle, 2), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Node(kUChar, "m1"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoSetScalarDetails(t.handle, 0, 255, 1, 0, 0), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Node(kSLong, "m2"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoSetScalarDetails(t.handle, -5, 5, 1, 0, 0), VEMO_OK);

    // There is no padding: "m2" starts at offset 1, directly after the one-byte "m1", and the
    // structure has 1 + 2 = 3 bytes.
    EXPECT_EQ(WalkTree(t.handle, true), (std::vector<WalkedNode>{
                                            {kStruct, 0, 3, "s"},
                                            {kUChar, 0, 1, "m1"},
                                            {kSLong, 1, 2, "m2"},
                                        }));
    // The tree is complete: it takes no more nodes and no more details.
    EXPECT_EQ(t.Node(kUChar), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSetScalarDetails(t.handle, 0, 0, 1, 0, 0), VEMO_ERR_SEQUENCE);
}

// A single leaf is a complete tree, so the root size from the scan is the size of that type code.
TEST(TreeConstruction, LeafSizesByCode) {
    struct Case {
        uint32_t type;
        uint16_t size;
    };
    const Case cases[] = {{1, 1}, {2, 1},  {3, 1},  {4, 1},  {5, 2}, {6, 2},
                          {7, 1}, {12, 4}, {13, 4}, {15, 4}, {16, 8}};
    for (const Case& c : cases) {
        Tree t;
        EXPECT_EQ(t.Node(c.type, "x"), VEMO_ERR_INCOMPLETE);
        // The setter must fit the code: 12, 16 and 7 have their own, and the other codes in the
        // table take the scalar setter. A wrong one would give a sequence error.
        VemoStatus status = c.type == 12   ? VemoSetFloatDetails(t.handle, 0, 1)
                            : c.type == 16 ? VemoSetDoubleFloatDetails(t.handle, 0, 1)
                            : c.type == 7  ? VemoSetEnumDetails(t.handle, 0, 0, 0, 1)
                                           : VemoSetScalarDetails(t.handle, 0, 1, 1, 0, 0);
        EXPECT_EQ(status, VEMO_OK) << c.type;
        uint16_t rootSize = 0;
        EXPECT_EQ(VemoScanTypeTree(t.handle, &rootSize, nullptr), VEMO_OK);
        // The code is streamed into the message because the loop would otherwise not show which
        // case failed.
        EXPECT_EQ(rootSize, c.size) << c.type;
    }
}

TEST(TreeConstruction, UnionArrayAndReferenceSizes) {
    Tree u;  // a union is as large as its largest member; every member lies at its offset
    u.Struct("u", 2, VEMO_TYPE_UNION);
    EXPECT_EQ(u.Scalar(VEMO_TYPE_SIGNED_CHAR, "c"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(u.Scalar(kULong, "l"), VEMO_OK);
    // Both members start at offset 0, and the union size is the larger of 1 and 2.
    EXPECT_EQ(WalkTree(u.handle, true), (std::vector<WalkedNode>{{VEMO_TYPE_UNION, 0, 2, "u"},
                                                                 {VEMO_TYPE_SIGNED_CHAR, 0, 1, "c"},
                                                                 {kULong, 0, 2, "l"}}));

    Tree a;  // an array of 4 unsigned long after one byte: the element starts at the array
    a.Struct("s", 2);
    EXPECT_EQ(a.Scalar(kUChar, "x"), VEMO_ERR_INCOMPLETE);
    a.Array("arr", 4);
    EXPECT_EQ(a.Scalar(kULong), VEMO_OK);
    std::vector<WalkedNode> visits = WalkTree(a.handle, true);
    // Seven visits: the structure, "x", the array node, and its one element node visited four
    // times, once per index.
    ASSERT_EQ(visits.size(), 7u);
    // 1 byte for "x" plus 4 elements of 2 bytes gives 9.
    EXPECT_EQ(visits[0], (WalkedNode{kStruct, 0, 9, "s"}));
    EXPECT_EQ(visits[2], (WalkedNode{kArray, 1, 8, "arr"}));
    EXPECT_EQ(visits[3], (WalkedNode{kULong, 1, 2, "arr[0]"}));

    Tree r;  // a reference takes the size it was given and is counted
    r.Struct("s", 2);
    EXPECT_EQ(r.Scalar(kUChar, "x"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(r.Reference("ref", 6), VEMO_OK);
    uint16_t rootSize = 0;
    uint32_t hasReferences = 0;
    EXPECT_EQ(VemoScanTypeTree(r.handle, &rootSize, &hasReferences), VEMO_OK);
    // 1 byte for "x" plus the 6 bytes given to the reference.
    EXPECT_EQ(rootSize, 7);
    EXPECT_EQ(hasReferences, 1u);
}

// A declared count of 0 does not close a container: a child is still awaited, so the next node
// goes into it and not beside it.
TEST(TreeConstruction, ContainersTakeAtLeastOneChild) {
    Tree s;  // declared with no members, a structure completes after its first one
    s.Struct("s", 0);
    EXPECT_EQ(s.Scalar(kSLong, "m"), VEMO_OK);
    Tree a;  // an array of 0 elements still takes its element node, and has size 0
    a.Struct("s", 2);
    a.Array("z", 0);
    // VEMO_ERR_INCOMPLETE because this leaf closes the array, while the structure still awaits its
    // second member.
    EXPECT_EQ(a.Scalar(kULong), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(a.Scalar(kUChar, "c"), VEMO_OK);
    uint16_t rootSize = 0;
    EXPECT_EQ(VemoScanTypeTree(a.handle, &rootSize, nullptr), VEMO_OK);
    // The array adds 0 * 2 = 0 bytes, which leaves the one byte of "c".
    EXPECT_EQ(rootSize, 1);
}

// A bitfield shares the current byte if it starts at or after the end of the one before it. "f1"
// takes bits 0 to 2 and "f2" bits 3 and 4; "f3" starts at bit 1, before bit 5, and so opens a new
// byte.
TEST(TreeConstruction, BitfieldsShareAByteWhileTheyFit) {
    Tree t;
    t.Struct("s", 5);
    EXPECT_EQ(t.Bitfield("f1", 3, 0), VEMO_ERR_INCOMPLETE);  // new byte
    EXPECT_EQ(t.Bitfield("f2", 2, 3), VEMO_ERR_INCOMPLETE);  // after f1: shares it
    EXPECT_EQ(t.Bitfield("f3", 2, 1), VEMO_ERR_INCOMPLETE);  // before f2's end: new byte
    // Width 4 at bit offset 5 does not fit a byte: refused, the node still awaits details.
    EXPECT_EQ(VemoNewTypeTreeNode(VEMO_TYPE_BITFIELD, "f4", 0, 0, 0, 0, 0, 0, &t.handle),
              VEMO_ERR_INCOMPLETE);
    // 4 + 5 = 9 bits exceed a byte, and so does width 9 on its own in the next call. Neither
    // refusal uses up the node.
    EXPECT_EQ(VemoSetBitfieldDetails(t.handle, 4, 5, 0, 0, 0, 1, 0, 0), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoSetBitfieldDetails(t.handle, 9, 0, 0, 0, 0, 1, 0, 0), VEMO_ERR_PARAMETER);
    // The same node now succeeds: bits 3 to 6 follow "f3", which ends at bit 3, so "f4" shares the
    // second byte.
    EXPECT_EQ(VemoSetBitfieldDetails(t.handle, 4, 3, 0, 0, 0, 1, 0, 0), VEMO_ERR_INCOMPLETE);
    // A member between bitfields ends the shared byte.
    EXPECT_EQ(t.Scalar(kUChar, "u"), VEMO_OK);

    const uint32_t bf = VEMO_TYPE_BITFIELD;
    // A bitfield that opens a byte has size 1 and one that shares it has size 0, so the sizes
    // still add up: 1 + 0 + 1 + 0 + 1 = 3.
    EXPECT_EQ(WalkTree(t.handle, true), (std::vector<WalkedNode>{{kStruct, 0, 3, "s"},
                                                                 {bf, 0, 1, "f1"},
                                                                 {bf, 0, 0, "f2"},
                                                                 {bf, 1, 1, "f3"},
                                                                 {bf, 1, 0, "f4"},
                                                                 {kUChar, 2, 1, "u"}}));
}

TEST(TreeConstruction, RefusedNodesLeaveTheTreeAsItWas) {
    // There is nowhere to store a new tree's handle, so the call is refused before anything can be
    // handed out.
    EXPECT_EQ(VemoNewTypeTreeNode(kUChar, "x", 0, 0, 0, 0, 0, 0, nullptr), VEMO_ERR_PARAMETER);

    Tree t;  // an array as root is refused, yet the new tree is handed out, still empty
    EXPECT_EQ(t.Node(kArray, "a"), VEMO_ERR_PARAMETER);
    ASSERT_NE(t.handle, nullptr);
    EXPECT_EQ(t.Node(VEMO_TYPE_BITFIELD, "b"), VEMO_ERR_PARAMETER);  // bitfields only in structs
    // A null name has a status of its own, VEMO_ERR_SYSTEM, unlike a misplaced type.
    EXPECT_EQ(VemoNewTypeTreeNode(kUChar, nullptr, 0, 0, 0, 0, 0, 0, &t.handle), VEMO_ERR_SYSTEM);
    // A tree without a root counts as unfinished and cannot be scanned.
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_ERR_SEQUENCE);

    t.Struct("s", 3);
    t.Struct("u", 1, VEMO_TYPE_UNION);
    // The refusal does not count as the union's single member; "um" is still accepted as that
    // member next.
    EXPECT_EQ(t.Node(VEMO_TYPE_BITFIELD, "b"), VEMO_ERR_PARAMETER);  // in a union
    EXPECT_EQ(t.Scalar(kUChar, "um"), VEMO_ERR_INCOMPLETE);
    t.Array("arr", 2);
    EXPECT_EQ(t.Node(VEMO_TYPE_BITFIELD), VEMO_ERR_PARAMETER);  // as an array element
    EXPECT_EQ(t.Scalar(kSLong), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kUChar, "last"), VEMO_OK);
    // With false the walk visits one element per array, the last: "arr[1]" at 1 + 1 * 2 = 3. The
    // size 6 is 1 + 4 + 1, so the refused bitfields left no trace.
    EXPECT_EQ(WalkTree(t.handle, false), (std::vector<WalkedNode>{{kStruct, 0, 6, "s"},
                                                                  {VEMO_TYPE_UNION, 0, 1, "u"},
                                                                  {kUChar, 0, 1, "um"},
                                                                  {kArray, 1, 4, "arr"},
                                                                  {kSLong, 3, 2, "arr[1]"},
                                                                  {kUChar, 5, 1, "last"}}));
}

// Runs through the build states and shows that a call refused in one state does not change it:
// after each group of errors the proper call still works.
TEST(TreeConstruction, CallsOutOfOrderAreSequenceErrors) {
    Tree t;
    EXPECT_EQ(t.Node(kStruct, "s"), VEMO_ERR_INCOMPLETE);
    // State 3 for a structure: only its own setter is accepted.
    EXPECT_EQ(t.Node(kUChar), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSetScalarDetails(t.handle, 0, 0, 1, 0, 0), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSetArrayDetails(t.handle, 2), VEMO_ERR_SEQUENCE);
    // The fourth refusal in a row, after which the structure setter below is still accepted.
    EXPECT_EQ(VemoSetReferenceDetails(t.handle, 0, 1, 2), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSetStructUnionDetails(t.handle, 3), VEMO_ERR_INCOMPLETE);
    // State 2: a child is awaited, no setter applies.
    EXPECT_EQ(VemoSetStructUnionDetails(t.handle, 3), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSetEnumDetails(t.handle, 0, 0, 0, 0), VEMO_ERR_SEQUENCE);

    EXPECT_EQ(t.Node(VEMO_TYPE_DOUBLE_FLOAT, "d"), VEMO_ERR_INCOMPLETE);
    // Float and double are separate codes, so the float setter does not complete a double node.
    EXPECT_EQ(VemoSetFloatDetails(t.handle, 0, 1), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSetScalarInvalidValue(t.handle, 7), VEMO_ERR_SEQUENCE);  // not a scalar
    EXPECT_EQ(VemoSetDoubleFloatDetails(t.handle, -1.5, 2.5), VEMO_ERR_INCOMPLETE);

    // The invalid value does not complete a scalar; the scalar setter still must follow.
    EXPECT_EQ(t.Node(kULong, "v"), VEMO_ERR_INCOMPLETE);
    // VEMO_OK here does not mean that the tree is complete. This setter is an optional extra that
    // must come before the scalar details, because those end the node's turn.
    EXPECT_EQ(VemoSetScalarInvalidValue(t.handle, 0xFFFF), VEMO_OK);
    EXPECT_EQ(t.Node(kUChar), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSetScalarDetails(t.handle, 0, 100, 1, 0, 0), VEMO_ERR_INCOMPLETE);

    // A code that has no setter can be added but never completed; the tree can still be freed.
    EXPECT_EQ(t.Node(40, "odd"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoSetScalarDetails(t.handle, 0, 0, 1, 0, 0), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSetBitfieldDetails(t.handle, 1, 0, 0, 0, 0, 1, 0, 0), VEMO_ERR_SEQUENCE);
    // "odd" is the third and last member but can't be completed, so the tree never becomes ready
    // for a scan.
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_ERR_SEQUENCE);
}

// The members of the structure that DetailsAreStoredAsGivenInTheirLowBits builds, in order:
// how each is added with its details, and how it is read back when the walk comes to it.
struct StoredDetailsCase {
    const char* member;
    void (*add)(Tree& t);
    void (*readBack)(TypeTreeHandle tree);
};

const StoredDetailsCase kStoredDetailsCases[] = {
    {"sc",
     [](Tree& t) {
         EXPECT_EQ(VemoNewTypeTreeNode(kULong, "sc", 0x101, 0xABCDEF, 2, 0, 3, 0x123456, &t.handle),
                   VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(VemoSetScalarInvalidValue(t.handle, 0xFFFF), VEMO_OK);
         EXPECT_EQ(VemoSetScalarDetails(t.handle, -3, 70000, 0x10005, 6, 7), VEMO_ERR_INCOMPLETE);
     },
     [](TypeTreeHandle tree) {
         uint8_t infoByte1 = 0, infoByte3 = 0;
         uint32_t infoValue1 = 0, infoValue3 = 0;
         EXPECT_EQ(
             VemoReadTypeTreeNode(tree, nullptr, nullptr, nullptr, nullptr, nullptr, &infoByte1,
                                  &infoValue1, nullptr, nullptr, &infoByte3, &infoValue3),
             VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(infoByte1, 1);
         EXPECT_EQ(infoValue1, 0xABCDEFu);
         EXPECT_EQ(infoByte3, 3);
         EXPECT_EQ(infoValue3, 0x123456u);
         int32_t minimum = 0, maximum = 0;
         uint16_t factorA = 0, factorB = 0, factorC = 0;
         EXPECT_EQ(VemoGetScalarDetails(tree, &minimum, &maximum, &factorA, &factorB, &factorC),
                   VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(minimum, -3);
         EXPECT_EQ(maximum, 70000);
         EXPECT_EQ(factorA, 5);
         EXPECT_EQ(factorB, 6);
         EXPECT_EQ(factorC, 7);
         uint8_t invalidSet = 0;
         uint32_t invalidValue = 0;
         EXPECT_EQ(VemoGetScalarInvalidValue(tree, &invalidSet, &invalidValue),
                   VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(invalidSet, 1);
         EXPECT_EQ(invalidValue, 0xFFFFu);
     }},
    {"plain",  // no invalid value: the flag is cleared, the value left as it was
     [](Tree& t) { EXPECT_EQ(t.Scalar(kUChar, "plain"), VEMO_ERR_INCOMPLETE); },
     [](TypeTreeHandle tree) {
         ASSERT_EQ(ReadWalkedNode(tree, nullptr), VEMO_ERR_INCOMPLETE);
         uint8_t invalidSet = 1;
         uint32_t invalidValue = 42;
         EXPECT_EQ(VemoGetScalarInvalidValue(tree, &invalidSet, &invalidValue),
                   VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(invalidSet, 0);
         EXPECT_EQ(invalidValue, 42u);
     }},
    {"f",
     [](Tree& t) {
         EXPECT_EQ(t.Node(VEMO_TYPE_FLOAT, "f"), VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(VemoSetFloatDetails(t.handle, -2.5f, 8.25f), VEMO_ERR_INCOMPLETE);
     },
     [](TypeTreeHandle tree) {
         ASSERT_EQ(ReadWalkedNode(tree, nullptr), VEMO_ERR_INCOMPLETE);
         float fMin = 0, fMax = 0;
         EXPECT_EQ(VemoGetFloatDetails(tree, &fMin, &fMax), VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(fMin, -2.5f);
         EXPECT_EQ(fMax, 8.25f);
     }},
    {"bf",
     [](Tree& t) {
         EXPECT_EQ(t.Node(VEMO_TYPE_BITFIELD, "bf"), VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(VemoSetBitfieldDetails(t.handle, 0x103, 2, 1, -4, 3, 9, 8, 7),
                   VEMO_ERR_INCOMPLETE);
     },
     [](TypeTreeHandle tree) {
         ASSERT_EQ(ReadWalkedNode(tree, nullptr), VEMO_ERR_INCOMPLETE);
         uint8_t width = 0, bitOffset = 0;
         uint32_t isSigned = 0;
         int32_t minimum = 0, maximum = 0;
         uint16_t factorA = 0, factorB = 0, factorC = 0;
         EXPECT_EQ(VemoGetBitfieldDetails(tree, &width, &bitOffset, &isSigned, &minimum, &maximum,
                                          &factorA, &factorB, &factorC),
                   VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(width, 3);
         EXPECT_EQ(bitOffset, 2);
         EXPECT_EQ(isSigned, 1u);
         EXPECT_EQ(minimum, -4);
         EXPECT_EQ(maximum, 3);
         EXPECT_EQ(factorA, 9);
     }},
    {"e",
     [](Tree& t) {
         EXPECT_EQ(t.Node(VEMO_TYPE_ENUM, "e"), VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(VemoSetEnumDetails(t.handle, 0x1F4, 0x12345, -1, 9), VEMO_ERR_INCOMPLETE);
     },
     [](TypeTreeHandle tree) {
         ASSERT_EQ(ReadWalkedNode(tree, nullptr), VEMO_ERR_INCOMPLETE);
         uint8_t enumByte = 0;
         uint16_t enumWord = 0;
         int32_t minimum = 0, maximum = 0;
         EXPECT_EQ(VemoGetEnumDetails(tree, &enumByte, &enumWord, &minimum, &maximum),
                   VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(enumByte, 0xF4);
         EXPECT_EQ(enumWord, 0x2345);
         EXPECT_EQ(minimum, -1);
     }},
    {"r",  // the last member completes the tree
     [](Tree& t) { EXPECT_EQ(t.Reference("r", 0x10002, 0x105, 0x10009), VEMO_OK); },
     [](TypeTreeHandle tree) {
         WalkedNode ref;
         ASSERT_EQ(ReadWalkedNode(tree, &ref), VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(ref.size, 2);
         uint8_t scope = 0;
         uint16_t index = 0;
         EXPECT_EQ(VemoGetReferenceDetails(tree, &scope, &index), VEMO_ERR_INCOMPLETE);
         EXPECT_EQ(scope, 5);
         EXPECT_EQ(index, 9);
         // Every output may be null.
         EXPECT_EQ(VemoGetReferenceDetails(tree, nullptr, nullptr), VEMO_ERR_INCOMPLETE);
     }},
};

TEST(TreeConstruction, DetailsAreStoredAsGivenInTheirLowBits) {
    Tree t;
    t.Struct("s", 6);
    for (const StoredDetailsCase& c : kStoredDetailsCases) c.add(t);

    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    uint16_t memberCount = 0;
    ASSERT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoGetStructUnionDetails(t.handle, &memberCount), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(memberCount, 6);
    for (const StoredDetailsCase& c : kStoredDetailsCases) {
        SCOPED_TRACE(c.member);
        c.readBack(t.handle);
        // A member that could not be read leaves the walk elsewhere: the rest would not tell.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Sizes are 16-bit: a node whose completion would carry any node beyond 65535 bytes is refused
// with VEMO_ERR_PARAMETER, and the tree stays as it was, still awaiting that node's details.
TEST(TreeConstruction, SizesBeyondSixteenBitsAreRefusedAtTheOverflowingNode) {
    // 65535 elements of 4 bytes would need 262140 bytes. The array alone was accepted, because its
    // size is known only once the element is completed.
    Tree a;
    a.Struct("s", 1);
    a.Array("big", 65535);
    EXPECT_EQ(a.Node(VEMO_TYPE_FLOAT), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoSetFloatDetails(a.handle, 0, 1), VEMO_ERR_PARAMETER);
    // The same call again gives the same refusal, which shows that the first one changed nothing.
    EXPECT_EQ(VemoSetFloatDetails(a.handle, 0, 1), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoScanTypeTree(a.handle, nullptr, nullptr), VEMO_ERR_SEQUENCE);

    Tree b;  // the same array of one-byte elements just fits
    b.Struct("s", 1);
    b.Array("big", 65535);
    EXPECT_EQ(b.Scalar(kUChar), VEMO_OK);
    uint16_t rootSize = 0;
    EXPECT_EQ(VemoScanTypeTree(b.handle, &rootSize, nullptr), VEMO_OK);
    EXPECT_EQ(rootSize, 65535);

    Tree c;  // the overflow shows only two containers up; nothing below is changed either
    c.Struct("s", 2);
    EXPECT_EQ(c.Scalar(kUChar, "x"), VEMO_ERR_INCOMPLETE);
    c.Array("arr", 2);
    c.Struct("e", 1);
    // 40000 fits the reference and the structure "e", but "arr" would need 2 * 40000 = 80000
    // bytes.
    EXPECT_EQ(c.Reference("r", 40000), VEMO_ERR_PARAMETER);
    // The awaiting node takes a smaller size: "e" has 100 bytes, "arr" 200 and the root 1 + 200 =
    // 201. Leftovers of the refused 40000 would show in that sum.
    EXPECT_EQ(VemoSetReferenceDetails(c.handle, 0, 1, 100), VEMO_OK);
    EXPECT_EQ(VemoScanTypeTree(c.handle, &rootSize, nullptr), VEMO_OK);
    EXPECT_EQ(rootSize, 201);

    Tree d;  // members that add up beyond 16 bits
    d.Struct("s", 2);
    EXPECT_EQ(d.Reference("r1", 40000), VEMO_ERR_INCOMPLETE);
    // 40000 + 30000 = 70000 is too much, while 25535 in the next call brings the sum to exactly
    // 65535, the largest size allowed.
    EXPECT_EQ(d.Reference("r2", 30000), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoSetReferenceDetails(d.handle, 0, 1, 25535), VEMO_OK);
}

TEST(TreeHandles, BogusFreedAndForeignHandlesAreRefused) {
    // An ordinary variable whose address serves as a foreign handle; the check at the end of the
    // test shows that no call wrote to it.
    int notATree = 0;
    Tree freed;
    EXPECT_EQ(freed.Scalar(kUChar, "x"), VEMO_OK);
    TypeTreeHandle stale = freed.handle;
    EXPECT_EQ(VemoFreeTypeTree(stale), VEMO_OK);
    // The tree is already freed, so the helper must not keep its handle; the copy in stale is used
    // from here on.
    freed.handle = nullptr;

    const TypeTreeHandle bad[] = {nullptr, reinterpret_cast<TypeTreeHandle>(&notATree), stale};
    for (TypeTreeHandle h : bad) {
        // The call takes a pointer to the handle, so it gets a copy and the constant array stays
        // as it is.
        TypeTreeHandle inOut = h;
        // Null is skipped because it asks for a new tree instead of being an error. Such a tree
        // would leak and might even be allocated at the stale address, making that handle valid
        // again.
        if (h != nullptr) {
            EXPECT_EQ(VemoNewTypeTreeNode(kUChar, "x", 0, 0, 0, 0, 0, 0, &inOut),
                      VEMO_ERR_TREE_HANDLE);
        }
        // The calls below pass zeros and null outputs throughout; the bad handle must decide the
        // status whatever the other arguments are.
        EXPECT_EQ(VemoSetScalarDetails(h, 0, 0, 0, 0, 0), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoSetScalarInvalidValue(h, 0), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoSetFloatDetails(h, 0, 0), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoSetDoubleFloatDetails(h, 0, 0), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoSetBitfieldDetails(h, 1, 0, 0, 0, 0, 0, 0, 0), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoSetEnumDetails(h, 0, 0, 0, 0), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoSetArrayDetails(h, 1), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoSetStructUnionDetails(h, 1), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoSetReferenceDetails(h, 0, 0, 0), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoFreeTypeTree(h), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoScanTypeTree(h, nullptr, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(ReadWalkedNode(h, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoFindTypeTreeNode(h, 0, "a"), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoGetScalarDetails(h, nullptr, nullptr, nullptr, nullptr, nullptr),
                  VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoGetScalarInvalidValue(h, nullptr, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoGetFloatDetails(h, nullptr, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoGetDoubleFloatDetails(h, nullptr, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoGetBitfieldDetails(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr),
                  VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoGetEnumDetails(h, nullptr, nullptr, nullptr, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoGetArrayDetails(h, 1, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoGetStructUnionDetails(h, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoGetReferenceDetails(h, nullptr, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoApplyValOverride(h, nullptr, nullptr), VEMO_ERR_TREE_HANDLE);
        EXPECT_EQ(VemoApplyValOverrideEx(h, nullptr, nullptr, nullptr), VEMO_ERR_TREE_HANDLE);
    }
    EXPECT_EQ(notATree, 0);
}

// A freed tree's handle stays refused when its slot holds a new tree, and the new tree is not
// reached through it.
TEST(TreeHandles, FreedHandleIsRefusedAfterReuse) {
    Tree a;
    EXPECT_EQ(a.Scalar(kUChar, "a"), VEMO_OK);
    const TypeTreeHandle freed = a.handle;
    EXPECT_EQ(VemoFreeTypeTree(a.handle), VEMO_OK);
    a.handle = nullptr;
    Tree b;
    EXPECT_EQ(b.Scalar(kUChar, "b"), VEMO_OK);
    EXPECT_NE(b.handle, freed);
    EXPECT_EQ(VemoScanTypeTree(freed, nullptr, nullptr), VEMO_ERR_TREE_HANDLE);
    EXPECT_EQ(VemoFreeTypeTree(freed), VEMO_ERR_TREE_HANDLE);
    // A graft of the new tree and the stale handle of its slot, either way round, is refused
    // (and does not wait for the slot it already holds).
    EXPECT_EQ(VemoGraftReference(b.handle, freed), VEMO_ERR_TREE_HANDLE);
    EXPECT_EQ(VemoGraftReference(freed, b.handle), VEMO_ERR_TREE_HANDLE);
    EXPECT_EQ(VemoScanTypeTree(b.handle, nullptr, nullptr), VEMO_OK);
}

TEST(TreeHandles, FreeIsAcceptedInEveryState) {
    // Creates a structure that awaits its details, lets the steps take the tree further and then
    // frees it twice; the second call must find the handle unknown. The state numbers used below
    // mean: 1 no root yet, 2 child awaited, 3 details awaited, 0 complete, 4 being walked, 5
    // positioned by a search.
    auto freeAfter = [](auto&& steps) {
        TypeTreeHandle h = nullptr;
        EXPECT_EQ(VemoNewTypeTreeNode(kStruct, "s", 0, 0, 0, 0, 0, 0, &h), VEMO_ERR_INCOMPLETE);
        steps(h);
        EXPECT_EQ(VemoFreeTypeTree(h), VEMO_OK);
        EXPECT_EQ(VemoFreeTypeTree(h), VEMO_ERR_TREE_HANDLE);
    };
    freeAfter([](TypeTreeHandle) {});                                      // state 3
    freeAfter([](TypeTreeHandle h) { VemoSetStructUnionDetails(h, 2); });  // state 2
    auto complete = [](TypeTreeHandle h) {
        VemoSetStructUnionDetails(h, 1);
        // h is the lambda's own copy. That is enough, because adding to an existing tree keeps its
        // handle.
        VemoNewTypeTreeNode(kUChar, "m", 0, 0, 0, 0, 0, 0, &h);
        EXPECT_EQ(VemoSetScalarDetails(h, 0, 0, 1, 0, 0), VEMO_OK);
    };
    freeAfter(complete);               // state 0
    freeAfter([&](TypeTreeHandle h) {  // state 4
        complete(h);
        // Reading needs the scan first, and the read after it is what leaves the tree in the
        // middle of a walk.
        VemoScanTypeTree(h, nullptr, nullptr);
        ReadWalkedNode(h, nullptr);
    });
    freeAfter([&](TypeTreeHandle h) {  // state 5
        complete(h);
        EXPECT_EQ(VemoFindTypeTreeNode(h, 0, "m"), VEMO_OK);
    });
    // A refused root still hands out an empty tree, which the caller has to free.
    TypeTreeHandle empty = nullptr;  // state 1
    EXPECT_EQ(VemoNewTypeTreeNode(kArray, "a", 0, 0, 0, 0, 0, 0, &empty), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoFreeTypeTree(empty), VEMO_OK);
}

// Building, walking and freeing never recurse: a chain of 100000 nested structures is fine.
TEST(TreeConstruction, DeepTreesAreBuiltWalkedAndFreed) {
    constexpr int kDepth = 100000;
    Tree t;
    // With one member each, every structure stays open until the leaf is set. That single call
    // then completes all 100000 levels, so its way up must be a loop; one stack frame per level
    // could exhaust the stack.
    for (int i = 0; i < kDepth; ++i) t.Struct("s", 1);
    EXPECT_EQ(t.Scalar(kULong, "leaf"), VEMO_OK);
    // A search with a null name stops at the root and makes the tree readable without a scan, so
    // the count below includes the root.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, nullptr), VEMO_OK);
    int nodes = 0;
    WalkedNode v, last;
    // last is assigned only after a successful read, so the read that ends the loop cannot
    // overwrite the final node.
    for (; ReadWalkedNode(t.handle, &v) == VEMO_ERR_INCOMPLETE; last = v) ++nodes;
    EXPECT_EQ(nodes, kDepth + 1);
    // Each structure starts at offset 0 of its parent, so even the deepest leaf lies at 0.
    EXPECT_EQ(last, (WalkedNode{kULong, 0, 2, "leaf"}));
}

}  // namespace
}  // namespace types_test
