// The index of a type file: info words and counts, entry checks, free entry numbers, obsolete
// flags, the awareness declarations, and the base type names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/open_file.h"
#include "tests/types/type_file_fixture.h"

namespace {

using vemo_testing::OpenedFile;
using vemo_writer::StoredTypeRecord;
using vemo_writer::TypeDefinition;
using vemo_writer::TypeFileContent;
using vemo_writer::TypeLimits;

// Builds the smallest useful record, a single unsigned char. The obsolete flag is set for any
// version, but a version 2 file does not carry it, so reading it back there gives 0.
StoredTypeRecord ByteRecord(uint8_t version, const char* name, uint8_t obsolete = 0) {
    TypeDefinition def(version);
    def.Scalar(name, VEMO_TYPE_UNSIGNED_CHAR, TypeLimits());
    StoredTypeRecord record(def.Data());
    record.obsolete = obsolete;
    return record;
}

// NVTs 1, 2, 4, 5 used (2 obsolete), 3 empty; CPTs 1 to 5 used; sets 1 used, 2 empty.
TypeFileContent Fixture(uint8_t version) {
    TypeFileContent content;
    content.formatVersion = version;
    // Each of the 14 words gets its own value, so a swapped or repeated output in the info query
    // shows up as a mismatch.
    for (uint16_t i = 0; i < 7; ++i) {
        content.infoWords1[i] = static_cast<uint16_t>(0x100 + i);
        content.infoWords2[i] = static_cast<uint16_t>(0xF000 + i);
    }
    // Positions in these lists are the entry numbers, counted from 1. An empty optional keeps its
    // number without a record, which is how NVT 3 becomes a gap between used entries.
    content.nvts = {ByteRecord(version, "a"), ByteRecord(version, "b", 1), std::nullopt,
                    ByteRecord(version, "d"), ByteRecord(version, "e")};
    for (const char* name : {"v", "w", "x", "y", "z"})
        content.cpts.push_back(ByteRecord(version, name));
    content.enumSets = {vemo_writer::StoredEnumSet("t", "f"), std::nullopt};
    return content;
}

class IndexTest : public ::testing::TestWithParam<uint8_t> {
  protected:
    uint8_t version() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(FormatVersions, IndexTest, ::testing::Values(2, 3, 4, 5));

TEST_P(IndexTest, InfoWordsAndCounts) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    uint16_t w[14] = {};
    uint16_t nvts = 0, cpts = 0, sets = 0;
    ASSERT_EQ(
        VemoGetTypeFileInfo(file.Handle(), &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7],
                            &w[8], &w[9], &w[10], &w[11], &w[12], &w[13], &nvts, &cpts, &sets),
        VEMO_OK);
    for (uint16_t i = 0; i < 7; ++i) {
        EXPECT_EQ(w[i], 0x100 + i);
        // Outputs 0 to 6 come from the first group of info words and 7 to 13 from the second.
        EXPECT_EQ(w[7 + i], 0xF000 + i);
    }
    // The counts cover empty entries as well: 5 NVTs although number 3 has no record, and 2 sets
    // although only the first is stored.
    EXPECT_EQ(nvts, 5);
    EXPECT_EQ(cpts, 5);
    EXPECT_EQ(sets, 2);
    // Every output may be null, but the handle may not.
    EXPECT_EQ(VemoGetTypeFileInfo(file.Handle(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_OK);
    EXPECT_EQ(VemoGetTypeFileInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_HANDLE);
}

TEST_P(IndexTest, ValidateEntries) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    FileInfoHandle h = file.Handle();
    // The second pass runs with empty entries enabled and expects the same answers, so enabling
    // them must not make an empty record validate as a used one.
    for (int enabled = 0; enabled < 2; ++enabled) {
        EXPECT_EQ(VemoValidateNVT(h, 0), VEMO_ERR_PARAMETER);
        EXPECT_EQ(VemoValidateNVT(h, 1), VEMO_OK);
        EXPECT_EQ(VemoValidateNVT(h, 3), VEMO_ERR_EMPTY_RECORD);
        // One past the last entry is "not found", whereas 0 is a parameter error because numbering
        // starts at 1.
        EXPECT_EQ(VemoValidateNVT(h, 6), VEMO_ERR_NOT_FOUND);
        EXPECT_EQ(VemoValidateNVT(h, 0x10000), VEMO_ERR_PARAMETER);  // low 16 bits are 0
        EXPECT_EQ(VemoValidateCPT(h, 5), VEMO_OK);
        EXPECT_EQ(VemoValidateCPT(h, 6), VEMO_ERR_NOT_FOUND);
        EXPECT_EQ(VemoValidateEnumSet(h, 1), VEMO_OK);
        EXPECT_EQ(VemoValidateEnumSet(h, 2), VEMO_ERR_EMPTY_RECORD);
        EXPECT_EQ(VemoValidateEnumSet(h, 3), VEMO_ERR_NOT_FOUND);
        ASSERT_EQ(VemoEnableEmptyEntries(h), VEMO_OK);
    }
    EXPECT_EQ(VemoValidateNVT(nullptr, 1), VEMO_ERR_HANDLE);
}

TEST_P(IndexTest, FindEmptyEntries) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    uint16_t index = 99;
    EXPECT_EQ(VemoFindEmptyNVT(file.Handle(), &index), VEMO_OK);
    // The gap at 3 is preferred to a new number at the end. The CPTs have no gap, so their answer
    // is the count plus one, 6.
    EXPECT_EQ(index, 3);
    EXPECT_EQ(VemoFindEmptyCPT(file.Handle(), &index), VEMO_OK);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(VemoFindEmptyCPT(file.Handle(), nullptr), VEMO_OK);
    // Set to a value the call cannot leave by accident, to show that a failing call still writes
    // 0.
    index = 99;
    EXPECT_EQ(VemoFindEmptyNVT(nullptr, &index), VEMO_ERR_HANDLE);
    EXPECT_EQ(index, 0);

