// Decoding stored type definitions into trees: names, info fields, range flags, factors,
// invalid values, every container kind and the hiding of the extended codes.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "testing/open_file.h"
#include "tests/types/type_file_fixture.h"

namespace {

using types_test::FetchNvt;
using types_test::OneNvt;
using vemo_testing::DetailedNode;
using vemo_testing::OpenedFile;
using vemo_writer::Bounds;
using vemo_writer::Flags;
using vemo_writer::NodeInfo;
using vemo_writer::StoredRange;
using vemo_writer::TypeDefinition;
using vemo_writer::TypeLimits;

// Builds stored type definitions byte by byte, decodes them through an open file and compares the
// resulting tree. Decode wraps one definition in a file of the version under test, opens it and
// fetches the entry as a flat list of nodes, each parent before its members, with the root at
// index 0. The tests index into that list, so an added or dropped node shifts the ones behind it.
// An array contributes a single element node, whatever its count. Several definitions put a plain
// member after the part under test: it decodes correctly only if the decoder read exactly as many
// bytes as were stored.
class DecoderTest : public ::testing::TestWithParam<uint8_t> {
  protected:
    uint8_t version() const { return GetParam(); }

    // Decodes a one-NVT file, optionally declaring the extended codes first.
    std::vector<DetailedNode> Decode(const TypeDefinition& def, VemoStatus* status,
                                     bool aware = false) {
        OpenedFile file;
        // Opening must succeed even for definitions that are refused later, so a refusal is known
        // to come from the fetch.
        EXPECT_EQ(file.Open(OneNvt(version(), def.Data())), VEMO_OK);
        // The codes have to be declared before the fetch, as the decoder otherwise replaces them
        // with older types.
        if (aware) {
            EXPECT_EQ(VemoExtendedDataTypeAware(file.Handle(), VEMO_TYPE_UNSIGNED_QUAD), VEMO_OK);
            EXPECT_EQ(VemoExtendedDataTypeAware(file.Handle(), VEMO_TYPE_DOUBLE_FLOAT), VEMO_OK);
        }
        // Entries count from 1, and this file has just the one.
        return FetchNvt(file.Handle(), 1, status);
    }
    std::vector<DetailedNode> Decode(const TypeDefinition& def, bool aware = false) {
        // Starting from an error makes a fetch that never sets the status fail the check.
        VemoStatus status = VEMO_ERR_INTERNAL;
        std::vector<DetailedNode> nodes = Decode(def, &status, aware);
        EXPECT_EQ(status, VEMO_OK);
        return nodes;
    }
};

// Every DecoderTest case runs once for each format version from 2 to 5.
INSTANTIATE_TEST_SUITE_P(FormatVersions, DecoderTest, ::testing::Values(2, 3, 4, 5));

TEST_P(DecoderTest, RootScalarCarriesPrefixedNameInfoAndRange) {
    TypeDefinition def(version());
    // The numbers differ in every field, so a mix-up between the three byte and value pairs would
    // show.
    NodeInfo info{7, 0x123456, 8, 0xABCDEF, 9, 0x000102};
    def.Scalar("temp", VEMO_TYPE_UNSIGNED_CHAR, Bounds(0x05, 0xF0), info);
    std::vector<DetailedNode> nodes = Decode(def);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].type, VEMO_TYPE_UNSIGNED_CHAR);
    // The root's stored name "temp" gets the prefix; the members in the tests below keep their
    // plain names.
    EXPECT_EQ(nodes[0].name, "SNVTtemp");
    EXPECT_EQ(nodes[0].size, 1);
    EXPECT_EQ(nodes[0].infoByte1, 7);
    EXPECT_EQ(nodes[0].infoValue1, 0x123456u);
    EXPECT_EQ(nodes[0].minimum, 5);
    // 0xF0 is 240 as an unsigned byte; a signed reading would give -16.
    EXPECT_EQ(nodes[0].maximum, 240);
    // When the flags announce no factors, the defaults are 1, 0 and 0.
    EXPECT_EQ(nodes[0].factorA, 1);
    EXPECT_EQ(nodes[0].factorB, 0);
    EXPECT_EQ(nodes[0].factorC, 0);
    EXPECT_EQ(nodes[0].invalidSet, 0);
}

struct IntegerCase {
    uint8_t code;
    StoredRange range;
    int32_t minimum;
    int32_t maximum;
    uint16_t size;
};

