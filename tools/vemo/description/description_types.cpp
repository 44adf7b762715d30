// Stored type definitions as trees of named nodes, and back. A node is an object with its
// "type" (the name of its base type code as the --json outputs write it, "signed_long"), its
// info fields when any is set, and the part of its type: "members" of a structure or union,
// "count" and "element" of an array, "ref_scope", "ref_nvt" and "size" of a reference, the range
// of the others ("range_flags", "minimum", "maximum", "factors", "invalid").
#include <vemo32r.h>

#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <limits>

#include "description_fields.h"
#include "tools/vemo/base/output.h"
#include "tools/vemo/entries/type_tree.h"

namespace vemo {

namespace {

using vemo_writer::Bytes;
using vemo_writer::NodeInfo;
using vemo_writer::StoredRange;
using vemo_writer::TypeDefinition;

// Shared by the reader and the writer. The root has depth 0, so depth 64 still passes and 65
// throws, which bounds the recursion of Node in both classes.
constexpr int kMaxDepth = 64;  // deeper stored trees are kept as their bytes

// The highest type code accepted when reading and when writing. Code 0 is refused in both, which
// leaves it free to mean "not found" in TypeCodeOfName.
constexpr uint8_t kLastCode = 16;

// Tells whether a flag byte for the invalid value follows the range. The reader must know this to
// consume the right number of bytes, and the writer uses it to refuse "invalid" where there is no
// room for it. It needs format version 3 or later.
bool HasInvalidFlag(uint8_t code, uint8_t formatVersion) {
    bool scalar = (code >= VEMO_TYPE_SIGNED_CHAR && code <= VEMO_TYPE_UNSIGNED_LONG) ||
                  code == VEMO_TYPE_SIGNED_QUAD || code == VEMO_TYPE_UNSIGNED_QUAD;
    return scalar && formatVersion >= 3;
}

// The bounds a stored minimum or maximum can hold for a code (a bitfield by its sign).
struct BoundLimits {
    // Stored size of one bound in bytes.
    size_t width;
    // Also carries the sign: Bound() reads a raw integer as unsigned when this is 0 and as two's
    // complement when it is negative.
    double low;
    double high;
};

// The sizes differ from common C: a short takes one byte like a char, a long two and a quad four.
// The limits are doubles, which hold every 32-bit integer exactly.
BoundLimits LimitsOf(uint8_t code, bool bitfieldSigned) {
    switch (code) {
        case VEMO_TYPE_SIGNED_CHAR:
        case VEMO_TYPE_SIGNED_SHORT:
        case VEMO_TYPE_ENUM:
            return {1, -128, 127};
        case VEMO_TYPE_UNSIGNED_CHAR:
        case VEMO_TYPE_UNSIGNED_SHORT:
            return {1, 0, 255};
        case VEMO_TYPE_BITFIELD:
            return bitfieldSigned ? BoundLimits{1, -128, 127} : BoundLimits{1, 0, 255};
        case VEMO_TYPE_SIGNED_LONG:
            return {2, -32768, 32767};
        case VEMO_TYPE_UNSIGNED_LONG:
            return {2, 0, 65535};
        case VEMO_TYPE_SIGNED_QUAD:
            return {4, -2147483648.0, 2147483647.0};
        case VEMO_TYPE_UNSIGNED_QUAD:
            return {4, 0, 4294967295.0};
        case VEMO_TYPE_FLOAT:
            return {4, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        default:
            return {8, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    }
}

// ---- Reading stored bytes ----

class DefinitionReader {
  public:
    // Keeps a reference, so the bytes must outlive the reader.
    DefinitionReader(const Bytes& bytes, uint8_t formatVersion)
        : bytes_(bytes), version_(formatVersion) {}

    size_t Position() const { return at_; }

    // Reads one node in stored order: a counted name if it has one, three info pairs of 1 + 3
    // bytes, the type code, then the part of its type. Each Take moves the shared position, so
    // reordering the calls would misread the rest. Nested nodes come back here through TypePart.
    void Node(DescJson& node, bool named, int depth) {
        if (depth > kMaxDepth) throw DescriptionError("", "nested too deeply");
        // Stored names are Latin-1 while JSON text is UTF-8, so names beyond ASCII have to be
        // converted.
        if (named) node["name"] = Latin1ToUtf8(Counted());
        NodeInfo info;
        info.byte1 = static_cast<uint8_t>(Take(1));
        info.value1 = Take(3);
        info.byte2 = static_cast<uint8_t>(Take(1));
        info.value2 = Take(3);
        info.byte3 = static_cast<uint8_t>(Take(1));
        info.value3 = Take(3);
        const auto code = static_cast<uint8_t>(Take(1));
        // An unknown code has to stop the reading, since the length of what follows it cannot be
        // known.
        if (code == 0 || code > kLastCode) throw DescriptionError("", "unknown type code");
        node["type"] = TypeCodeName(code);
        // Info that is zero throughout is left out of the JSON, and InfoOf() gives a default
        // NodeInfo for a node without it.
        if (info.byte1 || info.value1 || info.byte2 || info.value2 || info.byte3 || info.value3) {
            node["info"] = {info.byte1,  info.value1, info.byte2,
                            info.value2, info.byte3,  info.value3};
        }
        TypePart(node, code, depth);
    }

  private:
    // Structures, unions, arrays and references return early because no range is stored for them;
    // the other types go on to Range().
    void TypePart(DescJson& node, uint8_t code, int depth) {
        bool bitfieldSigned = false;
        switch (code) {
            case VEMO_TYPE_STRUCT:
            case VEMO_TYPE_UNION: {
                const uint32_t count = Take(2);
                node["members"] = DescJson::array();
                for (uint32_t i = 0; i < count; ++i) {
                    DescJson member;
                    Node(member, true, depth + 1);
                    node["members"].push_back(std::move(member));
                }
                return;
            }
            case VEMO_TYPE_ARRAY: {
                node["count"] = Take(2);
                DescJson element;
                // An element has no stored name, not even an empty one, so reading a name here
                // would take its first info byte as a length.
                Node(element, false, depth + 1);
                node["element"] = std::move(element);
                return;
            }
            case VEMO_TYPE_REFERENCE:
                node["ref_scope"] = Take(1);
                node["ref_nvt"] = Take(2);
                node["size"] = Take(1);
                return;
            case VEMO_TYPE_ENUM:
                node["enum_byte"] = Take(1);
                node["enum_word"] = Take(2);
                break;
            case VEMO_TYPE_BITFIELD: {
                // One byte holds the sign in bit 7, the offset in bits 4 to 6 and the width in
                // bits 0 to 3. 0xA3 is signed, with offset 2 and width 3.
                const uint32_t packed = Take(1);
                bitfieldSigned = (packed & 0x80) != 0;
                node["signed"] = bitfieldSigned;
                node["bit_offset"] = (packed >> 4) & 0x07;
                node["width"] = packed & 0x0F;
                break;
            }
            default:
                break;
        }
        Range(node, code, bitfieldSigned);
    }

    // The flags decide which parts follow, always in the order minimum, maximum, factors, invalid
    // flag. With flags 0x0A the minimum is stored, 0x08 drops the maximum and 0x02 announces the
    // second factor alone, which gives factors [1, x, 0].
    void Range(DescJson& node, uint8_t code, bool bitfieldSigned) {
        const uint32_t flags = Take(1);
        if (flags != 0) node["range_flags"] = flags;
        const BoundLimits limits = LimitsOf(code, bitfieldSigned);
        if ((flags & 0xE0) == 0) node["minimum"] = Bound(code, limits);
        if ((flags & 0x18) == 0) node["maximum"] = Bound(code, limits);
        if (flags & 0x07) {
            // C++ evaluates a braced list from left to right, so the factors are read in their
            // stored order. Function arguments would not guarantee that. A factor that is not
            // stored gets its default of 1, 0 or 0.
            node["factors"] = {(flags & 0x04) ? Take(2) : 1u, (flags & 0x02) ? Take(2) : 0u,
                               (flags & 0x01) ? Take(2) : 0u};
        }
        if (HasInvalidFlag(code, version_)) {
            // The flag byte is there even when no invalid value follows. The value itself takes
            // four bytes whatever the width of the type.
            const uint32_t present = Take(1);
            if (present > 1) throw DescriptionError("", "invalid flag other than 0 or 1");
            if (present) node["invalid"] = Take(4);
        }
    }

    DescJson Bound(uint8_t code, const BoundLimits& limits) {
        if (code == VEMO_TYPE_FLOAT) {
            float value = std::bit_cast<float>(Take(4));
            // JSON has no form for infinity or NaN, so such a bound could not be written out.
            if (!std::isfinite(value)) throw DescriptionError("", "bound is not a finite number");
            return value;
        }
        if (code == VEMO_TYPE_DOUBLE_FLOAT) {
            // Take returns at most 32 bits, so a double is put together from two halves, the high
            // one first.
            uint64_t bits = uint64_t{Take(4)} << 32;
            bits |= Take(4);
            double value = std::bit_cast<double>(bits);
            if (!std::isfinite(value)) throw DescriptionError("", "bound is not a finite number");
            return value;
        }
        const uint32_t raw = Take(limits.width);
        if (limits.low >= 0) return raw;
        // For a one-byte bound 0xFE, raw is 254 and sign is 128, so the result is 254 - 256 = -2.
        // The sum is done in 64 bits because twice the sign of a four-byte bound does not fit in
        // 32.
        const uint32_t sign = 1u << (8 * limits.width - 1);
        return (raw & sign) ? static_cast<int64_t>(raw) - 2 * static_cast<int64_t>(sign)
                            : static_cast<int64_t>(raw);
    }

    uint32_t Take(size_t width) {
        // The position never passes the end, so the subtraction cannot wrap around. Checking
        // before the loop means a failed read consumes nothing.
        if (bytes_.size() - at_ < width) throw DescriptionError("", "ends inside a node");
        uint32_t value = 0;
        // Numbers are stored with the high byte first: 0x01 0x2C gives 300.
        for (size_t i = 0; i < width; ++i) value = value << 8 | bytes_[at_++];
        return value;
    }

    // A length byte and then that many characters, with no terminator; length 0 gives an empty
    // name.
    std::string Counted() {
        const size_t length = Take(1);
        if (bytes_.size() - at_ < length) throw DescriptionError("", "ends inside a name");
        std::string text(bytes_.begin() + static_cast<ptrdiff_t>(at_),
                         bytes_.begin() + static_cast<ptrdiff_t>(at_ + length));
        at_ += length;
        return text;
    }

    const Bytes& bytes_;
    uint8_t version_;
    size_t at_ = 0;
};

// ---- Writing from JSON ----

// The fields of an NVT or CPT entry that stand beside its root node.
bool IsRecordField(const std::string& key) {
    return key == "obsolete" || key == "entry_number" || key == "in_name_index" ||
           key == "cp_values" || key == "after_definition" || key == "reserved" || key == "at";
}

// Walks the JSON tree from the top down and appends each node to one TypeDefinition. A parent is
// written before its children and announces their count, so the nodes that follow must match that
// count exactly. Faults in the input throw with the path of the field; doubtful ranges only add a
// warning.
class DefinitionWriter {
  public:
    DefinitionWriter(uint8_t formatVersion, std::vector<std::string>* warnings)
        : version_(formatVersion), out_(formatVersion), warnings_(warnings) {}

    void Node(const DescJson& node, const std::string& path, bool named, int depth) {
        ObjectAt(node, path);
        if (depth > kMaxDepth) throw DescriptionError(path, "nested too deeply");
        const std::string name = named ? TextField(node, "name", path) : "";
        // The length is stored in one byte, as Counted() reads it.
        if (name.size() > 255) throw DescriptionError(FieldPath(path, "name"), "longer than 255");
        // Set anew by each node and not restored after the children, so Known() has to run before
        // the recursion, as it does below.
        root_ = depth == 0;
        const uint8_t code = CodeOf(node, path);
        const NodeInfo info = InfoOf(node, path);
        switch (code) {
            case VEMO_TYPE_STRUCT:
            case VEMO_TYPE_UNION: {
                Known(node, path, {"members"});
                const DescJson& fields =
                    ArrayAt(Required(node, "members", path), FieldPath(path, "members"));
                // The count is stored in two bytes, so a longer list would be cut by the cast
                // below.
                if (fields.size() > 0xFFFF)
                    throw DescriptionError(FieldPath(path, "members"), "more than 65535");
                if (fields.empty())
                    throw DescriptionError(FieldPath(path, "members"),
                                           "none; a structure or union needs at least one field");
                const auto count = static_cast<uint16_t>(fields.size());
                if (code == VEMO_TYPE_STRUCT) {
                    out_.Struct(name, count, info);
                } else {
                    out_.Union(name, count, info);
                }
                for (size_t i = 0; i < fields.size(); ++i)
                    Node(fields[i], ItemPath(FieldPath(path, "members"), i), true, depth + 1);
                return;
            }
            case VEMO_TYPE_ARRAY: {
                Known(node, path, {"count", "element"});
                // This is the array's length; a single element node follows whatever the count is.
                const uint32_t count = UnsignedField(node, "count", path, 0xFFFF);
                out_.Array(name, static_cast<uint16_t>(count), info);
                Node(Required(node, "element", path), FieldPath(path, "element"), false, depth + 1);
                return;
            }
            case VEMO_TYPE_REFERENCE: {
                Known(node, path, {"ref_scope", "ref_nvt", "size"});
                const auto scope =
                    static_cast<uint8_t>(UnsignedField(node, "ref_scope", path, 255));
                const auto index =
                    static_cast<uint16_t>(UnsignedField(node, "ref_nvt", path, 0xFFFF));
                const auto size = static_cast<uint8_t>(UnsignedField(node, "size", path, 255));
                out_.Reference(name, scope, index, size, info);
                return;
            }
            case VEMO_TYPE_ENUM: {
                // The numbers alone are known here. A node that names its set in "enum_set" has to
                // go through ResolveTypeFileNames first, or it is refused as having an unknown
                // field.
                Known(node, path, {"enum_byte", "enum_word", kRange});
                const auto enumByte =
                    static_cast<uint8_t>(UnsignedField(node, "enum_byte", path, 255));
                const auto enumWord =
                    static_cast<uint16_t>(UnsignedField(node, "enum_word", path, 0xFFFF));
                out_.Enum(name, enumByte, enumWord, RangeOf(node, path, code, false), info);
                return;
            }
            case VEMO_TYPE_BITFIELD: {
                Known(node, path, {"signed", "bit_offset", "width", kRange});
                const bool isSigned = BoolField(node, "signed", path, false);
                const auto offset =
                    static_cast<uint8_t>(UnsignedField(node, "bit_offset", path, 7));
                const auto width = static_cast<uint8_t>(UnsignedField(node, "width", path, 15));
                // Offset 5 with width 3 ends at bit 7 and fits; offset 6 with width 3 would need
                // bit 8 and is refused. Four bits could store a width up to 15, so the limit above
                // is not enough.
                if (offset + width > 8)
                    throw DescriptionError(FieldPath(path, "width"),
                                           "runs past its byte: bit_offset " +
                                               std::to_string(offset) + " and width " +
                                               std::to_string(width) + " need bits up to " +
                                               std::to_string(offset + width - 1) + " of 0 to 7");
                // The sign is passed on because it sets the bounds to -128 to 127 or to 0 to 255.
                out_.Bitfield(name, isSigned, offset, width, RangeOf(node, path, code, isSigned),
                              info);
                return;
            }
            default:
                Known(node, path, {kRange});
                out_.Scalar(name, code, RangeOf(node, path, code, false), info);
                return;
        }
    }

    // The reference lives as long as the writer; DefinitionFromJson returns a copy of the bytes.
    const Bytes& Data() const { return out_.Data(); }

  private:
    static constexpr const char* kRange = "";  // stands for the range fields in Known()

    void Known(const DescJson& node, const std::string& path,
               std::initializer_list<const char*> own) {
        for (const auto& [key, value] : node.items()) {
            // Fields of the entry, such as "entry_number", are accepted at the root alone; on a
            // nested node they are unknown.
            bool known =
                key == "name" || key == "type" || key == "info" || (root_ && IsRecordField(key));
            for (const char* field : own) {
                // This compares pointers, not text, so callers must pass kRange itself and not a
                // literal of the same content.
                if (field == kRange) {
                    known = known || key == "range_flags" || key == "minimum" || key == "maximum" ||
                            key == "factors" || key == "invalid";
                } else {
                    known = known || key == field;
                }
            }
            if (!known) throw DescriptionError(FieldPath(path, key.c_str()), "unknown field");
        }
    }

    static uint8_t CodeOf(const DescJson& node, const std::string& path) {
        const DescJson& type = Required(node, "type", path);
        if (type.is_string()) {
            const std::string name = type.get<std::string>();
            const uint8_t code = TypeCodeOfName(name);
            if (code == 0)
                throw DescriptionError(FieldPath(path, "type"), "unknown type \"" + name + "\"");
            return code;
        }
        // A type may also be given by its number, from 1 to kLastCode.
        const uint32_t code = UnsignedValue(type, FieldPath(path, "type"), kLastCode);
        if (code == 0) throw DescriptionError(FieldPath(path, "type"), "below 1");
        return static_cast<uint8_t>(code);
    }

    static NodeInfo InfoOf(const DescJson& node, const std::string& path) {
        if (!Has(node, "info")) return {};
        const std::string at = FieldPath(path, "info");
        const DescJson& info = ArrayAt(node.at("info"), at);
        if (info.size() != 6)
            throw DescriptionError(at, "expected 6 numbers: byte, value, byte, value, byte, value");
        uint32_t v[6];
        // Even places are the bytes, up to 255, and odd places the three-byte values, up to
        // 16777215.
        for (size_t i = 0; i < 6; ++i)
            v[i] = UnsignedValue(info[i], ItemPath(at, i), i % 2 ? 0xFFFFFF : 0xFF);
        return NodeInfo(static_cast<uint8_t>(v[0]), v[1], static_cast<uint8_t>(v[2]), v[3],
                        static_cast<uint8_t>(v[4]), v[5]);
    }

    StoredRange RangeOf(const DescJson& node, const std::string& path, uint8_t code,
                        bool bitfieldSigned) {
        StoredRange range;
        range.flags = static_cast<uint8_t>(UnsignedField(node, "range_flags", path, 255, 0));
        const BoundLimits limits = LimitsOf(code, bitfieldSigned);
        // The same masks as in DefinitionReader::Range; the two must change together, or a written
        // definition would not read back.
        const bool minStored = (range.flags & 0xE0) == 0;
        const bool maxStored = (range.flags & 0x18) == 0;
        BoundField(node, path, "minimum", minStored, limits, code, range.minimum);
        BoundField(node, path, "maximum", maxStored, limits, code, range.maximum);
        // The library reads such a range as stored; an author rarely means it.
        if (minStored && maxStored && range.minimum > range.maximum && warnings_ != nullptr)
            warnings_->push_back(FieldPath(path, "minimum") + ": above maximum");
        Factors(node, path, range);
        const bool invalidStored = HasInvalidFlag(code, version_);
        if (Has(node, "invalid")) {
            if (!invalidStored)
                throw DescriptionError(FieldPath(path, "invalid"),
                                       "not stored for this type at this format version");
            range.Invalid(UnsignedField(node, "invalid", path, 0xFFFFFFFF));
        }
        return range;
    }

    static void BoundField(const DescJson& node, const std::string& path, const char* key,
                           bool stored, const BoundLimits& limits, uint8_t code, double& value) {
        const std::string at = FieldPath(path, key);
        if (!stored) {
            // A bound that the flags leave out is refused instead of being dropped, so that no
            // value the author gave is lost unnoticed.
            if (Has(node, key)) throw DescriptionError(at, "not stored with these range_flags");
            return;
        }
        const DescJson& bound = Required(node, key, path);
        const bool isFloat = code == VEMO_TYPE_FLOAT || code == VEMO_TYPE_DOUBLE_FLOAT;
        // Integers are taken in the full 64-bit range so that 300 for a one-byte type gets the
        // message about its bounds below. Rounding to double does not matter, since values within
        // the limits are exact.
        value = isFloat ? NumberValue(bound, at)
                        : static_cast<double>(IntegerValue(bound, at, INT64_MIN, INT64_MAX));
        if (value < limits.low || value > limits.high) {
            throw DescriptionError(at, "outside the bounds of " + TypeCodeName(code));
        }
        // 0.5 passes, while 0.1 is refused because the nearest float is a different number. The
        // bounds check has to come first, as casting a double beyond the range of float is
        // undefined.
        if (code == VEMO_TYPE_FLOAT && static_cast<double>(static_cast<float>(value)) != value)
            throw DescriptionError(at, "not exactly a single-precision float");
    }

    static void Factors(const DescJson& node, const std::string& path, StoredRange& range) {
        const std::string at = FieldPath(path, "factors");
        if (!Has(node, "factors")) {
            // If the flags announce even one factor, the list must be there with all three
            // numbers; if they announce none, it may be missing.
            if (range.flags & 0x07)
                throw DescriptionError(at, "missing (range_flags announce factors)");
            return;
        }
        const DescJson& factors = ArrayAt(node.at("factors"), at);
        if (factors.size() != 3) throw DescriptionError(at, "expected 3 numbers");
        uint16_t f[3];
        for (size_t i = 0; i < 3; ++i)
            f[i] = static_cast<uint16_t>(UnsignedValue(factors[i], ItemPath(at, i), 0xFFFF));
        // The values the reader fills in for factors that are not stored. With flags 0x04, [10, 0,
        // 0] passes, and [10, 1, 0] is refused at its second number because that 1 would be lost.
        const uint16_t defaults[3] = {1, 0, 0};
        const uint8_t bits[3] = {0x04, 0x02, 0x01};
        for (size_t i = 0; i < 3; ++i) {
            if (!(range.flags & bits[i]) && f[i] != defaults[i])
                throw DescriptionError(ItemPath(at, i), "not stored with these range_flags");
        }
        range.Factors(f[0], f[1], f[2]);
    }

    uint8_t version_;
    TypeDefinition out_;
    std::vector<std::string>* warnings_;
    // Whether the node in hand is the root; Node() sets it and Known() reads it.
    bool root_ = true;
};

}  // namespace

uint8_t TypeCodeOfName(const std::string& name) {
    // The names the --json outputs give ("signed_long"), and those the library gives ("signed
    // long int"), as older descriptions wrote them.
    for (uint8_t code = 1; code <= kLastCode; ++code) {
        // The names of the --json outputs are tried first, so the library is asked only about
        // names that are not among them.
        if (name == TypeCodeName(code)) return code;
    }
    uint32_t code = 0;
    // The library's code is wider than the result, so it is checked against 1 to 16 before the
    // cast.
    if (VemoLookupTypeNameString(name.c_str(), &code) == VEMO_OK && code >= 1 && code <= kLastCode)
        return static_cast<uint8_t>(code);
    return 0;
}

// Returns how many bytes the definition took. Bytes left after it are no error here, so a caller
// can go on reading from that position. When the reader throws, `node` may be partly filled.
size_t DefinitionToJson(const Bytes& bytes, uint8_t formatVersion, DescJson& node) {
    DefinitionReader reader(bytes, formatVersion);
    reader.Node(node, true, 0);
    return reader.Position();
}

// `path` is the place of the root node and starts the path of each error and warning; `warnings`
// may be null.
Bytes DefinitionFromJson(const DescJson& node, uint8_t formatVersion, const std::string& path,
                         std::vector<std::string>* warnings) {
    DefinitionWriter writer(formatVersion, warnings);
    writer.Node(node, path, true, 0);
    return writer.Data();
}

}  // namespace vemo
