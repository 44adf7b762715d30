// Checks across the entries of a description (see description_checks.h). They read the JSON
// as written, after each value has been read on its own, so every path they name exists.
#include "description_checks.h"

#include <vemo32r.h>

#include "description_values.h"

#include <functional>
#include <map>
#include <set>

namespace vemo {

namespace {

// Looks for trouble that shows when entries are compared: repeated names and numbers, references
// to entries that are absent, and stored values beyond their limits. CheckTypeFile first collects
// the numbers of the NVTs and enumeration sets, then walks the nodes of both type lists against
// them, and CheckFptFile does the repeat checks for profiles and their members. Most findings are
// added to a list of warnings as "path: message". A DescriptionError is thrown instead for a type
// name with its prefix, and for NVTs or CPTs with a repeated number or an empty name.
constexpr const char* kPrefixes[] = {"SNVT", "UNVT", "SCPT", "UCPT"};

// The base type code a node's "type" gives, by name or number; 0 for anything else.
uint32_t TypeCodeOf(const DescJson& type) {
    if (type.is_string()) return TypeCodeOfName(type.get<std::string>());
    // A missing type arrives here as null and gives 0, so the comparisons with type codes below
    // simply do not match.
    return type.is_number_unsigned() ? type.get<uint32_t>() : 0;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Warns of each value that an earlier item of the list already has: `key` gives an item's
// value (nothing to compare when it gives none), `label` names it in the warning.
template <typename Key>
void WarnRepeats(const DescJson& list, const std::string& path, const char* field,
                 const std::function<std::optional<Key>(const DescJson&, size_t)>& key,
                 const char* label, std::vector<std::string>& warnings) {
    std::map<Key, size_t> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_object()) continue;
        const std::optional<Key> value = key(list[i], i);
        if (!value) continue;
        // emplace keeps the entry already there, so each repeat points at the first holder: with
        // the same name at 0, 2 and 3, both 2 and 3 are reported as the same as item 0.
        const auto [first, fresh] = seen.emplace(*value, i);
        if (!fresh)
            warnings.push_back(FieldPath(ItemPath(path, i), field) + ": the same " + label +
                               " as " + ItemPath(path, first->second));
    }
}

// Keeps two cases apart: nullopt for a field that is absent or not text, and an empty string for a
// name that is given but blank. The callers treat them differently.
std::optional<std::string> NameOf(const DescJson& item, const char* field) {
    if (!item.contains(field) || !item.at(field).is_string()) return std::nullopt;
    return item.at(field).get<std::string>();
}

void WarnRepeatedNames(const DescJson& list, const std::string& path, const char* field,
                       std::vector<std::string>& warnings) {
    WarnRepeats<std::string>(
        list, path, field,
        [field](const DescJson& item, size_t) -> std::optional<std::string> {
            const auto name = NameOf(item, field);
            // Blank names are left out so that several unnamed items are not reported as repeats
            // of one another; WarnEmptyName speaks of each instead.
            if (!name || name->empty()) return std::nullopt;
            return name;
        },
        "name", warnings);
}

void WarnEmptyName(const DescJson& item, const std::string& path, const char* field,
                   std::vector<std::string>& warnings) {
    const auto name = NameOf(item, field);
    if (name && name->empty()) warnings.push_back(FieldPath(path, field) + ": empty");
}

// The numbers entries of a list are found by: their own number, else their place from 1.
std::set<uint32_t> EntryNumbers(const DescJson& root, const char* list, const char* field) {
    std::set<uint32_t> numbers;
    // A missing list gives an empty set, so a reference into it from this file's scope is
    // reported.
    if (!root.contains(list)) return numbers;
    const DescJson& entries = root.at(list);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].is_object()) continue;
        const uint32_t own = entries[i].value(field, 0u);
        // An entry number of 0 counts as not given. The third entry without a number is therefore
        // 3, the same rule CheckTypeList uses to find repeats.
        numbers.insert(own != 0 ? own : static_cast<uint32_t>(i + 1));
    }
    return numbers;
}

