// Type, FPT and language files through VemoOpenFile: as they come with CRC checking off, then
// with both CRCs set right for what the header describes, so that checking on reaches the
// bodies as well.
#include <string>

#include "fuzz/drivers/fuzz_inputs.h"
#include "testing/damaged_variants.h"
#include "testing/largest_allocation/largest_allocation.h"

namespace fuzz {

namespace {

using sweep::SweepKind;

// The largest single allocation a reader may make: fixed buffers plus what the input's own
// contents can account for.
constexpr size_t kFixedAllocations = 64 * 1024;
constexpr size_t kAllocationsPerInputByte = 64;

using Query = void (*)(FileInfoHandle, const sweep::Lookups&, sweep::Checker&);

void QueryType(FileInfoHandle file, const sweep::Lookups& lookups, sweep::Checker& check) {
    sweep::QueryTypeFile(file, lookups, true, check);
}
void QueryFpt(FileInfoHandle file, const sweep::Lookups& lookups, sweep::Checker& check) {
    sweep::QueryFptFile(file, lookups, true, check);
}
void QueryLanguage(FileInfoHandle file, const sweep::Lookups&, sweep::Checker& check) {
    sweep::QueryLanguageFile(file, check);
}

struct ResourceKind {
    sweep::SweepCase valid;  // the file whose names and keys the queries look up
    const char* fileName;
    Query query;
};

const ResourceKind kType{{"type file", SweepKind::Type, 3}, "INPUT.TYP", QueryType};
const ResourceKind kFpt{{"FPT file", SweepKind::Fpt, 4}, "INPUT.FPT", QueryFpt};
const ResourceKind kLanguage{{"language file", SweepKind::Language, 3}, "INPUT.ENU", QueryLanguage};

void OpenAndQuery(const ResourceKind& kind, const sweep::Lookups& lookups,
                  const vemo_writer::Bytes& bytes, bool verifyCrc, sweep::Checker& check) {
    const std::string path = ScratchDirectory() + "/" + kind.fileName;
    WriteInput(path, bytes, check);
    check.SetContext(std::string(kind.valid.label) +
                     (verifyCrc ? ", CRCs set right and checked" : ", CRCs not checked"));
    sweep::ResetLargestAllocation();
    FileInfoHandle file = nullptr;
    const uint32_t fileKind = sweep::FileKindOf(kind.valid.kind);
    if (check(VemoOpenFile(path.c_str(), fileKind, 0, verifyCrc ? 1 : 0, &file), "VemoOpenFile") ==
        VEMO_OK) {
        kind.query(file, lookups, check);
        check(VemoCloseFile(file), "VemoCloseFile");
    }
    if (sweep::LargestAllocation() > kFixedAllocations + kAllocationsPerInputByte * bytes.size()) {
        check.Fail("an allocation of " + std::to_string(sweep::LargestAllocation()) +
                   " bytes for an input of " + std::to_string(bytes.size()));
    }
    if (vemo_writer::ReadFileBytes(path) != bytes) check.Fail("reading changed the file");
    CheckNothingRegistered(check);
}

void RunResource(const ResourceKind& kind, const sweep::Lookups& lookups, Input input,
                 sweep::Checker& check) {
    const vemo_writer::Bytes bytes(input.begin(), input.end());
    OpenAndQuery(kind, lookups, bytes, false, check);
    OpenAndQuery(kind, lookups, sweep::Resigned(sweep::FileKindOf(kind.valid.kind), bytes), true,
                 check);
}

}  // namespace

void RunTypeFile(Input input, sweep::Checker& check) {
    static const sweep::Lookups lookups = sweep::BuildValidFile(kType.valid).lookups;
    RunResource(kType, lookups, input, check);
}

void RunFptFile(Input input, sweep::Checker& check) {
    static const sweep::Lookups lookups = sweep::BuildValidFile(kFpt.valid).lookups;
    RunResource(kFpt, lookups, input, check);
}

void RunLanguageFile(Input input, sweep::Checker& check) {
    static const sweep::Lookups lookups = sweep::BuildValidFile(kLanguage.valid).lookups;
    RunResource(kLanguage, lookups, input, check);
}

}  // namespace fuzz
