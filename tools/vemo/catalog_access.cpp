// Opening catalogs and reading their lists.
#include "catalog_access.h"

#include <cstring>

namespace vemo {

// Opens catalogs as owning handles, copies their lists into plain records and turns those records
// into text or JSON. A null Catalog tells the caller to stop, with the reason already in its
// Failures. OpenSearchCatalog builds on OpenCatalog, and ReadCatalogContents calls ReadCatalogFile
// per listed file to fill the CatalogContents that FilesForDevice can narrow to one device. The
// later functions only format, and AddDeviceArguments declares the arguments naming a directory
// and a device.
Catalog OpenCatalog(const std::string& directory, bool readOnly, Failures& failures) {
    std::string reason = UnreadableReason(directory, PathUse::kDirectory);
    if (!reason.empty()) {
        failures.Add(directory, reason);
        return nullptr;
    }
    FileInfoHandle handle = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), readOnly ? 1 : 0, &handle);
    if (status != VEMO_OK) {
        failures.Add(directory, "catalog: " + FailureText(status, directory, PathUse::kDirectory));
        return nullptr;
    }
    return Catalog(handle);
}

// The first, read-only attempt is silent: its failure is not reported, since opening for writing
// and closing again may still bring the catalog into a state that opens read-only. An unreadable
// directory skips that attempt, and OpenCatalog then reports the reason.
Catalog OpenSearchCatalog(const std::string& directory, Failures& failures) {
    FileInfoHandle handle = nullptr;
    if (UnreadableReason(directory, PathUse::kDirectory).empty() &&
        VemoOpenCatalog(directory.c_str(), 1, &handle) == VEMO_OK) {
        return Catalog(handle);
    }
    Catalog updated = OpenCatalog(directory, false, failures);
    if (!updated) return nullptr;
    // The writable handle is given up before the read-only one is opened; a failed close ends the
    // call with its own message.
    VemoStatus status = CloseCatalog(updated);
    if (status != VEMO_OK) {
        failures.Add(directory, "catalog: " + FailureText(status, directory, PathUse::kDirectory));
        return nullptr;
    }
    return OpenCatalog(directory, true, failures);
}

VemoStatus ReadCatalogFile(FileInfoHandle catalog, uint32_t kind, uint32_t index,
                           CatalogFile& file) {
    ByteArray owned;  // owned at once: taking the path may run out of memory
    file.kind = kind;
    file.index = index;
    VemoStatus status = ReadText(file.path, [&](char* buffer, uint16_t* length) {
        uint8_t* programTemplate = nullptr;
        const VemoStatus got = VemoCatalogGetFile(
            catalog, kind, index, &file.scope, &programTemplate, &file.directory,
            &file.dataVersionMajor, &file.dataVersionMinor, &file.locale, buffer, length);
        // Ownership is taken whatever the status is, and a repeated call of this lambda frees the
        // template of the call before.
        owned.reset(programTemplate);
        return got;
    });
    // Without a returned template, file.programTemplate keeps what it held.
    if (owned) std::memcpy(file.programTemplate.data(), owned.get(), file.programTemplate.size());
    return status;
}

// An entry that cannot be read is reported and skipped, and the result is still VEMO_OK, so
// callers learn of such gaps from `failures` alone. Only a failing VemoGetCatalogInfo is returned
// as an error.
VemoStatus ReadCatalogContents(FileInfoHandle catalog, const std::string& subject,
                               CatalogContents& contents, Failures& failures) {
    uint32_t stale = 0;
    // counts[0] is for directories; counts[k + 1] belongs to kListedKinds[k], so that table must
    // keep the order of these arguments and hold at most four kinds.
    uint16_t counts[5] = {};
    VemoStatus status = VemoGetCatalogInfo(catalog, &stale, &counts[0], &counts[1], &counts[2],
                                           &counts[3], &counts[4]);
    if (status != VEMO_OK) {
        failures.Add(subject, "catalog: " + StatusText(status));
        return status;
    }
    contents.stale = stale != 0;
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

// The library decides each match from scope and template; the files keep the order they have in
// `contents`.
std::vector<CatalogFile> FilesForDevice(const CatalogContents& contents, const ProgramId& id) {
    std::vector<CatalogFile> files;
    for (const CatalogFile& file : contents.files) {
        if (VemoMatchProgID(file.scope, file.programTemplate.data(), id.data()) == VEMO_OK) {
            files.push_back(file);
        }
    }
    return files;
}

// The minor number is padded to two digits: 3 and 5 give "3.05", 3 and 12 give "3.12".
std::string DataVersionText(uint16_t major, uint8_t minor) {
    return Format("%u.%02u", major, minor);
}

Json DataVersionJson(uint16_t major, uint8_t minor) {
    return {{"major", major}, {"minor", minor}};
}

std::string LocaleText(uint32_t locale) {
    return Format("0x%08X (%s)", locale, LocaleLetters(locale).c_str());
}

// The path is converted because JSON text is UTF-8. The locale appears for language files only,
// although ReadCatalogFile fetches it for every kind.
Json CatalogFileJson(const CatalogFile& file) {
    Json entry = {{"kind", KindName(file.kind)},
                  {"index", file.index},
                  {"path", Latin1ToUtf8(file.path)},
                  {"directory", file.directory},
                  {"scope", file.scope},
                  {"program_id_template", ProgramIdText(file.programTemplate)},
                  {"data_version", DataVersionJson(file.dataVersionMajor, file.dataVersionMinor)}};
    if (file.kind == VEMO_FILE_LANGUAGE) entry["locale"] = file.locale;
    return entry;
}

std::string CatalogFileLine(const CatalogFile& file, const OutputOptions& output) {
    // The locale brings its own leading spaces, so lines of other kinds show no gap.
    std::string locale =
        file.kind == VEMO_FILE_LANGUAGE ? "  locale " + LocaleText(file.locale) : "";
    return Format("%-8s scope %u  version %-6s template %s%s  %s", KindName(file.kind), file.scope,
                  DataVersionText(file.dataVersionMajor, file.dataVersionMinor).c_str(),
                  ProgramIdText(file.programTemplate).c_str(), locale.c_str(),
                  ShownText(file.path, output).c_str());
}

}  // namespace vemo

namespace vemo {

// The options are bound by reference, so `arguments` must outlive the parsing. A malformed program
// ID is refused while parsing, before the command runs.
void AddDeviceArguments(CLI::App& command, DeviceArguments& arguments) {
    command.add_option("DIR", arguments.directory, "Resource directory with its catalog")
        ->required();
    command
        .add_option("PROGRAM_ID", arguments.programIdText,
                    "Program ID of the device: 16 hex digits, bytes may be split by ':' or '.'")
        ->required()
        ->check(ProgramIdCheck());
}

}  // namespace vemo
