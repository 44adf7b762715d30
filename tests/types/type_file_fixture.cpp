#include "tests/types/type_file_fixture.h"

#include <gtest/gtest.h>

namespace type_tests {

using vemo_writer::Bytes;
using vemo_writer::TypeFileContent;
using vemo_writer::TypeFileWriter;

OpenTypeFile::OpenTypeFile(const TypeFileContent& content)
    : OpenTypeFile(TypeFileWriter(content).Build()) {}

OpenTypeFile::OpenTypeFile(const Bytes& bytes, bool verifyCrc) {
    std::string path = dir_.File("types.typ");
    EXPECT_TRUE(vemo_writer::WriteFileBytes(path, bytes));
    openStatus_ = VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, verifyCrc ? 1 : 0, &handle_);
}

OpenTypeFile::~OpenTypeFile() {
    if (handle_ != nullptr) {
        EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);
    }
}

namespace {

void ReadDetails(TypeTreeHandle tree, NodeView* node) {
    switch (node->type) {
        case VEMO_TYPE_ENUM:
            VemoGetEnumDetails(tree, &node->enumByte, &node->enumWord, &node->minimum,
                               &node->maximum);
            break;
        case VEMO_TYPE_ARRAY:
            VemoGetArrayDetails(tree, 0, &node->count);
            break;
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            VemoGetStructUnionDetails(tree, &node->count);
            break;
        case VEMO_TYPE_BITFIELD:
            VemoGetBitfieldDetails(tree, &node->width, &node->bitOffset, &node->isSigned,
                                   &node->minimum, &node->maximum, &node->factorA, &node->factorB,
                                   &node->factorC);
            break;
        case VEMO_TYPE_FLOAT: {
            float minimum = 0;
            float maximum = 0;
            VemoGetFloatDetails(tree, &minimum, &maximum);
            node->floatMinimum = minimum;
            node->floatMaximum = maximum;
            break;
        }
        case VEMO_TYPE_DOUBLE_FLOAT:
            VemoGetDoubleFloatDetails(tree, &node->floatMinimum, &node->floatMaximum);
            break;
        case VEMO_TYPE_REFERENCE:
            VemoGetReferenceDetails(tree, &node->refScope, &node->refNvtIndex);
            break;
        default:
            VemoGetScalarDetails(tree, &node->minimum, &node->maximum, &node->factorA,
                                 &node->factorB, &node->factorC);
            VemoGetScalarInvalidValue(tree, &node->invalidSet, &node->invalidValue);
            break;
    }
}

}  // namespace

std::vector<NodeView> WalkTree(TypeTreeHandle tree) {
    std::vector<NodeView> nodes;
    EXPECT_EQ(VemoScanTypeTree(tree, nullptr, nullptr), VEMO_OK);
    for (size_t guard = 0; guard < 10000; ++guard) {
        NodeView node;
        char name[300] = {};
        uint16_t nameLength = sizeof name;
        VemoStatus status = VemoReadTypeTreeNode(tree, &node.type, &node.offset, &node.size, name,
                                                 &nameLength, &node.infoByte1, &node.infoValue1,
                                                 nullptr, nullptr, nullptr, nullptr);
        if (status == VEMO_ERR_NO_MORE_NODES) break;
        EXPECT_EQ(status, VEMO_ERR_INCOMPLETE);
        if (status != VEMO_ERR_INCOMPLETE) break;
        node.name = name;
        ReadDetails(tree, &node);
        nodes.push_back(node);
    }
    return nodes;
}

std::vector<NodeView> FetchNvt(FileInfoHandle file, uint32_t index, VemoStatus* status) {
    TypeTreeHandle tree = nullptr;
    *status = VemoGetNVT(file, index, &tree);
    if (*status != VEMO_OK) {
        EXPECT_EQ(tree, nullptr);
        return {};
    }
    std::vector<NodeView> nodes = WalkTree(tree);
    EXPECT_EQ(VemoFreeTypeTree(tree), VEMO_OK);
    return nodes;
}

TypeFileContent OneNvt(uint8_t formatVersion, const Bytes& definition) {
    TypeFileContent content;
    content.formatVersion = formatVersion;
    content.nvts.push_back(vemo_writer::StoredTypeRecord(definition));
    return content;
}

}  // namespace type_tests
