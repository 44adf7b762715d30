// The damage sweep: for every file kind and format version, a valid file and many damaged
// variants of it are opened and, when they open, queried through every query of their kind.
// What must hold for any file on a user's disk: no call crashes or reads outside a buffer (the
// sanitizer build checks), every call returns a status the library defines, nothing leaks or
// stays registered after the close, and reading a file never changes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "catalog/format_header.h"
#include "core/file_registry.h"
#include "testing/catalog_writer.h"
#include "tests/sweep/sweep_allocations.h"
#include "tests/sweep/sweep_damage.h"
#include "tests/sweep/sweep_queries.h"
#include "types/type_tree.h"

namespace sweep {

namespace {

using vemo_testing::TempDir;

constexpr size_t kFixedAllocations = 64 * 1024;
constexpr size_t kAllocationsPerFileByte = 64;

const SweepCase kCases[] = {
    {"Type2", SweepKind::Type, 2},
    {"Type3", SweepKind::Type, 3},
    {"Type4User", SweepKind::Type, 4, true},
    {"Type5", SweepKind::Type, 5},
    {"Fpt1", SweepKind::Fpt, 1},
    {"Fpt2", SweepKind::Fpt, 2},
    {"Fpt3User", SweepKind::Fpt, 3, true},
    {"Fpt4", SweepKind::Fpt, 4},
    {"Language1", SweepKind::Language, 1},
    {"Language2User", SweepKind::Language, 2, true},
    {"Language3", SweepKind::Language, 3},
    {"Catalog1", SweepKind::Catalog, 1},
    {"Catalog2", SweepKind::Catalog, 2},
    {"FormatCommented", SweepKind::Format, 1},
    {"FormatTokenPerLine", SweepKind::Format, 2},
};

class DamageSweep : public ::testing::TestWithParam<SweepCase> {
  protected:
    // Runs one file through its opener and queries; returns the status of the open.
    VemoStatus Run(const std::string& context, const Bytes& bytes, bool verifyCrc);

    // A resource file in a directory that a new catalog scans, and for a language file a
    // string service over that catalog.
    void RunThroughCatalog(const std::string& context, const Bytes& bytes);

  private:
    VemoStatus OpenAndQuery(const std::string& path, bool verifyCrc);
    void RequestStrings(const std::string& directory);
    VemoStatus ScanFormatFile(const std::string& path);
    void ExpectNothingRegistered();

    TempDir dir_;
    Checker check_;
    size_t formatScans_ = 0;
    SweepFile valid_ = BuildValidFile(GetParam());

  public:
    const SweepFile& Valid() const { return valid_; }
    size_t Failures() const { return check_.Failures(); }
};

// The whole file, read in one piece (a file of the sweep is read back after every run).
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
            break;
    }
    return "DAMAGED.FMT";
}

VemoStatus DamageSweep::Run(const std::string& context, const Bytes& bytes, bool verifyCrc) {
    check_.SetContext(std::string(GetParam().label) + ", " + context +
                      (verifyCrc ? ", CRC checked" : ", CRC not checked"));
    const std::string path = dir_.File(FileNameOf(GetParam().kind));
    if (!vemo_testing::WriteFileBytes(path, bytes)) {
        check_.Fail("cannot write the file");
        return VEMO_ERR_SYSTEM;
    }
    ResetLargestAllocation();
    const VemoStatus status =
        GetParam().kind == SweepKind::Format ? ScanFormatFile(path) : OpenAndQuery(path, verifyCrc);
    // Fixed buffers, plus what the file's own contents can account for.
    const size_t bound = kFixedAllocations + kAllocationsPerFileByte * bytes.size();
    if (LargestAllocation() > bound) {
        check_.Fail("an allocation of " + std::to_string(LargestAllocation()) +
                    " bytes for a file of " + std::to_string(bytes.size()));
    }
    ExpectNothingRegistered();
    if (FileContents(path) != bytes) check_.Fail("reading changed the file");
    return status;
}

VemoStatus DamageSweep::OpenAndQuery(const std::string& path, bool verifyCrc) {
    const SweepKind kind = GetParam().kind;
    FileInfoHandle file = nullptr;
    VemoStatus status = VEMO_OK;
    if (kind == SweepKind::Catalog) {
        status = check_(VemoOpenCatalog(dir_.Path().c_str(), 1, &file), "VemoOpenCatalog");
    } else {
        status = check_(VemoOpenFile(path.c_str(), FileKindOf(kind), 0, verifyCrc ? 1 : 0, &file),
                        "VemoOpenFile");
    }
    if (status != VEMO_OK) return status;
    switch (kind) {
        case SweepKind::Type:
            QueryTypeFile(file, valid_.lookups, check_);
            break;
        case SweepKind::Fpt:
            QueryFptFile(file, valid_.lookups, check_);
            break;
        case SweepKind::Language:
            QueryLanguageFile(file, check_);
            break;
        case SweepKind::Catalog:
            QueryCatalog(file, valid_.lookups, check_);
            check_(VemoCloseCatalog(file), "VemoCloseCatalog");
            return status;
        case SweepKind::Format:
            break;
    }
    check_(VemoCloseFile(file), "VemoCloseFile");
    return status;
}

