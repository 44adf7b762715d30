// Decodes a stored type definition node by node, in pre-order, driving the tree's construction
// functions. The decoder keeps its own account of the containers still awaiting
// children, so that it knows whether the next node is an array element (stored without a
// name) or a structure member, and checks that account against the tree's answers.
#include "types/type_decoder.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "fileio/codec.h"
#include "types/type_file.h"
#include "types/type_range.h"

namespace {

// The stored fields that every node encoding begins with.
struct NodeHeader {
    std::string name;
    uint8_t infoByte[3] = {};
    uint32_t infoValue[3] = {};
    uint8_t code = 0;

    // Empties the fields for the next node; the name keeps its storage.
    void Clear() {
        name.clear();
        std::fill(std::begin(infoByte), std::end(infoByte), uint8_t{0});
        std::fill(std::begin(infoValue), std::end(infoValue), uint32_t{0});
        code = 0;
    }
};

// A container created but not yet complete.
struct OpenContainer {
    bool isArray;
    uint32_t childrenLeft;
};

class Decoder {
  public:
    Decoder(FileInfo& record, const char* prefix)
        : record_(record), types_(TypeFileOf(record)), prefix_(std::string(prefix).substr(0, 4)) {}

    VemoStatus Run(TypeTree** tree);

  private:
    bool NextIsElement() const { return !open_.empty() && open_.back().isArray; }
    bool NextIsMember() const { return !open_.empty() && !open_.back().isArray; }

    VemoStatus DecodeNode();
    VemoStatus ReadHeader(NodeHeader* header);
    VemoStatus NewNode(uint32_t code, const std::string& name, const NodeHeader* info);
    VemoStatus DecodeContainer(const NodeHeader& header);
    VemoStatus DecodeLeaf(const NodeHeader& header);
    VemoStatus DecodeHiddenQuad(const NodeHeader& header);
    VemoStatus DecodeHiddenDouble(const NodeHeader& header);
    VemoStatus SetLeafDetails(uint8_t code, const BitfieldShape& shape, const RangePart& range,
                              uint8_t enumByte, uint16_t enumWord);
    VemoStatus LeafCompleted(VemoStatus status);

