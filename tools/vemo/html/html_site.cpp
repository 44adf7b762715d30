// Reading the resource set for vemo html, and writing its files.
#include "html_site.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace vemo {

namespace {

// A failure met while resolving a type file's entries. ReadTypeFile reports each one at once and
// keeps them to decide whether a second read is needed.
struct Problem {
    std::string what;
    VemoStatus status = VEMO_OK;
};

// Reads a type file's entries with references resolved; an entry that cannot be resolved is
// reported and shown as it is stored, with its references, so that it keeps its page.
void ReadTypeFile(const Site& site, FileInfoHandle file, SiteFile& typeFile) {
    std::vector<Problem> problems;
    const std::string& path = typeFile.entry.path;
    ReadTypeEntries(file, site.catalog, typeFile.entry.programTemplate.data(), typeFile.content,
                    [&](const std::string& what, VemoStatus status) {
                        problems.push_back({what, status});
                        site.failures->Add(path, what + ": " + StatusText(status));
                    });
    if (problems.empty()) return;
    Json stored = Json::object();
    // With no catalog and no template the references stay as stored. The empty callback drops this
    // read's problems, as those of the first are already reported.
    ReadTypeEntries(file, nullptr, nullptr, stored, [](const std::string&, VemoStatus) {});
    for (const char* list : {"nvts", "cpts"}) {
        // If the first read left no such list, this creates a null value, which the first
        // push_back turns into an array.
        Json& entries = typeFile.content[list];
        for (Json entry : stored.value(list, Json::array())) {
            auto same = [&](const Json& e) { return e["index"] == entry["index"]; };
            // An entry the first read delivered is kept. With 1 and 3 resolved and 1, 2 and 3
            // stored, only 2 is added.
            if (std::find_if(entries.begin(), entries.end(), same) != entries.end()) continue;
            entry["unresolved"] = true;
            entries.push_back(entry);
        }
        // The added entries stand at the end, so the list is put back in the order of the indexes.
        std::sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
            return a["index"].get<uint32_t>() < b["index"].get<uint32_t>();
        });
    }
}

// Fills the content of a file that is already in one of the site's lists. If it cannot be opened,
// the failure is reported and the content stays an empty object, which the pages read as having no
// entries.
void ReadFile(const Site& site, SiteFile& siteFile) {
    const std::string& path = siteFile.entry.path;
    VemoStatus status = VEMO_OK;
    File file = OpenResourceFile(path, siteFile.entry.kind, true, status);
    if (!file) {
        site.failures->Add(path, FailureText(status, path));
        return;
    }
    ProblemSink problem = [&](const std::string& what, VemoStatus failed) {
        site.failures->Add(path, what + ": " + StatusText(failed));
    };
    if (siteFile.entry.kind == VEMO_FILE_TYPE) {
        ReadTypeFile(site, file.get(), siteFile);
    } else if (siteFile.entry.kind == VEMO_FILE_FPT) {
        ReadProfileEntries(file.get(), siteFile.content, problem);
    } else {
        // Only language files are left here, since ReadFiles passes on no kinds but these three.
        ReadStringEntries(file.get(), siteFile.content, problem);
    }
}

// Sets are numbered from 1 in the order in which their first language file appears. They hold
// pointers into `languageFiles`, so that vector must not grow or be copied from afterwards without
// grouping again.
void GroupStringSets(Site& site) {
    for (const SiteFile& language : site.languageFiles) {
        auto same = [&](const StringSet& set) {
            return set.scope == language.entry.scope &&
                   set.programTemplate == language.entry.programTemplate;
        };
        auto set = std::find_if(site.stringSets.begin(), site.stringSets.end(), same);
        if (set == site.stringSets.end()) {
            site.stringSets.push_back({static_cast<uint32_t>(site.stringSets.size() + 1),
                                       language.entry.scope,
                                       language.entry.programTemplate,
                                       {}});
            // push_back may have moved the sets, so the iterator from the search is no longer
            // valid and is taken anew.
            set = std::prev(site.stringSets.end());
        }
        set->languages.push_back(&language);
    }
}

}  // namespace

// The catalog, its contents and `failures` must be set before this is called.
void Site::ReadFiles() {
    for (const CatalogFile& entry : contents.files) {
        std::vector<SiteFile>* files = entry.kind == VEMO_FILE_TYPE       ? &typeFiles
                                       : entry.kind == VEMO_FILE_FPT      ? &fptFiles
                                       : entry.kind == VEMO_FILE_LANGUAGE ? &languageFiles
                                                                          : nullptr;
        // Other kinds of file in the catalog have no pages and are skipped.
        if (files == nullptr) continue;
        // The file is listed before it is read, so one that fails keeps its place and its page.
        files->push_back({entry});
        ReadFile(*this, files->back());
    }
    // Only after the loop, when `languageFiles` has stopped growing and pointers to its elements
    // stay valid.
    GroupStringSets(*this);
}

void Site::Write(const std::string& name, const std::string& text) const {
    std::string path = out + "/" + name;
    // Cleared so that an error left by an earlier call is not reported for this file; if the
    // stream fails without setting errno, EIO stands in.
    errno = 0;
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (stream) stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a write error such as a full disk may show only here. The
    // destructor would close the stream without reporting it.
    if (stream) stream.close();
    if (!stream) failures->Add(path, std::strerror(errno != 0 ? errno : EIO));
}

// The catalog search yields a path, which must equal the path of a file in `typeFiles`. The
// pointer returned is valid as long as that vector is not changed.
const SiteFile* Site::TypeFileFor(const uint8_t* programId, uint32_t scope) const {
    std::string path;
    VemoStatus status = ReadText(path, [&](char* buffer, uint16_t* length) {
        return VemoSearchCatalog(catalog, programId, scope, VEMO_FILE_TYPE, 0, buffer, length,
                                 nullptr, nullptr);
    });
    if (status != VEMO_OK) return nullptr;
    for (const SiteFile& file : typeFiles) {
        if (file.entry.path == path) return &file;
    }
    return nullptr;
}

std::string TypeFilePage(const CatalogFile& file) {
    return Format("types-%u.html", file.index);
}

// The list is part of the name because an NVT and a CPT can have the same index: index 12 of file
// 3 gives "types-3-nvt-12.html" or "types-3-cpt-12.html".
std::string TypePage(const CatalogFile& file, const std::string& list, uint32_t index) {
    return Format("types-%u-%s-%u.html", file.index, list == "nvts" ? "nvt" : "cpt", index);
}

std::string ProfilesPage(const CatalogFile& file) {
    return Format("profiles-%u.html", file.index);
}

// The number comes from GroupStringSets, so a page's name depends on the order of the files in the
// catalog.
std::string StringsPage(const StringSet& set) {
    return Format("strings-%u.html", set.number);
}

std::string DevicePage(const ProgramId& id) {
    return "device-" + ProgramIdText(id) + ".html";
}

// Only "/" separates: "a/b.typ" gives "b.typ", and a path without a slash is returned whole.
std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace vemo
