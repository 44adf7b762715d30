// Catalogs: the directories they list and the files of each kind in them.
#include <cinttypes>
#include <cstdio>

#include "dump.h"
#include "output.h"

namespace vemodump {

namespace {

// Prints the catalog of one directory as text: the common header, the stale flag, the directories,
// then the files of four kinds. DumpCatalogDirectory opens the catalog and closes it again, and
// DumpCatalog in between asks for the counts that bound the loops. Directories and files are both
// read by an index that starts at 1. An entry that cannot be read is reported through the Dump and
// skipped, so the entries after it still print.
void PrintCatalogDirectories(Dump& dump, FileInfoHandle catalog, uint16_t count) {
    std::printf("  directories: %u\n", count);
    for (uint32_t index = 1; index <= count; ++index) {
        char path[300];
        // Set again on each pass, because the call gets its address and may overwrite the capacity
        // given here.
        uint16_t length = sizeof path;
        VemoStatus status = VemoCatalogGetDir(catalog, index, path, &length);
        if (status != VEMO_OK) {
            dump.Fail(Format("directory %" PRIu32, index), status);
            continue;
        }
        std::printf("    %3" PRIu32 "  %s\n", index, Escaped(path).c_str());
    }
}

// Only language files show a locale; for the other kinds the text stays empty and the line ends
// after the directory number.
void PrintCatalogEntry(uint32_t kind, uint32_t index, const CatalogEntry& entry) {
    std::string locale = kind == VEMO_FILE_LANGUAGE ? ", locale " + LocaleText(entry.locale) : "";
    std::printf("    %3" PRIu32 "  %s\n", index, Escaped(entry.path).c_str());
    std::printf("         template %s, scope %s, version %s, directory %u%s\n",
                entry.programTemplate.c_str(), ScopeText(entry.scope).c_str(),
                VersionText(entry.major, entry.minor).c_str(), entry.directory, locale.c_str());
}

void PrintCatalogFiles(Dump& dump, FileInfoHandle catalog, uint32_t kind, uint16_t count) {
    std::printf("  %ss: %u\n", KindName(kind), count);
    for (uint32_t index = 1; index <= count; ++index) {
        // A new entry for each index, so nothing from the previous file can show up in this one.
        CatalogEntry entry;
        VemoStatus status = ReadCatalogEntry(catalog, kind, index, entry);
        if (status != VEMO_OK) {
            dump.Fail(Format("%s %" PRIu32, KindName(kind), index), status);
            continue;
        }
        PrintCatalogEntry(kind, index, entry);
    }
}

void DumpCatalog(Dump& dump, FileInfoHandle catalog) {
    uint32_t stale = 0;
    uint16_t counts[5] = {};
    VemoStatus status = VemoGetCatalogInfo(catalog, &stale, &counts[0], &counts[1], &counts[2],
                                           &counts[3], &counts[4]);
    if (status != VEMO_OK) {
        dump.Fail("catalog info", status);
        return;
    }
    Field("stale:", stale != 0 ? "yes (directories added since the last refresh)" : "no");
    PrintCatalogDirectories(dump, catalog, counts[0]);
    // The order must match the order in which counts was filled: counts[0] holds the directories,
    // so kinds[i] goes with counts[i + 1]. For i = 0 that pairs VEMO_FILE_LANGUAGE with counts[1].
    const uint32_t kinds[4] = {VEMO_FILE_LANGUAGE, VEMO_FILE_TYPE, VEMO_FILE_FPT, VEMO_FILE_FORMAT};
    for (int i = 0; i < 4; ++i) PrintCatalogFiles(dump, catalog, kinds[i], counts[i + 1]);
}

}  // namespace

// Callers must check the status before using the entry: on failure path keeps its earlier value,
// while the other fields were open to the library and may have changed.
VemoStatus ReadCatalogEntry(FileInfoHandle catalog, uint32_t kind, uint32_t index,
                            CatalogEntry& entry) {
    uint8_t* programTemplate = nullptr;
    char path[300];
    uint16_t length = sizeof path;
    VemoStatus status =
        VemoCatalogGetFile(catalog, kind, index, &entry.scope, &programTemplate, &entry.directory,
                           &entry.major, &entry.minor, &entry.locale, path, &length);
    // Done before the status is looked at, so a template delivered along with a failure is handed
    // over too. The pointer is still null if the call set nothing.
    entry.programTemplate = TakeProgramId(programTemplate);
    if (status == VEMO_OK) entry.path = path;
    return status;
}

// A handle that is not null belongs to the caller, who ends it with VemoCloseCatalog.
FileInfoHandle OpenCatalogOf(Dump& dump, const std::string& directory, bool reportFailure) {
    FileInfoHandle catalog = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), 1, &catalog);
    if (status == VEMO_OK) return catalog;
    if (reportFailure) dump.Fail("opening the catalog of " + directory, status);
    return nullptr;
}

void DumpCatalogDirectory(Dump& dump, const std::string& directory) {
    FileInfoHandle catalog = OpenCatalogOf(dump, directory, true);
    if (catalog == nullptr) return;
    PrintHeader(dump, catalog, VEMO_FILE_CATALOG);
    // DumpCatalog may give up early when the counts cannot be read, but it returns here either
    // way, so the catalog is still closed.
    DumpCatalog(dump, catalog);
    VemoStatus status = VemoCloseCatalog(catalog);
    if (status != VEMO_OK) dump.Fail("closing the catalog", status);
}

}  // namespace vemodump