    FileInfo& record_;
    TypeFileExtension& types_;
    std::string prefix_;
    OwnedTypeTree tree_;  // released unless the decoding succeeds
    bool rootNamed_ = false;
    std::vector<OpenContainer> open_;
    NodeHeader header_;  // the node being decoded, one buffer for every node
};

VemoStatus Decoder::Run(TypeTree** tree) {
    VemoStatus status = VEMO_ERR_INCOMPLETE;
    while (status == VEMO_ERR_INCOMPLETE) status = DecodeNode();
    if (status != VEMO_OK) return status;
    *tree = tree_.release();
    return VEMO_OK;
}

VemoStatus Decoder::ReadHeader(NodeHeader* header) {
    VemoStatus status = VEMO_OK;
    if (!NextIsElement()) status = CodecReadText(record_, &header->name);
    if (status == VEMO_OK && !rootNamed_) {
        header->name.insert(0, prefix_);
        rootNamed_ = true;
    }
    for (int i = 0; i < 3 && status == VEMO_OK; ++i) {
        status = CodecReadU8(record_, &header->infoByte[i]);
        if (status == VEMO_OK) status = CodecReadU24(record_, &header->infoValue[i]);
    }
    if (status == VEMO_OK) status = CodecReadU8(record_, &header->code);
    // Every node costs bytes of the file; a position beyond its end means the reads above
    // delivered nothing real, whatever the window made of them.
    if (status == VEMO_OK) status = CodecTell(record_);
    if (status == VEMO_OK && !FileHolds(record_, record_.lastPosition, 0)) {
        status = VEMO_ERR_SYSTEM;
    }
    return status;
}

// Creates a node, and with the first one the tree; info null gives all info fields 0 (the
// synthetic nodes of a double).
VemoStatus Decoder::NewNode(uint32_t code, const std::string& name, const NodeHeader* info) {
    NodeInfo fields;
    if (info != nullptr) {
        fields = {info->infoByte[0],  info->infoByte[1],  info->infoByte[2],
                  info->infoValue[0], info->infoValue[1], info->infoValue[2]};
    }
    const VemoStatus status = AddOwnedTypeNode(tree_, code, name.c_str(), fields);
    return status == VEMO_ERR_INCOMPLETE ? VEMO_OK : status;
}

VemoStatus Decoder::DecodeNode() {
    NodeHeader& header = header_;
    header.Clear();
    VemoStatus status = ReadHeader(&header);
    if (status != VEMO_OK) return status;
    switch (header.code) {
        case VEMO_TYPE_ARRAY:
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            return DecodeContainer(header);
        case VEMO_TYPE_UNSIGNED_QUAD:
            return types_.extendedQuadAware ? DecodeLeaf(header) : DecodeHiddenQuad(header);
        case VEMO_TYPE_DOUBLE_FLOAT:
            return types_.extendedDoubleAware ? DecodeLeaf(header) : DecodeHiddenDouble(header);
        default:
            if (header.code == VEMO_TYPE_UNKNOWN || header.code > VEMO_TYPE_DOUBLE_FLOAT) {
                return VEMO_ERR_INTERNAL;
            }
            return DecodeLeaf(header);
    }
}

VemoStatus Decoder::DecodeContainer(const NodeHeader& header) {
    VemoStatus status = NewNode(header.code, header.name, &header);
    uint16_t count = 0;
    if (status == VEMO_OK) status = CodecReadU16(record_, &count);
    if (status != VEMO_OK) return status;
    bool isArray = header.code == VEMO_TYPE_ARRAY;
    status = isArray ? SetArrayDetails(*tree_, count) : SetStructUnionDetails(*tree_, count);
    if (status != VEMO_ERR_INCOMPLETE) return status == VEMO_OK ? VEMO_ERR_INTERNAL : status;
    // An array takes its one element; a structure or union at least one member.
    open_.push_back({isArray, isArray || count == 0 ? 1u : count});
    return VEMO_ERR_INCOMPLETE;
}

VemoStatus Decoder::DecodeLeaf(const NodeHeader& header) {
    VemoStatus status = NewNode(header.code, header.name, &header);
    if (status != VEMO_OK) return status;
    BitfieldShape shape;
    uint8_t enumByte = 0;
    uint16_t enumWord = 0;
    if (header.code == VEMO_TYPE_REFERENCE) {
        uint8_t refScope = 0;
        uint16_t refNvtIndex = 0;
        uint8_t size = 0;
        status = CodecReadU8(record_, &refScope);
        if (status == VEMO_OK) status = CodecReadU16(record_, &refNvtIndex);
        if (status == VEMO_OK) status = CodecReadU8(record_, &size);
        if (status != VEMO_OK) return status;
        return LeafCompleted(SetReferenceDetails(*tree_, refScope, refNvtIndex, size));
    }
    if (header.code == VEMO_TYPE_ENUM) {
        status = CodecReadU8(record_, &enumByte);
        if (status == VEMO_OK) status = CodecReadU16(record_, &enumWord);
    } else if (header.code == VEMO_TYPE_BITFIELD) {
        uint8_t stored = 0;
        status = CodecReadU8(record_, &stored);
        shape = SplitBitfieldByte(stored);
    }
    RangePart range;
    if (status == VEMO_OK) status = ReadRangePart(record_, header.code, shape, &range);
    if (status != VEMO_OK) return status;
    return LeafCompleted(SetLeafDetails(header.code, shape, range, enumByte, enumWord));
}

VemoStatus Decoder::SetLeafDetails(uint8_t code, const BitfieldShape& shape, const RangePart& range,
                                   uint8_t enumByte, uint16_t enumWord) {
    switch (code) {
        case VEMO_TYPE_ENUM:
            return SetEnumDetails(*tree_, enumByte, enumWord, range.minimum, range.maximum);
        case VEMO_TYPE_BITFIELD:
            return SetBitfieldDetails(*tree_, shape.width, shape.bitOffset, shape.isSigned,
                                      range.minimum, range.maximum, range.factorA, range.factorB,
                                      range.factorC);
        case VEMO_TYPE_FLOAT:
            return SetFloatDetails(*tree_, static_cast<float>(range.floatMinimum),
                                   static_cast<float>(range.floatMaximum));
        case VEMO_TYPE_DOUBLE_FLOAT:
            return SetDoubleFloatDetails(*tree_, range.floatMinimum, range.floatMaximum);
        default:
            break;
    }
    if (range.invalidValueSet) {
        VemoStatus status = SetScalarInvalidValue(*tree_, range.invalidValue);
        if (status != VEMO_OK) return status;
    }
    return SetScalarDetails(*tree_, range.minimum, range.maximum, range.factorA, range.factorB,
                            range.factorC);
}

// An unsigned quad for a caller that has not declared it: a signed quad of the full range.
VemoStatus Decoder::DecodeHiddenQuad(const NodeHeader& header) {
    VemoStatus status = NewNode(VEMO_TYPE_SIGNED_QUAD, header.name, &header);
    RangePart dropped;
    if (status == VEMO_OK) status = ReadRangePart(record_, header.code, {}, &dropped);
    if (status != VEMO_OK) return status;
    return LeafCompleted(SetScalarDetails(*tree_, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max(), 1, 0, 0));
}

// A double float for a caller that has not declared it: eight bytes. A structure member
// becomes an array of 8 bytes; the root or an array element, which cannot be an array, a
// structure holding such an array named "data".
VemoStatus Decoder::DecodeHiddenDouble(const NodeHeader& header) {
    bool asArray = NextIsMember();
    VemoStatus status = NewNode(asArray ? VEMO_TYPE_ARRAY : VEMO_TYPE_STRUCT, header.name, &header);
    RangePart dropped;
    if (status == VEMO_OK) status = ReadRangePart(record_, header.code, {}, &dropped);
    if (status != VEMO_OK) return status;
    if (!asArray) {
        status = SetStructUnionDetails(*tree_, 1);
        if (status == VEMO_ERR_INCOMPLETE) status = NewNode(VEMO_TYPE_ARRAY, "data", nullptr);
        if (status != VEMO_OK) return status == VEMO_ERR_INCOMPLETE ? VEMO_ERR_INTERNAL : status;
    }
    status = SetArrayDetails(*tree_, 8);
    if (status == VEMO_ERR_INCOMPLETE) status = NewNode(VEMO_TYPE_UNSIGNED_SHORT, "", nullptr);
    if (status != VEMO_OK) return status == VEMO_ERR_INCOMPLETE ? VEMO_ERR_INTERNAL : status;
    return LeafCompleted(SetScalarDetails(*tree_, 0, 255, 1, 0, 0));
}

// A leaf (or a synthetic group) is complete: the containers it finishes are done too. The
// tree must agree on whether it is now complete.
VemoStatus Decoder::LeafCompleted(VemoStatus status) {
    if (status != VEMO_OK && status != VEMO_ERR_INCOMPLETE) return status;
    while (!open_.empty() && --open_.back().childrenLeft == 0) open_.pop_back();
    bool complete = open_.empty();
    if (complete != (status == VEMO_OK)) return VEMO_ERR_INTERNAL;
    return status;
}

}  // namespace

VemoStatus DecodeTypeDefinition(FileInfo& record, const char* prefix, uint32_t recordOffset,
                                uint16_t* entryNumber, TypeTree** tree) {
    if (tree == nullptr || recordOffset == 0 || prefix == nullptr) return VEMO_ERR_PARAMETER;
    VemoStatus status = VEMO_OK;
    if (entryNumber != nullptr) {
        status = SeekInRecord(record, recordOffset, 0);
        if (status == VEMO_OK) status = CodecReadU16(record, entryNumber);
    }
    if (status == VEMO_OK) status = SeekInRecord(record, recordOffset, DefinitionOffset(record));
    if (status != VEMO_OK) return status;
    Decoder decoder(record, prefix);
    return decoder.Run(tree);
}
