// Format files and language tables.
#include "text_file_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tools/vemo/catalog/catalog_location.h"
#include "tools/vemo/base/output.h"
#include "tools/vemo/base/report.h"

namespace vemo {

// Checks format files by adding them to a scratch catalog, and language tables by reading every
// language through the library. Problem makes the scratch directory and catalog when first needed
// and reuses them; the destructor closes the catalog, then deletes its file, then the directory,
// since rmdir removes only an empty one.
FormatScanner::~FormatScanner() {
    if (directory_.empty()) return;
    CloseCatalog(catalog_);
    std::remove(CatalogFilePath(directory_).c_str());
    ::rmdir(directory_.c_str());
}

std::string FormatScanner::Problem(const std::string& path) {
    // A failed mkdtemp leaves directory_ empty, so the next call tries again; a failed open does
    // not, and later calls end at the short message below.
    if (!catalog_ && directory_.empty()) {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
            "/vemo-check-XXXXXX";
        // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
        if (::mkdtemp(pattern.data()) == nullptr) {
            return std::string("cannot scan format files: ") + std::strerror(errno);
        }
        // Stored before the open, so that the destructor removes the directory even if opening
        // fails.
        directory_ = pattern;
        FileInfoHandle handle = nullptr;
        VemoStatus status = VemoOpenCatalog(directory_.c_str(), 0, &handle);
        if (status != VEMO_OK) return "cannot scan format files: " + StatusText(status);
        catalog_.reset(handle);
    }
    if (!catalog_) return "cannot scan format files";
    VemoStatus status = VemoCatalogAddFile(catalog_.get(), AbsolutePath(path).c_str());
    if (status == VEMO_OK || status == VEMO_ERR_DUPLICATE) return "";
    return "format file header: " + FailureText(status, path);
}

std::string LanguageTableProblem(const std::string& path) {
    const std::string directory = std::filesystem::path(path).parent_path().string();
    // The library takes the folder, not the file: "/res/tessel32.inf" gives "/res", a bare
    // "tessel32.inf" gives ".".
    const std::string table = directory.empty() ? "." : directory;
    uint16_t count = 0;
    VemoStatus status = VemoGetNumLanguages(table.c_str(), &count);
    if (status != VEMO_OK) return "language table: " + StatusText(status);
    if (count == 0) return "language table: no language (the first line gives the count)";
    for (uint32_t key = 1; key <= count; ++key) {
        status = VemoGetLanguageInfo(table.c_str(), VEMO_LOCALE_DEFAULT, key, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
        if (status != VEMO_OK) return Format("language %u: ", key) + StatusText(status);
    }
    return "";
}

}  // namespace vemo
