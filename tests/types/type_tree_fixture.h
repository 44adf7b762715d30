// Test helpers: build trees through the exported construction calls; their walks are recorded
// by testing/tree_walk.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "testing/tree_walk.h"
#include "vemo32r.h"

namespace types_test {

using vemo_testing::ReadRestOfWalk;
using vemo_testing::ReadWalkedNode;
using vemo_testing::ReadWalkUntil;
using vemo_testing::WalkedNode;
using vemo_testing::WalkTree;

// Owns a tree handle; the destructor frees whatever is still held.
struct Tree {
    TypeTreeHandle handle = nullptr;
    Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree() {
        if (handle != nullptr) VemoFreeTypeTree(handle);
    }

    VemoStatus Node(uint32_t type, const char* name = "") {
        return VemoNewTypeTreeNode(type, name, 0, 0, 0, 0, 0, 0, &handle);
    }
    // A scalar (or enumeration) leaf; returns the status of its setter.
    VemoStatus Scalar(uint32_t type, const char* name = "", int32_t minimum = 0,
                      int32_t maximum = 0) {
        EXPECT_EQ(Node(type, name), VEMO_ERR_INCOMPLETE);
        if (type == VEMO_TYPE_ENUM) return VemoSetEnumDetails(handle, 0, 0, minimum, maximum);
        return VemoSetScalarDetails(handle, minimum, maximum, 1, 0, 0);
    }
    VemoStatus Bitfield(const char* name, uint32_t width, uint32_t bitOffset,
                        uint32_t isSigned = 0) {
        EXPECT_EQ(Node(VEMO_TYPE_BITFIELD, name), VEMO_ERR_INCOMPLETE);
        return VemoSetBitfieldDetails(handle, width, bitOffset, isSigned, 0, 0, 1, 0, 0);
    }
    VemoStatus Reference(const char* name, uint32_t size, uint32_t scope = 0, uint32_t index = 1) {
        EXPECT_EQ(Node(VEMO_TYPE_REFERENCE, name), VEMO_ERR_INCOMPLETE);
        return VemoSetReferenceDetails(handle, scope, index, size);
    }
    // Containers: the node and its details, which always ask for children.
    void Struct(const char* name, uint32_t memberCount, uint32_t type = VEMO_TYPE_STRUCT) {
        EXPECT_EQ(Node(type, name), VEMO_ERR_INCOMPLETE);
        EXPECT_EQ(VemoSetStructUnionDetails(handle, memberCount), VEMO_ERR_INCOMPLETE);
    }
    void Array(const char* name, uint32_t count) {
        EXPECT_EQ(Node(VEMO_TYPE_ARRAY, name), VEMO_ERR_INCOMPLETE);
        EXPECT_EQ(VemoSetArrayDetails(handle, count), VEMO_ERR_INCOMPLETE);
    }
};

constexpr uint32_t kUChar = VEMO_TYPE_UNSIGNED_CHAR;
constexpr uint32_t kSLong = VEMO_TYPE_SIGNED_LONG;
constexpr uint32_t kULong = VEMO_TYPE_UNSIGNED_LONG;
constexpr uint32_t kStruct = VEMO_TYPE_STRUCT;
constexpr uint32_t kArray = VEMO_TYPE_ARRAY;

// The structure {a: unsigned char, b: array of 3 signed long, c: unsigned long}.
inline void BuildABC(Tree& t) {
    t.Struct("s", 3);
    EXPECT_EQ(t.Scalar(kUChar, "a"), VEMO_ERR_INCOMPLETE);
    t.Array("b", 3);
    EXPECT_EQ(t.Scalar(kSLong), VEMO_ERR_INCOMPLETE);
    EXPECT_EQ(t.Scalar(kULong, "c"), VEMO_OK);
}

}  // namespace types_test
