// The pages of the strings: for each resource file set, its languages side by side, one row per
// string index.
#include <map>

#include "html_pages.h"

namespace vemo {

// The locale read from the file comes first; the catalog entry's is used when there is none, as
// for a file that could not be opened.
std::string LanguageName(const SiteFile& language) {
    return LocaleLetters(language.content.value("locale", language.entry.locale));
}

// The map merges the indexes of all languages in ascending order. Where a language lacks an index
// that another has, its cell stays empty.
std::string StringsTable(const std::vector<const SiteFile*>& languages) {
    std::map<uint32_t, HtmlRow> rows;  // by index
    std::vector<std::string> headers = {"Index"};
    for (size_t column = 0; column < languages.size(); ++column) {
        headers.push_back(LanguageName(*languages[column]));
        for (const Json& entry : languages[column]->content.value("strings", Json::array())) {
            HtmlRow& row = rows[entry["index"].get<uint32_t>()];
            // Gives a new row all its cells, the first being for the index; for a row made by an
            // earlier language it changes nothing.
            row.resize(languages.size() + 1);
            row[column + 1] = Escape(entry["text"].get<std::string>());
        }
    }
    std::vector<HtmlRow> table;
    for (auto& [index, row] : rows) {
        // The id is the target of the "#s" links that WriteStringPages adds to the search index,
        // so both must use the same form.
        row[0] = Format("<span id=\"s%u\">%u</span>", index, index);
        table.push_back(std::move(row));
    }
    return Table(headers, table, "class=\"strings\"");
}

// Adds a search entry for each string in each language; translations of one index all lead to the
// same row. Has to run before WriteSearchFiles, or these entries are left out.
void WriteStringPages(Site& site) {
    for (const StringSet& set : site.stringSets) {
        std::string title = Format("Strings of scope %u, template %s", set.scope,
                                   ProgramIdText(set.programTemplate).c_str());
        std::string page = StringsPage(set);
        std::string files;
        for (const SiteFile* language : set.languages) {
            files += TextElement(
                "li", LanguageName(*language) + ": " + Latin1ToUtf8(language->entry.path));
            for (const Json& entry : language->content.value("strings", Json::array())) {
                uint32_t index = entry["index"].get<uint32_t>();
                site.AddSearch("string", entry["text"].get<std::string>(),
                               Format("%s, string %u", LanguageName(*language).c_str(), index),
                               page + Format("#s%u", index));
            }
        }
        std::string body = Element("ul", files, "class=\"facts\"") + StringsTable(set.languages);
        site.Write(page, Page(title, {{"Resource set", "index.html"}, {title, ""}}, body));
    }
}

}  // namespace vemo
