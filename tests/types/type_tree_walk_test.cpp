// Walking trees: array expansion, element offsets and names, path search, detail query rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/types/type_tree_fixture.h"

namespace types_test {
namespace {

// Checks which nodes a walk over a finished type tree delivers, with their offsets, sizes and
// names, and in which states walks, path searches and detail queries are accepted. A walk begins
// with a scan or a path search, and each read then moves it on by one node. Once an array has been
// read, VemoGetArrayDetails picks whether its elements are shown in full or only the last one.
// Each test builds its own tree, so no walk state passes between tests. Expected nodes list type,
// offset, size and name; here s holds 1 + 6 + 2 = 9 bytes without padding.
const std::vector<WalkedNode> kExpanded = {
    {kStruct, 0, 9, "s"},   {kUChar, 0, 1, "a"},    {kArray, 1, 6, "b"}, {kSLong, 1, 2, "b[0]"},
    {kSLong, 3, 2, "b[1]"}, {kSLong, 5, 2, "b[2]"}, {kULong, 7, 2, "c"},
};
// The same tree with only the last element of the array shown. Its offset still counts the skipped
// elements: 1 + 2 * 2 = 5, so c stays at 7.
const std::vector<WalkedNode> kCollapsed = {
    {kStruct, 0, 9, "s"},   {kUChar, 0, 1, "a"}, {kArray, 1, 6, "b"},
    {kSLong, 5, 2, "b[2]"}, {kULong, 7, 2, "c"},
};

TEST(TreeWalk, ArraysExpandedAndCollapsed) {
    Tree t;
    BuildABC(t);
    uint16_t rootSize = 0;
    // Starts at a nonzero value so that the 0 expected below proves the scan wrote it.
    uint32_t hasReferences = 7;
    EXPECT_EQ(VemoScanTypeTree(t.handle, &rootSize, &hasReferences), VEMO_OK);
    EXPECT_EQ(rootSize, 9);
    EXPECT_EQ(hasReferences, 0u);
    // The flag true asks for full expansion at each array, false for the last element only. The
    // walk is already open from the scan above, so this begins at the root.
    EXPECT_EQ(ReadRestOfWalk(t.handle, true), kExpanded);
    // The walk has ended: the next read is out of sequence.
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_SEQUENCE);

