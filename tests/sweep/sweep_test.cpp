// The damage sweep: for every file kind and format version, a valid file and many damaged
// variants of it go through every reader of their kind and, when they open, through every
// query of it. What must hold for any file on a user's disk: no call crashes or reads outside
// a buffer (the sanitizer build checks), every call returns a status the library defines,
// nothing leaks or stays registered, no reader allocates out of proportion to the file, and
// reading a file never changes it. A walk that never ends shows as a test timeout.
#include <gtest/gtest.h>

#include <string>

#include "testing/damaged_variants.h"
#include "tests/sweep/sweep_fixture.h"

namespace sweep {

namespace {

// Opening a catalog for update copies it, and a catalog scan writes one: every variant of a
// catalog that opens goes through an update, and one in so many of the others; one in so many
// resource files goes through a catalog scan.
constexpr size_t kUpdateStep = 8;
constexpr size_t kScanStep = 4;

TEST_P(DamageSweep, EveryDamagedFileEndsInAClearStatus) {
    const SweepCase& sweepCase = GetParam();
    const uint32_t kind = FileKindOf(sweepCase.kind);
    ASSERT_EQ(Run("valid file", Valid().bytes, true), VEMO_OK);
    size_t sampled = 0;
    for (const Variant& variant : DamagedVariants(sweepCase, Valid())) {
        if (IsTextKind(sweepCase.kind)) {
            Run(variant.label, variant.bytes, false);
            continue;
        }
        if (variant.readAs) {
            // The other kind's reader, with the CRCs it computes by its own header form.
            if (*variant.readAs != SweepKind::Catalog) {
                Run(variant.label, variant.bytes, false, variant.readAs);
            }
            Run(variant.label + ", CRCs restored",
                Resigned(FileKindOf(*variant.readAs), variant.bytes), true, variant.readAs);
            continue;
        }
        const VemoStatus checked = Run(variant.label, variant.bytes, true);
        // Catalogs always check their CRCs, and so does the catalog's scan of resource files:
        // there the damage comes with CRCs that match it.
        const Bytes resigned = Resigned(kind, variant.bytes);
        const std::string resignedLabel = variant.label + ", CRCs restored";
        if (sweepCase.kind == SweepKind::Catalog) {
            const VemoStatus status =
                resigned == variant.bytes ? checked : Run(resignedLabel, resigned, true);
            const bool readable = status == VEMO_OK;
            if (readable || ++sampled % kUpdateStep == 0) {
                RunCatalogUpdate(resignedLabel, resigned, readable);
            }
            continue;
        }
        Run(variant.label, variant.bytes, false);
        if (++sampled % kScanStep == 0) RunThroughCatalog(resignedLabel, resigned);
    }
    EXPECT_EQ(Failures(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamageSweep, ::testing::ValuesIn(SweepCases()),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace

}  // namespace sweep
