// Profile members that name their types: `vemo build --types` finds the numbers of the names in
// the type files given, building the same bytes as the numbers; a name no file has, a name two
// entries have, or a name without --types is an error at its path; `vemo show --json --types`
// prints names where one name fits, numbers otherwise, and both build the file again.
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

// A standard type file: NVTs temp (1) and switch (2), CPT limit (1).
constexpr const char* kTypes = R"({"version": 2, "kind": "type",
    "header": {"format_version": 5, "program_id_template": "0000000000000000", "scope": 0},
    "nvts": [{"name": "temp", "type": "signed_long", "minimum": 0, "maximum": 9},
             {"name": "switch", "type": "unsigned_char", "minimum": 0, "maximum": 1}],
    "cpts": [{"name": "limit", "type": "unsigned_char", "minimum": 0, "maximum": 9,
              "cp_values": {"flags": 0, "values": [1]}}]})";

// Another file of the same scope, with temp at 2 and another name at 1.
constexpr const char* kOtherTypes = R"({"version": 2, "kind": "type",
    "header": {"format_version": 5, "program_id_template": "0000000000000001", "scope": 0},
    "nvts": [{"name": "other", "type": "unsigned_char", "minimum": 0, "maximum": 1},
             {"name": "temp", "type": "signed_long", "minimum": 0, "maximum": 9}]})";

// Makes a description with one profile that has one NV member and one CP member, so the paths in
// error messages are profiles[0].nv_members[0] and profiles[0].cp_members[0]. The scope goes into
// the header: it is the one a type name is looked up in when the member gives no type_scope.
Json Profile(uint8_t scope, const Json& nv, const Json& cp) {
    Json fpt = Json::parse(R"({"version": 2, "kind": "fpt",
        "header": {"format_version": 4, "program_id_template": "0000000000000000"},
        "profiles": [{"name": "sensor", "key": 1}]})");
    fpt["header"]["scope"] = scope;
    // Json::array makes a list of one element without doubt, where bare braces around a single
    // value can be taken for a copy of it.
    fpt["profiles"][0]["nv_members"] = Json::array({nv});
    fpt["profiles"][0]["cp_members"] = Json::array({cp});
    return fpt;
}

// Starts with the name and merges the given fields into it; a field called name would replace the
// first. Braces whose elements are all pairs beginning with a string become an object, so
// {{"info", {7, 9}}} arrives here as {"info": [7, 9]}.
Json Member(const char* name, const Json& fields) {
    Json member = {{"name", name}};
    member.update(fields);
    return member;
}

// Holds the type files the tests name with --types: types.json as a description, S.TYP built from
// it, and other.json, which stays a description. Build writes fpt.json and F.FPT in the same
// directory, and Show reads the F.FPT that the last Build left, so a Build has to succeed before
// Show is called.
class MemberTypes : public ::testing::Test {
  protected:
    void SetUp() override {
        Write("types.json", kTypes);
        ASSERT_EQ(Vemo({"build", dir_.File("types.json"), "-o", dir_.File("S.TYP")}).exitStatus, 0);
        Write("other.json", kOtherTypes);
    }

    // ASSERT_TRUE can be used here because the function returns void. On failure it leaves this
    // function alone, and the caller goes on with the test marked as failed.
    void Write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(vemo_writer::WriteTextFile(dir_.File(name), text));
    }

    // Builds the description with the options; the bytes, empty on failure.
    vemo_writer::Bytes Build(const Json& fpt, std::vector<std::string> options,
                             ProgramRun* run = nullptr) const {
        // The description of an earlier call is overwritten. It is in place before the program
        // starts, so a test can also name fpt.json itself in the options.
        Write("fpt.json", fpt.dump());
        // Takes away the result of an earlier call. Otherwise a failed build would leave the old
        // file, and the tests that no file is written would find it.
        std::filesystem::remove(dir_.File("F.FPT"));
        // The caller's options go after the command, the input and the output, in the order given.
        options.insert(options.begin(), {"build", dir_.File("fpt.json"), "-o", dir_.File("F.FPT")});
        const ProgramRun done = Vemo(options);
        if (run != nullptr) *run = done;
        // Empty bytes mean failure. Two failed builds therefore compare as equal, so a caller has
        // to make sure that the bytes it compares with are not empty.
        if (done.exitStatus != 0) return {};
        return vemo_writer::ReadFileBytes(dir_.File("F.FPT"));
    }

    // The options follow the file name; the --types among them decide whether members come out
    // with names or numbers.
    Json Show(std::vector<std::string> options) const {
        options.insert(options.begin(), {"show", "--json", dir_.File("F.FPT")});
        const ProgramRun run = Vemo(options);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return Json::parse(run.out);
    }

    TempDir dir_;
};

