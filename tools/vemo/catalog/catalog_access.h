// Catalogs as the commands use them: opened with the directory checked first (and, for
// searching, created over the whole folder tree where needed), their lists of directories and
// files read into records, and those records as JSON.
#pragma once

#include <vemo32r.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vemo/base/arguments.h"
#include "catalog_location.h"
#include "tools/vemo/base/library.h"
#include "tools/vemo/base/output.h"
#include "tools/vemo/base/report.h"

namespace vemo {

// The kinds a catalog lists files of, in the order the tool shows them.
constexpr uint32_t kListedKinds[] = {VEMO_FILE_LANGUAGE, VEMO_FILE_TYPE, VEMO_FILE_FPT,
                                     VEMO_FILE_FORMAT};

// Opens the catalog in `directory` as asked; a failure is reported under the directory's name
// and gives a null handle. Without readOnly the library creates a missing catalog (listing the
// directory alone) and brings a stale one up to date.
Catalog OpenCatalog(const std::string& directory, bool readOnly, Failures& failures);

// Opens the catalog of the resource folder `argument` for searching, as the string service
// does: read-only when it is there and current, else created or refreshed first and then
// opened read-only. A catalog it creates lists the whole tree (CreateTreeCatalog); one it
// cannot write in the folder lies in the folder's cache directory. `location` says where. A
// catalog made for another folder (copied or moved) is a failure that says so.
Catalog OpenSearchCatalog(const std::string& argument, CatalogLocation& location,
                          Failures& failures);

// A new catalog at `location` listing the folder and every folder below it that holds
// resource files, scanned; says on standard error which folders it lists.
bool CreateTreeCatalog(const CatalogLocation& location, Failures& failures);
// Adds the folder and every folder below it that holds resource files (those already listed
// are passed over); past the catalog's limit of directories, a failure naming the limit. The
// directories added go to `added`.
bool AddResourceTree(FileInfoHandle catalog, const std::string& folder,
                     std::vector<std::string>& added, Failures& failures);

// Rewrites the catalog at `location` for the folder it now lies in: every listed directory and
// file under the folder the catalog was made for moves to the same place under this one, then
// the catalog is scanned again. On failure the catalog stays as it was.
bool RelocateCatalog(const CatalogLocation& location, Failures& failures);

// When the catalog's first directory is not the directory it lies in (the folder was copied
// or moved, or the catalog made with a relative path): the message that says so and names the
// folder it was made for; "" otherwise.
std::string MadeElsewhereText(FileInfoHandle catalog, const CatalogLocation& location);
// The same as a warning on standard error (not a failure).
void WarnIfMadeElsewhere(FileInfoHandle catalog, const CatalogLocation& location);

struct CatalogFile {
    uint32_t kind = 0;
    uint32_t index = 0;  // 1-based position in the list of its kind
    uint8_t scope = 0;
    ProgramId programTemplate{};
    uint16_t directory = 0;  // 1-based position in the list of directories
    uint16_t dataVersionMajor = 0;
    uint8_t dataVersionMinor = 0;
    uint32_t locale = 0;  // language files only
    std::string path;     // as stored
};

struct CatalogContents {
    bool stale = false;
    std::vector<std::string> directories;  // as stored
    std::vector<CatalogFile> files;        // by kind, in list order
};

// Reads the entry of a file at a 1-based position in the list of its kind.
VemoStatus ReadCatalogFile(FileInfoHandle catalog, uint32_t kind, uint32_t index,
                           CatalogFile& file);
// Reads every directory and file entry; a failed entry is reported and left out.
VemoStatus ReadCatalogContents(FileInfoHandle catalog, const std::string& subject,
                               CatalogContents& contents, Failures& failures);

// The listed directories that are not there.
std::vector<std::string> MissingDirectories(const CatalogContents& contents);

// The entries of the kinds listed, whose scope and template take in the program ID.
std::vector<CatalogFile> FilesForDevice(const CatalogContents& contents, const ProgramId& id);

std::string DataVersionText(uint16_t major, uint8_t minor);  // "1.10"
Json DataVersionJson(uint16_t major, uint8_t minor);
// A locale as "0x64657500 (deu)".
std::string LocaleText(uint32_t locale);
Json CatalogFileJson(const CatalogFile& file);
// One line: kind, scope, data version, template, locale, path.
std::string CatalogFileLine(const CatalogFile& file);

}  // namespace vemo

namespace vemo {

// The DIR and PROGRAM_ID positionals that the device commands share.
struct DeviceArguments {
    std::string directory;
    std::string programIdText;
    ProgramId ProgramIdValue() const { return *ParseProgramId(programIdText); }
};
void AddDeviceArguments(CLI::App& command, DeviceArguments& arguments);

}  // namespace vemo
