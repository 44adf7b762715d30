// What vemo html knows of a resource set while it writes the site: the catalog's files with
// their entries read through the library (as the device and check commands read them), the
// names of the pages, the entries of the search index, and the writing of files into OUT.
#pragma once

#include <vemo32r.h>

#include <string>
#include <vector>

#include "tools/vemo/catalog/catalog_access.h"
#include "tools/vemo/entries/entries.h"

namespace vemo {

// A file of the catalog and what was read of it: "nvts", "cpts" and "enum_sets" of a type file
// (references resolved for the file's own template where they could be), "profiles" of an FPT
// file, "locale" and "strings" of a language file.
struct SiteFile {
    CatalogFile entry;
    Json content = Json::object();
};

// The language files of one resource file set (one scope and template), whose strings are
// shown side by side.
struct StringSet {
    uint32_t number = 0;  // 1-based, names its page
    uint8_t scope = 0;
    ProgramId programTemplate{};
    std::vector<const SiteFile*> languages;
};

// One name the search box finds: what it is, the name, where it is, and the page that shows it.
struct SearchEntry {
    std::string kind;
    std::string name;
    std::string where;
    std::string href;
};

struct Site {
    std::string directory;
    std::string out;
    FileInfoHandle catalog = nullptr;
    CatalogContents contents;
    std::vector<SiteFile> typeFiles;
    std::vector<SiteFile> fptFiles;
    std::vector<SiteFile> languageFiles;
    std::vector<StringSet> stringSets;
    std::vector<ProgramId> devices;
    std::vector<SearchEntry> search;
    Failures* failures = nullptr;

    // Reads every type, FPT and language file the catalog lists; failures are reported.
    void ReadFiles();
    // Writes `text` as the file `name` in OUT; a failure is reported.
    void Write(const std::string& name, const std::string& text) const;
    void AddSearch(std::string kind, std::string name, std::string where, std::string href) {
        search.push_back({std::move(kind), std::move(name), std::move(where), std::move(href)});
    }

    // The type file of `scope` that applies to the device `programId`, as the catalog search
    // finds it; null when there is none.
    const SiteFile* TypeFileFor(const uint8_t* programId, uint32_t scope) const;
};

// Page names. Every page lies in OUT itself, so relative links work from file:// and from any
// web server.
std::string TypeFilePage(const CatalogFile& file);
// `list` is "nvts" or "cpts".
std::string TypePage(const CatalogFile& file, const std::string& list, uint32_t index);
std::string ProfilesPage(const CatalogFile& file);
std::string StringsPage(const StringSet& set);
std::string DevicePage(const ProgramId& id);

// A file's path as the pages show it: its name, the rest of the path in its title.
std::string FileName(const std::string& path);

}  // namespace vemo
