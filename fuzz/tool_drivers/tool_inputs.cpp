// The vemo tool's own code on any input: `show` (text and JSON, CRCs not checked, then set right
// and checked) of every file kind, `check`, the description reader and `build` from a
// description. Besides the checks of every driver (a clear exit status, nothing left open,
// nothing changed on disk, no allocation out of proportion to the input), show must accept a
// file exactly when the library opens it, and check must report a failing CRC exactly when the
// library's CRC checks fail.
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/drivers/fuzz_inputs.h"
#include "fuzz/tool_drivers/tool_run.h"
#include "testing/damaged_variants.h"
#include "testing/largest_allocation/largest_allocation.h"
#include "tools/vemo/description/description.h"

namespace fuzz {

namespace {

using vemo_writer::Bytes;

// The tool prints what it reads (a JSON view is a few times larger than its file), so it may
// allocate more per input byte than the library's readers.
constexpr size_t kFixedAllocations = 64 * 1024;
constexpr size_t kAllocationsPerInputByte = 256;

// The binary kind the first bytes name, as the tool and the library read a magic; 0 for none.
uint32_t MagicKind(const Bytes& bytes) {
    if (bytes.size() < 4 || (bytes[0] != 'S' && bytes[0] != 'U')) return 0;
    const std::string rest(bytes.begin() + 1, bytes.begin() + 4);
    if (rest == "CAT") return VEMO_FILE_CATALOG;
    if (rest == "RES") return VEMO_FILE_LANGUAGE;
    if (rest == "TYP") return VEMO_FILE_TYPE;
    if (rest == "FPT") return VEMO_FILE_FPT;
    return 0;
}

bool LibraryOpens(const std::string& path, uint32_t kind, bool verifyCrc) {
    FileInfoHandle file = nullptr;
    if (kind == VEMO_FILE_CATALOG) {
        const std::string directory = FreshDirectory("library-catalog");
        std::filesystem::copy_file(path, directory + "/VEMO.CAT");
        if (VemoOpenCatalog(directory.c_str(), 1, &file) != VEMO_OK) return false;
        VemoCloseCatalog(file);
        return true;
    }
    if (VemoOpenFile(path.c_str(), kind, 0, verifyCrc ? 1 : 0, &file) != VEMO_OK) return false;
    VemoCloseFile(file);
    return true;
}

// Whether the library opens the file (CRCs unchecked) and finds a CRC failing in it.
bool LibraryCrcFails(const std::string& path, uint32_t kind) {
    FileInfoHandle file = nullptr;
    if (VemoOpenFile(path.c_str(), kind, 0, 0, &file) != VEMO_OK) return false;
    const bool fails = VemoCheckHeaderCRC(file) != VEMO_OK || VemoCheckDataCRC(file) != VEMO_OK;
    VemoCloseFile(file);
    return fails;
}

// The checks after every run of the tool.
void CheckRun(const ToolRun& run, const std::string& path, const Bytes& bytes,
              sweep::Checker& check) {
    if (run.ExitStatus() != 0 && run.ExitStatus() != 1)
        check.Fail("exit status " + std::to_string(run.ExitStatus()));
    if (sweep::LargestAllocation() > kFixedAllocations + kAllocationsPerInputByte * bytes.size()) {
        check.Fail("an allocation of " + std::to_string(sweep::LargestAllocation()) +
                   " bytes for an input of " + std::to_string(bytes.size()));
    }
    if (vemo_writer::ReadFileBytes(path) != bytes) check.Fail("reading changed the file");
    CheckNothingRegistered(check);
}

ToolRun RunChecked(const std::vector<std::string>& arguments) {
    sweep::ResetLargestAllocation();
    return RunTool(arguments);
}

void ShowEveryWay(const std::string& path, const Bytes& bytes, bool verifyCrc,
                  sweep::Checker& check) {
    WriteInput(path, bytes, check);
    const uint32_t kind = MagicKind(bytes);
    const bool opens = kind != 0 && LibraryOpens(path, kind, verifyCrc);
    for (const bool json : {false, true}) {
        std::vector<std::string> arguments = {"show", path};
        if (json) arguments.push_back("--json");
        if (!verifyCrc) arguments.push_back("--no-crc");
        check.SetContext(std::string("show") + (json ? " --json" : "") +
                         (verifyCrc ? ", CRCs set right and checked" : ", CRCs not checked"));
        const ToolRun run = RunChecked(arguments);
        CheckRun(run, path, bytes, check);
        if (kind != 0 && run.PrintedNothing() == opens)
            check.Fail(opens ? "the library opens the file, show refuses it"
                             : "the library refuses the file, show shows it");
    }
}

// Shows the input as a file of this name, with its CRCs as they come and then set right for the
// kind its magic names.
void RunShow(const char* directory, const char* fileName, Input input, sweep::Checker& check) {
    ::setenv("TMPDIR", ScratchDirectory().c_str(), 1);  // for the copies of catalogs
    const std::string path = FreshDirectory(directory) + "/" + fileName;
    const Bytes bytes(input.begin(), input.end());
    ShowEveryWay(path, bytes, false, check);
    const uint32_t kind = MagicKind(bytes);
    if (kind != 0) ShowEveryWay(path, sweep::Resigned(kind, bytes), true, check);
}

void CheckOnce(const Bytes& bytes, sweep::Checker& check) {
    const uint32_t kind = MagicKind(bytes);
    const std::string directory = FreshDirectory("check");
    const bool catalog = kind == VEMO_FILE_CATALOG;
    const std::string path = directory + (catalog ? "/VEMO.CAT" : "/INPUT.DAT");
    WriteInput(path, bytes, check);
    const ToolRun run = RunChecked({"check", catalog ? directory : path});
    CheckRun(run, path, bytes, check);
    if (kind == 0 || catalog) return;
    const std::string err = run.Err();
    const bool reported =
        err.find("header CRC") != std::string::npos || err.find("data CRC") != std::string::npos;
    if (reported != LibraryCrcFails(path, kind))
        check.Fail(reported ? "check reports a CRC failure the library does not find"
                            : "check misses a CRC failure the library finds");
}

}  // namespace

void RunShowType(Input input, sweep::Checker& check) {
    RunShow("show-type", "INPUT.TYP", input, check);
}
void RunShowFpt(Input input, sweep::Checker& check) {
    RunShow("show-fpt", "INPUT.FPT", input, check);
}
void RunShowLanguage(Input input, sweep::Checker& check) {
    RunShow("show-language", "INPUT.ENU", input, check);
}
void RunShowCatalog(Input input, sweep::Checker& check) {
    RunShow("show-catalog", "VEMO.CAT", input, check);
}
void RunShowText(Input input, sweep::Checker& check) {
    RunShow("show-text", "INPUT.FMT", input, check);
    RunShow("show-text", "tessel32.inf", input, check);
}

void RunCheckCommand(Input input, sweep::Checker& check) {
    check.SetContext("check, CRCs as they come");
    const Bytes bytes(input.begin(), input.end());
    CheckOnce(bytes, check);
    const uint32_t kind = MagicKind(bytes);
    if (kind == 0) return;
    check.SetContext("check, CRCs set right");
    CheckOnce(sweep::Resigned(kind, bytes), check);
}

}  // namespace fuzz
