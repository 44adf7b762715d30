// A device's page: every file that applies to it, its types with references resolved for it
// (drawn and listed), its profiles and its strings, the languages side by side.
#include <algorithm>
#include <map>

#include "html_pages.h"

namespace vemo {

namespace {

// The rows keep the order of the list passed in, which is not the order of the page's later
// sections: those go by scope.
std::string FilesTable(const std::vector<CatalogFile>& files) {
    std::vector<HtmlRow> rows;
    for (const CatalogFile& file : files) {
        // The cells are HTML by now, so kind and path are escaped here, the path after its
        // conversion to UTF-8; the scope is digits only and needs no escaping.
        rows.push_back({Escape(KindName(file.kind)), std::to_string(file.scope),
                        TextElement("code", ProgramIdText(file.programTemplate)),
                        Escape(Latin1ToUtf8(file.path))});
    }
    return Table({"Kind", "Scope", "Template", "Path"}, rows);
}

// The types of a type file that applies, read again with references resolved for the device.
std::string TypesHtml(Site& site, const SiteFile& file, const ProgramId& id) {
    VemoStatus status = VEMO_OK;
    // A file that cannot be opened is recorded as a failure and adds no section; the rest of the
    // device page is still built.
    File handle = OpenResourceFile(file.entry.path, VEMO_FILE_TYPE, true, status);
    if (!handle) {
        site.failures->Add(file.entry.path, FailureText(status, file.entry.path));
        return "";
    }
    // Starts as an object, not null, because value() below throws on JSON that is not an object.
    Json content = Json::object();
    // The catalog and the program ID passed here are what tie the references to this device.
    // Failures reported through the callback are collected, and whatever entries were read are
    // still shown.
    ReadTypeEntries(handle.get(), site.catalog, id.data(), content,
                    [&](const std::string& what, VemoStatus failed) {
                        site.failures->Add(file.entry.path, what + ": " + StatusText(failed));
                    });
    std::string html = TextElement("h2", "Types of " + FileName(Latin1ToUtf8(file.entry.path)));
    for (const char* list : {"nvts", "cpts"}) {
        // A list the file does not have counts as an empty array, so it adds nothing.
        for (const Json& entry : content.value(list, Json::array())) {
            uint32_t index = entry["index"].get<uint32_t>();
            // The heading links to the type's own page, while the section below it is built from
            // the entry as read for this device.
            html += Element("h3", Link(TypePage(file.entry, list, index),
                                       entry["type"]["name"].get<std::string>()));
            // The last argument must differ for each type on the page: file index 3, list nvts and
            // entry 2 give "layout-3-nvts-2". Without the file index, entry 2 of two type files
            // would get the same text.
            html += TypeSection(site, entry, BuildLayout(entry["type"]), id.data(),
                                Format("layout-%u-%s-%u", file.entry.index, list, index));
        }
    }
    return html;
}

// Visits the files of `files` that apply, the most specific scope first.
template <typename Visit>
void ForEachApplying(const std::vector<SiteFile>& files, std::vector<CatalogFile> applying,
                     Visit visit) {
    // Sorts its own copy, so the caller's list stays as it was. Scopes 3, 5, 3 become 5, 3, 3, and
    // the stable sort keeps the two files of scope 3 in their earlier order.
    std::stable_sort(applying.begin(), applying.end(),
                     [](const CatalogFile& a, const CatalogFile& b) { return a.scope > b.scope; });
    for (const CatalogFile& entry : applying) {
        for (const SiteFile& file : files) {
            // The index is compared together with the kind. An applying file with no partner in
            // `files`, such as one of another kind, is passed over, so callers can hand in the
            // whole list each time.
            if (entry.kind == file.entry.kind && entry.index == file.entry.index) visit(file);
        }
    }
}

}  // namespace

void WriteDevicePage(Site& site, const ProgramId& id) {
    std::vector<CatalogFile> applying = FilesForDevice(site.contents, id);
    // This is recorded but does not stop the page: it is still written, with a files table that
    // has no rows.
    if (applying.empty())
        site.failures->Add(site.directory, "no file applies to " + ProgramIdText(id));
    std::string body = Element("h2", "Files") + FilesTable(applying);
    ForEachApplying(site.typeFiles, applying,
                    [&](const SiteFile& file) { body += TypesHtml(site, file, id); });
    ForEachApplying(site.fptFiles, applying, [&](const SiteFile& file) {
        body += TextElement("h2", "Profiles of " + FileName(Latin1ToUtf8(file.entry.path)));
        body += ProfilesSection(site, file, id.data());
    });
    // The pointers refer to elements of site.languageFiles, so that vector must not change until
    // the tables are made, and the visitor must take its file by reference. The map orders the
    // sections from the lowest scope up, unlike the type and profile sections above.
    std::map<uint32_t, std::vector<const SiteFile*>> languagesByScope;
    ForEachApplying(site.languageFiles, applying, [&](const SiteFile& file) {
        languagesByScope[file.entry.scope].push_back(&file);
    });
    for (const auto& [scope, languages] : languagesByScope) {
        body += TextElement("h2", Format("Strings of scope %u", scope)) + StringsTable(languages);
    }
    std::string title = "Device " + ProgramIdText(id);
    // The search entry and the written file both take their name from DevicePage, so the link in
    // the search results leads to this page.
    site.AddSearch("device", ProgramIdText(id), "device page", DevicePage(id));
    site.Write(DevicePage(id), Page(title, {{"Resource set", "index.html"}, {title, ""}}, body));
}

}  // namespace vemo