TEST_P(DecoderTest, IntegerRangeFlagsAndWidths) {
    // The flag byte can replace a stored bound. For the minimum, bit 6 means -1, bit 5 means 0 and
    // bit 7 the type's lowest value; for the maximum, bit 3 means 0 and bit 4 the highest. 0xE0
    // sets bits 7, 6 and 5, and bit 6 wins, giving -1. 0xA0 leaves bits 7 and 5, giving 0. 0x18
    // sets bits 4 and 3, and bit 3 wins, so the maximum is 0 and not 127.
    const IntegerCase cases[] = {
        {VEMO_TYPE_SIGNED_CHAR, Bounds(-128, 5), -128, 5, 1},
        {VEMO_TYPE_UNSIGNED_CHAR, Bounds(128, 200), 128, 200, 1},
        {VEMO_TYPE_SIGNED_SHORT, TypeLimits(), -128, 127, 1},
        {VEMO_TYPE_UNSIGNED_SHORT, TypeLimits(), 0, 255, 1},
        {VEMO_TYPE_SIGNED_LONG, Flags(0xA8), 0, 0, 2},  // neither bound read
        {VEMO_TYPE_SIGNED_LONG, TypeLimits(), -32768, 32767, 2},
        {VEMO_TYPE_SIGNED_LONG, Bounds(-300, 3000), -300, 3000, 2},
        {VEMO_TYPE_UNSIGNED_LONG, TypeLimits(), 0, 65535, 2},
        {VEMO_TYPE_UNSIGNED_LONG, Bounds(40000, 65000), 40000, 65000, 2},
        {VEMO_TYPE_SIGNED_QUAD, TypeLimits(), INT32_MIN, INT32_MAX, 4},
        {VEMO_TYPE_SIGNED_QUAD, Bounds(-100000, 100000), -100000, 100000, 4},
        // Minimum: bit 6 before bit 5 before bit 7; maximum: bit 3 before bit 4.
        {VEMO_TYPE_SIGNED_CHAR, Bounds(0, 9, 0xE0), -1, 9, 1},
        {VEMO_TYPE_SIGNED_CHAR, Bounds(0, 9, 0xA0), 0, 9, 1},
        {VEMO_TYPE_SIGNED_CHAR, Bounds(3, 0, 0x18), 3, 0, 1},
    };
    for (const IntegerCase& c : cases) {
        // The trace names the failing row. The casts are needed because a uint8_t would be printed
        // as a character.
        SCOPED_TRACE(testing::Message()
                     << "code " << int(c.code) << " flags " << int(c.range.flags));
        TypeDefinition def(version());
        def.Scalar("v", c.code, c.range);
        std::vector<DetailedNode> nodes = Decode(def);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].type, c.code);
        EXPECT_EQ(nodes[0].minimum, c.minimum);
        EXPECT_EQ(nodes[0].maximum, c.maximum);
        EXPECT_EQ(nodes[0].size, c.size);
    }
}

TEST_P(DecoderTest, FactorsAreReadAsTheFlagsAnnounce) {
    // Flags 0x04: the range part is flags, minimum, maximum, factorA; a member after it must
    // still decode, so nothing more or less was read.
    TypeDefinition def(version());
    // 0x97 sets bits 7 and 4, which put the type limits in place of both bounds, and the low three
    // bits, which announce all three factors.
    def.Struct("s", 2)
        .Scalar("a", VEMO_TYPE_UNSIGNED_CHAR, Bounds(1, 2, 0x04).Factors(10))
        .Scalar("b", VEMO_TYPE_UNSIGNED_LONG, Flags(0x97).Factors(3, 0xFFFE, 7));
    std::vector<DetailedNode> nodes = Decode(def);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].minimum, 1);
    EXPECT_EQ(nodes[1].maximum, 2);
    EXPECT_EQ(nodes[1].factorA, 10);
    // A factor that is not announced keeps its default.
    EXPECT_EQ(nodes[1].factorB, 0);
    EXPECT_EQ(nodes[2].factorA, 3);
    // The factor comes back as the unsigned 0xFFFE, not as -2.
    EXPECT_EQ(nodes[2].factorB, 0xFFFE);
    EXPECT_EQ(nodes[2].factorC, 7);
    EXPECT_EQ(nodes[2].maximum, 65535);
}

