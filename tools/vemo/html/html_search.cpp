// The search index of a site, as JSON (search-index.json, for other programs) and as the script
// the pages load (search-index.js: the same document assigned to window.vemoSearchIndex, which
// a page opened from file:// can load where it could not fetch the JSON), and the site's style
// sheet and search script.
#include "html_assets.h"
#include "html_pages.h"

namespace vemo {

void WriteSearchFiles(const Site& site) {
    Json entries = Json::array();
    for (const SearchEntry& entry : site.search) {
        entries.push_back(Json::array({entry.kind, entry.name, entry.where, entry.href}));
    }
    Json document = JsonDocument();
    document["entries"] = entries;
    // ASCII only, so that the script reads the same whatever encoding a server claims.
    std::string json = document.dump(-1, ' ', true, Json::error_handler_t::replace);
    site.Write("search-index.json", json + "\n");
    site.Write("search-index.js", "window.vemoSearchIndex = " + json + ";\n");
    site.Write("search.js", kHtmlSearchScript);
    site.Write("style.css", kHtmlStyleSheet);
}

}  // namespace vemo
