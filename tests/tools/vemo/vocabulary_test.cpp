// Descriptions in the older field names (version 1, and version 2 as first written: camelCase
// fields, the library's type names, "min", "fields", a reference's "scope" and "index" or
// "nvt") build the same bytes as the same descriptions in the current names; a field given
// under both names is an error at the older one's path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "writer/file_writer.h"
#include "writer/language_table_writer.h"

namespace vemo_test {

namespace {

using namespace vemo_testing;
using Json = nlohmann::ordered_json;

// One file described twice as complete JSON texts. The two must agree on every value and on the
// order of list entries, since the builds are compared byte for byte and any other difference
// would show up as a naming failure.
struct VocabularyCase {
    // Label printed by the comparing test when a case fails. It takes no part in the build.
    const char* what;
    // Passed to the program as it stands, so its "version" decides which forms it may use. The
    // second case says 2 and still uses the older names.
    const char* older;
    // In every case this is a version 2 text. The second case's text is also parsed and altered by
    // the clash test.
    const char* current;
};

// Some pairs differ in form as well as in names. The hexadecimal string "0032" stands against the
// number 50 (3 x 16 + 2), and dataVersion [1, 10] against major 1 and minor 10. nvCount2 1 with
// two nvMembers stands against nv_counts [1, 1], and cpCount2 0 with one cpMember against
// cp_counts [1, 0]. In the second case the set name "mode_t" must give the same bytes as enum_byte
// 3 with enum_word 1. Keep that case at index 1: the clash test takes it by position and relies on
// its nvts and their members.
const VocabularyCase kCases[] = {
    {"type file, version 1",
     R"({"version": 1, "kind": "type",
         "header": {"formatVersion": 5, "formatRevision": 1, "set": "user",
                    "versionText": "v", "creatorText": "c", "descriptionText": "d",
                    "dataVersion": [1, 10], "timeStamp": "2024-03-15 10:30:00",
                    "programId": "80012A1020304001", "scope": 3},
         "infoWords1": [1, 0, 0, 0, 0, 0, 0], "unsortedNameIndex": true,
         "nvts": [{"name": "temp", "type": "signed long int", "rangeFlags": 6, "min": -27400,
                   "max": 32766, "factors": [1, 65534, 0], "invalid": 32767, "obsolete": 0},
                  {"name": "pair", "type": "struct", "entryNumber": 7, "fields": [
                     {"name": "mode", "type": "enum", "enumByte": 3, "enumWord": 4,
                      "min": 0, "max": 1},
                     {"name": "bits", "type": "bitfield", "signed": false, "bitOffset": 2,
                      "width": 3, "min": 0, "max": 7},
                     {"name": "inner", "type": "reference", "scope": 3, "index": 1, "size": 2},
                     {"name": "list", "type": "array", "count": 2,
                      "element": {"type": "unsigned char", "min": 0, "max": 9}}]}],
         "cpts": [{"name": "limit", "type": "unsigned long int", "min": 0, "max": 100,
                   "inNameIndex": false, "cpValues": {"flags": 0, "values": ["0032"]}}],
         "enumSets": [{"tag": "mode_t", "fileName": "m.htm", "setNumber": 4,
                       "members": [{"value": 0, "name": "OFF"},
                                   {"value": 1, "name": "ON"}]}]})",
     R"({"version": 2, "kind": "type",
         "header": {"format_version": 5, "format_revision": 1, "set": "user",
                    "version_text": "v", "creator_text": "c", "description_text": "d",
                    "data_version": {"major": 1, "minor": 10},
                    "time_stamp": "2024-03-15 10:30:00",
                    "program_id_template": "80012A1020304001", "scope": 3},
         "info_words1": [1, 0, 0, 0, 0, 0, 0], "unsorted_name_index": true,
         "nvts": [{"name": "temp", "type": "signed_long", "range_flags": 6, "minimum": -27400,
                   "maximum": 32766, "factors": [1, 65534, 0], "invalid": 32767, "obsolete": 0},
                  {"name": "pair", "type": "struct", "entry_number": 7, "members": [
                     {"name": "mode", "type": "enum", "enum_byte": 3, "enum_word": 4,
                      "minimum": 0, "maximum": 1},
                     {"name": "bits", "type": "bitfield", "signed": false, "bit_offset": 2,
                      "width": 3, "minimum": 0, "maximum": 7},
                     {"name": "inner", "type": "reference", "ref_scope": 3, "ref_nvt": 1,
                      "size": 2},
                     {"name": "list", "type": "array", "count": 2,
                      "element": {"type": "unsigned_char", "minimum": 0, "maximum": 9}}]}],
         "cpts": [{"name": "limit", "type": "unsigned_long", "minimum": 0, "maximum": 100,
                   "in_name_index": false, "cp_values": {"flags": 0, "values": [50]}}],
         "enum_sets": [{"tag": "mode_t", "file_name": "m.htm", "set_number": 4,
                        "members": [{"value": 0, "name": "OFF"},
                                    {"value": 1, "name": "ON"}]}]})"},
    {"type file, version 2 with names",
     R"({"version": 2, "kind": "type",
         "header": {"formatVersion": 5, "set": "user", "programId": "80012A1020304001",
                    "scope": 3},
         "nvts": [{"name": "temp", "type": "signed short int", "min": 0, "max": 9},
                  {"name": "pair", "type": "struct", "fields": [
                     {"name": "mode", "type": "enum", "enumSet": "mode_t", "min": 0, "max": 0},
                     {"name": "t", "type": "reference", "nvt": "temp", "size": 1}]}],
         "enumSets": [{"tag": "mode_t", "members": [{"value": 0, "name": "OFF"}]}]})",
     R"({"version": 2, "kind": "type",
         "header": {"format_version": 5, "set": "user",
                    "program_id_template": "80012A1020304001", "scope": 3},
         "nvts": [{"name": "temp", "type": "signed_short", "minimum": 0, "maximum": 9},
                  {"name": "pair", "type": "struct", "members": [
                     {"name": "mode", "type": "enum", "enum_byte": 3, "enum_word": 1,
                      "minimum": 0, "maximum": 0},
                     {"name": "t", "type": "reference", "ref_nvt": "temp", "size": 1}]}],
         "enum_sets": [{"tag": "mode_t", "members": [{"value": 0, "name": "OFF"}]}]})"},
    {"profile file",
     R"({"version": 1, "kind": "fpt",
         "header": {"formatVersion": 4, "programId": "0000000000000000", "scope": 0},
         "infoWords2": [0, 0, 0, 0, 0, 0, 9], "reverseIndexes": true,
         "profiles": [{"name": "sensor", "key": 20, "entryNumber": 3, "nvCount2": 1,
                       "cpCount2": 0, "tailByte": 5,
                       "nvMembers": [{"name": "a", "memberNumber": 1, "leadByte": 1,
                                      "info": [0, 1, 0, 0], "attributeByte": 1,
                                      "attributeValue": 2, "memberFlags": 3, "valueLength": 1,
                                      "values": ["01", "02", null], "recordLength": 20},
                                     {"name": "b", "memberNumber": 2}],
                       "cpMembers": [{"name": "c", "attributeWord": 7, "arrayDetails": [1, 2],
                                      "memberByte": 4, "valueFlags": 4, "valueLength": 1,
                                      "values": ["05", null, null, null], "extra": "AA"}]}]})",
     R"({"version": 2, "kind": "fpt",
         "header": {"format_version": 4, "program_id_template": "0000000000000000",
                    "scope": 0},
         "info_words2": [0, 0, 0, 0, 0, 0, 9], "reverse_indexes": true,
         "profiles": [{"name": "sensor", "key": 20, "entry_number": 3, "nv_counts": [1, 1],
                       "cp_counts": [1, 0], "tail_byte": 5,
                       "nv_members": [{"name": "a", "member_number": 1, "lead_byte": 1,
                                       "info": [0, 1, 0, 0], "attribute_byte": 1,
                                       "attribute_value": 2, "flags": 3, "value_length": 1,
                                       "values": ["01", "02", null], "record_length": 20},
                                      {"name": "b", "member_number": 2}],
                       "cp_members": [{"name": "c", "attribute_word": 7, "array_details": [1, 2],
                                       "member_byte": 4, "value_flags": 4, "value_length": 1,
                                       "values": ["05", null, null, null], "extra": "AA"}]}]})"},
    {"language file",
     R"({"version": 1, "kind": "language",
         "header": {"formatVersion": 3, "programId": "0000000000000000", "scope": 0},
         "locale": 1701737728, "extraField": 5,
         "strings": ["one", {"text": "two", "textForm": 1, "leadField": 9, "recordLength": 3}],
         "raw": {"headerCrc": 1, "dataCrc": 2}})",
     R"({"version": 2, "kind": "language",
         "header": {"format_version": 3, "program_id_template": "0000000000000000", "scope": 0},
         "locale": 1701737728, "extra_field": 5,
         "strings": ["one", {"text": "two", "text_form": 1, "lead_field": 9, "record_length": 3}],
         "raw": {"header_crc": 1, "data_crc": 2}})"},
    {"catalog",
     R"({"version": 1, "kind": "catalog", "header": {"formatVersion": 2},
         "freeSpace": 16, "directories": ["/d"],
         "files": [{"kind": "type", "scope": 0, "programIdTemplate": "0000000000000000",
                    "directory": 1, "dataVersion": [1, 2], "path": "/d/S.TYP"}]})",
     R"({"version": 2, "kind": "catalog", "header": {"format_version": 2},
         "free_space": 16, "directories": ["/d"],
         "files": [{"kind": "type", "scope": 0, "program_id_template": "0000000000000000",
                    "directory": 1, "data_version": {"major": 1, "minor": 2},
                    "path": "/d/S.TYP"}]})"},
    {"language table",
     R"({"version": 1, "kind": "languageTable",
         "languages": [{"extension": "enu", "nameIndex": 1, "locale": 1, "msLocaleId": 1033}]})",
     R"({"version": 2, "kind": "language_table",
         "languages": [{"extension": "enu", "name_index": 1, "locale": 1,
                        "ms_locale_id": 1033}]})"},
};