TEST_F(MemberTypes, NamesBuildTheBytesOfTheirNumbers) {
    // The first two numbers of info are the scope and the number of the type, and a name replaces
    // that pair: SCPTlimit with info [7, 9] equals [0, 1, 7, 9]. Without info the second pair is
    // 0, 0. In the second row the profile file has scope 3 and the types have scope 0, so
    // type_scope has to say so; SNVTswitch then gives 0, 2, as switch is the second NVT of its
    // file.
    const struct {
        const char* what;
        Json byNumber;
        Json byName;
    } cases[] = {
        {"the file's own scope",
         Profile(0, Member("nvoTemp", {{"info", {0, 1, 0, 0}}}),
                 Member("nciLimit", {{"info", {0, 1, 7, 9}}})),
         Profile(0, Member("nvoTemp", {{"type", "SNVTtemp"}}),
                 Member("nciLimit", {{"type", "SCPTlimit"}, {"info", {7, 9}}}))},
        {"another scope",
         Profile(3, Member("nvoSwitch", {{"info", {0, 2, 0, 0}}}),
                 Member("nciLimit", {{"info", {0, 1, 0, 0}}})),
         Profile(3, Member("nvoSwitch", {{"type", "SNVTswitch"}, {"type_scope", 0}}),
                 Member("nciLimit", {{"type", "SCPTlimit"}, {"type_scope", 0}}))},
    };
    for (const auto& c : cases) {
        // Numbers need no type files, so this build has no options. It is the measure for both
        // builds by name, and the check that it is not empty keeps two failures from passing as
        // equal.
        const vemo_writer::Bytes numbers = Build(c.byNumber, {});
        ASSERT_FALSE(numbers.empty()) << c.what;
        // The same types as a built file and as its JSON description: --types takes both, and both
        // have to lead to the same numbers.
        for (const char* types : {"S.TYP", "types.json"}) {
            ProgramRun run;
            EXPECT_EQ(Build(c.byName, {"--types", dir_.File(types)}, &run), numbers)
                << c.what << " with " << types << ": " << run.err;
        }
    }
}

