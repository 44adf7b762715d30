// Names and numbers of enumeration sets and NVTs within a type file (see description_names.h).
#include "description_names.h"

#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace vemo {

namespace {

// The entries of a list by number and by name: a number or a name given twice is kept as
// ambiguous (nullopt), so that only what names one entry is used.
struct Directory {
    std::map<uint32_t, std::optional<std::string>> nameOf;
    std::map<std::string, std::optional<uint32_t>> numberOf;

    Directory(const DescJson& root, const char* list, const char* nameKey, const char* numberKey) {
        if (!root.contains(list) || !root.at(list).is_array()) return;
        const DescJson& entries = root.at(list);
        for (size_t i = 0; i < entries.size(); ++i) {
            const DescJson& entry = entries[i];
            if (!entry.is_object() || entry.contains("definition")) continue;
            const uint32_t own =
                entry.contains(numberKey) && entry.at(numberKey).is_number_unsigned()
                    ? entry.at(numberKey).get<uint32_t>()
                    : 0;
            const uint32_t number = own != 0 ? own : static_cast<uint32_t>(i + 1);
            std::optional<std::string> name;
            if (entry.contains(nameKey) && entry.at(nameKey).is_string())
                name = entry.at(nameKey).get<std::string>();
            if (name && name->empty()) name.reset();
            const auto [place, fresh] = nameOf.emplace(number, name);
            if (!fresh) place->second.reset();
            if (!name) continue;
            const auto [named, first] = numberOf.emplace(*name, number);
            if (!first) named->second.reset();
        }
    }

    // The name of entry `number` when each of the two names the other alone.
    std::optional<std::string> UniqueName(uint32_t number) const {
        const auto found = nameOf.find(number);
        if (found == nameOf.end() || !found->second) return std::nullopt;
        const auto back = numberOf.find(*found->second);
        if (back == numberOf.end() || back->second != number) return std::nullopt;
        return found->second;
    }
};

// Calls `visit` on every node of the NVT and CPT entries given as nodes, with its path.
void EachNode(DescJson& node, const std::string& path,
              const std::function<void(DescJson&, const std::string&)>& visit) {
    if (!node.is_object()) return;
    visit(node, path);
    if (node.contains("members") && node.at("members").is_array()) {
        DescJson& fields = node.at("members");
        for (size_t i = 0; i < fields.size(); ++i)
            EachNode(fields[i], ItemPath(FieldPath(path, "members"), i), visit);
    }
    if (node.contains("element")) EachNode(node.at("element"), FieldPath(path, "element"), visit);
}

void EachTypeNode(DescJson& root, const std::function<void(DescJson&, const std::string&)>& visit) {
    for (const char* list : {"nvts", "cpts"}) {
        if (!root.contains(list) || !root.at(list).is_array()) continue;
        DescJson& entries = root.at(list);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].is_object() && !entries[i].contains("definition"))
                EachNode(entries[i], ItemPath(list, i), visit);
        }
    }
}

// The node with `from` (one key) replaced in place by `to` (keys in order), or the reverse.
void Replace(DescJson& node, std::initializer_list<const char*> from,
             const std::vector<std::pair<const char*, DescJson>>& to) {
    DescJson rebuilt = DescJson::object();
    bool placed = false;
    for (auto& [key, value] : node.items()) {
        bool replaced = false;
        for (const char* old : from) replaced = replaced || key == old;
        if (!replaced) {
            rebuilt[key] = std::move(value);
        } else if (!placed) {
            for (const auto& [newKey, newValue] : to) rebuilt[newKey] = newValue;
            placed = true;
        }
    }
    node = std::move(rebuilt);
}

// Resolves `nameKey` of a node to the number of the one entry so named.
void Resolve(DescJson& node, const std::string& path, const char* nameKey,
             std::initializer_list<const char*> numberKeys, const Directory& entries,
             const char* what, uint8_t scope) {
    // A reference's ref_nvt holds a name or a number; an enumeration's name has its own field.
    if (!node.contains(nameKey) || !node.at(nameKey).is_string()) return;
    const std::string at = FieldPath(path, nameKey);
    for (const char* key : numberKeys) {
        if (node.contains(key) && std::string_view(key) != nameKey)
            throw DescriptionError(FieldPath(path, key), std::string("give either the name in ") +
                                                             nameKey + " or the numbers");
    }
    const std::string name = TextValue(node.at(nameKey), at);
    const auto found = entries.numberOf.find(name);
    if (found == entries.numberOf.end())
        throw DescriptionError(at, std::string("no ") + what + " \"" + name + "\" in this file");
    if (!found->second)
        throw DescriptionError(
            at, std::string("two ") + what + "s are named \"" + name + "\"; give the numbers");
    const auto numbers = numberKeys.begin();
    Replace(node, {nameKey}, {{numbers[0], scope}, {numbers[1], *found->second}});
}

}  // namespace

DescJson ResolveTypeFileNames(const DescJson& root, uint8_t scope) {
    DescJson resolved = root;
    const Directory sets(root, "enum_sets", "tag", "set_number");
    const Directory nvts(root, "nvts", "name", "entry_number");
    EachTypeNode(resolved, [&](DescJson& node, const std::string& path) {
        Resolve(node, path, "enum_set", {"enum_byte", "enum_word"}, sets, "enumeration set", scope);
        Resolve(node, path, "ref_nvt", {"ref_scope", "ref_nvt"}, nvts, "NVT", scope);
    });
    return resolved;
}

void NameTypeFileReferences(DescJson& root, uint8_t scope) {
    const Directory sets(root, "enum_sets", "tag", "set_number");
    const Directory nvts(root, "nvts", "name", "entry_number");
    EachTypeNode(root, [&](DescJson& node, const std::string&) {
        const std::string type = node.value("type", "");
        if (type == "enum" && node.value("enum_byte", 256u) == scope) {
            if (const auto tag = sets.UniqueName(node.value("enum_word", 0u)))
                Replace(node, {"enum_byte", "enum_word"}, {{"enum_set", *tag}});
        }
        if (type == "reference" && node.value("ref_scope", 256u) == scope) {
            if (const auto name = nvts.UniqueName(node.value("ref_nvt", 0u)))
                Replace(node, {"ref_scope", "ref_nvt"}, {{"ref_nvt", *name}});
        }
    });
}

}  // namespace vemo