// Writes the description to name.json, builds it into a file called plain name in the same
// directory and returns that file's bytes. Two calls sharing a directory need different names, or
// the second would overwrite the first's files.
vemo_writer::Bytes Built(const TempDir& dir, const std::string& name, const char* description) {
    // The checks here are EXPECT because the fatal ASSERT macros only compile in functions
    // returning void. After a failure the function therefore still runs on to the read at its end.
    EXPECT_TRUE(vemo_writer::WriteTextFile(dir.File(name + ".json"), description));
    const ProgramRun run = Vemo({"build", dir.File(name + ".json"), "-o", dir.File(name)});
    EXPECT_EQ(run.exitStatus, 0) << name << ": " << run.err;
    // A successful build must also leave run.err empty, so even a mere notice about an older name
    // would fail the test.
    EXPECT_EQ(run.err, "") << name;
    return vemo_writer::ReadFileBytes(dir.File(name));
}

TEST(VemoVocabulary, OlderNamesBuildTheBytesOfTheCurrentOnes) {
    for (const VocabularyCase& c : kCases) {
        // A new directory for each case keeps one case's output from being read as another's.
        // Within a case the outputs "older" and "current" lie side by side.
        TempDir dir;
        const vemo_writer::Bytes older = Built(dir, "older", c.older);
        // Two empty results would compare equal, so the comparison below proves something only
        // once this one is known to hold bytes.
        EXPECT_FALSE(older.empty()) << c.what;
        EXPECT_EQ(older, Built(dir, "current", c.current)) << c.what;
    }
}