    TypeFileContent none;
    none.formatVersion = version();
    OpenedFile empty;
    ASSERT_EQ(empty.Open(none), VEMO_OK);
    EXPECT_EQ(VemoFindEmptyNVT(empty.Handle(), &index), VEMO_OK);
    EXPECT_EQ(index, 1);
}

// With 65535 entries in use, the next number would be 65536, which does not fit the 16-bit index
// and would wrap to 0. The call has to report that nothing is free.
TEST(IndexFull, NoFreeNumberAfter65535Entries) {
    TypeFileContent content;
    content.formatVersion = 4;
    // The same record serves for all entries, since only whether an entry is empty matters here.
    content.nvts.assign(0xFFFF, ByteRecord(4, "x"));
    OpenedFile file;
    ASSERT_EQ(file.Open(content), VEMO_OK);
    uint16_t index = 9;
    EXPECT_EQ(VemoFindEmptyNVT(file.Handle(), &index), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(index, 0);
}

TEST_P(IndexTest, ObsoleteFlags) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    FileInfoHandle h = file.Handle();
    uint8_t flag = 9;
    EXPECT_EQ(VemoGetNVTObsolete(h, 1, &flag), VEMO_OK);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(VemoGetNVTObsolete(h, 2, &flag), VEMO_OK);
    EXPECT_EQ(flag, version() == 2 ? 0 : 1);  // version 2 records carry no flag
    EXPECT_EQ(VemoGetNVTObsolete(h, 3, &flag), VEMO_OK);
    EXPECT_EQ(flag, version() == 2 ? 0 : 1);  // an empty entry counts as obsolete
    EXPECT_EQ(VemoGetCPTObsolete(h, 5, &flag), VEMO_OK);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(VemoGetNVTObsolete(h, 0, &flag), VEMO_ERR_PARAMETER);
    // Unlike the validate calls, which answer "not found" for entry 6, this query treats a number
    // past the end as a parameter error.
    EXPECT_EQ(VemoGetNVTObsolete(h, 6, &flag), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetNVTObsolete(h, 1, nullptr), VEMO_ERR_PARAMETER);
    ASSERT_EQ(VemoEnableEmptyEntries(h), VEMO_OK);
    // Enabling empty entries turns the "obsolete" answer for NVT 3 into an empty-record status.
    // Version 2 has no flag to look up and keeps succeeding.
    EXPECT_EQ(VemoGetNVTObsolete(h, 3, &flag), version() == 2 ? VEMO_OK : VEMO_ERR_EMPTY_RECORD);
}

