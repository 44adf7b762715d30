// Values of types as JSON: a walk over the tree with every array element, reading or writing
// each leaf's field through VemoReadNodeValue and VemoWriteNodeValue.
#include "value_codec.h"

#include <cmath>
#include <functional>
#include <set>

#include "tools/vemo/base/report.h"
#include "tree_walk.h"

namespace vemo {

namespace {

// Why a value could not be decoded or encoded: the library's status, or a message.
struct ValueFailure {
    // Thrown from any depth of the walk and caught in DecodeValue and EncodeValue, which hand on
    // the message alone. The message therefore has to carry the path and the cause by itself.
    VemoStatus status = VEMO_ERR_PARAMETER;
    std::string message;
};

// Types not listed here, references included, are treated as leaves and go to the library's value
// calls.
bool IsContainer(uint32_t type) {
    return type == VEMO_TYPE_ARRAY || type == VEMO_TYPE_STRUCT || type == VEMO_TYPE_UNION;
}

// The root's path is empty, so messages about it say "value" instead.
std::string Where(const std::string& path) {
    return path.empty() ? "value" : path;
}

// The index is tested first, so an element is named by its place even if its node has a name:
// element 2 of "a.b" is "a.b[2]". The root gives "", so its members start a path without a leading
// dot.
std::string PathOf(const std::string& parent, std::optional<size_t> element, const TreeNode& node) {
    if (element) return Format("%s[%zu]", parent.c_str(), *element);
    if (node.depth == 0) return "";
    const std::string name = Latin1ToUtf8(node.name);
    return parent.empty() ? name : parent + "." + name;
}

// A number as JSON: integers without a fraction, the floats JSON lacks as their names.
Json NumberJson(double value) {
    // JSON has no such numbers; the strings used here are the ones NamedNumber reads back.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The bound is 2 to the power of 53. Below it a double holds whole numbers exactly, so the
    // cast loses nothing: 21.0 becomes 21, while 21.5 stays a fraction. Larger whole numbers stay
    // doubles, which also keeps the cast within range.
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0) {
        return static_cast<int64_t>(value);
    }
    return value;
}

// The match is exact, so "nan" or "inf" is not taken as a number.
std::optional<double> NamedNumber(const std::string& text) {
    if (text == "NaN") return std::nan("");
    if (text == "Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    return std::nullopt;
}

// The limits of a leaf as text, "5 to 35".
std::string LimitsText(const TreeNode& node) {
    const NodeDetails& d = node.details;
    // Floats keep their limits in `low` and `high`, the other types in `minimum` and `maximum`;
    // unsigned 32-bit limits are a bit pattern, so a maximum held as -1 prints as 4294967295.
    if (node.type == VEMO_TYPE_FLOAT || node.type == VEMO_TYPE_DOUBLE_FLOAT) {
        return NumberJson(d.low).dump() + " to " + NumberJson(d.high).dump();
    }
    if (node.type == VEMO_TYPE_UNSIGNED_QUAD) {
        return Format("%u to %u", static_cast<uint32_t>(d.minimum),
                      static_cast<uint32_t>(d.maximum));
    }
    return Format("%d to %d", d.minimum, d.maximum);
}

// The walk both directions share: nodes one by one with their details, every array element.
class ValueWalk {
  public:
    // Arrays are expanded because each element has a field of its own to read or write.
    explicit ValueWalk(TypeTreeHandle tree) : tree_(tree), walk_(tree, true) {}

    // The first scan is made for the size, the second puts the walk before the root. The encoder
    // sizes its image by the result; the decoder brings its own bytes and ignores it.
    uint16_t Start() {
        uint16_t size = 0;
        Check(VemoScanTypeTree(tree_, &size, nullptr));
        Check(walk_.Start());
        return size;
    }
    TreeNode Next() {
        // Throwing ends the nested calls of either direction at once.
        if (walk_.AtLimit()) throw ValueFailure{VEMO_ERR_INTERNAL, "too many nodes"};
        TreeNode node;
        const VemoStatus status = walk_.Next(node);
        // Anything but a delivered node throws, the end of the walk included, so callers can use
        // the returned node without a test.
        if (status != VEMO_ERR_INCOMPLETE) Check(status == VEMO_OK ? VEMO_ERR_INTERNAL : status);
        return node;
    }
    // Reads past everything below a node just read.
    void SkipBelow(const TreeNode& node) {
        // The walk cannot jump. If a part were left unread, the following Next() would deliver a
        // node of that part as if it were the next sibling.
        for (uint32_t i = 0; i < node.children; ++i) SkipBelow(Next());
    }
    // The leaf calls name no node: they act on the one the walk stands on, so they must come after
    // its Next() and before another.
    TypeTreeHandle Tree() const { return tree_; }

    static void Check(VemoStatus status) {
        if (status != VEMO_OK) throw ValueFailure{status, StatusText(status)};
    }

  private:
    TypeTreeHandle tree_;
    TreeWalk walk_;
};

// What a leaf call answered, as a failure when it is not success.
void CheckLeaf(VemoStatus status, const std::string& path, const std::string& refusal) {
    // For a leaf call too, VEMO_ERR_INCOMPLETE is the good answer; any other status ends in a
    // throw.
    if (status == VEMO_ERR_INCOMPLETE) return;
    if (status == VEMO_ERR_SEQUENCE) {
        throw ValueFailure{status, Where(path) + ": an unresolved reference (see --resolve)"};
    }
    // A parameter error means something different when reading and when writing, so its wording
    // comes from the caller; other statuses get the general text.
    throw ValueFailure{
        status, Where(path) + ": " + (status == VEMO_ERR_PARAMETER ? refusal : StatusText(status))};
}

class Decoder {
  public:
    // The bytes, names and result are kept as references, so they have to outlive the decoder.
    Decoder(TypeTreeHandle tree, const ValueBytes& image, EnumNames& names, DecodedValue& out)
        : walk_(tree), image_(image), names_(names), out_(out) {}

    void Run() {
        walk_.Start();
        Node("", std::nullopt, out_.plain, out_.detailed);
    }

  private:
    // Reads the next node and all below it; returns its name for its container's object.
    std::string Node(const std::string& parent, std::optional<size_t> element, Json& plain,
                     Json& detailed) {
        // The walk sets the pace: each call takes exactly one node and all below it, and must
        // leave the walk at the next sibling.
        const TreeNode node = walk_.Next();
        const std::string path = PathOf(parent, element, node);
        if (node.type == VEMO_TYPE_ARRAY) {
            Elements(node, path, plain, detailed);
        } else if (IsContainer(node.type)) {
            Members(node, path, plain, detailed);
        } else {
            Leaf(node, path, plain, detailed);
        }
        return Latin1ToUtf8(node.name);
    }

    void Elements(const TreeNode& node, const std::string& path, Json& plain, Json& detailed) {
        plain = Json::array();
        detailed = Json::array();
        // The walk delivers one element even for an empty array, and it has to be read past to
        // keep the walk in step.
        if (node.details.count == 0) return walk_.SkipBelow(node);  // the element holds no byte
        // From here `children` equals the array's count, since the walk expands arrays and the
        // count is at least 1.
        for (uint32_t i = 0; i < node.children; ++i) {
            Json p, d;
            Node(path, i, p, d);
            plain.push_back(p);
            detailed.push_back(d);
        }
    }

    // A structure's members; a union's first member, the others read past.
    void Members(const TreeNode& node, const std::string& path, Json& plain, Json& detailed) {
        plain = Json::object();
        detailed = Json::object();
        for (uint32_t i = 0; i < node.children; ++i) {
            if (node.type == VEMO_TYPE_UNION && i > 0) {
                // Next() takes the unused member itself and SkipBelow what lies under it; both are
                // needed to reach the following member.
                walk_.SkipBelow(walk_.Next());
                continue;
            }
            Json p, d;
            const std::string name = Node(path, std::nullopt, p, d);
            plain[name] = p;
            detailed[name] = d;
        }
    }

    void Leaf(const TreeNode& node, const std::string& path, Json& plain, Json& detailed) {
        double raw = 0, scaled = 0;
        uint32_t flags = 0;
        // The image's size goes along with its bytes, and a parameter error is reported as a value
        // that ends too early.
        CheckLeaf(VemoReadNodeValue(walk_.Tree(), image_.data(),
                                    static_cast<uint32_t>(image_.size()), &raw, &scaled, &flags),
                  path, "the value ends before this field");
        // Enumerations are looked up by their raw number. Without a known name the plain form
        // falls back to that number, and "name" is left out of the detailed form.
        if (node.type == VEMO_TYPE_ENUM) {
            const std::string name =
                names_.NameOf(node.details.enumByte, node.details.enumWord, int64_t(raw));
            plain = name.empty() ? NumberJson(raw) : Json(name);
            detailed = {{"value", NumberJson(raw)}};
            if (!name.empty()) detailed["name"] = name;
        } else {
            // The plain form has the scaled number alone, the detailed one both. A field whose raw
            // 215 scales to 21.5 gives 21.5 and {"value": 21.5, "raw": 215}.
            plain = NumberJson(scaled);
            detailed = {{"value", NumberJson(scaled)}, {"raw", NumberJson(raw)}};
        }
        // An invalid marker or a value outside its limits does not stop decoding: the number is
        // still delivered and the remark is added beside it.
        if (flags & VEMO_VALUE_INVALID) detailed["invalid"] = true;
        if (flags & VEMO_VALUE_OUT_OF_RANGE) {
            const std::string warning =
                Format("%s is outside its limits %s", NumberJson(raw).dump().c_str(),
                       LimitsText(node).c_str());
            detailed["warning"] = warning;
            // The same warning is also collected with its path, so a caller can list the warnings
            // without searching the nested result.
            out_.warnings.push_back(Where(path) + ": " + warning);
        }
    }

    ValueWalk walk_;
    const ValueBytes& image_;
    EnumNames& names_;
    DecodedValue& out_;
};

// Picks the JSON of a node by its name: null when it was not given.
using Pick = std::function<const Json*(const std::string& name)>;

// The tree leads and the JSON follows: nodes come in the tree's order and each fetches its own
// value, so the order of keys in the given object does not matter.
class Encoder {
  public:
    Encoder(TypeTreeHandle tree, EnumNames& names, ValueBytes& image)
        : walk_(tree), names_(names), image_(image) {}

    void Run(const Json& value) {
        // Earlier content is dropped and the image starts as zeros at the type's full size. Bytes
        // that no leaf writes, such as those a shorter union member leaves over, therefore stay 0.
        image_.assign(walk_.Start(), 0);
        // The root's pick ignores the name and gives the whole value, so a root's name need not
        // appear in the JSON.
        Node(
            "", std::nullopt, [&](const std::string&) { return &value; }, false);
    }

  private:
    // Reads the next node and writes what pick gives for it; a node not given is read past
    // when optional (the other members of a union), else a failure.
    std::string Node(const std::string& parent, std::optional<size_t> element, const Pick& pick,
                     bool optional) {
        const TreeNode node = walk_.Next();
        const std::string path = PathOf(parent, element, node);
        const std::string name = Latin1ToUtf8(node.name);
        const Json* value = pick(name);
        // A null pointer means that the key is absent. A key given as JSON null is present, so it
        // goes on to the leaf and is refused there as not a value.
        if (value == nullptr && optional) {
            walk_.SkipBelow(node);
        } else if (value == nullptr) {
            throw ValueFailure{VEMO_ERR_PARAMETER, Where(path) + ": missing"};
        } else if (node.type == VEMO_TYPE_ARRAY) {
            Elements(node, path, *value);
        } else if (IsContainer(node.type)) {
            Members(node, path, *value);
        } else {
            Leaf(node, path, *value);
        }
        return name;
    }

    void Elements(const TreeNode& node, const std::string& path, const Json& value) {
        const size_t count = node.details.count;
        // The count must match exactly; a short list is not filled up. The test also keeps the
        // index below within the list.
        if (!value.is_array() || value.size() != count) {
            throw ValueFailure{VEMO_ERR_PARAMETER,
                               Where(path) + Format(": expected a list of %zu elements", count)};
        }
        // An empty list still leaves one element in the walk to be read past.
        if (count == 0) return walk_.SkipBelow(node);
        for (uint32_t i = 0; i < node.children; ++i) {
            Node(
                path, i, [&](const std::string&) { return &value[i]; }, false);
        }
    }

    void Members(const TreeNode& node, const std::string& path, const Json& value) {
        const bool isUnion = node.type == VEMO_TYPE_UNION;
        // A union's members overlay each other, so exactly one may be given: {"a": 1} passes,
        // {"a": 1, "b": 2} does not. For a structure, missing members are found in Node and
        // surplus ones at the end of this function.
        if (!value.is_object() || (isUnion && value.size() != 1)) {
            throw ValueFailure{VEMO_ERR_PARAMETER,
                               Where(path) + (isUnion ? ": expected an object of one member"
                                                      : ": expected an object of its members")};
        }
        std::set<std::string> known;
        for (uint32_t i = 0; i < node.children; ++i) {
            const Pick pick = [&](const std::string& name) {
                auto found = value.find(name);
                return found == value.end() ? nullptr : &*found;
            };
            // Names of union members that were passed over are recorded too, as Node returns the
            // name in either case.
            known.insert(Node(path, std::nullopt, pick, isUnion));
        }
        // Surplus keys can be told only once all members have been walked. This also catches a
        // union given under a wrong name: all its members were passed over as optional, and the
        // key is then found to be unknown.
        for (const auto& [key, member] : value.items()) {
            if (!known.count(key)) {
                throw ValueFailure{VEMO_ERR_PARAMETER, Where(path) + ": no member " + key};
            }
        }
    }

    void Leaf(const TreeNode& node, const std::string& path, const Json& given) {
        const Json* value = &given;
        bool scaled = true;
        // The object form matches the decoder's detailed output. "raw" wins over "value", and
        // "value" over "name": {"value": 21.5, "raw": 215} writes 215 unscaled. An object with
        // none of the three stays as it is and is refused by NumberOf.
        if (given.is_object()) {
            scaled = !given.contains("raw");
            for (const char* field : {"raw", "value", "name"}) {
                if (given.contains(field)) {
                    value = &given[field];
                    break;
                }
            }
        }
        // This has to come before the write, because NumberOf may clear `scaled`.
        const double number = NumberOf(node, path, *value, scaled);
        CheckLeaf(
            VemoWriteNodeValue(walk_.Tree(), image_.data(), static_cast<uint32_t>(image_.size()),
                               number, scaled ? 1 : 0),
            path,
            value->dump() + " is outside its limits " + LimitsText(node) + " or does not fit");
    }

    // The number a leaf's JSON stands for; an enumeration name gives its raw value.
    double NumberOf(const TreeNode& node, const std::string& path, const Json& value,
                    bool& scaled) {
        if (value.is_number()) return value.get<double>();
        if (value.is_string()) {
            const std::string text = value.get<std::string>();
            // The named floats are tried before enumeration names, whatever the leaf's type.
            if (auto number = NamedNumber(text)) return *number;
            if (node.type == VEMO_TYPE_ENUM) {
                if (auto member =
                        names_.ValueOf(node.details.enumByte, node.details.enumWord, text)) {
                    // An enumeration name stands for the stored number, so no scaling may be
                    // applied to it.
                    scaled = false;
                    // A member stored as 255 is written as -1.
                    return static_cast<int8_t>(*member);  // the field is a signed byte
                }
            }
        }
        // Booleans, nulls, lists and unknown names all end here.
        throw ValueFailure{VEMO_ERR_PARAMETER, Where(path) + ": not a value: " + value.dump()};
    }

    ValueWalk walk_;
    EnumNames& names_;
    ValueBytes& image_;
};

}  // namespace

EnumNames::EnumNames(FileInfoHandle typeFile, FileInfoHandle catalog, const uint8_t* programId)
    : file_(typeFile), catalog_(catalog), programId_(programId) {
    // Without a file there is no version to ask for, and `fileScope_` keeps its initial value.
    if (file_ != nullptr) {
        VemoGetFileVersion(file_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, &fileScope_, nullptr);
    }
}

// Without a catalog the file at hand serves for all scopes, as there is nowhere to look for
// another.
FileInfoHandle EnumNames::FileOfScope(uint8_t scope) {
    if (catalog_ == nullptr || scope == fileScope_) return file_;
    auto found = others_.find(scope);
    if (found != others_.end()) return found->second.get();
    std::string path;
    VemoStatus status = ReadText(path, [&](char* buffer, uint16_t* length) {
        return VemoSearchCatalog(catalog_, programId_, scope, VEMO_FILE_TYPE, 0, buffer, length,
                                 nullptr, nullptr);
    });
    // The entry is made even when the search failed, so a scope without a file is not searched for
    // again at each value.
    File& file = others_[scope];
    if (status == VEMO_OK) file = OpenResourceFile(path, VEMO_FILE_TYPE, true, status);
    return file.get();
}

const EnumNames::Members& EnumNames::SetOf(uint8_t scope, uint16_t set) {
    auto found = sets_.find({scope, set});
    if (found != sets_.end()) return found->second;
    // The empty set is stored before anything can fail. A set that cannot be read is thus
    // remembered as empty, and its values are shown as numbers from then on.
    Members& members = sets_[{scope, set}];
    FileInfoHandle file = FileOfScope(scope);
    char tag[512] = "", fileName[512] = "";
    uint16_t tagLength = sizeof tag, fileNameLength = sizeof fileName, count = 0;
    // The selection must come first: the count and member queries take no set number and work on
    // the set selected in the file.
    if (file == nullptr ||
        VemoSelectEnumSet(file, set, tag, &tagLength, fileName, &fileNameLength) != VEMO_OK ||
        VemoGetEnumMemberCount(file, &count) != VEMO_OK) {
        return members;
    }
    // Positions count from 1. The counter is wider than the 16-bit count, so it can pass 65535 and
    // end the loop.
    for (uint32_t position = 1; position <= count; ++position) {
        uint8_t value = 0;
        std::string name;
        const VemoStatus status = ReadText(name, [&](char* buffer, uint16_t* length) {
            return VemoGetEnumMemberByIndex(file, position, &value, buffer, length, nullptr,
                                            nullptr);
        });
        // A member that cannot be read is left out and the others stay usable.
        if (status == VEMO_OK) members.emplace_back(value, Latin1ToUtf8(name));
    }
    return members;
}

std::string EnumNames::NameOf(uint8_t scope, uint16_t set, int64_t value) {
    for (const auto& [member, name] : SetOf(scope, set)) {
        // The cast undoes the sign of the field: a raw -1 is looked up as 255. If several members
        // share a value, the first one names it.
        if (member == static_cast<uint8_t>(value)) return name;  // members are stored as bytes
    }
    return "";
}

std::optional<int64_t> EnumNames::ValueOf(uint8_t scope, uint16_t set, const std::string& name) {
    // The name must match exactly, and the first match counts. The result is the stored byte, 0 to
    // 255; NumberOf turns it into the signed number.
    for (const auto& [member, memberName] : SetOf(scope, set)) {
        if (memberName == name) return member;
    }
    return std::nullopt;
}

// No ValueFailure leaves this function. After false, `value` may hold the part decoded so far, so
// it should not be used; `problem` is set on failure alone.
bool DecodeValue(TypeTreeHandle tree, const ValueBytes& image, EnumNames& names,
                 DecodedValue& value, std::string& problem) {
    try {
        Decoder(tree, image, names, value).Run();
        return true;
    } catch (const ValueFailure& failure) {
        problem = failure.message;
        return false;
    }
}

// The counterpart of DecodeValue. After false the image already has its full size and may be
// partly written, so it must not be taken as a value.
bool EncodeValue(TypeTreeHandle tree, const Json& value, EnumNames& names, ValueBytes& image,
                 std::string& problem) {
    try {
        Encoder(tree, names, image).Run(value);
        return true;
    } catch (const ValueFailure& failure) {
        problem = failure.message;
        return false;
    }
}

Json PlainValueOf(TypeTreeHandle tree, const uint8_t* bytes, size_t size, EnumNames& names) {
    DecodedValue value;
    std::string problem;
    // The reason for a failure and any warnings are dropped here; callers that need them use
    // DecodeValue.
    if (!DecodeValue(tree, ValueBytes(bytes, bytes + size), names, value, problem)) return nullptr;
    return value.plain;
}

// Differs from dump() by the spaces after commas and colons, which make one line easier to read:
// {"a": 1, "b": [2, 3]}.
std::string PlainValueText(const Json& plain) {
    if (!plain.is_object() && !plain.is_array()) return plain.dump();
    std::string text;
    for (const auto& [key, item] : plain.items()) {
        text += text.empty() ? "" : ", ";
        // items() gives the index as key for a list, so keys are written for objects alone.
        // Passing the key through Json adds the quotes and escapes.
        if (plain.is_object()) text += Json(key).dump() + ": ";
        text += PlainValueText(item);
    }
    return plain.is_object() ? "{" + text + "}" : "[" + text + "]";
}

}  // namespace vemo
