// Node values: reading and writing the value of the node a walk stands on in a value image,
// by base type code, bitfield position, array element and graft, with scaling and limits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "core/type_names.h"
#include "tests/types/type_tree_fixture.h"

namespace types_test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Read {
    VemoStatus status = VEMO_OK;
    double raw = 0;
    double scaled = 0;
    uint32_t flags = 0;
};

Read ReadValue(TypeTreeHandle tree, const Bytes& image) {
    Read r;
    r.status = VemoReadNodeValue(tree, image.data(), static_cast<uint32_t>(image.size()), &r.raw,
                                 &r.scaled, &r.flags);
    return r;
}

VemoStatus WriteValue(TypeTreeHandle tree, Bytes& image, double value, uint32_t scaled = 0) {
    return VemoWriteNodeValue(tree, image.data(), static_cast<uint32_t>(image.size()), value,
                              scaled);
}

// The bytes of a value of a leaf code.
size_t ValueBytes(uint32_t type) {
    return ValueSizeOf(type);
}

// Positions the walk on the node the path names and reads it, so the value calls take it.
void StandOn(TypeTreeHandle tree, const char* path) {
    ASSERT_EQ(VemoFindTypeTreeNode(tree, 0, path), VEMO_OK) << path;
    ASSERT_EQ(ReadWalkedNode(tree, nullptr), VEMO_ERR_INCOMPLETE) << path;
}

// A one-node tree of a scalar or enumeration code with these limits, and optionally factors.
void BuildScalar(Tree& t, uint32_t type, int32_t minimum, int32_t maximum, uint32_t a = 1,
                 uint32_t b = 0, uint32_t c = 0) {
    ASSERT_EQ(t.Node(type, "v"), VEMO_ERR_INCOMPLETE);
    if (type == VEMO_TYPE_ENUM) {
        ASSERT_EQ(VemoSetEnumDetails(t.handle, 0, 0, minimum, maximum), VEMO_OK);
    } else {
        ASSERT_EQ(VemoSetScalarDetails(t.handle, minimum, maximum, a, b, c), VEMO_OK);
    }
}

void BuildFloat(Tree& t, uint32_t type, double minimum, double maximum) {
    ASSERT_EQ(t.Node(type, "f"), VEMO_ERR_INCOMPLETE);
    if (type == VEMO_TYPE_FLOAT) {
        ASSERT_EQ(VemoSetFloatDetails(t.handle, float(minimum), float(maximum)), VEMO_OK);
    } else {
        ASSERT_EQ(VemoSetDoubleFloatDetails(t.handle, minimum, maximum), VEMO_OK);
    }
}

