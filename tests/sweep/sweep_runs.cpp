// The runs of the sweep's fixture: each writes the file, drives the readers through the C
// interface, and checks that nothing stays registered, nothing was allocated out of
// proportion to the file, and the file on disk is as it was.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "catalog/format_header.h"
#include "core/file_registry.h"
#include "testing/largest_allocation/largest_allocation.h"
#include "testing/locales.h"
#include "testing/temp_dir.h"
#include "tests/sweep/sweep_fixture.h"
#include "types/type_tree.h"
#include "writer/catalog_writer.h"
#include "writer/language_writer.h"

namespace sweep {

namespace {

// The largest single allocation a reader may make: fixed buffers (the file copy of a catalog
// opened for update uses 64 KiB), plus what the file's own contents can account for.
constexpr size_t kFixedAllocations = 64 * 1024;
constexpr size_t kAllocationsPerFileByte = 64;
// A new catalog costs file writes: every fourth format file goes through one.
constexpr size_t kFormatCatalogStep = 4;

// The whole file, read in one piece (the file of a run is read back after every run).
Bytes FileContents(const std::string& path) {
    Bytes bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t block[4096];
        for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
            bytes.insert(bytes.end(), block, block + got);
        }
        std::fclose(file);
    }
    return bytes;
}

std::string FileNameOf(SweepKind kind) {
    switch (kind) {
        case SweepKind::Type:
            return "DAMAGED.TYP";
        case SweepKind::Fpt:
            return "DAMAGED.FPT";
        case SweepKind::Language:
            return "DAMAGED.ENU";
        case SweepKind::Catalog:
            return "VEMO.CAT";
        case SweepKind::Format:
            return "DAMAGED.FMT";
        case SweepKind::LanguageTable:
            break;
    }
    return "tessel32.inf";
}

// A fresh directory below the fixture's one.
std::string FreshDirectory(const vemo_testing::TempDir& dir, const char* name) {
    const std::string directory = dir.File(name);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

}  // namespace

VemoStatus DamageSweep::Run(const std::string& context, const Bytes& bytes, bool verifyCrc,
                            std::optional<SweepKind> readAs) {
    const SweepKind kind = readAs.value_or(GetParam().kind);
    check_.SetContext(std::string(GetParam().label) + ", " + context +
                      (IsTextKind(kind) ? ""
                       : verifyCrc      ? ", CRC checked"
                                        : ", CRC not checked"));
    const std::string path = dir_.File(FileNameOf(kind));
    if (!vemo_writer::WriteFileBytes(path, bytes)) {
        check_.Fail("cannot write the file");
        return VEMO_ERR_SYSTEM;
    }
    ResetLargestAllocation();
    VemoStatus status = VEMO_OK;
    if (kind == SweepKind::Format) {
        status = ScanFormatFile(path);
    } else if (kind == SweepKind::LanguageTable) {
        status = QueryLanguageTable(dir_.Path(), NamesDirectory(), valid_.lookups, check_);
    } else {
        status = OpenAndQuery(kind, path, verifyCrc);
    }
    const size_t bound = kFixedAllocations + kAllocationsPerFileByte * bytes.size();
    if (LargestAllocation() > bound) {
        check_.Fail("an allocation of " + std::to_string(LargestAllocation()) +
                    " bytes for a file of " + std::to_string(bytes.size()));
    }
    CheckAfterRun(path, bytes);
    return status;
}

VemoStatus DamageSweep::OpenAndQuery(SweepKind kind, const std::string& path, bool verifyCrc) {
    FileInfoHandle file = nullptr;
    if (kind == SweepKind::Catalog) {
        const VemoStatus status =
            check_(VemoOpenCatalog(dir_.Path().c_str(), 1, &file), "VemoOpenCatalog");
        if (status != VEMO_OK) return status;
        QueryCatalog(file, valid_.lookups, check_);
        check_(VemoCloseCatalog(file), "VemoCloseCatalog");
        return status;
    }
    const VemoStatus status = check_(
        VemoOpenFile(path.c_str(), FileKindOf(kind), 0, verifyCrc ? 1 : 0, &file), "VemoOpenFile");
    if (status != VEMO_OK) return status;
    // Every other file that opens is queried a second time with empty entries reported.
    const bool again = opened_++ % 2 == 0;
    if (kind == SweepKind::Type) QueryTypeFile(file, valid_.lookups, again, check_);
    if (kind == SweepKind::Fpt) QueryFptFile(file, valid_.lookups, again, check_);
    if (kind == SweepKind::Language) QueryLanguageFile(file, check_);
    check_(VemoCloseFile(file), "VemoCloseFile");
    return status;
}