// What the nodes of a type file refer to within the file.
struct FileReferences {
    // The scope from the file's header. A reference with another scope points outside this file
    // and cannot be checked here.
    uint32_t scope = 0;
    std::set<uint32_t> nvts;
    std::set<uint32_t> enumSets;
};

// Walks the tree of one NVT or CPT. It holds references to the file's numbers and to the warnings,
// so both must outlive it; one object serves all entries of a list.
class NodeChecks {
  public:
    NodeChecks(const FileReferences& file, std::vector<std::string>& warnings)
        : file_(file), warnings_(warnings) {}

    // Calls itself for each member and for an array's element, extending the path as it goes, so a
    // warning deep in a structure still names its exact place.
    void Node(const DescJson& node, const std::string& path) {
        if (!node.is_object()) return;
        const uint32_t type = TypeCodeOf(node.value("type", DescJson()));
        if (node.contains("members")) {
            const DescJson& fields = node.at("members");
            const std::string at = FieldPath(path, "members");
            WarnRepeatedNames(fields, at, "name", warnings_);
            for (size_t i = 0; i < fields.size(); ++i) {
                WarnEmptyName(fields[i], ItemPath(at, i), "name", warnings_);
                Node(fields[i], ItemPath(at, i));
            }
        }
        if (type == VEMO_TYPE_ARRAY) {
            // A missing count reads as 1, so the warning is kept for a count written as 0.
            if (node.value("count", 1u) == 0)
                warnings_.push_back(FieldPath(path, "count") + ": an array of no element");
            if (node.contains("element")) Node(node.at("element"), FieldPath(path, "element"));
        }
        // For example, in a file of scope 3, a node with enum_byte 3 and enum_word 7 is reported
        // unless the file has a set numbered 7. With enum_byte 4 nothing is said.
        if (type == VEMO_TYPE_ENUM && node.value("enum_byte", 0u) == file_.scope &&
            !file_.enumSets.contains(node.value("enum_word", 0u)))
            warnings_.push_back(FieldPath(path, "enum_word") + ": no enumeration set " +
                                std::to_string(node.value("enum_word", 0u)) + " in this file");
        // The same rule for references to NVTs: ref_scope must equal the file's scope before
        // ref_nvt is looked up.
        if (type == VEMO_TYPE_REFERENCE && node.value("ref_scope", 0u) == file_.scope &&
            !file_.nvts.contains(node.value("ref_nvt", 0u)))
            warnings_.push_back(FieldPath(path, "ref_nvt") + ": no NVT " +
                                std::to_string(node.value("ref_nvt", 0u)) + " in this file");
        // The first of the three factors is the multiplier. Shape and size are tested before the
        // index is used.
        if (node.contains("factors") && node.at("factors").is_array() &&
            node.at("factors").size() == 3 && node.at("factors")[0] == 0)
            warnings_.push_back(FieldPath(path, "factors") +
                                ": a multiplier of 0 scales every raw value to 0");
    }

  private:
    const FileReferences& file_;
    std::vector<std::string>& warnings_;
};

// The width in bytes and the sign of an integer scalar by its type name; width 0 otherwise.
std::pair<size_t, bool> IntegerOf(const DescJson& type) {
    // The character types count as one-byte integers. Other types, floating point and structures
    // among them, get width 0, which makes CheckCptValueLimits skip the CPT.
    switch (TypeCodeOf(type)) {
        case VEMO_TYPE_SIGNED_CHAR:
        case VEMO_TYPE_SIGNED_SHORT:
            return {1, true};
        case VEMO_TYPE_UNSIGNED_CHAR:
        case VEMO_TYPE_UNSIGNED_SHORT:
            return {1, false};
        case VEMO_TYPE_SIGNED_LONG:
            return {2, true};
        case VEMO_TYPE_UNSIGNED_LONG:
            return {2, false};
        case VEMO_TYPE_SIGNED_QUAD:
            return {4, true};
        case VEMO_TYPE_UNSIGNED_QUAD:
            return {4, false};
        default:
            return {0, false};
    }
}

