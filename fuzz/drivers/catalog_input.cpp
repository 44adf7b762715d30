// Catalogs and format files. A catalog is opened read-only and queried in full (every entry,
// searches at every scope and kind, the dependency code, the refused changes); when it names
// only directories that cannot exist here, it is opened for update as well: a directory of
// valid resource files is added, the catalog refreshed, a file added, and the catalog closed,
// after which it must open again. A format file is scanned and added to a new catalog.
#include <filesystem>
#include <iterator>
#include <string>

#include "catalog/format_header.h"
#include "fuzz/drivers/fuzz_inputs.h"
#include "testing/largest_allocation/largest_allocation.h"
#include "writer/catalog_writer.h"

namespace fuzz {

namespace {

using sweep::SweepKind;

constexpr size_t kFixedAllocations = 64 * 1024;
constexpr size_t kAllocationsPerInputByte = 64;

void CheckAllocations(size_t inputSize, sweep::Checker& check) {
    if (sweep::LargestAllocation() > kFixedAllocations + kAllocationsPerInputByte * inputSize) {
        check.Fail("an allocation of " + std::to_string(sweep::LargestAllocation()) +
                   " bytes for an input of " + std::to_string(inputSize));
    }
}

// A directory with one valid file of each resource kind, made once.
const std::string& ResourceDirectory() {
    static const std::string directory = [] {
        const std::string made = FreshDirectory("resources");
        const std::pair<sweep::SweepCase, const char*> files[] = {
            {{"type", SweepKind::Type, 3}, "/STANDARD.TYP"},
            {{"fpt", SweepKind::Fpt, 4}, "/DEVICE.FPT"},
            {{"language", SweepKind::Language, 3}, "/DEVICE.ENU"},
            {{"format", SweepKind::Format, 1}, "/DEVICE.FMT"},
        };
        for (const auto& [valid, name] : files) {
            vemo_writer::WriteFileBytes(made + name, sweep::BuildValidFile(valid).bytes);
        }
        return made;
    }();
    return directory;
}

// A refresh scans the catalog's directories: an update runs only where they cannot exist on
// this machine (the seeds name directories on a drive "Q:").
bool NamesOnlyMissingDirectories(FileInfoHandle catalog) {
    uint16_t count = 0;
    if (VemoGetCatalogInfo(catalog, nullptr, &count, nullptr, nullptr, nullptr, nullptr) !=
        VEMO_OK) {
        return false;
    }
    for (uint32_t index = 1; index <= count; ++index) {
        char path[300] = {};
        uint16_t length = sizeof path;
        if (VemoCatalogGetDir(catalog, index, path, &length) != VEMO_OK ||
            !std::string(path).starts_with("Q:")) {
            return false;
        }
    }
    return true;
}

void Update(const std::string& directory, const sweep::Lookups& lookups, sweep::Checker& check) {
    check.SetContext("catalog opened for update");
    FileInfoHandle catalog = nullptr;
    if (check(VemoOpenCatalog(directory.c_str(), 0, &catalog), "VemoOpenCatalog") != VEMO_OK) {
        return;
    }
    sweep::QueryCatalog(catalog, lookups, check);
    const std::string& resources = ResourceDirectory();
    check(VemoCatalogAddDir(catalog, resources.c_str()), "VemoCatalogAddDir");
    check(VemoCatalogRefresh(catalog), "VemoCatalogRefresh");
    check(VemoCatalogAddFile(catalog, (resources + "/DEVICE.FMT").c_str()), "VemoCatalogAddFile");
    sweep::QueryCatalog(catalog, lookups, check);
    if (check(VemoCloseCatalog(catalog), "VemoCloseCatalog") != VEMO_OK) return;
    if (check(VemoOpenCatalog(directory.c_str(), 1, &catalog), "VemoOpenCatalog") == VEMO_OK) {
        check(VemoCloseCatalog(catalog), "VemoCloseCatalog");
    } else {
        check.Fail("the catalog written back does not open");
    }
}

}  // namespace

void RunCatalog(Input input, sweep::Checker& check) {
    static const sweep::Lookups lookups =
        sweep::BuildValidFile({"catalog", SweepKind::Catalog, 2}).lookups;
    const vemo_writer::Bytes bytes(input.begin(), input.end());
    const std::string directory = FreshDirectory("catalog");
    const std::string path = vemo_writer::CatalogPathIn(directory);
    WriteInput(path, bytes, check);
    check.SetContext("catalog opened read-only");
    sweep::ResetLargestAllocation();
    FileInfoHandle catalog = nullptr;
    bool updatable = false;
    if (check(VemoOpenCatalog(directory.c_str(), 1, &catalog), "VemoOpenCatalog") == VEMO_OK) {
        sweep::QueryCatalog(catalog, lookups, check);
        updatable = NamesOnlyMissingDirectories(catalog);
        check(VemoCloseCatalog(catalog), "VemoCloseCatalog");
    }
    CheckAllocations(bytes.size(), check);
    if (vemo_writer::ReadFileBytes(path) != bytes) check.Fail("a read-only catalog changed");
    CheckNothingRegistered(check);
    if (!updatable) return;
    Update(directory, lookups, check);
    CheckNothingRegistered(check);
    const auto entries = std::distance(std::filesystem::directory_iterator(directory),
                                       std::filesystem::directory_iterator());
    if (entries != 1) check.Fail("files left beside the catalog");
}

void RunFormatFile(Input input, sweep::Checker& check) {
    static const sweep::Lookups lookups =
        sweep::BuildValidFile({"format", SweepKind::Format, 1}).lookups;
    const vemo_writer::Bytes bytes(input.begin(), input.end());
    const std::string directory = FreshDirectory("format");
    const std::string path = directory + "/INPUT.FMT";
    WriteInput(path, bytes, check);
    check.SetContext("format file");
    sweep::ResetLargestAllocation();
    uint16_t major = 0;
    uint8_t minor = 0, scope = 0, programTemplate[8] = {};
    check(ScanFormatHeader(path.c_str(), &major, &minor, &scope, programTemplate),
          "ScanFormatHeader");
    // A new catalog scans the directory, which holds the format file; then it is added again.
    FileInfoHandle catalog = nullptr;
    if (check(VemoOpenCatalog(directory.c_str(), 0, &catalog), "VemoOpenCatalog") == VEMO_OK) {
        check(VemoCatalogAddFile(catalog, path.c_str()), "VemoCatalogAddFile");
        sweep::QueryCatalog(catalog, lookups, check);
        check(VemoCloseCatalog(catalog), "VemoCloseCatalog");
    }
    CheckAllocations(bytes.size(), check);
    if (vemo_writer::ReadFileBytes(path) != bytes) check.Fail("reading changed the file");
    CheckNothingRegistered(check);
}

}  // namespace fuzz
