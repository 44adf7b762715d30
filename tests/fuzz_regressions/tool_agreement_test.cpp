// The vemo tool agrees with the library on every damaged file the sweep makes of every binary
// kind and format version: `show` (text and JSON, CRCs unchecked, then set right and checked)
// prints a file exactly when the library opens it, and `check` reports a failing CRC exactly
// when the library's CRC checks fail. The tool's fuzz drivers make the comparisons (and their
// other checks); here they run over the sweep's files, in process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/drivers/fuzz_inputs.h"
#include "testing/damaged_variants.h"

namespace {

using sweep::SweepCase;
using sweep::SweepKind;

std::vector<SweepCase> BinaryCases() {
    std::vector<SweepCase> cases;
    for (const SweepCase& sweepCase : sweep::SweepCases()) {
        if (!sweep::IsTextKind(sweepCase.kind)) cases.push_back(sweepCase);
    }
    return cases;
}

fuzz::Driver ShowDriver(SweepKind kind) {
    switch (kind) {
        case SweepKind::Type:
            return fuzz::RunShowType;
        case SweepKind::Fpt:
            return fuzz::RunShowFpt;
        case SweepKind::Language:
            return fuzz::RunShowLanguage;
        default:
            return fuzz::RunShowCatalog;
    }
}

class ToolAgreement : public ::testing::TestWithParam<SweepCase> {};

TEST_P(ToolAgreement, ShowAndCheckDecideAsTheLibraryDoes) {
    const SweepCase& sweepCase = GetParam();
    const sweep::SweepFile valid = sweep::BuildValidFile(sweepCase);
    const fuzz::Driver show = ShowDriver(sweepCase.kind);
    size_t variants = 0;
    sweep::Checker check;
    for (const sweep::Variant& variant : sweep::DamagedVariants(sweepCase, valid)) {
        show(variant.bytes, check);
        fuzz::RunCheckCommand(variant.bytes, check);
        ++variants;
        ASSERT_EQ(check.Failures(), 0u) << variant.label;
    }
    EXPECT_GT(variants, 100u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ToolAgreement, ::testing::ValuesIn(BinaryCases()),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