// A CPT of an integer type whose value arrays hold a number beyond its minimum or maximum.
void CheckCptValueLimits(const DescJson& cpt, const std::string& path,
                         std::vector<std::string>& warnings) {
    const auto [width, isSigned] = IntegerOf(cpt.value("type", DescJson()));
    // Both limits must be given; with just one of them nothing is compared.
    if (width == 0 || !cpt.contains("cp_values") || !cpt.contains("minimum") ||
        !cpt.contains("maximum"))
        return;
    const int64_t low = cpt.at("minimum").get<int64_t>();
    const int64_t high = cpt.at("maximum").get<int64_t>();
    const DescJson& values = cpt.at("cp_values").at("values");
    const std::string at = FieldPath(FieldPath(path, "cp_values"), "values");
    for (size_t i = 0; i < values.size(); ++i) {
        if (!IsHexItem(values[i])) continue;  // a value is checked as it is encoded
        const vemo_writer::Bytes bytes = HexBytes(values[i].get<std::string>(), ItemPath(at, i));
        // The width must match before the bytes are read as a number, since the sign bit below is
        // placed by the width.
        if (bytes.size() != width) continue;  // the wrong size is the read-back's to name
        int64_t value = 0;
        // The first byte is the most significant. Widths go up to 4 bytes, so the 64-bit value
        // cannot overflow.
        for (uint8_t byte : bytes) value = value << 8 | byte;
        const int64_t sign = int64_t{1} << (8 * width - 1);
        // Turns the unsigned reading into two's complement. For FF38 in two bytes, the value is
        // 65336 and sign is 32768; the bit is set, so 65536 is taken off and -200 remains.
        if (isSigned && (value & sign)) value -= 2 * sign;
        // The limits themselves are allowed: a value equal to the minimum or maximum gives no
        // warning.
        if (value < low || value > high)
            warnings.push_back(ItemPath(at, i) + ": " + std::to_string(value) +
                               " is outside minimum and maximum (" + std::to_string(low) + " to " +
                               std::to_string(high) + ")");
    }
}

void CheckTypeList(const DescJson& root, const char* list, const FileReferences& references,
                   std::vector<std::string>& warnings) {
    if (!root.contains(list)) return;
    const DescJson& entries = root.at(list);
    WarnRepeatedNames(entries, list, "name", warnings);
    // The library finds an entry by its name at its number: one number twice, or no name,
    // and the entry is not found again.
    std::vector<std::string> unreadable;
    // Given its own list instead of warnings, because a repeat here is an error. Written and
    // implied numbers can clash: if the first entry has entry_number 2 and the second has none,
    // both are 2.
    WarnRepeats<uint32_t>(
        entries, list, "entry_number",
        [](const DescJson& entry, size_t i) -> std::optional<uint32_t> {
            const uint32_t own = entry.value("entry_number", 0u);
            return own != 0 ? own : static_cast<uint32_t>(i + 1);
        },
        "entry number", unreadable);
    // Names are searched just while no problem is known, as the first one found is the one thrown.
    for (size_t i = 0; i < entries.size() && unreadable.empty(); ++i) {
        const auto name = NameOf(entries[i], "name");
        if (name && name->empty())
            unreadable.push_back(FieldPath(ItemPath(list, i), "name") +
                                 ": empty; the library finds entries by their names");
    }
    // The message already starts with its path, so the path argument is left empty; otherwise the
    // place would be named twice.
    if (!unreadable.empty()) throw DescriptionError("", unreadable.front());
    NodeChecks nodes(references, warnings);
    for (size_t i = 0; i < entries.size(); ++i) {
        // An entry given as stored bytes has no described nodes to walk, and its value limits are
        // not compared either.
        if (!entries[i].is_object() || entries[i].contains("definition")) continue;
        const std::string path = ItemPath(list, i);
        nodes.Node(entries[i], path);
        // Both lists pass through here, but value arrays belong to CPTs alone.
        if (std::string(list) == "cpts") CheckCptValueLimits(entries[i], path, warnings);
    }
}