    EXPECT_EQ(WalkTree(t.handle, false), kCollapsed);
    EXPECT_EQ(WalkTree(t.handle, true), kExpanded);
}

TEST(TreeWalk, OffsetsStayRightWhateverTheCallerDoes) {
    Tree t;
    BuildABC(t);
    // Arrays never asked about are walked in full, on every walk, not just the first.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
        // The loop keeps a node only when its read returns VEMO_ERR_INCOMPLETE. Since all seven
        // nodes are expected, the last one, c, must return that status too, and the end shows only
        // in one further read that brings no node.
        std::vector<WalkedNode> visits;
        WalkedNode v;
        while (ReadWalkedNode(t.handle, &v) == VEMO_ERR_INCOMPLETE) visits.push_back(v);
        EXPECT_EQ(visits, kExpanded) << pass;
    }
    // Asking twice: the last choice holds. Leaving a walk midway: the next walk starts clean.
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    // Reads s, a and b, leaving the walk standing on the array, where its details can be asked
    // for.
    ReadWalkUntil(t.handle, "b");
    uint16_t count = 0;
    // 0 asks for the last element only and 1 for all of them. VEMO_ERR_INCOMPLETE is the good
    // result here: the details are delivered and the walk has more nodes to come.
    EXPECT_EQ(VemoGetArrayDetails(t.handle, 0, &count), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoGetArrayDetails(t.handle, 0, &count), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(count, 3);
    // The first three nodes were consumed on the way to b, so only b[2] and c remain.
    EXPECT_EQ(ReadRestOfWalk(t.handle, false),
              (std::vector<WalkedNode>(kCollapsed.begin() + 3, kCollapsed.end())));
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    ReadWalkUntil(t.handle, "b");
    EXPECT_EQ(VemoGetArrayDetails(t.handle, 0, nullptr), VEMO_ERR_INCOMPLETE);
    // This overrides the 0 just given: the next node must be b[0] at offset 1. Had the first
    // choice held, it would be b[2] at offset 5.
    EXPECT_EQ(VemoGetArrayDetails(t.handle, 1, nullptr), VEMO_ERR_INCOMPLETE);
    WalkedNode first;
    EXPECT_EQ(ReadWalkedNode(t.handle, &first), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(first, (WalkedNode{kSLong, 1, 2, "b[0]"}));
    EXPECT_EQ(WalkTree(t.handle, true), kExpanded);  // abandoned midway, started again
}

TEST(TreeWalk, NestedArraysAddTheirElementSteps) {
    Tree t;
    t.Struct("s", 2);
    // One element of m is x plus two bytes of y, 3 bytes, so m holds 2 * 3 = 6 and s, with z, 7.
    t.Array("m", 2);
    t.Struct("", 2);
    EXPECT_EQ(t.Scalar(kUChar, "x"), VEMO_ERR_INCOMPLETE);
    t.Array("y", 2);
    // Completes y, the element structure and m in one step, yet the tree stays incomplete because
    // s was announced with two members and z is still due.
    EXPECT_EQ(t.Scalar(kUChar), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kUChar, "z"), VEMO_OK);
    // Offsets count from the root, adding one step per array level: y[1] inside m[1] lies at 1 * 3
    // + 1 + 1 * 1 = 5. Names carry no parent path, so x and y come up twice under the same names,
    // and the unnamed element structure takes its name from m.
    EXPECT_EQ(WalkTree(t.handle, true), (std::vector<WalkedNode>{
                                            {kStruct, 0, 7, "s"},
                                            {kArray, 0, 6, "m"},
                                            {kStruct, 0, 3, "m[0]"},
                                            {kUChar, 0, 1, "x"},
                                            {kArray, 1, 2, "y"},
                                            {kUChar, 1, 1, "y[0]"},
                                            {kUChar, 2, 1, "y[1]"},
                                            {kStruct, 3, 3, "m[1]"},
                                            {kUChar, 3, 1, "x"},
                                            {kArray, 4, 2, "y"},
                                            {kUChar, 4, 1, "y[0]"},
                                            {kUChar, 5, 1, "y[1]"},
                                            {kUChar, 6, 1, "z"},
                                        }));
    // The choice applies at both levels: only m[1] is entered, and within it only y[1] is shown,
    // still at offset 5.
    EXPECT_EQ(WalkTree(t.handle, false), (std::vector<WalkedNode>{
                                             {kStruct, 0, 7, "s"},
                                             {kArray, 0, 6, "m"},
                                             {kStruct, 3, 3, "m[1]"},
                                             {kUChar, 3, 1, "x"},
                                             {kArray, 4, 2, "y"},
                                             {kUChar, 5, 1, "y[1]"},
                                             {kUChar, 6, 1, "z"},
                                         }));
}

// An array of 0 elements holds no bytes; its element is still shown once, as element [0] at
// the array's offset, with either choice, and the offsets after it stay right.
TEST(TreeWalk, ArrayOfNoElementsShowsItsElementOnce) {
    Tree t;
    t.Struct("s", 3);
    EXPECT_EQ(t.Scalar(kUChar, "a"), VEMO_ERR_INCOMPLETE);
    t.Array("z", 0);
    EXPECT_EQ(t.Scalar(kULong), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kUChar, "c"), VEMO_OK);
    // z[0] reports its own size of 2 but adds nothing to the root, which is 1 + 0 + 1 = 2 bytes.
    // So c shares offset 1 with z[0].
    const std::vector<WalkedNode> expected = {{kStruct, 0, 2, "s"},
                                              {kUChar, 0, 1, "a"},
                                              {kArray, 1, 0, "z"},
                                              {kULong, 1, 2, "z[0]"},
                                              {kUChar, 1, 1, "c"}};
    EXPECT_EQ(WalkTree(t.handle, true), expected);
    EXPECT_EQ(WalkTree(t.handle, false), expected);
}

