// Catalogs: the directories they list and the files of each kind in them.
#include <cinttypes>
#include <cstdio>

#include "show.h"
#include "show_text.h"

namespace vemo {

namespace {

// Prints a catalog as text: the common header, the stale mark, the directories, then the files
// kind by kind. DumpCatalog gets all five counts from one info call, and they bound the 1-based
// loops that read the entries one at a time. An entry that cannot be read is reported through the
// job and the loop goes on, while a failed info call ends the view after the header. OpenCatalogOf
// only opens a catalog and leaves the handle to its caller.
void PrintCatalogDirectories(ShowJob& job, FileInfoHandle catalog, uint16_t count) {
    Print("  directories: %u\n", count);
    for (uint32_t index = 1; index <= count; ++index) {
        char path[300];
        // Passed by address with the buffer, so it is set to the full 300 on each turn instead of
        // carrying over what an earlier call left in it.
        uint16_t length = sizeof path;
        VemoStatus status = VemoCatalogGetDir(catalog, index, path, &length);
        if (status != VEMO_OK) {
            job.Fail(Format("directory %" PRIu32, index), status);
            continue;
        }
        Print("    %3" PRIu32 "  %s\n", index, Escaped(path).c_str());
    }
}

void PrintCatalogEntry(const CatalogFile& entry) {
    std::string locale =
        entry.kind == VEMO_FILE_LANGUAGE ? ", locale " + LocaleText(entry.locale) : "";
    Print("    %3" PRIu32 "  %s\n", entry.index, Escaped(entry.path).c_str());
    Print("         template %s, scope %s, version %s, directory %u%s\n",
          ProgramIdText(entry.programTemplate).c_str(), ScopeText(entry.scope).c_str(),
          DataVersionText(entry.dataVersionMajor, entry.dataVersionMinor).c_str(), entry.directory,
          locale.c_str());
}

void PrintCatalogFiles(ShowJob& job, FileInfoHandle catalog, uint32_t kind, uint16_t count) {
    Print("  %ss: %u\n", KindTitle(kind), count);
    for (uint32_t index = 1; index <= count; ++index) {
        CatalogFile entry;
        VemoStatus status = ReadCatalogFile(catalog, kind, index, entry);
        if (status != VEMO_OK) {
            job.Fail(Format("%s %" PRIu32, KindTitle(kind), index), status);
            continue;
        }
        PrintCatalogEntry(entry);
    }
}

void DumpCatalog(ShowJob& job, FileInfoHandle catalog) {
    uint32_t stale = 0;
    uint16_t counts[5] = {};
    VemoStatus status = VemoGetCatalogInfo(catalog, &stale, &counts[0], &counts[1], &counts[2],
                                           &counts[3], &counts[4]);
    if (status != VEMO_OK) {
        job.Fail("catalog info", status);
        return;
    }
    ShowField("stale:", stale != 0 ? "yes (directories added since the last refresh)" : "no");
    PrintCatalogDirectories(job, catalog, counts[0]);
    // The order must match counts[1] to counts[4] as the info call fills them, since kinds[i] is
    // paired with counts[i + 1]: i = 2 lists the FPT files up to counts[3].
    const uint32_t kinds[4] = {VEMO_FILE_LANGUAGE, VEMO_FILE_TYPE, VEMO_FILE_FPT, VEMO_FILE_FORMAT};
    for (int i = 0; i < 4; ++i) PrintCatalogFiles(job, catalog, kinds[i], counts[i + 1]);
}

}  // namespace

FileInfoHandle OpenCatalogOf(ShowJob& job, const std::string& directory, bool reportFailure) {
    FileInfoHandle catalog = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), 1, &catalog);
    if (status == VEMO_OK) return catalog;
    // ShowFormatEntry passes false while ShowFormatFile climbs the parent directories, so a
    // directory whose catalog cannot be opened yields null without failing the job.
    if (reportFailure) job.Fail("opening the catalog of " + directory, status);
    return nullptr;
}

void ShowCatalogFile(ShowJob& job, FileInfoHandle catalog) {
    PrintHeader(job, catalog, VEMO_FILE_CATALOG);
    DumpCatalog(job, catalog);
}

}  // namespace vemo
