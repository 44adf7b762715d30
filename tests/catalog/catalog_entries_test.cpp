// The records a catalog keeps in memory beside its lists: after every kind of change, and after
// the catalog is opened again, each entry holds exactly what its record on file holds, and the
// index finds each path, however it is spelled, at its first position.
#include <algorithm>

#include "catalog/catalog_entries.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_paths.h"
#include "catalog/catalog_records.h"
#include "testing/open_handles.h"
#include "tests/catalog/catalog_fixture.h"

namespace catalog_test {
namespace {

using namespace vemo_testing;

// The path with letters in the other case and each separator swapped for the other one.
std::string OtherSpelling(const std::string& path) {
    std::string other = path;
    for (char& c : other) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c == '/') {
            c = '\\';
        } else if (c == '\\') {
            c = '/';
        }
    }
    return other;
}

void ExpectEntriesAsOnFile(FileInfoHandle handle, const std::string& step) {
    SCOPED_TRACE(step);
    FileInfo& record = *vemo_testing::FileRecordOf(handle);
    for (size_t kind = 0; kind < kCatalogListCount; ++kind) {
        const OffsetList& list = CatalogOf(record).lists[kind];
        ASSERT_EQ(list.entries.size(), list.count) << "list " << kind;
        for (uint32_t i = 1; i <= list.count; ++i) {
            const CatalogEntry& entry = EntryAt(list, i);
            std::string path;
            if (kind == kDirectoryList) {
                ASSERT_EQ(ReadRecordPath(record, list, list.offsets[i], &path), VEMO_OK);
            } else {
                FileRecordFields fields;
                ASSERT_EQ(ReadFileRecord(record, list.offsets[i], &fields), VEMO_OK);
                ASSERT_EQ(CodecReadText(record, &path), VEMO_OK);
                EXPECT_EQ(entry.fields, fields) << "list " << kind << " entry " << i;
            }
            EXPECT_EQ(entry.path, path) << "list " << kind << " entry " << i;
            for (const std::string& spelling : {path, OtherSpelling(path)}) {
                const uint32_t found = FindEntry(list, spelling);
                ASSERT_NE(found, 0u) << spelling;
                EXPECT_LE(found, i);
                EXPECT_TRUE(SamePathIgnoringCase(EntryAt(list, found).path, path));
            }
        }
        EXPECT_EQ(FindEntry(list, "/not/listed"), 0u);
    }
}

TEST_F(CatalogTest, EntriesInMemoryFollowEveryChangeOfTheLists) {
    const std::string res = Dir("Res"), more = Dir("More"), pool = Dir("pool");
    for (int i = 0; i < 23; ++i) WriteType(res + "T" + std::to_string(i) + ".typ");
    for (int i = 0; i < 12; ++i) WriteLanguage(more + "l" + std::to_string(i) + ".eng");
    for (int i = 0; i < 14; ++i) WriteFpt(pool + "p" + std::to_string(i) + ".fpt");
    WriteFormat(more + "a.fmt");

    FileInfoHandle handle = OpenOk(res, false);
    ExpectEntriesAsOnFile(handle, "created");
    for (int i = 0; i < 13; ++i) {
        ASSERT_EQ(VemoCatalogAddDir(handle, ("/d" + std::to_string(i)).c_str()), VEMO_OK);
    }
    ASSERT_EQ(VemoCatalogAddDir(handle, more.c_str()), VEMO_OK);
    ASSERT_EQ(VemoCatalogRefresh(handle), VEMO_OK);
    ExpectEntriesAsOnFile(handle, "directories added and refreshed");
    ASSERT_EQ(VemoCatalogRmvDir(handle, "/d4"), VEMO_OK);
    ASSERT_EQ(VemoCatalogRmvDir(handle, more.c_str()), VEMO_OK);
    ExpectEntriesAsOnFile(handle, "directories removed");
    ASSERT_EQ(VemoCatalogRefresh(handle), VEMO_OK);
    ExpectEntriesAsOnFile(handle, "refreshed again");
    ASSERT_EQ(Close(handle), VEMO_OK);

    handle = OpenOk(res, false);
    ExpectEntriesAsOnFile(handle, "reopened");
    for (int i = 0; i < 14; ++i) {
        ASSERT_EQ(VemoCatalogAddFile(handle, (pool + "p" + std::to_string(i) + ".fpt").c_str()),
                  VEMO_OK);
    }
    EXPECT_EQ(VemoCatalogAddFile(handle, OtherSpelling(pool + "p3.fpt").c_str()),
              VEMO_ERR_NOT_FOUND);  // no such file on a case-sensitive file system
    ExpectEntriesAsOnFile(handle, "files added");
    EXPECT_EQ(VemoCatalogRefresh(handle), VEMO_ERR_UNIMPLEMENTED);
    ExpectEntriesAsOnFile(handle, "refresh refused");
    ASSERT_EQ(Close(handle), VEMO_OK);
    handle = OpenOk(res, true);
    ExpectEntriesAsOnFile(handle, "reopened read-only");
}

// The same path listed twice (a catalog written elsewhere may hold it), removals of both kinds,
// and a list long enough for many keys to share slots.
TEST(PathIndexTest, FindsTheFirstEqualPathAfterEveryChange) {
    OffsetList list;
    list.offsets.assign(4002, 0);
    auto append = [&](const std::string& path) {
        ASSERT_EQ(ReserveEntry(list), VEMO_OK);
        AppendEntry(list, 100 + list.count, MakeEntry({}, path));
    };
    for (const char* path : {"/a/x", "/a/y", "/A/X", "/b/x", "\\a\\y"}) append(path);
    const struct {
        const char* path;
        uint32_t position;
    } cases[] = {{"/a/x", 1}, {"/a/Y", 2}, {"\\B\\X", 4}, {"/c", 0}, {"/a/x/", 0}, {"/a", 0}};
    for (const auto& c : cases) EXPECT_EQ(FindEntry(list, c.path), c.position) << c.path;

    RemoveEntryByLast(list, 1);  // "\a\y" takes position 1
    EXPECT_EQ(FindEntry(list, "/a/y"), 1u);
    EXPECT_EQ(FindEntry(list, "/a/x"), 3u);
    KeepEntries(list, [](const CatalogEntry& entry) { return entry.path != "/a/y"; });
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(FindEntry(list, "/a/y"), 1u);
    EXPECT_EQ(FindEntry(list, "/b/x"), 3u);
    EXPECT_EQ(list.offsets[2], 102u);

    for (int i = 0; i < 3000; ++i) append("/many/" + std::to_string(i));
    for (int i = 0; i < 3000; i += 7) {
        EXPECT_EQ(FindEntry(list, "/MANY/" + std::to_string(i)), 4u + i);
    }
}

}  // namespace
}  // namespace catalog_test