TEST(TreeWalk, NamesAreCutAndStillDeliverEverythingElse) {
    Tree t;
    std::string longName(70, 'n');
    t.Struct("root", 1);
    t.Array(longName.c_str(), 2);
    EXPECT_EQ(t.Scalar(kUChar), VEMO_OK);
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);

    // A name buffer without its length is refused, and the walk does not move.
    char name[100];
    EXPECT_EQ(VemoReadTypeTreeNode(t.handle, nullptr, nullptr, nullptr, name, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    // On entry the length is the room in the buffer, including the terminating zero: 3 leaves
    // space for "ro". The type and size must arrive in spite of the cut name.
    uint16_t length = 3;
    uint32_t type = 0;
    uint16_t size = 0;
    EXPECT_EQ(VemoReadTypeTreeNode(t.handle, &type, nullptr, &size, name, &length, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_TRUNCATED);
    EXPECT_EQ(std::string(name), "ro");
    EXPECT_EQ(length, 3);
    EXPECT_EQ(type, kStruct);
    EXPECT_EQ(size, 2);
    WalkedNode v;
    // The read with the cut name did move the walk on, as this one delivers the array and not the
    // root again. With enough room, all 70 characters of its name come back.
    EXPECT_EQ(ReadWalkedNode(t.handle, &v), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(v.name, longName);
    EXPECT_EQ(VemoGetArrayDetails(t.handle, 1, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(ReadWalkedNode(t.handle, &v), VEMO_ERR_INCOMPLETE);
    // In an element name the array's name is cut to 64 characters before the index is added, so
    // the index is never lost. The array's own node is not cut this way.
    EXPECT_EQ(v.name, std::string(64, 'n') + "[0]");
}

TEST(TreeFind, PathPositionsTheWalkAndItGoesOnFromThere) {
    Tree t;
    BuildABC(t);
    // 0 searches from the root. The search only positions the walk: the node found is delivered by
    // the next read, here b[1] at 1 + 1 * 2 = 3.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "b[1]"), VEMO_OK);
    EXPECT_EQ(ReadRestOfWalk(t.handle, true),
              (std::vector<WalkedNode>{
                  {kSLong, 3, 2, "b[1]"}, {kSLong, 5, 2, "b[2]"}, {kULong, 7, 2, "c"}}));
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "c"), VEMO_OK);
    EXPECT_EQ(ReadRestOfWalk(t.handle, true), (std::vector<WalkedNode>{{kULong, 7, 2, "c"}}));
    // Empty brackets stand for element 0; a null or empty path positions on the root.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "b[]"), VEMO_OK);
    EXPECT_EQ(ReadRestOfWalk(t.handle, true).front(), (WalkedNode{kSLong, 1, 2, "b[0]"}));
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, nullptr), VEMO_OK);
    EXPECT_EQ(ReadRestOfWalk(t.handle, true), kExpanded);
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, ""), VEMO_OK);
    EXPECT_EQ(ReadRestOfWalk(t.handle, false), kCollapsed);
}

TEST(TreeFind, BadPathsEndTheWalk) {
    Tree t;
    BuildABC(t);
    struct Case {
        const char* path;
        VemoStatus status;
    };
    // An index that is malformed, negative or beyond the last element (b has 0 to 2) is a
    // parameter error. A well-formed path that leads nowhere is not found: names are
    // case-sensitive, a scalar takes no index or member, and b.c fails because c belongs to the
    // root.
    const Case cases[] = {
        {"b[3]", VEMO_ERR_PARAMETER},  {"b[99999999999]", VEMO_ERR_PARAMETER},
        {"b[1", VEMO_ERR_PARAMETER},   {"b[x]", VEMO_ERR_PARAMETER},
        {"b[-1]", VEMO_ERR_PARAMETER}, {"x", VEMO_ERR_NOT_FOUND},
        {"a.z", VEMO_ERR_NOT_FOUND},   {"a[1]", VEMO_ERR_NOT_FOUND},
        {"B", VEMO_ERR_NOT_FOUND},     {"b.c", VEMO_ERR_NOT_FOUND},
        {"s", VEMO_ERR_NOT_FOUND},  // the root itself is not named by a path
    };
    for (const Case& c : cases) {
        // Opens a walk before each search. Without it the read below would be refused anyway and
        // would not show that the failed search ended the walk.
        EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
        EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, c.path), c.status) << c.path;
        EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_SEQUENCE) << c.path;  // state 0
    }
    EXPECT_EQ(WalkTree(t.handle, true), kExpanded);  // nothing left behind by the failed searches
}

TEST(TreeFind, NestedPathAndSearchFromTheCurrentStructure) {
    // root { a { b: array of 4 { x: unsigned char, c: signed long } } }
    Tree t;
    t.Struct("root", 1);
    t.Struct("a", 1);
    t.Array("b", 4);
    t.Struct("", 2);
    EXPECT_EQ(t.Scalar(kUChar, "x"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kSLong, "c"), VEMO_OK);

    // Each element of b is 1 + 2 = 3 bytes, so c in b[3] lies at 3 * 3 + 1 = 10. It is the last
    // node, and the walk ends after it.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "a.b[3].c"), VEMO_OK);
    EXPECT_EQ(ReadRestOfWalk(t.handle, true), (std::vector<WalkedNode>{{kSLong, 10, 2, "c"}}));

    // From the current structure: the walk stands on b[1], the path names its member.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "a.b[1]"), VEMO_OK);
    // The search alone does not stand on b[1]; this read does, and the relative search below
    // depends on it.
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 1, "c"), VEMO_OK);
    // The relative search limits where the path starts, not where the walk ends: after c at 3 + 1
    // = 4 it goes on through b[2] and b[3].
    EXPECT_EQ(ReadRestOfWalk(t.handle, true), (std::vector<WalkedNode>{{kSLong, 4, 2, "c"},
                                                                       {kStruct, 6, 3, "b[2]"},
                                                                       {kUChar, 6, 1, "x"},
                                                                       {kSLong, 7, 2, "c"},
                                                                       {kStruct, 9, 3, "b[3]"},
                                                                       {kUChar, 9, 1, "x"},
                                                                       {kSLong, 10, 2, "c"}}));

    // From the current node needs a walk standing on a structure or union.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 1, "a"), VEMO_ERR_SEQUENCE);  // state 0
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 1, "a"), VEMO_ERR_SEQUENCE);  // before any read
    // The refused search ended the walk that the scan had opened, so even a plain read is now out
    // of sequence.
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_SEQUENCE);
    // No new scan is needed: a search from the root opens a walk by itself, even in state 0.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "a.b"), VEMO_OK);
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 1, "x"), VEMO_ERR_SEQUENCE);  // on an array
    // In state 5 a new search is out of sequence and ends the walk.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "a"), VEMO_OK);
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "a"), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_SEQUENCE);
}

