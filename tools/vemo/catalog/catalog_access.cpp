// Opening catalogs and reading their lists.
#include "catalog_access.h"

#include "tools/vemo/base/path_text.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>

namespace vemo {

Catalog OpenCatalog(const std::string& directory, bool readOnly, Failures& failures) {
    std::string reason = UnreadableReason(directory, PathUse::kDirectory);
    if (!reason.empty()) {
        failures.Add(directory, reason);
        return nullptr;
    }
    FileInfoHandle handle = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), readOnly ? 1 : 0, &handle);
    // "Not found" is put down to a missing VEMO.CAT only when the file is really absent; otherwise
    // the library's status is reported below. Without readOnly a missing catalog is created, so
    // this case does not arise.
    if (status == VEMO_ERR_NOT_FOUND && readOnly && !HasCatalog(directory)) {
        failures.Add(directory, "no VEMO.CAT in " + directory);
        return nullptr;
    }
    if (status != VEMO_OK) {
        failures.Add(directory, "catalog: " + FailureText(status, directory, PathUse::kDirectory));
        return nullptr;
    }
    return Catalog(handle);
}

namespace {

// The catalog at `location` opened read-only when it is current; null otherwise, quietly.
Catalog OpenCurrentCatalog(const CatalogLocation& location) {
    FileInfoHandle handle = nullptr;
    if (VemoOpenCatalog(location.directory.c_str(), 1, &handle) != VEMO_OK) return nullptr;
    Catalog catalog(handle);
    // Starts as stale because the status of the next call is not looked at: if that call fails
    // without setting the value, the catalog counts as out of date and the caller refreshes it.
    uint32_t stale = 1;
    VemoGetCatalogInfo(handle, &stale, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The move is written out because a local named inside a conditional expression is not moved
    // from implicitly.
    return stale == 0 ? std::move(catalog) : nullptr;
}

// Brings the catalog at `location` into being or up to date.
bool UpdateCatalog(const CatalogLocation& location, Failures& failures) {
    if (!HasCatalog(location.directory)) return CreateTreeCatalog(location, failures);
    // Opening for writing is itself the update. The catalog is then closed by hand, because the
    // update counts as done only when the close succeeds too, and a handle dropped at the end of
    // its scope would give no status.
    Catalog updated = OpenCatalog(location.directory, false, failures);
    if (!updated) return false;
    VemoStatus status = CloseCatalog(updated);
    if (status == VEMO_OK) return true;
    failures.Add(location.directory,
                 "catalog: " + FailureText(status, location.directory, PathUse::kDirectory));
    return false;
}

}  // namespace

Catalog OpenSearchCatalog(const std::string& argument, CatalogLocation& location,
                          Failures& failures) {
    std::string reason = UnreadableReason(argument, PathUse::kDirectory);
    if (!reason.empty()) {
        failures.Add(argument, reason);
        return nullptr;
    }
    // Made absolute before any lookup, since the name of the cache directory is a hash of this
    // text and a relative spelling would lead to a different one.
    const std::string folder = AbsolutePath(argument);
    Catalog catalog;
    if (std::optional<CatalogLocation> existing = ExistingCatalog(folder)) {
        location = *existing;
        catalog = OpenCurrentCatalog(location);
    }
    // Reached when there is no catalog, or when the one found is stale or does not open.
    // WritableLocation then sets location afresh, so the catalog used may lie elsewhere than the
    // one found: a stale catalog in a folder that cannot be written gives way to one in the cache
    // directory.
    if (!catalog) {
        if (!WritableLocation(folder, location, failures) || !UpdateCatalog(location, failures)) {
            return nullptr;
        }
        catalog = OpenCatalog(location.directory, true, failures);
    }
    // A catalog made for another folder (a copy or a moved folder) would answer with that
    // folder's files: the search is refused until the catalog is relocated.
    if (catalog) {
        if (std::string elsewhere = MadeElsewhereText(catalog.get(), location);
            !elsewhere.empty()) {
            failures.Add(CatalogFilePath(location.directory), elsewhere);
            return nullptr;
        }
    }
    return catalog;
}

// Compares the first listed directory with the one that holds the catalog, both ending in '/'. A
// catalog in /new/res whose first entry is /old/res/ gives the message. For a cached catalog the
// comparison is with the cache directory, not the resource folder, so its first entry has to be
// the cache directory. When the entry cannot be read the result is "", the same as for a match.
std::string MadeElsewhereText(FileInfoHandle catalog, const CatalogLocation& location) {
    std::string first;
    if (ReadText(first, [&](char* buffer, uint16_t* length) {
            return VemoCatalogGetDir(catalog, 1, buffer, length);
        }) != VEMO_OK) {
        return "";
    }
    if (first == DirectoryForm(location.directory)) return "";
    return "made for " + first + ", not for the folder it lies in (copied or moved?): its " +
           "directories are those of " + first + "; run 'vemo catalog " + location.folder +
           " --relocate'";
}

void WarnIfMadeElsewhere(FileInfoHandle catalog, const CatalogLocation& location) {
    std::string text = MadeElsewhereText(catalog, location);
    if (!text.empty()) ReportError(CatalogFilePath(location.directory), text);
}

VemoStatus ReadCatalogFile(FileInfoHandle catalog, uint32_t kind, uint32_t index,
                           CatalogFile& file) {
    ByteArray owned;  // owned at once: taking the path may run out of memory
    // Set before the read, so that the record names its entry even when the read fails.
    file.kind = kind;
    file.index = index;
    VemoStatus status = ReadText(file.path, [&](char* buffer, uint16_t* length) {
        uint8_t* programTemplate = nullptr;
        const VemoStatus got = VemoCatalogGetFile(
            catalog, kind, index, &file.scope, &programTemplate, &file.directory,
            &file.dataVersionMajor, &file.dataVersionMinor, &file.locale, buffer, length);
        // Takes over the array in the same call that hands it out; should the reader run this more
        // than once, reset also frees the array of the earlier call.
        owned.reset(programTemplate);
        return got;
    });
    // Copied whenever an array was handed out, whatever the status. Without one the template keeps
    // the value it had, all zero in a new record.
    if (owned) std::memcpy(file.programTemplate.data(), owned.get(), file.programTemplate.size());
    return status;
}

// Only a failure to read the counts is returned. Entries that fail are recorded in failures while
// the result is still VEMO_OK, so a caller that needs a complete list has to look at both.
VemoStatus ReadCatalogContents(FileInfoHandle catalog, const std::string& subject,
                               CatalogContents& contents, Failures& failures) {
    uint32_t stale = 0;
    // counts[0] is the number of directories and counts[1] to counts[4] are the numbers of files,
    // in the order of kListedKinds. The file loop relies on this when it pairs counts[k + 1] with
    // kListedKinds[k], so a change to one order needs the same change to the other.
    uint16_t counts[5] = {};
    VemoStatus status = VemoGetCatalogInfo(catalog, &stale, &counts[0], &counts[1], &counts[2],
                                           &counts[3], &counts[4]);
    if (status != VEMO_OK) {
        failures.Add(subject, "catalog: " + StatusText(status));
        return status;
    }
    contents.stale = stale != 0;
    // Positions start at 1 and the last is included. The index is wider than the counts, so the
    // loop ends even at 65535 entries, where a 16-bit index would wrap to 0.
    for (uint32_t index = 1; index <= counts[0]; ++index) {
        std::string path;
        status = ReadText(path, [&](char* buffer, uint16_t* length) {
            return VemoCatalogGetDir(catalog, index, buffer, length);
        });
        if (status != VEMO_OK) {
            failures.Add(subject,
                         Format("catalog directory %u: %s", index, StatusText(status).c_str()));
            continue;
        }
        // As long as no entry was skipped, the directory numbered n in a file record is
        // directories[n - 1].
        contents.directories.push_back(path);
    }
    for (size_t k = 0; k < std::size(kListedKinds); ++k) {
        for (uint32_t index = 1; index <= counts[k + 1]; ++index) {
            CatalogFile file;
            status = ReadCatalogFile(catalog, kListedKinds[k], index, file);
            if (status != VEMO_OK) {
                failures.Add(subject, Format("catalog %s file %u: %s", KindName(kListedKinds[k]),
                                             index, StatusText(status).c_str()));
                continue;
            }
            contents.files.push_back(file);
        }
    }
    return VEMO_OK;
}

std::vector<std::string> MissingDirectories(const CatalogContents& contents) {
    std::vector<std::string> missing;
    for (const std::string& directory : contents.directories) {
        struct stat info {};
        // A directory counts as missing when stat fails for whatever reason, a parent without
        // search permission included, and when something other than a directory has its name.
        if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            missing.push_back(directory);
        }
    }
    return missing;
}

