// Format files: the library reads them only as far as a catalog lists them, so the tool shows
// the program-ID template and scope of the catalog entry.
#include <cinttypes>
#include <filesystem>
#include <system_error>

#include "tools/vemo/base/library.h"
#include "show.h"
#include "show_text.h"

namespace vemo {

namespace {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    auto normal = [](std::string path) {
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        std::error_code error;
        fs::path canonical = fs::weakly_canonical(fs::path(path), error);
        return error ? fs::path(path).lexically_normal() : canonical;
    };
    return normal(a) == normal(b);
}

// The position of the format file in the catalog's list of format files, 0 when it is not
// listed; the entry is left in entry.
VemoStatus FindFormatEntry(FileInfoHandle catalog, const std::string& path, uint32_t& position,
                           CatalogFile& entry) {
    uint16_t count = 0;
    position = 0;
    VemoStatus status =
        VemoGetCatalogInfo(catalog, nullptr, nullptr, nullptr, nullptr, nullptr, &count);
    for (uint32_t index = 1; status == VEMO_OK && index <= count; ++index) {
        status = ReadCatalogFile(catalog, VEMO_FILE_FORMAT, index, entry);
        if (status == VEMO_OK && SameFile(entry.path, path)) {
            position = index;
            break;
        }
    }
    return status;
}

// Looks the format file up in one catalog; true when the catalog lists it.
bool ShowFormatEntry(ShowJob& job, const std::string& directory, bool reportMissing) {
    Catalog catalog(OpenCatalogOf(job, directory, reportMissing));
    if (!catalog) return false;
    uint32_t position = 0;
    CatalogFile entry;
    VemoStatus status = FindFormatEntry(catalog.get(), job.Path(), position, entry);
    catalog.reset();
    if (status != VEMO_OK) {
        job.Fail("reading the catalog of " + directory, status);
        return true;  // a damaged catalog ends the search
    }
    if (position == 0) {
        if (reportMissing)
            job.Fail("not listed in the catalog of " + directory, VEMO_ERR_NOT_FOUND);
        return false;
    }
    ShowField("catalog entry:",
              Format("format file %" PRIu32 " of %s", position, directory.c_str()));
    ShowField("template:", ProgramIdText(entry.programTemplate));
    ShowField("scope:", ScopeText(entry.scope));
    return true;
}

}  // namespace

// The catalog is the nearest one in the file's directory or above it that lists the file; a
// format file that no catalog lists is shown with its text alone.
void ShowFormatFile(ShowJob& job) {
    ShowField("kind:", "format file or language table (text)");
    std::error_code error;
    fs::path directory = fs::absolute(fs::path(job.Path()), error).parent_path();
    for (int level = 0; !error && !directory.empty() && level < 64; ++level) {
        if (ShowFormatEntry(job, directory.string(), false)) return;
        if (directory == directory.parent_path()) break;
        directory = directory.parent_path();
    }
    ShowField("catalog entry:", "(no catalog in its directory or above lists it)");
}

}  // namespace vemo