// A format file is read by the header scan, directly and (for every fourth variant, since a
// new catalog costs file writes) through a catalog that adds it.
VemoStatus DamageSweep::ScanFormatFile(const std::string& path) {
    uint16_t major = 0;
    uint8_t minor = 0, scope = 0, programTemplate[8] = {};
    const VemoStatus status =
        check_(ScanFormatHeader(path.c_str(), &major, &minor, &scope, programTemplate),
               "ScanFormatHeader");
    if (formatScans_++ % 4 != 0) return status;
    const std::string catalogDir = dir_.File("catalog");
    std::filesystem::create_directories(catalogDir);
    FileInfoHandle catalog = nullptr;
    if (check_(VemoOpenCatalog(catalogDir.c_str(), 0, &catalog), "VemoOpenCatalog") == VEMO_OK) {
        check_(VemoCatalogAddFile(catalog, path.c_str()), "VemoCatalogAddFile");
        QueryCatalog(catalog, valid_.lookups, check_);
        check_(VemoCloseCatalog(catalog), "VemoCloseCatalog");
    }
    std::filesystem::remove(vemo_testing::CatalogPathIn(catalogDir));
    return status;
}

void DamageSweep::RunThroughCatalog(const std::string& context, const Bytes& bytes) {
    check_.SetContext(std::string(GetParam().label) + ", " + context + ", through a catalog");
    const std::string directory = dir_.File("scanned");
    std::filesystem::create_directories(directory);
    const std::string path = directory + "/" + FileNameOf(GetParam().kind);
    if (!vemo_testing::WriteFileBytes(path, bytes)) {
        check_.Fail("cannot write the file");
        return;
    }
    FileInfoHandle catalog = nullptr;
    if (check_(VemoOpenCatalog(directory.c_str(), 0, &catalog), "VemoOpenCatalog") == VEMO_OK) {
        QueryCatalog(catalog, valid_.lookups, check_);
        check_(VemoCloseCatalog(catalog), "VemoCloseCatalog");
    }
    if (GetParam().kind == SweepKind::Language) RequestStrings(directory);
    ExpectNothingRegistered();
    std::filesystem::remove(vemo_testing::CatalogPathIn(directory));
    if (FileContents(path) != bytes) check_.Fail("reading changed the file");
}

void DamageSweep::RequestStrings(const std::string& directory) {
    StringServiceHandle service = nullptr;
    if (check_(VemoStartStringService(VEMO_LOCALE_DEFAULT, directory.c_str(), &service),
               "VemoStartStringService") != VEMO_OK) {
        return;
    }
    check_(VemoAddStringServiceLocale(service, 0x64657500), "VemoAddStringServiceLocale");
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
    check_(VemoStopStringService(&service), "VemoStopStringService");
}

void DamageSweep::ExpectNothingRegistered() {
    if (FileRegistryHead() != nullptr) check_.Fail("a file record stays registered");
    if (TypeTreeRegistryHead() != nullptr) check_.Fail("a type tree stays registered");
}

TEST_P(DamageSweep, EveryDamagedFileEndsInAClearStatus) {
    const SweepCase& sweepCase = GetParam();
    const uint32_t kind = FileKindOf(sweepCase.kind);
    ASSERT_EQ(Run("valid file", Valid().bytes, true), VEMO_OK);
    size_t scanned = 0;
    for (const Variant& variant : DamagedVariants(sweepCase, Valid())) {
        if (sweepCase.kind == SweepKind::Format) {
            Run(variant.label, variant.bytes, false);
            continue;
        }
        Run(variant.label, variant.bytes, true);
        // Catalogs always check their CRCs, and so does the catalog's scan of resource files:
        // there the damage comes with CRCs that match it.
        const Bytes resigned = Resigned(kind, variant.bytes);
        if (sweepCase.kind == SweepKind::Catalog) {
            if (resigned != variant.bytes) Run(variant.label + ", CRCs restored", resigned, true);
            continue;
        }
        Run(variant.label, variant.bytes, false);
        // A new catalog costs file writes: every fourth variant is enough.
        if (++scanned % 4 == 0) RunThroughCatalog(variant.label + ", CRCs restored", resigned);
    }
    EXPECT_EQ(Failures(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamageSweep, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace

}  // namespace sweep
