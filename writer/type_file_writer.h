// Writes type files: stored type definitions of every type code and range form,
// NVT and CPT records (with the CPT value block), enumeration sets, empty entries, and the
// index with its name, tag and file-name orders, at any supported format version (2 to 5).
//
//     TypeDefinition def(3);
//     def.Struct("pair", 2)
//         .Scalar("a", VEMO_TYPE_UNSIGNED_CHAR, Bounds(5, 240))
//         .Scalar("b", VEMO_TYPE_SIGNED_LONG, TypeLimits());
//     TypeFileContent content;
//     content.formatVersion = 3;
//     content.nvts.push_back(StoredTypeRecord(def.Data()));
//     content.nvts.push_back(std::nullopt);  // entry 2 is empty
//     TypeFileWriter writer(content);
//     WriteFileBytes(dir.File("set.typ"), writer.Build());
//
// Damage: TypeFileWriter::Image() gives the file image with its switches (CRCs, lengths,
// truncation, patches); Layout() tells where the counts, tables and records went, so a test can
// patch a count or point an offset elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "writer/file_writer.h"

namespace vemo_writer {

// The three info bytes and values that every stored node carries.
struct NodeInfo {
    NodeInfo(uint8_t byte1 = 0, uint32_t value1 = 0, uint8_t byte2 = 0, uint32_t value2 = 0,
             uint8_t byte3 = 0, uint32_t value3 = 0)
        : byte1(byte1),
          value1(value1),
          byte2(byte2),
          value2(value2),
          byte3(byte3),
          value3(value3) {}
    uint8_t byte1;
    uint32_t value1;  // 24-bit
    uint8_t byte2;
    uint32_t value2;
    uint8_t byte3;
    uint32_t value3;
};

// The range part of a scalar, enumeration, bitfield, float or double float. minimum and
// maximum are written, in the width of the node's code, only when the flags leave them to be
// read; the factors only when their flag bits are set. From format version 3 the scalar codes
// carry an invalid flag, followed by the value when one is given.
struct StoredRange {
    uint8_t flags = 0;
    double minimum = 0;
    double maximum = 0;
    uint16_t factorA = 1;
    uint16_t factorB = 0;
    uint16_t factorC = 0;
    std::optional<uint32_t> invalidValue;

    StoredRange& Factors(uint16_t a, uint16_t b = 0, uint16_t c = 0);
    StoredRange& Invalid(uint32_t value);
};

// Bounds to be read (with flags 0), or stored beside the flags given.
StoredRange Bounds(double minimum, double maximum, uint8_t flags = 0);
// Flags alone; 0x90 reads no bounds and gives the type's own minimum and maximum.
StoredRange Flags(uint8_t flags);
inline StoredRange TypeLimits() {
    return Flags(0x90);
}

// A stored type definition, appended node by node in pre-order. The node after an Array() is
// its element and is written without a name (the name given is ignored).
class TypeDefinition {
  public:
    explicit TypeDefinition(uint8_t formatVersion) : formatVersion_(formatVersion) {}

    // Scalars (codes 1 to 6, 13, 15), float (12) and double float (16).
    TypeDefinition& Scalar(std::string_view name, uint8_t code, const StoredRange& range = {},
                           const NodeInfo& info = {});
    TypeDefinition& Enum(std::string_view name, uint8_t enumByte, uint16_t enumWord,
                         const StoredRange& range = {}, const NodeInfo& info = {});
    TypeDefinition& Bitfield(std::string_view name, bool isSigned, uint8_t bitOffset, uint8_t width,
                             const StoredRange& range = {}, const NodeInfo& info = {});
    TypeDefinition& Struct(std::string_view name, uint16_t memberCount, const NodeInfo& info = {});
    TypeDefinition& Union(std::string_view name, uint16_t memberCount, const NodeInfo& info = {});
    TypeDefinition& Array(std::string_view name, uint16_t count, const NodeInfo& info = {});
    TypeDefinition& Reference(std::string_view name, uint8_t refScope, uint16_t refNvtIndex,
                              uint8_t size, const NodeInfo& info = {});
    // A name and node header of any code, without its type part.
    TypeDefinition& Node(std::string_view name, uint8_t code, const NodeInfo& info = {});
    // The range part of a node of this code; bounds are written in the code's width.
    TypeDefinition& Range(uint8_t code, const StoredRange& range);
    TypeDefinition& Raw(const Bytes& bytes);

    const Bytes& Data() const { return out_.Data(); }