// A format file is read by the header scan, directly and (for a sample of the variants)
// through a catalog that adds it.
VemoStatus DamageSweep::ScanFormatFile(const std::string& path) {
    uint16_t major = 0;
    uint8_t minor = 0, scope = 0, programTemplate[8] = {};
    const VemoStatus status =
        check_(ScanFormatHeader(path.c_str(), &major, &minor, &scope, programTemplate),
               "ScanFormatHeader");
    if (formatScans_++ % kFormatCatalogStep != 0) return status;
    const std::string directory = FreshDirectory(dir_, "catalog");
    FileInfoHandle catalog = nullptr;
    if (check_(VemoOpenCatalog(directory.c_str(), 0, &catalog), "VemoOpenCatalog") == VEMO_OK) {
        check_(VemoCatalogAddFile(catalog, path.c_str()), "VemoCatalogAddFile");
        QueryCatalog(catalog, valid_.lookups, check_);
        check_(VemoCloseCatalog(catalog), "VemoCloseCatalog");
    }
    return status;
}

void DamageSweep::RunThroughCatalog(const std::string& context, const Bytes& bytes) {
    check_.SetContext(std::string(GetParam().label) + ", " + context + ", through a catalog");
    const std::string directory = FreshDirectory(dir_, "scanned");
    const std::string path = directory + "/" + FileNameOf(GetParam().kind);
    if (!vemo_writer::WriteFileBytes(path, bytes)) {
        check_.Fail("cannot write the file");
        return;
    }
    FileInfoHandle catalog = nullptr;
    if (check_(VemoOpenCatalog(directory.c_str(), 0, &catalog), "VemoOpenCatalog") == VEMO_OK) {
        QueryCatalog(catalog, valid_.lookups, check_);
        check_(VemoCloseCatalog(catalog), "VemoCloseCatalog");
    }
    if (GetParam().kind == SweepKind::Language) RequestStrings(directory);
    if (GetParam().kind == SweepKind::Type) ResolveReferences(directory, path);
    CheckAfterRun(path, bytes);
}

void DamageSweep::RequestStrings(const std::string& directory) {
    StringServiceHandle service = nullptr;
    if (check_(VemoStartStringService(VEMO_LOCALE_DEFAULT, directory.c_str(), &service),
               "VemoStartStringService") != VEMO_OK) {
        return;
    }
    check_(VemoAddStringServiceLocale(service, vemo_testing::kGerman),
           "VemoAddStringServiceLocale");
    for (const ProgramId& id : valid_.lookups.programIds) {
        for (uint32_t scope : {0u, 6u}) {
            for (uint32_t index : EntryNumbers(12)) {
                char text[300] = {};
                uint16_t length = index % 2 == 0 ? sizeof text : 4;
                check_(VemoStringServiceRequest(service, id.data(), scope, index, text, &length),
                       "VemoStringServiceRequest");
            }
        }
    }
    const StringServiceHandle stopped = service;
    check_(VemoStopStringService(&service), "VemoStopStringService");
    if (VemoAddStringServiceLocale(stopped, VEMO_LOCALE_DEFAULT) != VEMO_ERR_STRING_SERVICE) {
        check_.Fail("a stopped string service stays registered");
    }
}

// Every NVT of the file with its references resolved through the catalog, which finds the
// same file again (the standard scope, as the file is stored).
void DamageSweep::ResolveReferences(const std::string& directory, const std::string& path) {
    FileInfoHandle catalog = nullptr, file = nullptr;
    if (check_(VemoOpenCatalog(directory.c_str(), 1, &catalog), "VemoOpenCatalog") != VEMO_OK) {
        return;
    }
    if (check_(VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, 1, &file), "VemoOpenFile") ==
        VEMO_OK) {
        uint16_t count = 0, rootSize = 0;
        check_(VemoGetTypeFileInfo(file, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, &count, nullptr, nullptr),
               "VemoGetTypeFileInfo");
        const ProgramId device{};
        for (uint32_t index : EntryNumbers(count)) {
            TypeTreeHandle tree = nullptr;
            if (check_(VemoGetNVT(file, index, &tree), "VemoGetNVT") != VEMO_OK) continue;
            check_(VemoResolveAllTypeTreeRefs(catalog, device.data(), tree, &rootSize),
                   "VemoResolveAllTypeTreeRefs");
            ReadAllNodes(tree, check_);
            check_(VemoFreeTypeTree(tree), "VemoFreeTypeTree");
        }
        check_(VemoCloseFile(file), "VemoCloseFile");
    }
    check_(VemoCloseCatalog(catalog), "VemoCloseCatalog");
}

