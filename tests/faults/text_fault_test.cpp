// Faults while the text files are read: the language table, and the registry file that names
// the component beside it. A read that fails part way never passes for the end of the file.
#include <gtest/gtest.h>

#include <string>

#include "platform/fault_switch.h"
#include "testing/registry_writer.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/language_table_writer.h"

namespace {

using platform::FaultKind;

TEST(TextFaults, AFailedReadOfTheTableOrTheRegistryIsASystemError) {
    vemo_testing::TempDir temp;
    std::vector<vemo_writer::LanguageLine> lines;
    for (int n = 0; n < 40; ++n) lines.push_back({"E" + std::to_string(10 + n), n, 0x100u + n, 0});
    ASSERT_TRUE(vemo_writer::WriteTextFile(temp.File("tessel32.inf"),
                                           vemo_writer::LanguageTableText(lines)));
    const vemo_testing::ScopedRegistry registry(
        temp.File("registry.reg"),
        vemo_testing::InstallationRegistry(temp.File("tessel32.dll"), temp.Path()));
    const std::string directory = temp.Path();
    // The table by its directory, and found through the registry.
    for (const char* table : {directory.c_str(), static_cast<const char*>(nullptr)}) {
        for (FaultKind kind : {FaultKind::TextRead, FaultKind::Open}) {
            uint32_t nth = 1;
            for (; nth < 1000; ++nth) {
                SCOPED_TRACE(::testing::Message() << (table ? "directory" : "registry") << ", kind "
                                                  << int(kind) << ", call " << nth);
                platform::ArmFault(kind, nth);
                uint16_t count = 0;
                const VemoStatus status = VemoGetNumLanguages(table, &count);
                const bool fired = platform::FaultsFired() != 0;
                platform::ClearFaults();
                if (!fired) {
                    EXPECT_EQ(status, VEMO_OK);
                    EXPECT_EQ(count, 40);
                    break;
                }
                EXPECT_NE(status, VEMO_OK);
                if (kind == FaultKind::TextRead) {
                    EXPECT_EQ(status, VEMO_ERR_SYSTEM);
                }
            }
            EXPECT_GT(nth, 1u);
        }
    }
}

}  // namespace