TEST_P(IndexTest, AwarenessAndSupportedNvtCodes) {
    OpenedFile file;
    ASSERT_EQ(file.Open(Fixture(version())), VEMO_OK);
    // Walks the codes by passing each result back in: 0 starts the walk, and 0 coming back ends
    // it. The cap of 200 characters stops a sequence that never returns to 0 from hanging the
    // test.
    auto sequence = [](FileInfoHandle handle) {
        std::string codes;
        int32_t code = 0;
        do {
            EXPECT_EQ(VemoGetNextSupportedNVTType(handle, &code), VEMO_OK);
            codes += std::to_string(code) + " ";
        } while (code != 0 && codes.size() < 200);
        return codes;
    };
    // Without a file, all 16 codes are listed. An open file stops at 14 until the caller declares
    // that it knows the extended types 15 and 16.
    EXPECT_EQ(sequence(nullptr), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 0 ");
    EXPECT_EQ(sequence(file.Handle()), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 0 ");
    // A reference has code 14 and is already in the basic list, so it cannot be declared; the
    // refusal must leave the list unchanged.
    EXPECT_EQ(VemoExtendedDataTypeAware(file.Handle(), VEMO_TYPE_REFERENCE), VEMO_ERR_PARAMETER);
    EXPECT_EQ(sequence(file.Handle()), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 0 ");
    ASSERT_EQ(VemoExtendedDataTypeAware(file.Handle(), VEMO_TYPE_DOUBLE_FLOAT), VEMO_OK);
    // Starting from 14 shows the two declarations to be independent: with only the double
    // declared, the walk skips 15 and goes straight to 16.
    int32_t code = 14;
    EXPECT_EQ(VemoGetNextSupportedNVTType(file.Handle(), &code), VEMO_OK);
    EXPECT_EQ(code, 16);
    EXPECT_EQ(VemoGetNextSupportedNVTType(file.Handle(), &code), VEMO_OK);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(VemoExtendedDataTypeAware(file.Handle(), VEMO_TYPE_UNSIGNED_QUAD), VEMO_OK);
    EXPECT_EQ(sequence(file.Handle()), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 0 ");

    for (FileInfoHandle handle : {static_cast<FileInfoHandle>(nullptr), file.Handle()}) {
        // A rejected code must stay as it was, so the caller does not mistake it for the next step
        // of the walk.
        code = 20;
        EXPECT_EQ(VemoGetNextSupportedNVTType(handle, &code), VEMO_ERR_PARAMETER);
        EXPECT_EQ(code, 20);
        code = -1;
        EXPECT_EQ(VemoGetNextSupportedNVTType(handle, &code), VEMO_ERR_PARAMETER);
        EXPECT_EQ(VemoGetNextSupportedNVTType(handle, nullptr), VEMO_ERR_PARAMETER);
    }
    // The address of a local variable is not null, yet it belongs to no open file; it must be
    // refused as a handle, while null is accepted by this call.
    int bogus = 0;
    code = 0;
    EXPECT_EQ(VemoGetNextSupportedNVTType(reinterpret_cast<FileInfoHandle>(&bogus), &code),
              VEMO_ERR_HANDLE);
    EXPECT_EQ(VemoExtendedDataTypeAware(nullptr, VEMO_TYPE_DOUBLE_FLOAT), VEMO_ERR_HANDLE);
}

TEST(TypeNames, EveryCodeHasItsName) {
    // The position in the table is the type code.
    const char* names[17] = {"Unknown type",
                             "signed char",
                             "unsigned char",
                             "signed short int",
                             "unsigned short int",
                             "signed long int",
                             "unsigned long int",
                             "enum",
                             "array",
                             "struct",
                             "union",
                             "bitfield",
                             "float",
                             "signed quad int",
                             "reference",
                             "unsigned quad int",
                             "double float"};
    for (uint32_t code = 0; code < 17; ++code) {
        char buffer[40];
        // The length goes in as the buffer size and comes out as the bytes used with the
        // terminator, so "enum" gives 5.
        uint16_t length = sizeof buffer;
        ASSERT_EQ(VemoGetTypeNameString(code, buffer, &length), VEMO_OK);
        EXPECT_STREQ(buffer, names[code]);
        EXPECT_EQ(length, std::strlen(names[code]) + 1);
        uint32_t found = 99;
        // Code 0 has a display name but no way back: looking up "Unknown type" finds nothing.
        EXPECT_EQ(VemoLookupTypeNameString(names[code], &found),
                  code == 0 ? VEMO_ERR_NOT_FOUND : VEMO_OK);
        if (code != 0) {
            EXPECT_EQ(found, code);
        }
    }
}

TEST(TypeNames, BoundsTruncationAndCase) {
    char buffer[20];
    uint16_t length = sizeof buffer;
    EXPECT_EQ(VemoGetTypeNameString(17, buffer, &length), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetTypeNameString(0xFFFFFFFF, buffer, &length), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetTypeNameString(1, nullptr, &length), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetTypeNameString(1, buffer, nullptr), VEMO_ERR_PARAMETER);
    // Room for 6 bytes keeps five characters and the terminator. The full name has 12 characters,
    // so 13 below is the exact fit and must not count as truncated.
    length = 6;
    EXPECT_EQ(VemoGetTypeNameString(16, buffer, &length), VEMO_ERR_TRUNCATED);
    EXPECT_STREQ(buffer, "doubl");
    EXPECT_EQ(length, 6);
    length = 13;
    EXPECT_EQ(VemoGetTypeNameString(16, buffer, &length), VEMO_OK);
    EXPECT_EQ(length, 13);

    uint32_t code = 0;
    for (const char* name : {"double float", "DOUBLE FLOAT", "Double Float"}) {
        EXPECT_EQ(VemoLookupTypeNameString(name, &code), VEMO_OK);
        EXPECT_EQ(code, 16u);
    }
    // Lookup ignores case but compares whole names: neither a leading part nor a longer string
    // matches.
    EXPECT_EQ(VemoLookupTypeNameString("double", &code), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoLookupTypeNameString("double floats", &code), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(VemoLookupTypeNameString(nullptr, &code), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoLookupTypeNameString("enum", nullptr), VEMO_ERR_PARAMETER);
}

}  // namespace