TEST(TreeFind, MembersOfAUnionAreFoundFromTheRootAndFromTheUnion) {
    // u { a: unsigned char, s { x: unsigned char, y: signed long } }
    Tree t;
    t.Struct("u", 2, VEMO_TYPE_UNION);
    EXPECT_EQ(t.Scalar(kUChar, "a"), VEMO_ERR_INCOMPLETE);
    t.Struct("s", 2);
    EXPECT_EQ(t.Scalar(kUChar, "x"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kSLong, "y"), VEMO_OK);
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "s.y"), VEMO_OK);
    // Union members all start at the union's own offset, so s is at 0 and y at 0 + 1 = 1, with
    // nothing added for a.
    EXPECT_EQ(ReadRestOfWalk(t.handle, true), (std::vector<WalkedNode>{{kSLong, 1, 2, "y"}}));

    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);  // on the union
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 1, "s"), VEMO_OK);
    // s is found past its sibling a and is still at offset 0.
    EXPECT_EQ(
        ReadRestOfWalk(t.handle, true),
        (std::vector<WalkedNode>{{kStruct, 0, 3, "s"}, {kUChar, 0, 1, "x"}, {kSLong, 1, 2, "y"}}));
}

TEST(TreeDetails, QueriesNeedAWalkStandingOnANodeOfTheirKind) {
    Tree t;
    BuildABC(t);
    int32_t minimum = 0;
    // Asks for one value and passes null for the others; the tests below look only at the status.
    auto scalar = [&] {
        return VemoGetScalarDetails(t.handle, &minimum, nullptr, nullptr, nullptr, nullptr);
    };
    EXPECT_EQ(scalar(), VEMO_ERR_SEQUENCE);  // state 0
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "a"), VEMO_OK);
    EXPECT_EQ(scalar(), VEMO_ERR_SEQUENCE);  // state 5: found, not yet read
    // Succeeds although the query before it was refused: unlike a refused search, a refused query
    // leaves the walk where it was.
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(scalar(), VEMO_ERR_INCOMPLETE);
    // Wrong kinds on a scalar.
    EXPECT_EQ(VemoGetArrayDetails(t.handle, 1, nullptr), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoGetStructUnionDetails(t.handle, nullptr), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoGetFloatDetails(t.handle, nullptr, nullptr), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoGetDoubleFloatDetails(t.handle, nullptr, nullptr), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoGetEnumDetails(t.handle, nullptr, nullptr, nullptr, nullptr), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoGetReferenceDetails(t.handle, nullptr, nullptr), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoGetBitfieldDetails(t.handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr),
              VEMO_ERR_SEQUENCE);
    // Standing on the structure after a fresh scan and one read.
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(VemoGetStructUnionDetails(t.handle, nullptr), VEMO_ERR_SEQUENCE);  // before a read
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(scalar(), VEMO_ERR_SEQUENCE);
    // Still answered after the scalar query was refused on this same node.
    EXPECT_EQ(VemoGetStructUnionDetails(t.handle, nullptr), VEMO_ERR_INCOMPLETE);
}

TEST(TreeWalk, TreesUnderConstructionCannotBeWalkedOrSearched) {
    Tree t;
    t.Struct("s", 2);
    EXPECT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(ReadWalkedNode(t.handle, nullptr), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoGetArrayDetails(t.handle, 1, nullptr), VEMO_ERR_SEQUENCE);
    // A search refused on a tree under construction leaves its construction intact.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, ""), VEMO_ERR_SEQUENCE);
    // Two members were announced, so after this one the tree is still open, and even a search for
    // the member just added is refused below.
    EXPECT_EQ(t.Scalar(kUChar, "a"), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "a"), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(t.Scalar(kUChar, "b"), VEMO_OK);
    // The last member closed the tree, and it can be searched at once without a scan.
    EXPECT_EQ(VemoFindTypeTreeNode(t.handle, 0, "b"), VEMO_OK);
}

}  // namespace
}  // namespace types_test