TEST_F(MemberTypes, NamesThatFindNoOneEntryAreErrors) {
    // A correct CP member, so that the error of a row can come from its NV member alone.
    const Json number = Member("nciLimit", {{"info", {0, 1, 0, 0}}});
    const std::vector<std::string> types = {"--types", dir_.File("S.TYP")};
    // Both files have scope 0. The name temp belongs to NVT 1 in S.TYP and to NVT 2 in other.json,
    // so the two together leave SNVTtemp without a single number.
    const std::vector<std::string> both = {"--types", dir_.File("S.TYP"), "--types",
                                           dir_.File("other.json")};
    // Messages start with the JSON path at fault, which is not the type field in all rows: four
    // numbers beside a name are an error of info, a 256 in the pair is an error of info[0], and a
    // type_scope without a type is an error of type_scope. The prefix of the name counts as well,
    // since SCPTlimit exists in the file but is no NVT.
    const struct {
        const char* what;
        Json nv;
        std::vector<std::string> options;
        const char* message;
    } cases[] = {
        {"unknown", Member("a", {{"type", "SNVTtemperature"}}), types,
         "profiles[0].nv_members[0].type: no NVT \"SNVTtemperature\" of scope 0"},
        {"ambiguous", Member("a", {{"type", "SNVTtemp"}}), both,
         "profiles[0].nv_members[0].type: NVTs 1 and 2 of scope 0 in the files of --types are "
         "named \"SNVTtemp\""},
        {"no --types",
         Member("a", {{"type", "SNVTtemp"}}),
         {},
         "profiles[0].nv_members[0].type: names a type; give the type files"},
        {"another scope", Member("a", {{"type", "SNVTtemp"}, {"type_scope", 3}}), types,
         "profiles[0].nv_members[0].type: no NVT \"SNVTtemp\" of scope 3"},
        {"a CPT for an NV member", Member("a", {{"type", "SCPTlimit"}}), types,
         "profiles[0].nv_members[0].type: expected the name of an NVT with its prefix"},
        {"both pairs beside the name", Member("a", {{"type", "SNVTtemp"}, {"info", {0, 1, 0, 0}}}),
         types, "profiles[0].nv_members[0].info: beside type, the second pair alone"},
        {"a bad value in the pair beside the name",
         Member("a", {{"type", "SNVTtemp"}, {"info", {256, 0}}}), types,
         "profiles[0].nv_members[0].info[0]: above 255"},
        {"a scope without a name", Member("a", {{"type_scope", 0}, {"info", {0, 1, 0, 0}}}), types,
         "profiles[0].nv_members[0].type_scope: only beside type"},
    };
    for (const auto& c : cases) {
        ProgramRun run;
        EXPECT_TRUE(Build(Profile(0, c.nv, number), c.options, &run).empty()) << c.what;
        EXPECT_EQ(run.exitStatus, 1) << c.what;
        // The message has to follow the file name directly, though the program may print more
        // after it.
        EXPECT_NE(run.err.find(std::string("fpt.json: ") + c.message), std::string::npos)
            << c.what << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir_.File("F.FPT"))) << c.what;
    }
    // The profile description is given as if it were a type file. Build writes fpt.json before it
    // runs the program, so the file exists and is refused for its kind. The message starts with
    // --types and the file's path, as no member of the profile is at fault.
    ProgramRun run;
    EXPECT_TRUE(
        Build(Profile(0, number, number), {"--types", dir_.File("fpt.json")}, &run).empty());
    EXPECT_NE(run.err.find("--types: " + dir_.File("fpt.json") + ": not a type file"),
              std::string::npos)
        << run.err;
}

TEST_F(MemberTypes, ShowNamesWhereOneNameFitsAndBuildsTheSameBytesAgain) {
    // Built from numbers, without type files. These bytes are what the builds in the loop have to
    // give again.
    const vemo_writer::Bytes built = Build(Profile(0, Member("nvoTemp", {{"info", {0, 1, 0, 0}}}),
                                                   Member("nciLimit", {{"info", {0, 1, 7, 9}}})),
                                           {});
    ASSERT_FALSE(built.empty());
    // An expected value that is a string is compared with the member's type, one that is an array
    // with its info. other.json has no CPTs, so with both files the CP member still gets its name
    // while the NV member keeps its numbers: one member can be named and its neighbour not.
    const struct {
        const char* what;
        std::vector<std::string> types;
        Json nv;
        Json cp;
    } cases[] = {
        {"without --types", {}, {0, 1, 0, 0}, {0, 1, 7, 9}},
        {"with one type file", {"--types", dir_.File("S.TYP")}, "SNVTtemp", "SCPTlimit"},
        // NVT 1 of scope 0 is temp in one file and other in the other: it stays a number.
        {"with two",
         {"--types", dir_.File("S.TYP"), "--types", dir_.File("other.json")},
         {0, 1, 0, 0},
         "SCPTlimit"},
    };
    for (const auto& c : cases) {
        // The first row shows the file built above; a later row shows the one that Build wrote at
        // the end of the row before. The rows rely on those bytes being equal, which the last
        // check of the loop tests.
        const Json shown = Show(c.types);
        const Json& profile = shown["profiles"][0];
        const Json& nv = profile["nv_members"][0];
        const Json& cp = profile["cp_members"][0];
        EXPECT_EQ(c.nv.is_string() ? nv["type"] : nv["info"], c.nv) << c.what << "\n" << nv;
        EXPECT_EQ(c.cp.is_string() ? cp["type"] : cp["info"], c.cp) << c.what << "\n" << cp;
        // Beside a name, info shrinks to the second pair: [0, 1, 7, 9] becomes SCPTlimit with [7,
        // 9].
        if (c.cp.is_string()) {
            EXPECT_EQ(cp["info"], Json({7, 9})) << c.what;
        }
        ProgramRun run;
        // What show printed is built with the same --types it was shown with, because a printed
        // name can be turned back into its number only with those files.
        EXPECT_EQ(Build(shown, c.types, &run), built) << c.what << ": " << run.err;
    }
}

}  // namespace

}  // namespace vemo_test