// A damaged catalog that opens for update is changed (a refresh scans its directories) and
// written back, and must then open again; one that does not open stays as it was. Either way
// no working copy is left beside it.
void DamageSweep::RunCatalogUpdate(const std::string& context, const Bytes& bytes, bool readable) {
    check_.SetContext(std::string(GetParam().label) + ", " + context + ", opened for update");
    const std::string directory = FreshDirectory(dir_, "update");
    const std::string path = vemo_writer::CatalogPathIn(directory);
    if (!vemo_writer::WriteFileBytes(path, bytes)) {
        check_.Fail("cannot write the file");
        return;
    }
    if (readable && !NamesOnlyMissingDirectories(directory)) return;
    FileInfoHandle catalog = nullptr;
    if (check_(VemoOpenCatalog(directory.c_str(), 0, &catalog), "VemoOpenCatalog") == VEMO_OK) {
        QueryCatalog(catalog, valid_.lookups, check_);
        if (check_(VemoCloseCatalog(catalog), "VemoCloseCatalog") == VEMO_OK) {
            catalog = nullptr;
            if (check_(VemoOpenCatalog(directory.c_str(), 1, &catalog), "VemoOpenCatalog") ==
                VEMO_OK) {
                check_(VemoCloseCatalog(catalog), "VemoCloseCatalog");
            } else {
                check_.Fail("the catalog written back does not open");
            }
        }
    } else if (FileContents(path) != bytes) {
        check_.Fail("a failed open for update changed the catalog");
    }
    if (FileRegistryHead() != nullptr) check_.Fail("a file record stays registered");
    const auto entries = std::distance(std::filesystem::directory_iterator(directory),
                                       std::filesystem::directory_iterator());
    if (entries != 1) check_.Fail("files left beside the catalog");
}

// A refresh scans the catalog's directories: the sweep lets it run only where they cannot
// exist (the valid catalog names directories on a drive "Q:", here a relative name).
bool DamageSweep::NamesOnlyMissingDirectories(const std::string& directory) {
    FileInfoHandle catalog = nullptr;
    if (VemoOpenCatalog(directory.c_str(), 1, &catalog) != VEMO_OK) return false;
    uint16_t count = 0;
    bool missing =
        VemoGetCatalogInfo(catalog, nullptr, &count, nullptr, nullptr, nullptr, nullptr) == VEMO_OK;
    for (uint32_t index = 1; missing && index <= count; ++index) {
        char path[300] = {};
        uint16_t length = sizeof path;
        missing = VemoCatalogGetDir(catalog, index, path, &length) == VEMO_OK &&
                  std::string(path).starts_with("Q:");
    }
    VemoCloseCatalog(catalog);
    return missing;
}

// A catalog over a standard language file that holds the names of the languages, made once.
const std::string& DamageSweep::NamesDirectory() {
    if (!namesDirectory_.empty()) return namesDirectory_;
    namesDirectory_ = FreshDirectory(dir_, "names");
    vemo_writer::LanguageFile names;
    for (const char* name : {"English", "Deutsch", "Francais", "Nihongo", "Espanol", "British"}) {
        names.strings.push_back(vemo_writer::Text(name));
    }
    FileInfoHandle catalog = nullptr;
    if (!vemo_writer::WriteLanguageFile(namesDirectory_ + "/NAMES.ENU", names) ||
        VemoOpenCatalog(namesDirectory_.c_str(), 0, &catalog) != VEMO_OK ||
        VemoCloseCatalog(catalog) != VEMO_OK) {
        check_.Fail("cannot make the catalog of language names");
    }
    return namesDirectory_;
}

void DamageSweep::CheckAfterRun(const std::string& path, const Bytes& bytes) {
    if (FileRegistryHead() != nullptr) check_.Fail("a file record stays registered");
    if (TypeTreeRegistryHead() != nullptr) check_.Fail("a type tree stays registered");
    if (FileContents(path) != bytes) check_.Fail("reading changed the file");
}

}  // namespace sweep