TEST_P(DecoderTest, InvalidValuesFromFormatVersionThree) {
    // The writer stores the invalid flag (and value) only from format version 3; a member
    // behind the scalar decodes correctly only if the decoder agrees.
    TypeDefinition def(version());
    // Member b has no invalid value, which shows that the mark on a does not carry over to the
    // next member.
    def.Struct("s", 3)
        .Scalar("a", VEMO_TYPE_SIGNED_QUAD, TypeLimits().Invalid(0x7FFFFFFF))
        .Scalar("b", VEMO_TYPE_UNSIGNED_CHAR, Bounds(1, 2))
        .Scalar("c", VEMO_TYPE_SIGNED_CHAR, Bounds(-5, 5).Invalid(0x80));
    std::vector<DetailedNode> nodes = Decode(def);
    ASSERT_EQ(nodes.size(), 4u);
    bool stored = version() >= 3;
    EXPECT_EQ(nodes[1].invalidSet, stored ? 1 : 0);
    // The value is compared only where it was stored; version 2 leaves the flag clear.
    if (stored) {
        EXPECT_EQ(nodes[1].invalidValue, 0x7FFFFFFFu);
    }
    EXPECT_EQ(nodes[2].invalidSet, 0);
    EXPECT_EQ(nodes[2].minimum, 1);
    EXPECT_EQ(nodes[2].maximum, 2);
    EXPECT_EQ(nodes[3].invalidSet, stored ? 1 : 0);
    EXPECT_EQ(nodes[3].minimum, -5);
    // 4 + 1 + 1 bytes. Invalid values belong to the description and add nothing to the size of the
    // data, so the sum is the same in every version.
    EXPECT_EQ(nodes[0].size, 6);
}

TEST_P(DecoderTest, FloatRanges) {
    struct Case {
        uint8_t flags;
        double minimum, maximum;      // stored
        double expectMin, expectMax;  // decoded
    };
    // Floats rank the flag bits in another order than integers. 0xE8 sets bits 7, 6, 5 and 3: bit
    // 7 wins and gives -FLT_MAX, where an integer would take -1 from bit 6. 0x38 sets bits 5, 4
    // and 3: the minimum is 0, and for the maximum bit 4 beats bit 3 and gives FLT_MAX, where an
    // integer would get 0.
    const Case cases[] = {
        {0x90, 0, 0, -FLT_MAX, FLT_MAX}, {0x00, -2.5, 1e10, -2.5, 1e10},
        {0xE8, 0, 0, -FLT_MAX, 0.0},  // floats: bit 7 first; bit 4 before bit 3 (unset here)
        {0x60, 0, 4.0, -1.0, 4.0},       {0x38, 0, 0, 0.0, FLT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flags));
        TypeDefinition def(version());
        def.Scalar("f", VEMO_TYPE_FLOAT, Bounds(c.minimum, c.maximum, c.flags));
        std::vector<DetailedNode> nodes = Decode(def);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].type, VEMO_TYPE_FLOAT);
        EXPECT_EQ(nodes[0].size, 4);
        // The expected values are narrowed to float, the four-byte width of this type.
        EXPECT_EQ(nodes[0].floatMinimum, static_cast<float>(c.expectMin));
        EXPECT_EQ(nodes[0].floatMaximum, static_cast<float>(c.expectMax));
    }
}

TEST_P(DecoderTest, BitfieldRangesFollowWidthAndSign) {
    TypeDefinition def(version());
    // Type limits of a bitfield come from its width: 3 bits give 0 to 7 unsigned and -4 to 3
    // signed, and a single signed bit gives -1 to 0.
    def.Struct("bits", 4)
        .Bitfield("u3", false, 0, 3, TypeLimits())
        .Bitfield("s3", true, 3, 3, TypeLimits())
        .Bitfield("s1", true, 6, 1, TypeLimits())
        .Bitfield("r", true, 0, 4, Bounds(-2, 6));
    std::vector<DetailedNode> nodes = Decode(def);
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[1].minimum, 0);
    EXPECT_EQ(nodes[1].maximum, 7);
    EXPECT_EQ(nodes[1].width, 3);
    EXPECT_EQ(nodes[1].isSigned, 0u);
    EXPECT_EQ(nodes[2].minimum, -4);
    EXPECT_EQ(nodes[2].maximum, 3);
    EXPECT_EQ(nodes[2].bitOffset, 3);
    EXPECT_EQ(nodes[2].isSigned, 1u);
    EXPECT_EQ(nodes[3].minimum, -1);
    EXPECT_EQ(nodes[3].maximum, 0);
    EXPECT_EQ(nodes[4].minimum, -2);  // signed bounds are read as signed bytes
    EXPECT_EQ(nodes[4].maximum, 6);
    // The first three share one byte; the fourth starts a new one.
    EXPECT_EQ(nodes[0].size, 2);
}