std::vector<CatalogFile> FilesForDevice(const CatalogContents& contents, const ProgramId& id) {
    std::vector<CatalogFile> files;
    for (const CatalogFile& file : contents.files) {
        // The scope goes along with the template because the two together decide the match.
        // Entries keep their catalog order, and several may match one device.
        if (VemoMatchProgID(file.scope, file.programTemplate.data(), id.data()) == VEMO_OK) {
            files.push_back(file);
        }
    }
    return files;
}

std::string DataVersionText(uint16_t major, uint8_t minor) {
    // The minor number is padded to two digits, so 1 and 5 give "1.05", distinct from "1.50" for 1
    // and 50.
    return Format("%u.%02u", major, minor);
}

Json DataVersionJson(uint16_t major, uint8_t minor) {
    return {{"major", major}, {"minor", minor}};
}

std::string LocaleText(uint32_t locale) {
    return Format("0x%08X (%s)", locale, LocaleLetters(locale).c_str());
}

Json CatalogFileJson(const CatalogFile& file) {
    Json entry = {{"kind", KindName(file.kind)},
                  {"index", file.index},
                  {"path", ""},
                  {"directory", file.directory},
                  {"scope", file.scope},
                  {"program_id_template", ProgramIdText(file.programTemplate)},
                  {"data_version", DataVersionJson(file.dataVersionMajor, file.dataVersionMinor)}};
    // Replaces the empty path set above, and adds "path_hex" when the bytes are not valid UTF-8.
    SetPathJson(entry, "path", file.path);
    // Left out for the other kinds, so that a reader does not take their default 0 for a real
    // locale.
    if (file.kind == VEMO_FILE_LANGUAGE) entry["locale"] = file.locale;
    return entry;
}

std::string CatalogFileLine(const CatalogFile& file) {
    std::string locale =
        file.kind == VEMO_FILE_LANGUAGE ? "  locale " + LocaleText(file.locale) : "";
    // Kind and version are padded to line up in columns. The path comes last because its length
    // varies and its bytes are printed unchanged.
    return Format("%-8s scope %u  version %-6s template %s%s  %s", KindName(file.kind), file.scope,
                  DataVersionText(file.dataVersionMajor, file.dataVersionMinor).c_str(),
                  ProgramIdText(file.programTemplate).c_str(), locale.c_str(), file.path.c_str());
}

}  // namespace vemo

namespace vemo {

void AddDeviceArguments(CLI::App& command, DeviceArguments& arguments) {
    command.add_option("DIR", arguments.directory, "Resource directory with its catalog")
        ->required();
    // DeviceArguments::ProgramIdValue dereferences the parsed ID without testing it, so it depends
    // on this check having turned away text that does not parse.
    command
        .add_option("PROGRAM_ID", arguments.programIdText,
                    "Program ID of the device: 16 hex digits, bytes may be split by ':' or '.'")
        ->required()
        ->check(ProgramIdCheck());
}

}  // namespace vemo
