// The pages of FPT files: every profile with its NV and CP members. A member names its type by
// its first info pair, as the resource sets do: the byte is the scope of the type file and the
// value the NVT (NV members) or CPT (CP members) entry; the member links to that type's page.
#include "html_pages.h"

namespace vemo {

namespace {

// Finds the type file for the scope, then the entry with the index in its `list`. If either is
// missing, the cell shows plain text such as "NVT 5 of scope 3" instead of a link.
std::string MemberTypeHtml(const Site& site, const Json& member, const std::string& list,
                           const uint8_t* programId) {
    // The member must have an "info" array of at least two numbers, the scope first.
    uint32_t scope = member["info"][0].get<uint32_t>(), index = member["info"][1].get<uint32_t>();
    std::string text = Format("%s %u of scope %u", list == "nvts" ? "NVT" : "CPT", index, scope);
    const SiteFile* file = site.TypeFileFor(programId, scope);
    if (file == nullptr) return Escape(text);
    for (const Json& entry : file->content.value(list, Json::array())) {
        if (entry["index"].get<uint32_t>() == index) {
            return Link(TypePage(file->entry, list, index),
                        entry["type"]["name"].get<std::string>());
        }
    }
    return Escape(text);
}

// Null values are skipped without a mark, and the others are joined by single spaces: a value, a
// null and a value give two texts with one space between them.
std::string ValuesText(const Json& member) {
    std::string text;
    for (const Json& value : member["values"]) {
        if (value.is_null()) continue;
        text += (text.empty() ? "" : " ") + ValueText(value);
    }
    return text;
}

// `members` picks the member array and `list` the kind of type its members name, so the two must
// match: "nv_members" with "nvts", "cp_members" with "cpts".
std::string MembersTable(const Site& site, const Json& profile, const char* members,
                         const std::string& list, const uint8_t* programId) {
    std::vector<HtmlRow> rows;
    for (const Json& member : profile[members]) {
        // The cells are HTML in the order of the headers below. The two numbers go in as their
        // JSON digits, while the name is text and has to be escaped.
        rows.push_back({member["position"].dump(), member["member_number"].dump(),
                        Escape(member["name"].get<std::string>()),
                        MemberTypeHtml(site, member, list, programId),
                        TextElement("code", ValuesText(member))});
    }
    return Table({"Position", "Member", "Name", "Type", "Values (hex, as stored)"}, rows);
}

// The profile's link ends in the id that ProfilesSection gives its heading, so the two formats
// must change together. Members link to the page as a whole, because their table rows have no ids.
void AddProfileSearch(Site& site, const Json& profile, const std::string& fileName,
                      const std::string& page) {
    std::string name = profile["name"].get<std::string>();
    site.AddSearch("profile", name, fileName,
                   page + Format("#profile-%u", profile["index"].get<unsigned>()));
    for (const char* members : {"nv_members", "cp_members"}) {
        for (const Json& member : profile[members]) {
            // The first letter is enough to tell "nv_members" from "cp_members".
            site.AddSearch(members[0] == 'n' ? "NV member" : "CP member",
                           member["name"].get<std::string>(), name, page);
        }
    }
}

}  // namespace

// `programId` decides which type files the members' types are looked up in, so the same FPT file
// can give different links for different callers. A file without profiles gives an empty string.
std::string ProfilesSection(const Site& site, const SiteFile& fpt, const uint8_t* programId) {
    std::string html;
    for (const Json& profile : fpt.content.value("profiles", Json::array())) {
        uint32_t index = profile["index"].get<uint32_t>();
        std::string heading = Format("Profile %u: ", index) + profile["name"].get<std::string>();
        std::string facts = Format("key %u", profile["key"].get<unsigned>());
        if (profile["obsolete"].get<bool>()) facts += ", obsolete";
        if (profile["inherit"].get<bool>()) facts += ", inherits";
        html += TextElement("h3", heading, Format("id=\"profile-%u\"", index));
        html += TextElement("p", facts, "class=\"facts\"");
        html += Element("h4", "NV members") +
                MembersTable(site, profile, "nv_members", "nvts", programId);
        html += Element("h4", "CP members") +
                MembersTable(site, profile, "cp_members", "cpts", programId);
    }
    return html;
}

// Needs the files from Site::ReadFiles, and has to run before WriteSearchFiles, which writes out
// the search entries added here. An FPT file that could not be opened has no profiles but still
// gets its page, with the line of facts alone.
void WriteProfilePages(Site& site) {
    for (const SiteFile& fpt : site.fptFiles) {
        std::string fileName = FileName(Latin1ToUtf8(fpt.entry.path));
        std::string page = ProfilesPage(fpt.entry);
        for (const Json& profile : fpt.content.value("profiles", Json::array())) {
            AddProfileSearch(site, profile, fileName, page);
        }
        std::string body =
            TextElement("p",
                        Format("%s, scope %u, template %s", Latin1ToUtf8(fpt.entry.path).c_str(),
                               fpt.entry.scope, ProgramIdText(fpt.entry.programTemplate).c_str()),
                        "class=\"facts\"");
        // On the file's own page there is no device, so the file's program template takes the
        // place of a program ID.
        body += ProfilesSection(site, fpt, fpt.entry.programTemplate.data());
        site.Write(page, Page(fileName, {{"Resource set", "index.html"}, {fileName, ""}}, body));
    }
}

}  // namespace vemo
