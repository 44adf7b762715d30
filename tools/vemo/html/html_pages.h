// The pages of vemo html, each kind in its own file: the index of the resource set
// (html_index.cpp), the type files and their types (html_types.cpp), the profiles
// (html_profiles.cpp), the strings side by side (html_strings.cpp), a device's page
// (html_device.cpp), and the search index with the style sheet and the script
// (html_search.cpp). The sections that a device's page shares with the others are declared
// here.
#pragma once

#include <string>
#include <vector>

#include "html_layout.h"
#include "html_site.h"
#include "html_text.h"

namespace vemo {

void WriteIndexPage(Site& site);
void WriteTypePages(Site& site);
void WriteProfilePages(Site& site);
void WriteStringPages(Site& site);
void WriteDevicePage(Site& site, const ProgramId& id);
void WriteSearchFiles(const Site& site);

// A type (an entry of a type file, laid out as `layout`): its drawn layout and the table of
// its nodes, then a CPT's values. Enumerations and references are looked up for the device
// `programId`; `id` makes the drawing's ids unique.
std::string TypeSection(const Site& site, const Json& entry, const Layout& layout,
                        const uint8_t* programId, const std::string& id);
// The profiles of an FPT file with their members, each linked to the type it names.
std::string ProfilesSection(const Site& site, const SiteFile& fpt, const uint8_t* programId);
// Strings of several language files side by side, one row per index.
std::string StringsTable(const std::vector<const SiteFile*>& languages);

// A stored value as the entry readers deliver it (the bytes in hex), as text.
std::string ValueText(const Json& value);

// The language a language file holds, by its letters ("deu").
std::string LanguageName(const SiteFile& language);

}  // namespace vemo
