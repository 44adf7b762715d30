// The index of the site: the devices the resource set serves (each program ID template with its
// scope and files), then the type files, FPT files and string sets, and the device pages made.
#include <map>

#include "html_pages.h"

namespace vemo {

namespace {

// The page that shows a file of the catalog, "" for a kind without one.
std::string PageOf(const Site& site, const CatalogFile& file) {
    if (file.kind == VEMO_FILE_TYPE) return TypeFilePage(file);
    if (file.kind == VEMO_FILE_FPT) return ProfilesPage(file);
    if (file.kind != VEMO_FILE_LANGUAGE) return "";
    // Languages share a page: a language file belongs to the string set with its scope and its
    // program template. Without such a set the result is "", and the caller shows the name without
    // a link.
    for (const StringSet& set : site.stringSets) {
        if (set.scope == file.scope && set.programTemplate == file.programTemplate) {
            return StringsPage(set);
        }
    }
    return "";
}

// Builds one list item. Language files also get their locale letters, which tell apart files of
// the same scope and template.
std::string FileItem(const Site& site, const CatalogFile& file) {
    std::string name = FileName(Latin1ToUtf8(file.path));
    std::string page = PageOf(site, file);
    std::string kind = KindName(file.kind);
    if (file.kind == VEMO_FILE_LANGUAGE) kind += " " + LocaleLetters(file.locale);
    // The plain name is escaped here, whereas Link is handed the raw name.
    return Element("li", Escape(kind + ": ") + (page.empty() ? Escape(name) : Link(page, name)) +
                             Escape(", data version " +
                                    DataVersionText(file.dataVersionMajor, file.dataVersionMinor)));
}

std::string DevicesTable(const Site& site) {
    // The key holds both parts, so one template found at two scopes gets two rows. Rows come out
    // by scope first, then by template.
    std::map<std::pair<uint8_t, ProgramId>, std::string> devices;  // by scope and template
    for (const CatalogFile& file : site.contents.files) {
        // A new key starts with an empty string, and the items of one device are appended in
        // catalog order.
        devices[{file.scope, file.programTemplate}] += FileItem(site, file);
    }
    std::vector<HtmlRow> rows;
    for (const auto& [device, files] : devices) {
        rows.push_back({TextElement("code", ProgramIdText(device.second)),
                        std::to_string(device.first), Element("ul", files)});
    }
    return Table({"Program ID template", "Scope", "Files"}, rows, "class=\"devices\"");
}

// Meant for type and FPT files only: whatever is not a type file is linked to a profiles page.
std::string ListOf(const std::vector<SiteFile>& files) {
    std::string items;
    for (const SiteFile& file : files) {
        std::string page =
            file.entry.kind == VEMO_FILE_TYPE ? TypeFilePage(file.entry) : ProfilesPage(file.entry);
        items += Element("li", Link(page, FileName(Latin1ToUtf8(file.entry.path))) +
                                   Escape(Format(", scope %u", file.entry.scope)));
    }
    return Element("ul", items);
}

}  // namespace

void WriteIndexPage(Site& site) {
    std::string body =
        Element("p", Escape("Resource directory " + site.directory), "class=\"facts\"");
    body += Element("h2", "Devices") + DevicesTable(site);
    // Only this section is left out when it has nothing to list; the others keep their heading
    // even when empty.
    if (!site.devices.empty()) {
        std::string items;
        // The links use the same DevicePage names under which WriteDevicePage writes its pages.
        for (const ProgramId& id : site.devices)
            items += Element("li", Link(DevicePage(id), ProgramIdText(id)));
        body += Element("h2", "Device pages") + Element("ul", items);
    }
    body += Element("h2", "Type files") + ListOf(site.typeFiles);
    body += Element("h2", "Profile files") + ListOf(site.fptFiles);
    std::string sets;
    for (const StringSet& set : site.stringSets) {
        std::string languages;
        // Each name brings its own leading space, so two languages A and B follow the colon as ":
        // A B".
        for (const SiteFile* language : set.languages) languages += " " + LanguageName(*language);
        sets += Element("li",
                        Link(StringsPage(set), Format("scope %u, template %s", set.scope,
                                                      ProgramIdText(set.programTemplate).c_str())) +
                            Escape(":" + languages));
    }
    body += Element("h2", "Strings") + Element("ul", sets);
    // The name must stay "index.html", because the breadcrumbs of the device pages link to it. The
    // crumb here has an empty target, as it stands for the page itself.
    site.Write("index.html", Page("Resource set", {{"Resource set", ""}}, body));
}

}  // namespace vemo
