// Running out of memory at any allocation of a command ends in a message and exit status 1,
// never an exception out of the tool or a handle left open: `vemo: FILE: out of memory` when
// the tool's own allocation fails, the library's status when one of its allocations does.
#include <gtest/gtest.h>

#include "fuzz/tool_drivers/tool_run.h"
#include "testing/allocation_failure.h"
#include "testing/open_handles.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"

namespace {

using vemo_testing::TempDir;

// Fails each allocation of the command in turn, until one run no longer reaches its failure.
void ExpectEveryAllocationFailureHandled(const std::vector<std::string>& arguments,
                                         const std::string& subject) {
    const int unfailed = fuzz::RunTool(arguments).ExitStatus();
    size_t outOfMemory = 0;
    long nth = 1;
    for (;; ++nth) {
        const fuzz::ToolRun run =
            fuzz::RunTool(arguments, [nth] { vemo_testing::FailAllocation(nth); });
        const bool failed = !vemo_testing::AllocationFailurePending();
        vemo_testing::FailAllocation(0);
        if (!failed) {
            EXPECT_EQ(run.ExitStatus(), unfailed) << run.Err();
            break;
        }
        const std::string err = run.Err();
        ASSERT_EQ(run.ExitStatus(), 1) << "allocation " << nth << ": " << err;
        ASSERT_TRUE(err.starts_with("vemo: ")) << "allocation " << nth << ": " << err;
        if (err == "vemo: " + subject + ": out of memory\n") ++outOfMemory;
        ASSERT_EQ(vemo_testing::OpenFileCount(), 0u) << "allocation " << nth;
        ASSERT_EQ(vemo_testing::OpenTreeCount(), 0u) << "allocation " << nth;
    }
    EXPECT_GT(outOfMemory, 0u);
    EXPECT_GT(nth, 10);
}

// The text view of every binary kind. (The JSON library that the JSON views and build use
// allocates in its destructors, where a failed allocation cannot be reported, so those views
// are left out here; so is the decoding of CPT values, which builds its values as JSON: --raw
// shows them as their bytes.)
TEST(VemoOutOfMemory, EveryFailedAllocationOfShowIsReported) {
    TempDir dir;
    const struct {
        const char* name;
        vemo_writer::Bytes bytes;
    } files[] = {{"STANDARD.TYP", vemo_test::TypeFileAt(5)},
                 {"STANDARD.FPT", vemo_test::FptFileAt(4)},
                 {"STANDARD.ENU", vemo_test::LanguageFileAt(3)},
                 {"VEMO.CAT", vemo_test::CatalogAt(2)}};
    for (const auto& file : files) {
        const std::string path = dir.File(file.name);
        ASSERT_TRUE(vemo_writer::WriteFileBytes(path, file.bytes));
        ExpectEveryAllocationFailureHandled({"show", "--raw", path}, path);
    }
}

}  // namespace