// Each of these gives one field twice, under its older name and its current one.
TEST(VemoVocabulary, AFieldUnderBothNamesIsAnError) {
    // Each row adds one field to the same valid description, so a failure can only come from that
    // field.
    const struct {
        // JSON pointer to the field to add. Everything before the last name must already exist in
        // the base description, which is why the path to "nvt" goes through "members" and not
        // "fields".
        const char* pointer;
        // Where the clashing field is a plain value it equals the one already there: 5 for
        // format_version, 0 for minimum, "temp" for ref_nvt. This pins down that having both names
        // is the error, even when they agree.
        Json value;
        // Start of the text expected after "d.json: ", with the pointer rewritten in the program's
        // path form: /nvts/1/members/1/nvt becomes nvts[1].members[1].nvt. An empty text marks a
        // row that must build.
        const char* message;
    } cases[] = {
        {"/header/formatVersion", 5,
         "header.formatVersion: an older name of \"format_version\", which is given too"},
        {"/nvts/0/min", 0, "nvts[0].min: an older name of \"minimum\""},
        {"/nvts/1/fields", Json::array(), "nvts[1].fields: an older name of \"members\""},
        {"/nvts/1/members/1/nvt", "temp", "nvts[1].members[1].nvt: an older name of \"ref_nvt\""},
        {"/cpts", Json::array(), ""},  // no clash: builds
    };
    // Parsed once and kept constant; each row alters its own copy, so added fields do not pile up
    // from row to row.
    const Json current = Json::parse(kCases[1].current);
    for (const auto& c : cases) {
        TempDir dir;
        Json description = current;
        // Indexing by pointer creates the missing last key. For "/nvts/0/min" the first entry of
        // nvts then holds both "minimum": 0 and "min": 0, while the rest of the description is
        // unchanged.
        description[Json::json_pointer(c.pointer)] = c.value;
        // Fatal, because without the input file the program would fail for a different reason and
        // the checks below would mislead.
        ASSERT_TRUE(vemo_writer::WriteTextFile(dir.File("d.json"), description.dump()));
        const ProgramRun run = Vemo({"build", dir.File("d.json"), "-o", dir.File("F")});
        // The row without a clash shows that adding a field through a pointer and dumping the
        // result does not itself break the build. It must skip the remaining checks, which all
        // expect a failure.
        if (*c.message == '\0') {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitStatus, 1) << c.pointer;
        // A substring search, so other text may come before or after. Only the first row pins the
        // words following the current name. The std::string is needed because two character
        // pointers cannot be joined with +.
        EXPECT_NE(run.err.find(std::string("d.json: ") + c.message), std::string::npos)
            << c.pointer << ": " << run.err;
        // A refused build must leave no output behind. As the directory is new for each row, a
        // file found here can only come from this run.
        EXPECT_FALSE(std::filesystem::exists(dir.File("F"))) << c.pointer;
    }
}

}  // namespace

}  // namespace vemo_test
