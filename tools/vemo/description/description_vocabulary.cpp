// Older field names of descriptions and their current names (see description_vocabulary.h).
#include "description_vocabulary.h"

#include <vemo32r.h>

#include <string_view>

namespace vemo {

namespace {

// Both views refer to string literals, so the tables below can be constexpr and hold no storage of
// their own.
struct Rename {
    std::string_view older;
    std::string_view current;
};

// Names that mean one field wherever they stand.
constexpr Rename kFieldRenames[] = {
    {"formatVersion", "format_version"},
    {"formatRevision", "format_revision"},
    {"versionText", "version_text"},
    {"creatorText", "creator_text"},
    {"descriptionText", "description_text"},
    {"dataVersion", "data_version"},
    {"timeStamp", "time_stamp"},
    {"programId", "program_id_template"},
    {"programIdTemplate", "program_id_template"},
    {"infoWords1", "info_words1"},
    {"infoWords2", "info_words2"},
    {"unsortedNameIndex", "unsorted_name_index"},
    {"enumSets", "enum_sets"},
    {"enumSet", "enum_set"},
    {"entryNumber", "entry_number"},
    {"inNameIndex", "in_name_index"},
    {"cpValues", "cp_values"},
    {"afterDefinition", "after_definition"},
    {"fileName", "file_name"},
    {"setNumber", "set_number"},
    {"nameOffset", "name_offset"},
    {"reverseIndexes", "reverse_indexes"},
    {"nvCount2", "nv_counts"},
    {"cpCount2", "cp_counts"},
    {"tailByte", "tail_byte"},
    {"nvMembers", "nv_members"},
    {"cpMembers", "cp_members"},
    {"memberNumber", "member_number"},
    {"leadByte", "lead_byte"},
    {"attributeByte", "attribute_byte"},
    {"attributeValue", "attribute_value"},
    {"memberFlags", "flags"},
    {"valueLength", "value_length"},
    {"recordLength", "record_length"},
    {"attributeWord", "attribute_word"},
    {"arrayDetails", "array_details"},
    {"memberByte", "member_byte"},
    {"valueFlags", "value_flags"},
    {"extraField", "extra_field"},
    {"textForm", "text_form"},
    {"leadField", "lead_field"},
    {"freeSpace", "free_space"},
    {"unreferencedBytes", "unreferenced_bytes"},
    {"headerCrc", "header_crc"},
    {"dataCrc", "data_crc"},
    {"nameIndex", "name_index"},
    {"msLocaleId", "ms_locale_id"},
    {"crcFails", "crc_fails"},
    {"enumByte", "enum_byte"},
    {"enumWord", "enum_word"},
    {"bitOffset", "bit_offset"},
    {"rangeFlags", "range_flags"},
};

// Names of a type node's own fields.
constexpr Rename kNodeRenames[] = {
    {"min", "minimum"},
    {"max", "maximum"},
    {"fields", "members"},
};

// And of a reference node's, where the NVT may be given by number or, in version 2, by name.
constexpr Rename kReferenceRenames[] = {
    {"scope", "ref_scope"},
    {"index", "ref_nvt"},
    {"nvt", "ref_nvt"},
};

// A linear search in which the first match wins. A key that is not in the table comes back as a
// view of the caller's own string, so the result must not outlive `key`.
template <size_t N>
std::string_view CurrentName(const std::string& key, const Rename (&renames)[N]) {
    for (const Rename& rename : renames) {
        if (key == rename.older) return rename.current;
    }
    return key;
}

// Renames the object's own fields by the table, keeping their order.
template <size_t N>
void RenameFields(DescJson& object, const std::string& path, const Rename (&renames)[N]) {
    // A key cannot be changed in place, so the fields are moved one by one into a new object that
    // then replaces the old one.
    DescJson renamed = DescJson::object();
    for (auto& [key, value] : object.items()) {
        const std::string current(CurrentName(key, renames));
        // The test looks at the whole original object, so it finds the clash whichever name comes
        // first: "formatVersion" beside "format_version" fails at the path of "formatVersion".
        if (current != key && object.contains(current))
            throw DescriptionError(
                FieldPath(path, key.c_str()),
                "an older name of \"" + current + "\", which is given too; give one of the two");
        // Moving a value out leaves its key in the old object, so the test above still works for
        // the fields that follow.
        renamed[current] = std::move(value);
    }
    object = std::move(renamed);
}

// Every object but the values of CPTs, whose fields are named by their types.
void RenameEverywhere(DescJson& value, const std::string& path) {
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) RenameEverywhere(value[i], ItemPath(path, i));
        return;
    }
    if (!value.is_object()) return;
    // This object's names are renamed before its fields are visited, so the test for "cp_values"
    // below also catches a field written as "cpValues".
    RenameFields(value, path, kFieldRenames);
    for (auto& [key, field] : value.items()) {
        if (key == "cp_values" && field.is_object()) {
            // The block's own field names are renamed, but nothing beneath them is visited. A
            // value such as {"fileName": 1} keeps its key, because that name belongs to the CPT's
            // type.
            RenameFields(field, FieldPath(path, "cp_values"), kFieldRenames);
            continue;
        }
        RenameEverywhere(field, FieldPath(path, key.c_str()));
    }
}

// The type may be given by name or by the library's number. A node without one yields null, which
// equals neither. `value` needs an object, which RenameNode makes sure of first.
bool IsReference(const DescJson& node) {
    const DescJson type = node.value("type", DescJson());
    return type == "reference" || type == VEMO_TYPE_REFERENCE;
}

// Works from the outside in: once "fields" has become "members", the loop below finds the children
// under one name. Anything but an object is left alone.
void RenameNode(DescJson& node, const std::string& path) {
    if (!node.is_object()) return;
    RenameFields(node, path, kNodeRenames);
    // Words as general as "scope" and "index" are replaced just in reference nodes; in other nodes
    // they stay as they are.
    if (IsReference(node)) RenameFields(node, path, kReferenceRenames);
    if (node.contains("members") && node.at("members").is_array()) {
        DescJson& members = node.at("members");
        for (size_t i = 0; i < members.size(); ++i)
            RenameNode(members[i], ItemPath(FieldPath(path, "members"), i));
    }
    if (node.contains("element")) RenameNode(node.at("element"), FieldPath(path, "element"));
}

}  // namespace

// Works on a copy. The general renames come first, then those of type nodes, which need the kind
// to be known.
DescJson CurrentVocabulary(const DescJson& description) {
    DescJson current = description;
    RenameEverywhere(current, "");
    if (current.is_object() && current.value("kind", DescJson()) == "languageTable")
        current["kind"] = "language_table";
    // The other kinds hold no type nodes, so words such as "min" or "fields" are not touched in
    // them.
    if (!current.is_object() || current.value("kind", DescJson()) != "type") return current;
    for (const char* list : {"nvts", "cpts"}) {
        if (!current.contains(list) || !current.at(list).is_array()) continue;
        DescJson& entries = current.at(list);
        // Each list entry is itself the root node of its type, so the renaming starts at the
        // entry; a null entry passes through unchanged.
        for (size_t i = 0; i < entries.size(); ++i) RenameNode(entries[i], ItemPath(list, i));
    }
    return current;
}

}  // namespace vemo