TEST_P(DecoderTest, EnumerationReferenceAndUnion) {
    TypeDefinition def(version());
    def.Union("u", 3)
        .Enum("e", 0x11, 0x2233, Bounds(-3, 0, 0x10))
        .Reference("r", 4, 0x0102, 6)
        .Scalar("x", VEMO_TYPE_UNSIGNED_LONG, TypeLimits());
    std::vector<DetailedNode> nodes = Decode(def);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].type, VEMO_TYPE_UNION);
    EXPECT_EQ(nodes[0].count, 3);
    // A union is as large as its largest member, here the reference with its 6 bytes.
    EXPECT_EQ(nodes[0].size, 6);
    EXPECT_EQ(nodes[1].type, VEMO_TYPE_ENUM);
    EXPECT_EQ(nodes[1].enumByte, 0x11);
    EXPECT_EQ(nodes[1].enumWord, 0x2233);
    EXPECT_EQ(nodes[1].minimum, -3);
    // Flag 0x10 sets bit 4, so the stored 0 is ignored and the highest value of a signed byte is
    // used.
    EXPECT_EQ(nodes[1].maximum, 127);
    EXPECT_EQ(nodes[2].type, VEMO_TYPE_REFERENCE);
    EXPECT_EQ(nodes[2].refScope, 4);
    EXPECT_EQ(nodes[2].refNvtIndex, 0x0102);
    // The reference stays unresolved in the tree, so its size can only be the one written in the
    // definition.
    EXPECT_EQ(nodes[2].size, 6);
    // All members of a union start at the same place; the root is covered by the loop as well.
    for (const DetailedNode& member : nodes) EXPECT_EQ(member.offset, 0);
}

TEST_P(DecoderTest, ArraysAndNestedStructures) {
    // An array's element is stored without a name.
    TypeDefinition def(version());
    def.Struct("outer", 3)
        .Scalar("a", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits())
        .Array("list", 3)
        .Scalar("", VEMO_TYPE_UNSIGNED_LONG, Bounds(1, 9))
        .Struct("inner", 0)  // a declared count of 0 still takes one member
        .Array("grid", 2)
        .Array("", 2)
        .Scalar("", VEMO_TYPE_SIGNED_CHAR, TypeLimits());
    std::vector<DetailedNode> nodes = Decode(def);
    // The eight nodes are outer, a, list, its element, inner, grid, the nested array and its
    // element.
    ASSERT_EQ(nodes.size(), 8u);
    // a takes 1 byte, list 3 times 2, and inner 4, from a grid of 2 by 2 single bytes: 11 in all.
    EXPECT_EQ(nodes[0].size, 1 + 6 + 4);
    EXPECT_EQ(nodes[2].type, VEMO_TYPE_ARRAY);
    EXPECT_EQ(nodes[2].count, 3);
    EXPECT_EQ(nodes[2].size, 6);
    EXPECT_EQ(nodes[3].type, VEMO_TYPE_UNSIGNED_LONG);
    // The element takes the array's name with the last index, count - 1.
    EXPECT_EQ(nodes[3].name, "list[2]");
    EXPECT_EQ(nodes[3].maximum, 9);
    EXPECT_EQ(nodes[4].name, "inner");
    // The count is reported as stored, although the structure does hold a member.
    EXPECT_EQ(nodes[4].count, 0);
    // inner begins after the 1 byte of a and the 6 of list.
    EXPECT_EQ(nodes[4].offset, 7);
    EXPECT_EQ(nodes[5].name, "grid");
    EXPECT_EQ(nodes[5].size, 4);
    EXPECT_EQ(nodes[7].type, VEMO_TYPE_SIGNED_CHAR);
}

