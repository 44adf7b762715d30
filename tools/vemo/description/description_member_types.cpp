// Profile members' types by name (see description_member_types.h).
#include "description_member_types.h"

#include <set>

#include "tools/vemo/base/report.h"
#include "tools/vemo/json/json_text.h"
#include "writer/file_writer.h"

namespace vemo {

namespace {

// Calls `visit` on every member of every profile, with its path and whether it is a CP member.
template <typename F>
void EachMember(DescJson& root, F visit) {
    // A missing or non-array "profiles", a profile that is no object, a list that is no array and
    // a member that is no object are passed over without an error, so the visitors can count on
    // getting an object.
    if (!root.contains("profiles") || !root.at("profiles").is_array()) return;
    DescJson& profiles = root.at("profiles");
    for (size_t p = 0; p < profiles.size(); ++p) {
        for (const char* list : {"nv_members", "cp_members"}) {
            if (!profiles[p].is_object() || !profiles[p].contains(list)) continue;
            DescJson& members = profiles[p].at(list);
            if (!members.is_array()) continue;
            const std::string at = FieldPath(ItemPath("profiles", p), list);
            for (size_t m = 0; m < members.size(); ++m) {
                // The first letter tells the lists apart: cp_members gives true, nv_members false.
                // The visitor gets a reference into the tree and may replace the whole member,
                // which leaves the array's size and the paths of later members as they were.
                if (members[m].is_object()) visit(members[m], ItemPath(at, m), list[0] == 'c');
            }
        }
    }
}

const char* ListName(bool cpt) {
    return cpt ? "CPT" : "NVT";
}

// The result is a set, so the same entry read from two files counts once, while two different
// numbers show that the name is ambiguous. `name` must carry its prefix, since Add stores it that
// way.
std::set<uint32_t> NumbersOf(const TypeFileNames& names, const std::string& name, uint8_t scope,
                             bool cpt) {
    std::set<uint32_t> numbers;
    for (const TypeFileNames::Entry& e : names.entries) {
        if (e.scope == scope && e.cpt == cpt && e.name == name) numbers.insert(e.number);
    }
    return numbers;
}

// More than one name comes back when type files of the same scope name the same entry differently;
// NameMember then keeps the numbers.
std::set<std::string> NamesOf(const TypeFileNames& names, uint8_t scope, bool cpt,
                              uint32_t number) {
    std::set<std::string> found;
    for (const TypeFileNames::Entry& e : names.entries) {
        if (e.scope == scope && e.cpt == cpt && e.number == number) found.insert(e.name);
    }
    return found;
}

// The entry number the name gives, from the type files of `scope`.
uint32_t NumberOfName(const TypeFileNames& names, const std::string& name, uint8_t scope, bool cpt,
                      const std::string& at) {
    // Checked first, so that a run without type files asks for --types instead of reporting the
    // name as unknown.
    if (!names.given)
        throw DescriptionError(at, "names a type; give the type files that hold it with --types");
    // The length test comes first because the others read characters 0 to 3, and it also demands a
    // character after the prefix. "SNVTtemp" passes for a network variable member; "SNVT" alone
    // fails, and so does a name starting "SCPT".
    const bool prefixed = name.size() > 4 && (name[0] == 'S' || name[0] == 'U') &&
                          name.compare(1, 3, ListName(cpt)) == 0;
    if (!prefixed)
        throw DescriptionError(at, std::string("expected the name of an ") + ListName(cpt) +
                                       " with its prefix, as vemo show prints it (S" +
                                       ListName(cpt) + "temp)");
    const std::set<uint32_t> numbers = NumbersOf(names, name, scope, cpt);
    const std::string where = " of scope " + std::to_string(scope) + " in the files of --types";
    if (numbers.empty())
        throw DescriptionError(at,
                               std::string("no ") + ListName(cpt) + " \"" + name + "\"" + where);
    // The set is sorted, so the message gives the lowest and the highest number; with three or
    // more, those between are not listed.
    if (numbers.size() > 1)
        throw DescriptionError(at, std::string(ListName(cpt)) + "s " +
                                       std::to_string(*numbers.begin()) + " and " +
                                       std::to_string(*numbers.rbegin()) + where + " are named \"" +
                                       name + "\"; give the numbers in info");
    return *numbers.begin();
}

// The member with "type" (and "type_scope") replaced by the whole info list.
void ResolveMember(DescJson& member, const std::string& path, bool cpt, uint8_t fileScope,
                   const TypeFileNames& names) {
    // A member without "type" keeps its numeric info untouched. "type_scope" by itself would have
    // no effect, so it is refused rather than ignored.
    if (!member.contains("type")) {
        if (member.contains("type_scope"))
            throw DescriptionError(FieldPath(path, "type_scope"), "only beside type");
        return;
    }
    const std::string at = FieldPath(path, "type");
    if (!member.at("type").is_string()) throw DescriptionError(at, "expected a type's name");
    const auto scope =
        static_cast<uint8_t>(UnsignedField(member, "type_scope", path, 255, fileScope));
    const uint32_t number =
        NumberOfName(names, member.at("type").get<std::string>(), scope, cpt, at);
    // The second pair stays 0, 0 unless info gives it. For entry 5 of scope 0, info [1, 20] beside
    // the name makes [0, 5, 1, 20].
    DescJson info = {scope, number, 0, 0};
    if (member.contains("info")) {
        const std::string infoAt = FieldPath(path, "info");
        const DescJson& pair = ArrayAt(member.at("info"), infoAt);
        if (pair.size() != 2)
            throw DescriptionError(infoAt, "beside type, the second pair alone: [byte 2, value 2]");
        // Checked here, where the pair is written, so that a bad value is named at its own place.
        info[2] = UnsignedValue(pair[0], ItemPath(infoAt, 0), 0xFF);
        info[3] = UnsignedValue(pair[1], ItemPath(infoAt, 1), 0xFFFFFF);
    }
    // The new info is written where "type" is met. The old info may stand before or after it and
    // is skipped either way, as its two values were taken above.
    DescJson resolved = DescJson::object();
    for (auto& [key, value] : member.items()) {
        if (key == "type") {
            resolved["info"] = info;
        } else if (key != "type_scope" && key != "info") {
            resolved[key] = std::move(value);
        }
    }
    // Assigned after the loop, because the loop still walks the old member and moves values out of
    // it.
    member = std::move(resolved);
}

// The member with its first info pair replaced by its type's name, where that is one name.
void NameMember(DescJson& member, bool cpt, uint8_t fileScope, const TypeFileNames& names) {
    // Four numbers are the full form, both pairs; a member with another count is left as it is.
    if (!member.contains("info") || member.at("info").size() != 4) return;
    const DescJson info = member.at("info");
    const auto scope = info[0].get<uint8_t>();
    const auto number = info[1].get<uint32_t>();
    const std::set<std::string> found = NamesOf(names, scope, cpt, number);
    // Both directions must be unique, or ResolveMember could not find the way back. If entries 5
    // and 9 are both named SNVTtemp, number 5 has one name but that name has two numbers, so the
    // member keeps its info.
    if (found.size() != 1 || NumbersOf(names, *found.begin(), scope, cpt).size() != 1) return;
    DescJson named = DescJson::object();
    for (auto& [key, value] : member.items()) {
        if (key != "info") {
            named[key] = std::move(value);
            continue;
        }
        named["type"] = *found.begin();
        // The scope is left out where it equals the file's own, and the second pair where both its
        // values are 0, because ResolveMember fills in exactly these. If one of the two values is
        // not 0, both are written.
        if (scope != fileScope) named["type_scope"] = scope;
        if (info[2] != 0 || info[3] != 0) named["info"] = {info[2], info[3]};
    }
    member = std::move(named);
}

// A type file as its description, from its bytes or from a description of it.
DescJson TypeFileDescription(const std::string& path) {
    const std::string reason = UnreadableReason(path, PathUse::kFile);
    if (!reason.empty()) throw DescriptionError(path, reason);
    const vemo_writer::Bytes bytes = vemo_writer::ReadFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    Description description;
    try {
        // The first character that is not white space decides: "{" means a JSON description, and
        // anything else, an empty file included, goes to the decoder as bytes.
        if (text.find_first_not_of(" \t\r\n") != std::string::npos &&
            text[text.find_first_not_of(" \t\r\n")] == '{') {
            std::string error;
            const std::optional<DescJson> json = ParseJsonText(text, error);
            // The place is left empty because the catch below throws the message again under the
            // file's path, as it does for errors of both readers.
            if (!json) throw DescriptionError("", "not JSON: " + error);
            description = DescriptionFromJson(*json);
        } else {
            description = DecodeDescription(bytes, path);
        }
    } catch (const DescriptionError& error) {
        throw DescriptionError(path, error.what());
    }
    if (description.kind != DescribedKind::kType)
        throw DescriptionError(path, "not a type file or the description of one");
    return DescriptionToJson(description);
}

}  // namespace

// Entries are appended, so calls for several files add up, and duplicates are kept for the lookups
// to judge. The header must hold a scope.
void TypeFileNames::Add(const DescJson& typeFile) {
    const DescJson& header = typeFile.at("header");
    const auto scope = header.at("scope").get<uint8_t>();
    // A header without "set" counts as the standard set, so its names get the prefix S.
    const bool user = header.value("set", "standard") == "user";
    for (const bool cpt : {false, true}) {
        const DescJson& list = typeFile.value(cpt ? "cpts" : "nvts", DescJson::array());
        for (size_t i = 0; i < list.size(); ++i) {
            const DescJson& entry = list[i];
            if (!entry.is_object() || !entry.contains("name")) continue;
            const std::string name = entry.at("name").get<std::string>();
            if (name.empty()) continue;
            // An entry without its own number takes its place in the list, counted from 1: the
            // third entry, i = 2, gets 3.
            const uint32_t number = entry.value("entry_number", static_cast<uint32_t>(i + 1));
            // An NVT "temp" of a user set is stored as "UNVTtemp", the full form that members use
            // and that the lookups compare whole.
            entries.push_back(
                {scope, cpt, number, std::string(user ? "U" : "S") + ListName(cpt) + name});
        }
    }
}

TypeFileNames ReadTypeFileNames(const std::vector<std::string>& paths) {
    TypeFileNames names;
    // Taken from the paths, not from the entries found, so that files without named entries lead
    // to "no NVT" errors and not to a request for --types.
    names.given = !paths.empty();
    for (const std::string& path : paths) names.Add(TypeFileDescription(path));
    return names;
}

DescJson ResolveMemberTypes(const DescJson& root, uint8_t scope, const TypeFileNames& names) {
    // The work is done on a copy, so the caller's description stays whole when a member throws
    // halfway.
    DescJson resolved = root;
    EachMember(resolved, [&](DescJson& member, const std::string& path, bool cpt) {
        ResolveMember(member, path, cpt, scope, names);
    });
    return resolved;
}

void NameMemberTypes(DescJson& root, uint8_t scope, const TypeFileNames& names) {
    EachMember(root, [&](DescJson& member, const std::string&, bool cpt) {
        NameMember(member, cpt, scope, names);
    });
}

}  // namespace vemo
