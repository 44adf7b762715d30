// Entry checks shared by the indexes of every resource file kind.
#include <gtest/gtest.h>

#include "fileio/index_entries.h"

namespace {

TEST(IndexEntries, CheckEntryStatusesInOrder) {
    const OffsetTable table = {0, 900, 0, 950};  // entries 1 to 3, entry 2 unused
    struct Case {
        uint32_t count;
        uint32_t entry;
        VemoStatus status;
    };
    const Case cases[] = {
        {3, 0, VEMO_ERR_PARAMETER},    {3, 1, VEMO_OK},
        {3, 2, VEMO_ERR_EMPTY_RECORD}, {3, 3, VEMO_OK},
        {3, 4, VEMO_ERR_NOT_FOUND},    {5, 4, VEMO_ERR_INTERNAL},  // the table lacks entry 4
        {0, 1, VEMO_ERR_NOT_FOUND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckIndexEntry(table, c.count, c.entry), c.status) << c.count << "/" << c.entry;
    }
}

TEST(IndexEntries, FirstFreeEntry) {
    EXPECT_EQ(FirstFreeIndexEntry({}, 0), 1u);
    EXPECT_EQ(FirstFreeIndexEntry({0, 7, 8, 9, 10, 11}, 5), 6u);
    EXPECT_EQ(FirstFreeIndexEntry({0, 7, 8, 0, 10, 0}, 5), 3u);
    EXPECT_EQ(FirstFreeIndexEntry({0, 7}, 5), 0u);  // a table shorter than its count
}

}  // namespace
