// Damaged type files: every query ends in a status, leaves no tree behind and allocates
// nothing the file cannot account for.
#include <gtest/gtest.h>

#include "core/file_registry.h"
#include "testing/open_file.h"
#include "tests/types/type_file_fixture.h"
#include "types/type_tree.h"

namespace {

using vemo_testing::OpenedFile;
using vemo_writer::Bounds;
using vemo_writer::Bytes;
using vemo_writer::CptValueBlock;
using vemo_writer::StoredEnumMember;
using vemo_writer::StoredEnumSet;
using vemo_writer::StoredTypeRecord;
using vemo_writer::TypeDefinition;
using vemo_writer::TypeFileContent;
using vemo_writer::TypeFileWriter;
using vemo_writer::TypeLimits;

// A definition that uses most of the encoding: nested containers, every range form. Its size
// is 25 bytes: a 2, list 2 x (1 + 4), b 1, d 8 (hidden double), u 4.
Bytes RichDefinition(uint8_t version, const char* name) {
    // Nesting follows call order: each container takes as many of the following nodes as its count
    // says. The 5 are a, list, b, d and u; the unnamed element structure takes e and f. Adding a
    // node without raising the right count would shift the nodes after it into other containers.
    TypeDefinition def(version);
    def.Struct(name, 5)
        .Scalar("a", VEMO_TYPE_SIGNED_LONG, Bounds(-5, 5, 0x07).Factors(2, 3, 4).Invalid(0x8000))
        .Array("list", 2)
        .Struct("", 2)
        .Enum("e", 1, 2, Bounds(-3, 0, 0x10))
        .Scalar("f", VEMO_TYPE_FLOAT, Bounds(-1.5, 2.5))
        .Bitfield("b", true, 0, 3, TypeLimits())
        .Scalar("d", VEMO_TYPE_DOUBLE_FLOAT, Bounds(1, 2))
        .Union("u", 2)
        .Reference("r", 3, 7, 2)
        .Scalar("q", VEMO_TYPE_UNSIGNED_QUAD, TypeLimits());
    return def.Data();
}

// Two NVTs, one CPT and one enumeration set. Tests damage entry 1, so "twin" stays behind as an
// intact second NVT.
TypeFileContent RichFile(uint8_t version) {
    TypeFileContent content;
    content.formatVersion = version;
    content.nvts.push_back(StoredTypeRecord(RichDefinition(version, "rich")));
    content.nvts.push_back(StoredTypeRecord(RichDefinition(version, "twin")));
    // Must be as long as RichDefinition is large, since the reader takes the length of a value
    // array from the size of the tree. A change to the definition's members changes this 25 too.
    Bytes value(25, 0xAB);
    content.cpts.push_back(StoredTypeRecord(RichDefinition(version, "cp"),
                                            CptValueBlock(0x8B, {value, value, value, value})));
    content.enumSets.push_back(StoredEnumSet("t", "f.enu", {{1, "one"}, {2, "two"}}));
    return content;
}

// Runs every query that reads records, and checks that no tree or selection outlives it.
void QueryEverything(FileInfoHandle h) {
    // Starts at null, so that a failed fetch which still hands out a tree shows up in the else
    // branch.
    TypeTreeHandle tree = nullptr;
    if (VemoGetNVT(h, 1, &tree) == VEMO_OK) {
        EXPECT_EQ(VemoFreeTypeTree(tree), VEMO_OK);
    } else {
        EXPECT_EQ(tree, nullptr);
    }
    tree = nullptr;
    uint8_t* v[4] = {};
    uint16_t size = 0;
    uint32_t flag = 0;
    // The status is ignored on purpose: a CPT whose value block cannot be read fails and still
    // leaves the tree and some arrays with the caller. What to free is therefore decided by the
    // pointers, not by the result.
    VemoGetCPTEx(h, 1, &tree, &flag, &v[0], &v[1], &v[2], &v[3], &size);
    if (tree != nullptr) {
        EXPECT_EQ(VemoFreeTypeTree(tree), VEMO_OK);
    }
    for (uint8_t* array : v) VemoFreeByteArray(array);
    tree = nullptr;
    // The lookup name is the stored name "rich" with SNVT in front. A tree left behind by a failed
    // lookup is not freed here, so the registry check below catches it.
    if (VemoGetNVTByName(h, "SNVTrich", nullptr, &tree) == VEMO_OK) VemoFreeTypeTree(tree);
    uint8_t obsolete = 0;
    VemoGetNVTObsolete(h, 1, &obsolete);
    char text[300];
    uint16_t length = sizeof text;
    VemoSelectEnumSet(h, 1, text, &length, nullptr, nullptr);
    VemoSelectEnumSetByTag(h, "t", nullptr);
    VemoSelectEnumSetByFile(h, "F.ENU", nullptr);
    // An empty registry means that no tree is left at all, so a caller must not hold a tree of its
    // own when it calls this helper.
    EXPECT_EQ(TypeTreeRegistryHead(), nullptr);
}

class BadInputTest : public ::testing::TestWithParam<uint8_t> {
  protected:
    uint8_t version() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(FormatVersions, BadInputTest, ::testing::Values(2, 3, 4, 5));

TEST_P(BadInputTest, OffsetsAnywhereInOrPastTheFile) {
    // Built once undamaged, just to learn the file size and where the records start; the patched
    // files have the same layout.
    TypeFileWriter probe(RichFile(version()));
    size_t fileSize = probe.Build().size();
    uint32_t dataFrom = probe.Layout().nvtRecords[0];
    // Every entry of every table pointed at each place of the records, and past the end.
    std::vector<uint32_t> places;
    // Starts 8 bytes before the first NVT record, so that some offsets fall into what precedes the
    // records, and ends 7 bytes past the end of the file.
    for (uint32_t at = dataFrom - 8; at < fileSize + 8; ++at) places.push_back(at);
    // The two largest offsets catch 32-bit arithmetic that wraps: 0xFFFFFFF0 plus a length of 16
    // is 0, which would pass a plain comparison with the file size.
    places.push_back(0xFFFFFFF0);
    places.push_back(0xFFFFFFFF);
    for (uint32_t place : places) {
        SCOPED_TRACE(place);
        TypeFileWriter writer(RichFile(version()));
        // Entry 1 of all seven tables gets the same offset, so readers of different record kinds
        // are let loose on the same bytes, most of which were not written for them.
        for (size_t table = 0; table < 7; ++table) writer.PatchTableEntry(table, 1, place);
        OpenedFile file;
        // Opening has to succeed even for offsets past the end: where an entry points comes to
        // light only when a query reads the record.
        ASSERT_EQ(file.Open(VEMO_FILE_TYPE, writer.Build()), VEMO_OK);
        QueryEverything(file.Handle());
    }
}

TEST_P(BadInputTest, OffsetPastTheEndFailsWithoutSpoilingTheFile) {
    TypeFileWriter writer(RichFile(version()));
    // Tables 0 and 2 are the ones that the NVT and CPT queries below go through. The offset is far
    // beyond this small file.
    writer.PatchTableEntry(0, 1, 0x00FFFFFF);
    writer.PatchTableEntry(2, 1, 0x00FFFFFF);
    OpenedFile file;
    ASSERT_EQ(file.Open(VEMO_FILE_TYPE, writer.Build()), VEMO_OK);
    TypeTreeHandle tree = nullptr;
    EXPECT_EQ(VemoGetNVT(file.Handle(), 1, &tree), VEMO_ERR_SYSTEM);
    EXPECT_EQ(VemoGetCPT(file.Handle(), 1, &tree, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_SYSTEM);
    EXPECT_EQ(tree, nullptr);
    // Records of format version 2 carry no obsolete flag: the file is not read for it.
    uint8_t obsolete = 9;
    EXPECT_EQ(VemoGetNVTObsolete(file.Handle(), 1, &obsolete),
              version() == 2 ? VEMO_OK : VEMO_ERR_SYSTEM);
    // The variable held 9 before the call, so a 0 proves that the call wrote it.
    if (version() == 2) {
        EXPECT_EQ(obsolete, 0);
    }
    // Entry 2 was not patched and must still load after the failed reads on the same handle.
    ASSERT_EQ(VemoGetNVT(file.Handle(), 2, &tree), VEMO_OK);
    EXPECT_EQ(VemoFreeTypeTree(tree), VEMO_OK);
}

TEST_P(BadInputTest, TruncatedRecordsEndInAReadStatus) {
    TypeFileContent content;
    content.formatVersion = version();
    Bytes values(25, 0x11);
    content.cpts.push_back(StoredTypeRecord(RichDefinition(version(), "cp"),
                                            CptValueBlock(0x03, {values, values, values})));
    TypeFileWriter writer(content);
    Bytes whole = writer.Build();
    uint32_t record = writer.Layout().cptRecords[0];
    // The part of the record before the definition is 6 bytes in version 2 and 7 in later
    // versions; the value block starts right after the definition.
    size_t definitionEnd = record + (version() == 2 ? 6 : 7) + content.cpts[0]->definition.size();
    // The CPT record is the last thing in the file, so even the longest cut loses one byte of the
    // third array. That is why each round expects a failure.
    for (size_t cut = record; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        Bytes bytes(whole.begin(), whole.begin() + cut);
        OpenedFile file;
        // The checksum is not verified because the bytes were cut after Build; the test is about
        // the record reader, not about the check on opening.
        ASSERT_EQ(file.Open(VEMO_FILE_TYPE, bytes, /*verifyCrc=*/false), VEMO_OK);
        TypeTreeHandle tree = nullptr;
        uint8_t* v[3] = {};
        uint16_t size = 0;
        VemoStatus status =
            VemoGetCPT(file.Handle(), 1, &tree, nullptr, &v[0], &v[1], &v[2], &size);
        EXPECT_EQ(status, VEMO_ERR_SYSTEM);
        // A cut inside the definition leaves no tree; a cut inside the value block leaves the
        // tree and the arrays read so far with the caller, and allocates no array the file
        // cannot fill.
        EXPECT_EQ(tree != nullptr, cut >= definitionEnd);
        // The size comes from the tree alone, so it is reported even when no value array could be
        // read.
        if (tree != nullptr) {
            EXPECT_EQ(size, 25);
        }
        // One byte precedes the arrays, hence the minus 1. A cut 26 bytes after the definition
        // leaves 25 / 25 = 1 array, a cut at 50 still 49 / 25 = 1, and at 51 there are 2. The
        // condition keeps the unsigned subtraction from wrapping when the cut is at or before the
        // definition's end.
        size_t arraysInFile = cut > definitionEnd ? (cut - definitionEnd - 1) / 25 : 0;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(v[i] != nullptr, i < arraysInFile) << i;
        if (tree != nullptr) VemoFreeTypeTree(tree);
        for (uint8_t* array : v) VemoFreeByteArray(array);
        EXPECT_EQ(TypeTreeRegistryHead(), nullptr);
    }
}

TEST_P(BadInputTest, BadCodesAndEnormousCounts) {
    struct Case {
        const char* what;
        TypeDefinition def;
    };
    std::vector<Case> cases;
    cases.push_back({"unknown code deep inside", TypeDefinition(version())});
    // The bad code comes after a structure, a member and a nested structure have been read, so a
    // half-built tree has to be torn down.
    cases.back()
        .def.Struct("s", 2)
        .Scalar("a", VEMO_TYPE_UNSIGNED_CHAR)
        .Struct("t", 1)
        .Node("x", 255);
    cases.push_back({"structure declaring 65535 members", TypeDefinition(version())});
    // Two members follow where 65535 are declared, so the reader must stop by itself instead of
    // relying on the count.
    cases.back().def.Struct("s", 0xFFFF).Scalar("a", VEMO_TYPE_UNSIGNED_CHAR).Scalar("b", 2);
    cases.push_back({"array far too large", TypeDefinition(version())});
    // Code 6 takes 2 bytes, so the inner array alone would need 65535 x 2 = 131070 bytes, more
    // than a 16-bit size can hold.
    cases.back().def.Struct("s", 1).Array("a", 0xFFFF).Array("", 0xFFFF).Scalar("", 6);
    cases.push_back({"structure with nothing after it", TypeDefinition(version())});
    cases.back().def.Struct("s", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenedFile file;
        ASSERT_EQ(file.Open(types_test::OneNvt(version(), c.def.Data())), VEMO_OK);
        TypeTreeHandle tree = nullptr;
        // Only failure is required, not a particular status, because the cases break in different
        // ways.
        EXPECT_NE(VemoGetNVT(file.Handle(), 1, &tree), VEMO_OK);
        EXPECT_EQ(tree, nullptr);
        EXPECT_EQ(TypeTreeRegistryHead(), nullptr);
    }
}

TEST(BadInputDepth, DeeplyNestedDefinitionIsHandled) {
    TypeDefinition def(5);
    // Each structure has the next one as its only member. A reader or a free that recursed per
    // level would need 20001 levels of stack.
    for (int i = 0; i < 20000; ++i) def.Struct("s", 1);
    def.Scalar("leaf", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits());
    OpenedFile file;
    ASSERT_EQ(file.Open(types_test::OneNvt(5, def.Data())), VEMO_OK);
    TypeTreeHandle tree = nullptr;
    // Both a complete tree and a refusal are accepted; what counts is that the call returns and
    // nothing stays registered.
    if (VemoGetNVT(file.Handle(), 1, &tree) == VEMO_OK) {
        EXPECT_EQ(VemoFreeTypeTree(tree), VEMO_OK);
    }
    EXPECT_EQ(TypeTreeRegistryHead(), nullptr);
}

TEST_P(BadInputTest, EnumerationSetMemberLimit) {
    std::vector<StoredEnumMember> members;
    for (int i = 0; i < 256; ++i)
        members.push_back({static_cast<uint8_t>(i), "m" + std::to_string(i)});
    TypeFileContent content;
    content.formatVersion = version();
    content.enumSets.push_back(StoredEnumSet("full", "f", members));
    // Drops m255, which leaves 255 members, the largest set that can be selected.
    members.pop_back();
    content.enumSets.push_back(StoredEnumSet("most", "g", members));
    StoredEnumSet huge("huge", "h", {{1, "a"}});
    // Only one member is stored. The expected VEMO_ERR_INTERNAL, and not the VEMO_ERR_SYSTEM of a
    // read past the end, shows that the count itself is refused.
    huge.declaredCount = 0xFFFF;
    content.enumSets.push_back(huge);
    OpenedFile file;
    ASSERT_EQ(file.Open(content), VEMO_OK);
    FileInfoHandle h = file.Handle();
    uint16_t count = 0;
    // More than a selection holds: refused as damaged, nothing selected.
    EXPECT_EQ(VemoSelectEnumSet(h, 1, nullptr, nullptr, nullptr, nullptr), VEMO_ERR_INTERNAL);
    EXPECT_EQ(VemoGetEnumMemberCount(h, &count), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(VemoSelectEnumSetByTag(h, "huge", nullptr), VEMO_ERR_INTERNAL);
    EXPECT_EQ(VemoGetEnumMemberCount(h, &count), VEMO_ERR_SEQUENCE);
    ASSERT_EQ(VemoSelectEnumSet(h, 2, nullptr, nullptr, nullptr, nullptr), VEMO_OK);
    EXPECT_EQ(VemoGetEnumMemberCount(h, &count), VEMO_OK);
    EXPECT_EQ(count, 255);
    uint8_t value = 0;
    // m254 is the last member of the set, so finding it shows that the selection was filled to its
    // end.
    EXPECT_EQ(VemoGetEnumValue(h, "m254", &value), VEMO_OK);
    EXPECT_EQ(value, 254);
}

TEST_P(BadInputTest, DamagedEnumerationSetRecords) {
    TypeFileContent content;
    content.formatVersion = version();
    content.enumSets.push_back(StoredEnumSet("t", "f", {{1, "one"}, {2, "two"}}));
    TypeFileWriter writer(content);
    Bytes whole = writer.Build();
    uint32_t record = writer.Layout().enumSetRecords[0];
    // As the set is the last thing in the file, each cut takes away something the selection needs.
    for (size_t cut = record; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        OpenedFile file;
        ASSERT_EQ(file.Open(VEMO_FILE_TYPE, Bytes(whole.begin(), whole.begin() + cut),
                            /*verifyCrc=*/false),
                  VEMO_OK);
        EXPECT_EQ(VemoSelectEnumSet(file.Handle(), 1, nullptr, nullptr, nullptr, nullptr),
                  VEMO_ERR_SYSTEM);
        // With nothing selected, the sequence error comes even though the output pointer is null.
        EXPECT_EQ(VemoGetEnumMemberCount(file.Handle(), nullptr), VEMO_ERR_SEQUENCE);
    }
    // A member name offset past the end of the file.
    size_t firstMember = record + 4 + 2 + 2 + 2;
    // Ten bytes of the record precede its first member, and one byte of the member precedes the
    // name offset. This overwrites the full bytes, so it has to come after the loop that cuts
    // them.
    whole[firstMember + 1] = 0xFF;
    whole[firstMember + 2] = 0xFF;
    OpenedFile file;
    ASSERT_EQ(file.Open(VEMO_FILE_TYPE, whole, /*verifyCrc=*/false), VEMO_OK);
    EXPECT_EQ(VemoSelectEnumSet(file.Handle(), 1, nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_SYSTEM);
}

TEST_P(BadInputTest, UnsortedNameIndexEndsTheSearchEarly) {
    TypeFileContent content;
    content.formatVersion = version();
    for (const char* name : {"a", "b", "c"}) {
        TypeDefinition def(version());
        def.Scalar(name, VEMO_TYPE_UNSIGNED_CHAR, TypeLimits());
        content.nvts.push_back(StoredTypeRecord(def.Data()));
    }
    content.unsortedNameIndex = true;  // c, b, a
    OpenedFile file;
    ASSERT_EQ(file.Open(content), VEMO_OK);
    TypeTreeHandle tree = nullptr;
    uint16_t entry = 0;
    // "a" is stored, but the index begins with "c", which sorts after it, so the search gives up
    // there. "c" itself is found at once.
    EXPECT_EQ(VemoGetNVTByName(file.Handle(), "SNVTa", &entry, &tree), VEMO_ERR_NOT_FOUND);
    ASSERT_EQ(VemoGetNVTByName(file.Handle(), "SNVTc", &entry, &tree), VEMO_OK);
    // The entry is the NVT's number in the file, 3 for the third one added, not its place in the
    // name index, which is first.
    EXPECT_EQ(entry, 3);
    VemoFreeTypeTree(tree);
}

TEST_P(BadInputTest, CountsThatDoNotFitTheFileRefuseToOpen) {
    // Compared with a baseline rather than zero, so files registered elsewhere do not disturb the
    // check.
    const size_t before = RegisteredFileCount();
    struct Case {
        size_t count;  // 0 to 2 counts, 3 to 5 unindexed counts
        uint16_t value;
        VemoStatus status;
    };
    std::vector<Case> cases = {
        {0, 0xFFFF, VEMO_ERR_SYSTEM}, {1, 30000, VEMO_ERR_SYSTEM}, {2, 0x8000, VEMO_ERR_SYSTEM}};
    // Unindexed counts are patched only from version 4 on. RichFile has two NVTs, so 3 unindexed
    // ones contradict the file's own count and give an internal error, while the oversized counts
    // above fail as reads.
    if (version() >= 4) {
        cases.push_back({3, 3, VEMO_ERR_INTERNAL});  // more unindexed entries than entries
        cases.push_back({5, 0xFFFF, VEMO_ERR_INTERNAL});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TypeFileWriter writer(RichFile(version()));
        writer.PatchCount(c.count, c.value);
        OpenedFile file;
        EXPECT_EQ(file.Open(VEMO_FILE_TYPE, writer.Build()), c.status);
        // A refused file must yield no handle and must not stay in the registry.
        EXPECT_EQ(file.Handle(), nullptr);
        EXPECT_EQ(RegisteredFileCount(), before);
    }
}

TEST(BadInputValues, ValueArraysBeyondTheFileAreNotAllocated) {
    // A CPT of 60000 bytes whose value block is missing.
    TypeDefinition def(5);
    // 30000 elements of 2 bytes make 60000, which still fits a 16-bit size, so the definition is
    // valid and the failure can come only from the values.
    def.Array("big", 30000).Scalar("", VEMO_TYPE_UNSIGNED_LONG, TypeLimits());
    TypeDefinition root(5);
    // An array cannot be the root of a tree, so it is wrapped as the only member of a structure.
    root.Struct("s", 1).Raw(def.Data());
    TypeFileContent content;
    content.formatVersion = 5;
    content.cpts.push_back(StoredTypeRecord(root.Data(), {0x0B}));
    OpenedFile file;
    ASSERT_EQ(file.Open(content), VEMO_OK);
    TypeTreeHandle tree = nullptr;
    uint8_t* v[4] = {};
    uint16_t size = 0;
    EXPECT_EQ(VemoGetCPTEx(file.Handle(), 1, &tree, nullptr, &v[0], &v[1], &v[2], &v[3], &size),
              VEMO_ERR_SYSTEM);
    EXPECT_EQ(size, 60000);
    for (uint8_t* array : v) EXPECT_EQ(array, nullptr);
    // The definition was read completely, so despite the error status the caller owns the tree and
    // has to free it.
    EXPECT_EQ(VemoFreeTypeTree(tree), VEMO_OK);
}

}  // namespace