// Every integer code with its limits: the limits and 0 round-trip, one past either limit is
// refused and leaves the image as it was.
TEST(NodeValue, IntegersRoundTripAtTheirLimitsAndRefuseOnePast) {
    struct Case {
        uint32_t type;
        int32_t minimum, maximum;
        double low, high;  // the limits as values (code 15's as unsigned)
    };
    const Case cases[] = {
        {VEMO_TYPE_SIGNED_CHAR, -128, 127, -128, 127},
        {VEMO_TYPE_UNSIGNED_CHAR, 0, 255, 0, 255},
        {VEMO_TYPE_SIGNED_SHORT, -128, 127, -128, 127},
        {VEMO_TYPE_UNSIGNED_SHORT, 0, 255, 0, 255},
        {VEMO_TYPE_SIGNED_LONG, -32768, 32767, -32768, 32767},
        {VEMO_TYPE_UNSIGNED_LONG, 0, 65535, 0, 65535},
        {VEMO_TYPE_ENUM, -1, 6, -1, 6},
        {VEMO_TYPE_SIGNED_QUAD, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
        {VEMO_TYPE_UNSIGNED_QUAD, 0, -1, 0, 4294967295.0},
        {VEMO_TYPE_SIGNED_LONG, -200, 200, -200, 200},  // limits inside the field
        {VEMO_TYPE_UNSIGNED_QUAD, 10, -2, 10, 4294967294.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.type << " " << c.low << ".." << c.high);
        Tree t;
        BuildScalar(t, c.type, c.minimum, c.maximum);
        StandOn(t.handle, nullptr);
        Bytes image(ValueBytes(c.type), 0x5A);
        for (double v : {c.low, c.high, 0.0}) {
            if (v < c.low || v > c.high) continue;
            EXPECT_EQ(WriteValue(t.handle, image, v), VEMO_ERR_INCOMPLETE) << v;
            Read r = ReadValue(t.handle, image);
            EXPECT_EQ(r.status, VEMO_ERR_INCOMPLETE);
            EXPECT_EQ(r.raw, v);
            EXPECT_EQ(r.scaled, v);
            EXPECT_EQ(r.flags, 0u);
        }
        const Bytes before = image;
        EXPECT_EQ(WriteValue(t.handle, image, c.low - 1), VEMO_ERR_PARAMETER);
        EXPECT_EQ(WriteValue(t.handle, image, c.high + 1), VEMO_ERR_PARAMETER);
        EXPECT_EQ(WriteValue(t.handle, image, 0.5), VEMO_ERR_PARAMETER);  // no integer
        EXPECT_EQ(WriteValue(t.handle, image, kNaN), VEMO_ERR_PARAMETER);
        EXPECT_EQ(image, before);
    }
}

// Images written by hand, so that reading and writing cannot agree on a shared mistake: each
// decodes to the value, and writing the value gives the bytes back.
TEST(NodeValue, HandWrittenImagesDecodeAndEncodeByTheirCode) {
    struct Case {
        uint32_t type;
        Bytes image;
        double value;
    };
    const Case cases[] = {
        {VEMO_TYPE_SIGNED_CHAR, {0x80}, -128},
        {VEMO_TYPE_UNSIGNED_CHAR, {0x80}, 128},
        {VEMO_TYPE_SIGNED_SHORT, {0xFF}, -1},
        {VEMO_TYPE_UNSIGNED_SHORT, {0xFF}, 255},
        {VEMO_TYPE_SIGNED_LONG, {0xFF, 0x38}, -200},
        {VEMO_TYPE_UNSIGNED_LONG, {0xFF, 0x38}, 65336},
        {VEMO_TYPE_UNSIGNED_LONG, {0x0E, 0x10}, 3600},
        {VEMO_TYPE_ENUM, {0xFE}, -2},
        {VEMO_TYPE_SIGNED_QUAD, {0xFF, 0xFF, 0xFF, 0xFE}, -2},
        {VEMO_TYPE_SIGNED_QUAD, {0x00, 0x01, 0x00, 0x00}, 65536},
        {VEMO_TYPE_UNSIGNED_QUAD, {0xFF, 0xFF, 0xFF, 0xFE}, 4294967294.0},
        {VEMO_TYPE_FLOAT, {0x41, 0xAC, 0x00, 0x00}, 21.5},
        {VEMO_TYPE_FLOAT, {0xC0, 0x00, 0x00, 0x00}, -2},
        {VEMO_TYPE_FLOAT, {0x7F, 0x80, 0x00, 0x00}, kInf},
        {VEMO_TYPE_FLOAT, {0xFF, 0x80, 0x00, 0x00}, -kInf},
        {VEMO_TYPE_DOUBLE_FLOAT, {0x40, 0x35, 0x80, 0, 0, 0, 0, 0}, 21.5},
        {VEMO_TYPE_DOUBLE_FLOAT, {0xFF, 0xF0, 0, 0, 0, 0, 0, 0}, -kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.type << " value " << c.value);
        Tree t;
        if (c.type == VEMO_TYPE_FLOAT || c.type == VEMO_TYPE_DOUBLE_FLOAT) {
            BuildFloat(t, c.type, -kInf, kInf);
        } else {
            const bool quad = c.type == VEMO_TYPE_UNSIGNED_QUAD;  // limits 0 to 2^32 - 1
            BuildScalar(t, c.type, quad ? 0 : INT32_MIN, quad ? -1 : INT32_MAX);
        }
        StandOn(t.handle, nullptr);
        EXPECT_EQ(ReadValue(t.handle, c.image).raw, c.value);
        Bytes written(c.image.size(), 0);
        EXPECT_EQ(WriteValue(t.handle, written, c.value), VEMO_ERR_INCOMPLETE);
        EXPECT_EQ(written, c.image);
    }
}

// A structure of one bitfield at every width and offset, signed and unsigned: every value the
// field holds round-trips and changes only the field's bits; one past either end is refused.
TEST(NodeValue, BitfieldsAtEveryWidthAndOffset) {
    for (uint32_t isSigned = 0; isSigned <= 1; ++isSigned) {
        for (uint32_t width = 1; width <= 8; ++width) {
            for (uint32_t offset = 0; offset + width <= 8; ++offset) {
                SCOPED_TRACE(testing::Message() << "signed " << isSigned << " width " << width
                                                << " offset " << offset);
                const int32_t low = isSigned ? -(1 << (width - 1)) : 0;
                const int32_t high = isSigned ? (1 << (width - 1)) - 1 : (1 << width) - 1;
                Tree t;
                t.Struct("s", 1);
                ASSERT_EQ(t.Node(VEMO_TYPE_BITFIELD, "b"), VEMO_ERR_INCOMPLETE);
                ASSERT_EQ(
                    VemoSetBitfieldDetails(t.handle, width, offset, isSigned, low, high, 1, 0, 0),
                    VEMO_OK);
                StandOn(t.handle, "b");
                const uint32_t shift = 8 - width - offset;
                const uint32_t mask = ((1u << width) - 1) << shift;
                for (int32_t v = low; v <= high; ++v) {
                    Bytes image{0xA5};
                    ASSERT_EQ(WriteValue(t.handle, image, v), VEMO_ERR_INCOMPLETE) << v;
                    const uint32_t field = (static_cast<uint32_t>(v) << shift) & mask;
                    EXPECT_EQ(image[0], (0xA5 & ~mask) | field) << v;
                    EXPECT_EQ(ReadValue(t.handle, image).raw, v);
                }
                Bytes image{0xA5};
                EXPECT_EQ(WriteValue(t.handle, image, low - 1), VEMO_ERR_PARAMETER);
                EXPECT_EQ(WriteValue(t.handle, image, high + 1), VEMO_ERR_PARAMETER);
                EXPECT_EQ(image, Bytes{0xA5});
            }
        }
    }
}

// Bitfields sharing a byte read their own bits of it: 3 bits at offset 0 (signed), 2 at offset
// 3, then an unsigned char.
TEST(NodeValue, BitfieldsThatShareAByteKeepEachOthersBits) {
    Tree t;
    t.Struct("s", 3);
    ASSERT_EQ(t.Node(VEMO_TYPE_BITFIELD, "a"), VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(VemoSetBitfieldDetails(t.handle, 3, 0, 1, -4, 3, 1, 0, 0), VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(t.Node(VEMO_TYPE_BITFIELD, "b"), VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(VemoSetBitfieldDetails(t.handle, 2, 3, 0, 0, 3, 1, 0, 0), VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(t.Scalar(kUChar, "c", 0, 255), VEMO_OK);
    Bytes image{0xB0, 0x07};  // 101 10 000: a = -3, b = 2
    StandOn(t.handle, "a");
    EXPECT_EQ(ReadValue(t.handle, image).raw, -3);
    EXPECT_EQ(WriteValue(t.handle, image, 1), VEMO_ERR_INCOMPLETE);
    StandOn(t.handle, "b");
    EXPECT_EQ(ReadValue(t.handle, image).raw, 2);
    EXPECT_EQ(WriteValue(t.handle, image, 1), VEMO_ERR_INCOMPLETE);
    StandOn(t.handle, "c");
    EXPECT_EQ(ReadValue(t.handle, image).raw, 7);
    EXPECT_EQ(image, (Bytes{0x28, 0x07}));  // 001 01 000
}

// {a: unsigned char, b: array of 3 signed long, c: unsigned long}, each element at its own
// offset when expanded; collapsed, the one visit is the last element.
void BuildArrayStruct(Tree& t) {
    t.Struct("s", 3);
    EXPECT_EQ(t.Scalar(kUChar, "a", 0, 255), VEMO_ERR_INCOMPLETE);
    t.Array("b", 3);
    EXPECT_EQ(t.Scalar(kSLong, "", -32768, 32767), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kULong, "c", 0, 65535), VEMO_OK);
}

// Walks the whole tree, writing values[i] into the i-th leaf visited.
void WriteWalk(TypeTreeHandle tree, Bytes& image, bool expand, const std::vector<double>& values) {
    ASSERT_EQ(VemoScanTypeTree(tree, nullptr, nullptr), VEMO_OK);
    size_t next = 0;
    WalkedNode node;
    while (ReadWalkedNode(tree, &node) == VEMO_ERR_INCOMPLETE) {
        if (node.type == VEMO_TYPE_ARRAY) VemoGetArrayDetails(tree, expand ? 1 : 0, nullptr);
        if (node.type == VEMO_TYPE_ARRAY || node.type == VEMO_TYPE_STRUCT) {
            EXPECT_EQ(WriteValue(tree, image, 0), VEMO_ERR_SEQUENCE);
            continue;
        }
        ASSERT_LT(next, values.size());
        EXPECT_EQ(WriteValue(tree, image, values[next++]), VEMO_ERR_INCOMPLETE) << node;
    }
    EXPECT_EQ(next, values.size());
}

TEST(NodeValue, ArrayElementsExpandedAndNot) {
    Tree t;
    BuildArrayStruct(t);
    Bytes image(9, 0);
    WriteWalk(t.handle, image, true, {200, -1, 2, -3, 60000});
    EXPECT_EQ(image, (Bytes{0xC8, 0xFF, 0xFF, 0x00, 0x02, 0xFF, 0xFD, 0xEA, 0x60}));
    StandOn(t.handle, "b[1]");
    EXPECT_EQ(ReadValue(t.handle, image).raw, 2);

    Bytes collapsed(9, 0);
    WriteWalk(t.handle, collapsed, false, {1, -2, 3});
    EXPECT_EQ(collapsed, (Bytes{0x01, 0, 0, 0, 0, 0xFF, 0xFE, 0x00, 0x03}));
}

// Members of nested structures and of a union: every union member reads the union's bytes.
TEST(NodeValue, NestedStructuresAndUnionMembers) {
    Tree t;
    t.Struct("s", 2);
    t.Struct("inner", 2);
    EXPECT_EQ(t.Scalar(kUChar, "x", 0, 255), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(VEMO_TYPE_SIGNED_CHAR, "y", -128, 127), VEMO_ERR_INCOMPLETE);
    t.Struct("u", 2, VEMO_TYPE_UNION);
    EXPECT_EQ(t.Scalar(kSLong, "first", -32768, 32767), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kUChar, "second", 0, 255), VEMO_OK);
    const Bytes image{0x07, 0xF9, 0xFF, 0x00};
    const std::pair<const char*, double> expected[] = {
        {"inner.x", 7}, {"inner.y", -7}, {"u.first", -256}, {"u.second", 255}};
    for (const auto& [path, value] : expected) {
        StandOn(t.handle, path);
        EXPECT_EQ(ReadValue(t.handle, image).raw, value) << path;
    }
    Bytes written(4, 0);
    StandOn(t.handle, "u.first");
    EXPECT_EQ(WriteValue(t.handle, written, -256), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(written, (Bytes{0, 0, 0xFF, 0x00}));
}

// A reference holds no value until the referenced type is grafted in; then its nodes read the
// bytes at the reference's offset.
TEST(NodeValue, ReferencesReadAfterGrafting) {
    Tree t;
    t.Struct("s", 2);
    EXPECT_EQ(t.Scalar(kUChar, "a", 0, 255), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Reference("r", 2), VEMO_OK);
    Bytes image{0x01, 0x12, 0x34};
    StandOn(t.handle, "r");
    EXPECT_EQ(ReadValue(t.handle, image).status, VEMO_ERR_SEQUENCE);

    Tree nvt;
    BuildScalar(nvt, kULong, 0, 65535, 1, 0xFFFF, 0);  // factor B -1
    ASSERT_EQ(VemoGraftReference(t.handle, nvt.handle), VEMO_OK);
    nvt.handle = nullptr;
    StandOn(t.handle, "r");
    Read r = ReadValue(t.handle, image);
    EXPECT_EQ(r.raw, 0x1234);
    EXPECT_DOUBLE_EQ(r.scaled, 466.0);
    EXPECT_EQ(WriteValue(t.handle, image, 21.5, 1), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(image, (Bytes{0x01, 0x00, 0xD7}));
}

// Floats and doubles: NaN and the infinities round-trip where the limits admit them; a finite
// double beyond the single range does not fit a float; a value past a limit is refused.
TEST(NodeValue, FloatsAndDoublesWithNaNAndInfinities) {
    for (uint32_t type : {VEMO_TYPE_FLOAT, VEMO_TYPE_DOUBLE_FLOAT}) {
        SCOPED_TRACE(type);
        const size_t bytes = ValueBytes(type);
        Tree open;
        BuildFloat(open, type, -kInf, kInf);
        StandOn(open.handle, nullptr);
        for (double v : {kNaN, kInf, -kInf, 1.5, -0.0, double(FLT_MAX), double(FLT_MIN) / 4}) {
            Bytes image(bytes, 0);
            ASSERT_EQ(WriteValue(open.handle, image, v), VEMO_ERR_INCOMPLETE) << v;
            Read r = ReadValue(open.handle, image);
            EXPECT_EQ(r.flags, 0u) << v;
            if (std::isnan(v)) {
                EXPECT_TRUE(std::isnan(r.raw) && std::isnan(r.scaled));
            } else {
                EXPECT_EQ(r.raw, v);
                EXPECT_EQ(std::signbit(r.raw), std::signbit(v));
            }
        }
        Bytes image(bytes, 0);
        const VemoStatus huge = type == VEMO_TYPE_FLOAT ? VEMO_ERR_PARAMETER : VEMO_ERR_INCOMPLETE;
        EXPECT_EQ(WriteValue(open.handle, image, 1e300), huge);

        Tree limited;
        BuildFloat(limited, type, -5.0, 35.0);
        StandOn(limited.handle, nullptr);
        EXPECT_EQ(WriteValue(limited.handle, image, 35.0), VEMO_ERR_INCOMPLETE);
        const Bytes before = image;
        EXPECT_EQ(WriteValue(limited.handle, image, std::nextafter(35.0f, 36.0f)),
                  VEMO_ERR_PARAMETER);
        EXPECT_EQ(WriteValue(limited.handle, image, kInf), VEMO_ERR_PARAMETER);
        EXPECT_EQ(image, before);
        EXPECT_EQ(WriteValue(limited.handle, image, kNaN), VEMO_ERR_INCOMPLETE);
    }
}

// A float stored past its limit (by another writer) reads with the flag.
TEST(NodeValue, ValuesOutsideTheLimitsReadWithAFlag) {
    Tree f;
    BuildFloat(f, VEMO_TYPE_FLOAT, -5.0, 35.0);
    StandOn(f.handle, nullptr);
    EXPECT_EQ(ReadValue(f.handle, {0x42, 0x20, 0x00, 0x00}).flags,  // 40.0
              uint32_t{VEMO_VALUE_OUT_OF_RANGE});
    Tree i;
    BuildScalar(i, kSLong, -10, 10);
    StandOn(i.handle, nullptr);
    EXPECT_EQ(ReadValue(i.handle, {0x00, 0x0B}).flags, uint32_t{VEMO_VALUE_OUT_OF_RANGE});
    EXPECT_EQ(ReadValue(i.handle, {0xFF, 0xF6}).flags, 0u);
}

// Scaling by A x 10^B x (r + C) with signed factors, and the reverse rounded to the nearest raw
// value, halves away from zero.
TEST(NodeValue, ScaledValuesBothWays) {
    struct Case {
        uint32_t a, b, c;  // as stored: 16 bits, signed
        double raw, scaled;
    };
    const Case cases[] = {
        {1, 0xFFFF, 0, 215, 21.5},     // 10^-1
        {1, 2, 0, -274, -27400},       // 10^2
        {5, 0xFFFE, 0xFFF6, 30, 1.0},  // 5 x 10^-2 x (30 - 10)
        {0xFFFF, 0, 0, 7, -7},         // A = -1
        {1, 0xFFFF, 0, -3, -0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " -> " << c.scaled);
        Tree t;
        BuildScalar(t, kSLong, -32768, 32767, c.a, c.b, c.c);
        StandOn(t.handle, nullptr);
        Bytes image(2, 0);
        ASSERT_EQ(WriteValue(t.handle, image, c.raw), VEMO_ERR_INCOMPLETE);
        EXPECT_DOUBLE_EQ(ReadValue(t.handle, image).scaled, c.scaled);
        Bytes scaled(2, 0);
        ASSERT_EQ(WriteValue(t.handle, scaled, c.scaled, 1), VEMO_ERR_INCOMPLETE);
        EXPECT_EQ(scaled, image);
    }
    Tree t;
    BuildScalar(t, kSLong, -100, 100);
    StandOn(t.handle, nullptr);
    const std::pair<double, double> rounding[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-0.4, 0}};
    for (const auto& [scaled, raw] : rounding) {
        Bytes image(2, 0);
        ASSERT_EQ(WriteValue(t.handle, image, scaled, 1), VEMO_ERR_INCOMPLETE) << scaled;
        EXPECT_EQ(ReadValue(t.handle, image).raw, raw) << scaled;
    }
    Bytes image(2, 0);
    EXPECT_EQ(WriteValue(t.handle, image, 100.5, 1), VEMO_ERR_PARAMETER);  // rounds to 101

    Tree zero;  // A = 0: every raw value scales to 0, so none is found for a scaled value
    BuildScalar(zero, kSLong, -100, 100, 0, 0, 0);
    StandOn(zero.handle, nullptr);
    EXPECT_EQ(ReadValue(zero.handle, {0x00, 0x05}).scaled, 0);
    EXPECT_EQ(WriteValue(zero.handle, image, 0, 1), VEMO_ERR_PARAMETER);
}

// The invalid value reads with its flag and may be written outside the limits; it is compared
// in the field's width whichever way its 32 bits were given.
TEST(NodeValue, InvalidValueIsFlaggedAndWritableOutsideTheLimits) {
    for (uint32_t invalid : {0x7FFFu, 0xFFFF8000u}) {
        SCOPED_TRACE(invalid);
        Tree t;
        ASSERT_EQ(t.Node(kSLong, "v"), VEMO_ERR_INCOMPLETE);
        ASSERT_EQ(VemoSetScalarInvalidValue(t.handle, invalid), VEMO_OK);
        ASSERT_EQ(VemoSetScalarDetails(t.handle, -10, 10, 1, 0, 0), VEMO_OK);
        StandOn(t.handle, nullptr);
        const double value = invalid == 0x7FFF ? 32767 : -32768;
        Bytes image(2, 0);
        ASSERT_EQ(WriteValue(t.handle, image, value), VEMO_ERR_INCOMPLETE);
        Read r = ReadValue(t.handle, image);
        EXPECT_EQ(r.raw, value);
        EXPECT_EQ(r.flags, uint32_t{VEMO_VALUE_INVALID});
        EXPECT_EQ(WriteValue(t.handle, image, -value - 1), VEMO_ERR_PARAMETER);
    }
}

// Images too short or missing, nodes without a value, and calls outside a walk are refused
// without writing anything.
TEST(NodeValue, RefusesShortImagesWrongNodesAndCallsOutsideAWalk) {
    Tree t;
    BuildArrayStruct(t);
    StandOn(t.handle, "c");  // bytes 7 and 8
    Bytes shortImage(8, 0x11);
    double raw = -1;
    EXPECT_EQ(VemoReadNodeValue(t.handle, shortImage.data(), 8, &raw, nullptr, nullptr),
              VEMO_ERR_PARAMETER);
    EXPECT_EQ(raw, -1);
    EXPECT_EQ(WriteValue(t.handle, shortImage, 1), VEMO_ERR_PARAMETER);
    EXPECT_EQ(shortImage, Bytes(8, 0x11));
    EXPECT_EQ(VemoReadNodeValue(t.handle, nullptr, 9, &raw, nullptr, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoWriteNodeValue(t.handle, nullptr, 9, 1, 0), VEMO_ERR_PARAMETER);
    Bytes image(9, 0);
    EXPECT_EQ(VemoReadNodeValue(t.handle, image.data(), 9, nullptr, nullptr, nullptr),
              VEMO_ERR_INCOMPLETE);  // every output may be null

    StandOn(t.handle, "b");
    EXPECT_EQ(ReadValue(t.handle, image).status, VEMO_ERR_SEQUENCE);
    ASSERT_EQ(VemoFindTypeTreeNode(t.handle, 0, "a"), VEMO_OK);  // found, not yet read
    EXPECT_EQ(ReadValue(t.handle, image).status, VEMO_ERR_SEQUENCE);
    ASSERT_EQ(VemoScanTypeTree(t.handle, nullptr, nullptr), VEMO_OK);  // before the root
    EXPECT_EQ(WriteValue(t.handle, image, 1), VEMO_ERR_SEQUENCE);
    EXPECT_EQ(image, Bytes(9, 0));

    Tree building;
    building.Struct("s", 1);
    EXPECT_EQ(ReadValue(building.handle, image).status, VEMO_ERR_SEQUENCE);
    TypeTreeHandle freed = nullptr;
    ASSERT_EQ(VemoNewTypeTreeNode(kUChar, "x", 0, 0, 0, 0, 0, 0, &freed), VEMO_ERR_INCOMPLETE);
    ASSERT_EQ(VemoFreeTypeTree(freed), VEMO_OK);
    EXPECT_EQ(ReadValue(freed, image).status, VEMO_ERR_TREE_HANDLE);
    EXPECT_EQ(WriteValue(freed, image, 1), VEMO_ERR_TREE_HANDLE);
}

}  // namespace
}  // namespace types_test