TEST_P(DecoderTest, DoubleMemberWithAndWithoutAwareness) {
    TypeDefinition def(version());
    def.Struct("s", 2)
        .Scalar("a", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits())
        .Scalar("d", VEMO_TYPE_DOUBLE_FLOAT, Bounds(-2.0, 1e300), NodeInfo{5, 6});
    std::vector<DetailedNode> hidden = Decode(def);
    ASSERT_EQ(hidden.size(), 4u);
    // One byte for a and eight for the double. Hiding the type must not change the size.
    EXPECT_EQ(hidden[0].size, 9);
    EXPECT_EQ(hidden[2].type, VEMO_TYPE_ARRAY);
    EXPECT_EQ(hidden[2].name, "d");
    // Eight one-byte elements stand in for the double, so a program that knows only the older
    // codes still sees the right layout.
    EXPECT_EQ(hidden[2].count, 8);
    EXPECT_EQ(hidden[2].infoByte1, 5);  // the stored info goes to the outer node
    EXPECT_EQ(hidden[3].type, VEMO_TYPE_UNSIGNED_SHORT);
    EXPECT_EQ(hidden[3].minimum, 0);
    EXPECT_EQ(hidden[3].maximum, 255);
    EXPECT_EQ(hidden[3].infoByte1, 0);

    // With the codes declared there is one node less, as the array and its element give way to the
    // scalar itself.
    std::vector<DetailedNode> shown = Decode(def, true);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].type, VEMO_TYPE_DOUBLE_FLOAT);
    EXPECT_EQ(shown[2].size, 8);
    EXPECT_EQ(shown[2].floatMinimum, -2.0);
    // 1e300 is far beyond the range of a float, so the bounds must have been kept in double
    // precision.
    EXPECT_EQ(shown[2].floatMaximum, 1e300);
}

TEST_P(DecoderTest, DoubleRootAndElementWithoutAwareness) {
    TypeDefinition root(version());
    root.Scalar("dbl", VEMO_TYPE_DOUBLE_FLOAT, TypeLimits(), NodeInfo{3, 0x040506});
    std::vector<DetailedNode> hidden = Decode(root);
    // A root cannot be a bare array, a case that is refused further down, so a hidden double at
    // the root is wrapped in a structure with one member called "data".
    ASSERT_EQ(hidden.size(), 3u);
    EXPECT_EQ(hidden[0].type, VEMO_TYPE_STRUCT);
    EXPECT_EQ(hidden[0].name, "SNVTdbl");
    EXPECT_EQ(hidden[0].size, 8);
    EXPECT_EQ(hidden[0].infoByte1, 3);  // the stored info goes to the outer structure
    EXPECT_EQ(hidden[0].infoValue1, 0x040506u);
    EXPECT_EQ(hidden[1].type, VEMO_TYPE_ARRAY);
    EXPECT_EQ(hidden[1].name, "data");
    EXPECT_EQ(hidden[1].count, 8);
    EXPECT_EQ(hidden[1].infoByte1, 0);
    EXPECT_EQ(hidden[1].infoValue1, 0u);
    EXPECT_EQ(hidden[2].name, "data[7]");

    std::vector<DetailedNode> shown = Decode(root, true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, VEMO_TYPE_DOUBLE_FLOAT);
    // For a double the type limits are those of the double, not of the float.
    EXPECT_EQ(shown[0].floatMinimum, -DBL_MAX);
    EXPECT_EQ(shown[0].floatMaximum, DBL_MAX);

    // The element of an array becomes a structure too: an array cannot hold a bare array.
    TypeDefinition element(version());
    element.Struct("s", 1).Array("pair", 2).Scalar("", VEMO_TYPE_DOUBLE_FLOAT, TypeLimits());
    std::vector<DetailedNode> nodes = Decode(element);
    // The nodes are s, pair, the wrapping structure, its data array and that array's element.
    ASSERT_EQ(nodes.size(), 5u);
    // Two doubles of 8 bytes each.
    EXPECT_EQ(nodes[1].size, 16);
    EXPECT_EQ(nodes[2].type, VEMO_TYPE_STRUCT);
    EXPECT_EQ(nodes[3].name, "data");
}