  private:
    TypeDefinition& Container(std::string_view name, uint8_t code, uint16_t count,
                              const NodeInfo& info);
    void Bound(uint8_t code, double value);

    uint8_t formatVersion_;
    bool elementNext_ = false;
    ByteWriter out_;
};

// The value block that follows a CPT definition: the flags byte, then the arrays present
// (bit 1: first, bit 0: second, always the third, bit 3: fourth) in file order.
Bytes CptValueBlock(uint8_t flags, const std::vector<Bytes>& arrays);

// One NVT or CPT record. The stored name, by which the name index is ordered, is the counted
// text the definition starts with.
struct StoredTypeRecord {
    explicit StoredTypeRecord(Bytes definition, Bytes afterDefinition = {})
        : definition(std::move(definition)), afterDefinition(std::move(afterDefinition)) {}
    Bytes definition;
    Bytes afterDefinition;     // a CPT's value block
    uint16_t entryNumber = 0;  // the record's own entry number; 0: its index entry
    uint8_t obsolete = 0;      // from format version 3
    bool inNameIndex = true;   // false leaves it out of the name index (format version 4 on)
    std::array<uint16_t, 2> reserved{};  // the two words the readers skip, as stored
    std::optional<uint32_t> at;          // its own place; default after the record before
};

// The stored name a definition starts with (its first counted text).
std::string StoredName(const Bytes& definition);

struct StoredEnumMember {
    StoredEnumMember(uint8_t value, std::string name, uint8_t infoByte = 0, uint32_t infoValue = 0)
        : value(value), name(std::move(name)), infoByte(infoByte), infoValue(infoValue) {}
    uint8_t value;
    std::string name;
    uint8_t infoByte;
    uint32_t infoValue;                  // 24-bit
    std::optional<uint16_t> nameOffset;  // where its name is, from the record start; default
                                         // the names in member order after the member table
};

struct StoredEnumSet {
    StoredEnumSet(std::string tag, std::string fileName, std::vector<StoredEnumMember> members = {})
        : tag(std::move(tag)), fileName(std::move(fileName)), members(std::move(members)) {}
    std::string tag;
    std::string fileName;
    std::vector<StoredEnumMember> members;
    uint16_t setNumber = 0;                 // 0: its index entry
    std::optional<uint16_t> declaredCount;  // a member count other than the members written
    bool indexed = true;                    // false leaves it out of the tag and file indexes
    uint16_t reserved = 0;                  // the word the readers skip, as stored
    std::optional<uint32_t> at;             // its own place; default after the record before
};

struct TypeFileContent {
    uint8_t formatVersion = 5;
    bool userSet = false;
    std::array<uint16_t, 7> infoWords1{};
    std::array<uint16_t, 7> infoWords2{};
    // Entry n is element n - 1; nullopt is an empty entry (offset 0).
    std::vector<std::optional<StoredTypeRecord>> nvts;
    std::vector<std::optional<StoredTypeRecord>> cpts;
    std::vector<std::optional<StoredEnumSet>> enumSets;
    bool unsortedNameIndex = false;  // the NVT name index in reverse order
};

// Where the writer put things, as file offsets.
struct TypeFileLayout {
    size_t countsOffset = 0;  // nvtCount; cptCount, enumSetCount (and unindexed) follow
    // The seven tables in file order: NVT offsets, NVT names, CPT offsets, CPT names, set
    // offsets, set tags, set file names.
    std::array<size_t, 7> tables{};
    std::vector<uint32_t> nvtRecords;  // 0 for an empty entry
    std::vector<uint32_t> cptRecords;
    std::vector<uint32_t> enumSetRecords;
};

class TypeFileWriter {
  public:
    explicit TypeFileWriter(const TypeFileContent& content);

    FileImage& Image() { return image_; }
    const TypeFileLayout& Layout() const { return layout_; }
    // Replaces entry (1-based) of table t (0 to 6) in the byte order of the file.
    void PatchTableEntry(size_t t, uint32_t entry, uint32_t value);
    // Replaces a 16-bit count (0 nvtCount, 1 cptCount, 2 enumSetCount, 3 to 5 unindexed).
    void PatchCount(size_t which, uint16_t value);
    Bytes Build() const { return image_.Build(); }

  private:
    void WriteCountsAndReserveTables(const TypeFileContent& content);
    void FillTables(const TypeFileContent& content);

    FileImage image_;
    TypeFileLayout layout_;
};

}  // namespace vemo_writer