void CheckEnumSets(const DescJson& root, std::vector<std::string>& warnings) {
    if (!root.contains("enum_sets")) return;
    const DescJson& sets = root.at("enum_sets");
    WarnRepeatedNames(sets, "enum_sets", "tag", warnings);
    for (size_t i = 0; i < sets.size(); ++i) {
        if (!sets[i].is_object()) continue;
        const std::string path = ItemPath("enum_sets", i);
        WarnEmptyName(sets[i], path, "tag", warnings);
        // Each set must have its "members" by now; at() throws if the field is absent.
        const DescJson& members = sets[i].at("members");
        const std::string at = FieldPath(path, "members");
        WarnRepeatedNames(members, at, "name", warnings);
        // A member without a value counts as 0, so two such members are reported as having the
        // same value.
        WarnRepeats<uint32_t>(
            members, at, "value",
            [](const DescJson& m, size_t) { return std::optional<uint32_t>(m.value("value", 0u)); },
            "value", warnings);
        for (size_t m = 0; m < members.size(); ++m)
            WarnEmptyName(members[m], ItemPath(at, m), "name", warnings);
    }
}

}  // namespace

void CheckStoredTypeName(const DescJson& entry, const std::string& path) {
    const auto name = NameOf(entry, "name");
    if (!name) return;
    // The comparison respects case, and each prefix has four letters, which is why substr(4) gives
    // the name to write: SNVTtemp is refused with the advice to write "temp".
    for (const char* prefix : kPrefixes) {
        if (name->starts_with(prefix))
            throw DescriptionError(FieldPath(path, "name"),
                                   Quoted(*name) + " starts with " + prefix +
                                       "; names are stored without their prefix, which the "
                                       "library adds (write " +
                                       Quoted(name->substr(4)) + ")");
    }
}

void CheckTypeFile(const DescJson& root, const vemo_writer::HeaderFields& header,
                   std::vector<std::string>& warnings) {
    if (header.userSet && header.scope == 0)
        warnings.push_back("header.scope: 0 is the scope of the standard set, not of a user set");
    FileReferences references;
    references.scope = header.scope;
    // Both sets are filled before any node is walked, so an NVT may refer to one that stands later
    // in the list, and CPTs are checked against the same numbers.
    references.nvts = EntryNumbers(root, "nvts", "entry_number");
    references.enumSets = EntryNumbers(root, "enum_sets", "set_number");
    CheckTypeList(root, "nvts", references, warnings);
    CheckTypeList(root, "cpts", references, warnings);
    CheckEnumSets(root, warnings);
}

void CheckFptFile(const DescJson& root, std::vector<std::string>& warnings) {
    if (!root.contains("profiles")) return;
    const DescJson& profiles = root.at("profiles");
    WarnRepeatedNames(profiles, "profiles", "name", warnings);
    // Repeats among profiles are warnings, unlike repeated entry numbers of NVTs and CPTs. A
    // profile without a key counts as key 0.
    WarnRepeats<uint32_t>(
        profiles, "profiles", "key",
        [](const DescJson& p, size_t) { return std::optional<uint32_t>(p.value("key", 0u)); },
        "key", warnings);
    for (size_t i = 0; i < profiles.size(); ++i) {
        if (!profiles[i].is_object()) continue;
        const std::string path = ItemPath("profiles", i);
        WarnEmptyName(profiles[i], path, "name", warnings);
        // The two lists are checked apart, so a name or number used once in each of them is not a
        // repeat.
        for (const char* list : {"nv_members", "cp_members"}) {
            if (!profiles[i].contains(list)) continue;
            const DescJson& members = profiles[i].at(list);
            const std::string at = FieldPath(path, list);
            WarnRepeatedNames(members, at, "name", warnings);
            WarnRepeats<uint32_t>(
                members, at, "member_number",
                [](const DescJson& m, size_t) -> std::optional<uint32_t> {
                    // A member without a number is left out of the comparison; its place in the
                    // list is not used instead, as it is for NVTs and CPTs.
                    if (!m.contains("member_number")) return std::nullopt;
                    return m.at("member_number").get<uint32_t>();
                },
                "member number", warnings);
            for (size_t m = 0; m < members.size(); ++m)
                WarnEmptyName(members[m], ItemPath(at, m), "name", warnings);
        }
    }
}

}  // namespace vemo