TEST_P(DecoderTest, UnsignedQuadWithAndWithoutAwareness) {
    TypeDefinition def(version());
    // The maximum of 4000000000 lies above INT32_MAX, 2147483647, so it could not be shown
    // truthfully once the member appears as a signed quad. The decoder then reports the full
    // signed range instead.
    def.Struct("s", 2)
        .Scalar("q", VEMO_TYPE_UNSIGNED_QUAD,
                Bounds(10, 4000000000.0, 0x07).Factors(5, 6, 7).Invalid(0xFFFFFFFF))
        .Scalar("t", VEMO_TYPE_UNSIGNED_CHAR, Bounds(3, 4));
    std::vector<DetailedNode> hidden = Decode(def);
    ASSERT_EQ(hidden.size(), 3u);
    EXPECT_EQ(hidden[1].type, VEMO_TYPE_SIGNED_QUAD);
    EXPECT_EQ(hidden[1].minimum, INT32_MIN);
    EXPECT_EQ(hidden[1].maximum, INT32_MAX);
    EXPECT_EQ(hidden[1].factorA, 1);  // the stored factors are dropped with the range
    EXPECT_EQ(hidden[1].factorB, 0);
    EXPECT_EQ(hidden[1].factorC, 0);
    // The invalid value is dropped together with the range and the factors.
    EXPECT_EQ(hidden[1].invalidSet, 0);
    EXPECT_EQ(hidden[2].minimum, 3);  // the dropped range part was read in full

    std::vector<DetailedNode> shown = Decode(def, true);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].type, VEMO_TYPE_UNSIGNED_QUAD);
    EXPECT_EQ(shown[1].minimum, 10);
    // The cast undoes a signed 32-bit reading, in which 4000000000 would appear as -294967296.
    EXPECT_EQ(static_cast<uint32_t>(shown[1].maximum), 4000000000u);
    EXPECT_EQ(shown[1].factorA, 5);
    EXPECT_EQ(shown[1].factorC, 7);
    // Awareness does not change what the file holds: version 2 stores no invalid value, so none is
    // reported.
    EXPECT_EQ(shown[1].invalidSet, version() >= 3 ? 1 : 0);

    TypeDefinition limits(version());
    limits.Scalar("q", VEMO_TYPE_UNSIGNED_QUAD, TypeLimits());
    std::vector<DetailedNode> full = Decode(limits, true);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].minimum, 0);
    // The highest unsigned value has all 32 bits set, which is -1 when read as signed.
    EXPECT_EQ(static_cast<uint32_t>(full[0].maximum), 0xFFFFFFFFu);
}

TEST_P(DecoderTest, RefusedDefinitionsLeaveNoTree) {
    struct Case {
        const char* what;
        TypeDefinition def;
        VemoStatus status;
    };
    // Each case is added with an empty definition, which is then filled in place through back().
    std::vector<Case> cases;
    // An unknown type code yields an internal error, while known codes in a place that is not
    // allowed yield a parameter error.
    cases.push_back({"unknown code 17", TypeDefinition(version()), VEMO_ERR_INTERNAL});
    cases.back().def.Node("x", 17).Raw({0x90});
    cases.push_back({"unknown code 0", TypeDefinition(version()), VEMO_ERR_INTERNAL});
    // The bad code sits in a member here, and the structure decoded before it must be discarded
    // too.
    cases.back().def.Struct("s", 1).Node("x", 0).Raw({0x90});
    cases.push_back({"array as root", TypeDefinition(version()), VEMO_ERR_PARAMETER});
    cases.back().def.Array("a", 2).Scalar("", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits());
    cases.push_back({"bitfield as root", TypeDefinition(version()), VEMO_ERR_PARAMETER});
    cases.back().def.Bitfield("b", false, 0, 3, TypeLimits());
    cases.push_back({"bitfield in a union", TypeDefinition(version()), VEMO_ERR_PARAMETER});
    // The same field is accepted in a structure; only the parent is wrong here.
    cases.back().def.Union("u", 1).Bitfield("b", false, 0, 3, TypeLimits());
    cases.push_back({"bitfield past its byte", TypeDefinition(version()), VEMO_ERR_PARAMETER});
    // Offset 5 plus width 4 ends at bit 9, one past the 8 bits of the byte.
    cases.back().def.Struct("s", 1).Bitfield("b", false, 5, 4, TypeLimits());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from success makes a fetch that never sets the status fail the comparison
        // below.
        VemoStatus status = VEMO_OK;
        EXPECT_TRUE(Decode(c.def, &status).empty());
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
