// vemo value, and the decoded CPT values of vemo show and vemo device, run as programs: every
// sample type round-trips through decode and encode in both JSON forms; known bytes decode to
// known fields; bad input ends in a message and its exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "tests/tools/vemo/vemo_fixture.h"
#include "vemo32r.h"

namespace vemo_test {

namespace {

using namespace vemo_testing;
using Json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

// Runs vemo value, show and device as programs and compares their output with known bytes and with
// what the library reports. VemoValueSamples walks the types of the sample files through the
// library, builds a value at the lower limits with MinimumImage, and has ExpectRoundTrip decode it
// with the tool and encode it back. VemoValue works on the small fixture set, whose contents are
// known, and checks exact texts, JSON fields and refusals. Both fixtures build the catalog before
// a test starts, because resolving a reference to a type in another file needs it.
ProgramRun Vemo(const std::vector<std::string>& arguments, const std::string& input = "") {
    return RunProgram(VemoProgram(), arguments, input);
}

// Gives uppercase digits without separators, the form the tool prints, so results can be compared
// as plain text. No bytes give an empty string.
std::string HexOf(const Bytes& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // The high half of the byte comes first: 0xC9 gives 'C' from 0xC9 >> 4 = 12 and '9' from 0xC9
    // & 15 = 9.
    for (uint8_t b : bytes) text += {kDigits[b >> 4], kDigits[b & 15]};
    return text;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The lower limit of the leaf the walk stands on, as a raw value.
double MinimumOf(TypeTreeHandle tree, uint32_t type) {
    // The three start at 0, so a getter that fills nothing in leaves a minimum of 0 rather than an
    // undefined value.
    int32_t low = 0;
    float lowFloat = 0;
    double lowDouble = 0;
    switch (type) {
        case VEMO_TYPE_FLOAT:
            VemoGetFloatDetails(tree, &lowFloat, nullptr);
            return lowFloat;
        case VEMO_TYPE_DOUBLE_FLOAT:
            VemoGetDoubleFloatDetails(tree, &lowDouble, nullptr);
            return lowDouble;
        case VEMO_TYPE_ENUM:
            VemoGetEnumDetails(tree, nullptr, nullptr, &low, nullptr);
            return low;
        case VEMO_TYPE_BITFIELD:
            VemoGetBitfieldDetails(tree, nullptr, nullptr, nullptr, &low, nullptr, nullptr, nullptr,
                                   nullptr);
            return low;
        default:
            VemoGetScalarDetails(tree, &low, nullptr, nullptr, nullptr, nullptr);
            // The limit arrives in a signed 32-bit variable although the type is unsigned. The
            // cast keeps the bits and restores the value: a limit of 2147483648 would otherwise
            // read as -2147483648.
            if (type == VEMO_TYPE_UNSIGNED_QUAD) return static_cast<uint32_t>(low);
            return low;
    }
}

// A value of the type with every field at its lower limit, every array element visited; of
// the members of a union only the first is written (the one the tool decodes).
Bytes MinimumImage(TypeTreeHandle tree) {
    uint16_t size = 0;
    // The size found by the scan fixes the length of the image, so the scan has to come before the
    // buffer is made and before the first node is read.
    EXPECT_EQ(VemoScanTypeTree(tree, &size, nullptr), VEMO_OK);
    Bytes image(size, 0);
    // One flag per byte of the image. If the first member of a union fills bytes 0 to 3, a later
    // member's leaf at offset 0 finds its flag set and is passed over. Bitfields are exempt from
    // that test, since several of them may share a byte.
    std::vector<bool> written(size, false);
    for (;;) {
        uint32_t type = 0;
        uint16_t offset = 0, bytes = 0;
        VemoStatus status =
            VemoReadTypeTreeNode(tree, &type, &offset, &bytes, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
        // VEMO_ERR_INCOMPLETE is the normal answer while nodes are still coming. Another status
        // ends the walk, and the node variables are not used after it.
        if (status != VEMO_ERR_INCOMPLETE) break;
        // Asks for the array's elements to be visited one by one, so that each gets its minimum.
        // RecordCodes does without this call, because it needs a code only once.
        if (type == VEMO_TYPE_ARRAY) VemoGetArrayDetails(tree, 1, nullptr);
        // Containers have no value of their own; their members or elements follow as nodes in
        // later rounds.
        if (type == VEMO_TYPE_ARRAY || type == VEMO_TYPE_STRUCT || type == VEMO_TYPE_UNION)
            continue;
        // A later member of a union lies on bytes its first member wrote.
        if (type != VEMO_TYPE_BITFIELD && offset < size && written[offset]) continue;
        // No offset is passed, because the tree itself stands on the node to write. The write
        // answers with VEMO_ERR_INCOMPLETE too while the walk is under way, so here that status
        // means success.
        EXPECT_EQ(VemoWriteNodeValue(tree, image.data(), size, MinimumOf(tree, type), 0),
                  VEMO_ERR_INCOMPLETE)
            << "code " << type << " at " << offset << " minimum " << MinimumOf(tree, type);
        // The sum is computed as an int and cannot wrap at 16 bits, and the second condition keeps
        // the index inside the flags.
        for (uint16_t i = offset; i < offset + bytes && i < size; ++i) written[i] = true;
    }
    return image;
}

// The same program ID as kDevice, as bytes for the library. The two must agree, or the library and
// the tool would resolve references for different devices.
constexpr uint8_t kDeviceId[8] = {0x80, 0x01, 0x2A, 0x10, 0x20, 0x30, 0x40, 0x01};

// Adds the codes of every node of the tree.
void RecordCodes(TypeTreeHandle tree, std::set<uint32_t>& codes) {
    uint32_t type = 0;
    // MinimumImage has already walked this tree to its end, so the scan has to come before the
    // reads here as well.
    EXPECT_EQ(VemoScanTypeTree(tree, nullptr, nullptr), VEMO_OK);
    while (VemoReadTypeTreeNode(tree, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr) == VEMO_ERR_INCOMPLETE) {
        codes.insert(type);
    }
}

// A copy of the samples with their catalog, as a user has them.
class VemoValueSamples : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: the catalog command needs the copied files, and the library can open
        // the catalog only once the tool has written it.
        CopySamples(dir_.Path());
        ProgramRun made =
            Vemo({"catalog", dir_.Path(), "--add-dir", dir_.File("user"), "--refresh"});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
        ASSERT_EQ(VemoOpenCatalog(dir_.Path().c_str(), 1, &catalog_), VEMO_OK);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT in SetUp has failed, and the handle is
        // still null then.
        if (catalog_ != nullptr) VemoCloseCatalog(catalog_);
    }

    // Decodes the image with the tool, then encodes both of its JSON forms back.
    void ExpectRoundTrip(const std::string& file, const std::string& type, const Bytes& image) {
        SCOPED_TRACE(file + " " + type + " " + HexOf(image));
        const std::vector<std::string> resolve = {"--resolve", dir_.Path(), kDevice};
        std::vector<std::string> decode = {"value", "decode", file, type, HexOf(image), "--json"};
        decode.insert(decode.end(), resolve.begin(), resolve.end());
        ProgramRun decoded = Vemo(decode);
        // A failed ASSERT leaves this helper only, not the test that called it, so the remaining
        // types are still tried.
        ASSERT_EQ(decoded.exitStatus, 0) << decoded.err;
        const Json document = Json::parse(decoded.out);
        EXPECT_EQ(document["hex"], HexOf(image));
        // The images hold lower limits or the file's own CPT values, so no field may be reported
        // as outside its limits.
        EXPECT_EQ(document["warnings"], Json::array());
        // "value" is the detailed form, which may hold objects with raw values and names, and
        // "plain" has bare values. Each must lead back to the same bytes on its own.
        for (const char* form : {"value", "plain"}) {
            std::vector<std::string> encode = {"value", "encode", file, type,
                                               document[form].dump()};
            encode.insert(encode.end(), resolve.begin(), resolve.end());
            ProgramRun encoded = Vemo(encode);
            EXPECT_EQ(encoded.exitStatus, 0) << form << ": " << encoded.err;
            EXPECT_EQ(encoded.out, HexOf(image) + "\n") << form << ": " << document[form];
        }
    }

    TempDir dir_;
    FileInfoHandle catalog_ = nullptr;
};

TEST_F(VemoValueSamples, EverySampleTypeRoundTrips) {
    // Collected over both files and checked after the loop, since one sample alone need not hold
    // every code.
    std::set<uint32_t> codes;
    for (const char* sample : {"STANDARD.TYP", "user/ZONECTRL.TYP"}) {
        const std::string file = dir_.File(sample);
        FileInfoHandle types = nullptr;
        ASSERT_EQ(VemoOpenFile(file.c_str(), VEMO_FILE_TYPE, 0, 1, &types), VEMO_OK);
        // The loop below counts on empty entries being reported as VEMO_ERR_EMPTY_RECORD, which it
        // skips; any other failure stops the test.
        VemoEnableEmptyEntries(types);
        VemoExtendedDataTypeAware(types, VEMO_TYPE_UNSIGNED_QUAD);  // as the tool reads them
        VemoExtendedDataTypeAware(types, VEMO_TYPE_DOUBLE_FLOAT);
        // The call fills in fourteen further numbers that this test has no use for; w only gives
        // them a place to go.
        uint16_t w[14] = {}, nvts = 0, cpts = 0, sets = 0;
        ASSERT_EQ(
            VemoGetTypeFileInfo(types, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7],
                                &w[8], &w[9], &w[10], &w[11], &w[12], &w[13], &nvts, &cpts, &sets),
            VEMO_OK);
        // One loop covers both kinds, NVTs first. With 9 NVTs and 3 CPTs, n = 9 is NVT 9, n = 10
        // is CPT 1 and n = 12 is CPT 3.
        for (uint32_t n = 1; n <= uint32_t{nvts} + cpts; ++n) {
            const bool cpt = n > nvts;
            const uint32_t index = cpt ? n - nvts : n;
            TypeTreeHandle tree = nullptr;
            uint8_t* value = nullptr;
            uint16_t size = 0;
            VemoStatus status =
                cpt ? VemoGetCPT(types, index, &tree, nullptr, nullptr, nullptr, &value, &size)
                    : VemoGetNVT(types, index, &tree);
            if (status == VEMO_ERR_EMPTY_RECORD) continue;
            ASSERT_EQ(status, VEMO_OK);
            // References must be replaced before MinimumImage measures and walks the tree, as it
            // has no case for an unresolved node. The tool gets the same effect from --resolve.
            ASSERT_EQ(VemoResolveAllTypeTreeRefs(catalog_, kDeviceId, tree, nullptr), VEMO_OK);
            const std::string type = (cpt ? "cpt:" : "nvt:") + std::to_string(index);
            ExpectRoundTrip(file, type, MinimumImage(tree));
            // A CPT may bring a value stored in the file, which tests bytes other than the
            // minimum. For an NVT the pointer stays null.
            if (value != nullptr) ExpectRoundTrip(file, type, Bytes(value, value + size));
            RecordCodes(tree, codes);
            // The value and the tree belong to the caller and are released in each round, before
            // the file they came from is closed.
            VemoFreeByteArray(value);
            VemoFreeTypeTree(tree);
        }
        VemoCloseFile(types);
    }
    // The samples hold every code a value can be made of.
    for (uint32_t code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16})
        EXPECT_TRUE(codes.count(code)) << "no sample type of code " << code;
}

// The writer's small resource set: known bytes decode to known fields, and every refusal has
// its message and exit status.
class VemoValue : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFixture(dir_.Path()));
        ASSERT_EQ(
            Vemo({"catalog", dir_.Path(), "--add-dir", dir_.File("user"), "--refresh"}).exitStatus,
            0);
    }
    std::string Types() const { return dir_.File("STANDARD.TYP"); }
    // The second member of this file's only type is a reference into the standard set, so decoding
    // it works only with --resolve.
    std::string UserTypes() const { return dir_.File("user/ZONE.TYP"); }

    TempDir dir_;
};

TEST_F(VemoValue, DecodesKnownBytesAsTextAndJson) {
    // The high byte comes first: 0x0E10 = 14 * 256 + 16 = 3600.
    ProgramRun scalar = Vemo({"value", "decode", Types(), "cpt:1", "0E10"});
    EXPECT_EQ(scalar.exitStatus, 0) << scalar.err;
    EXPECT_EQ(scalar.out, "SCPTsend_time: 3600\n");
    ProgramRun named = Vemo({"value", "decode", Types(), "SNVTswitch", "05:01"});
    EXPECT_EQ(named.out, "value: 5\nmode: MODE_ON (1)\n");

    // The empty NVT 2 keeps its number, so the switch structure is nvt:3. 0xC9 is 201, above the
    // limit of 200, and 07 is above the limit of 3; both are still decoded, each with its own
    // warning.
    ProgramRun json = Vemo({"value", "decode", Types(), "nvt:3", "C9 07", "--json"});
    ASSERT_EQ(json.exitStatus, 0) << json.err;  // a value outside its limits is a warning
    const Json document = Json::parse(json.out);
    EXPECT_EQ(document["type"], "SNVTswitch");
    EXPECT_EQ(document["size"], 2);
    EXPECT_EQ(
        document["value"]["value"],
        (Json{{"value", 201}, {"raw", 201}, {"warning", "201 is outside its limits 0 to 200"}}));
    EXPECT_EQ(document["value"]["mode"],
              (Json{{"value", 7}, {"warning", "7 is outside its limits 0 to 3"}}));
    // Lists of pairs that start with a string become a JSON object, so this compares members by
    // name, not by position.
    EXPECT_EQ(document["plain"], (Json{{"value", 201}, {"mode", 7}}));
    EXPECT_EQ(document["warnings"].size(), 2u);

    ProgramRun bare = Vemo(
        {"value", "decode", UserTypes(), "nvt:zone", "02FF38", "--resolve", dir_.Path(), kDevice});
    EXPECT_EQ(bare.exitStatus, 0) << bare.err;  // a user set's type named without its prefix
    // 02 is the number, and FF38 is read as a signed 16-bit value: 65336 - 65536 = -200. The name
    // and type of the second field come from the standard file.
    ProgramRun grafted = Vemo({"value", "decode", UserTypes(), "UNVTzone", "02FF38", "--resolve",
                               dir_.Path(), kDeviceWithColons});
    EXPECT_EQ(grafted.out, "number: 2\ntemperature: -200\n") << grafted.err;
}

TEST_F(VemoValue, EncodesPlainAndDetailedValues) {
    // The scaled number, the raw number, an enumeration's name and an object holding both value
    // and name are all accepted. Raw 200 gives C8, and "MODE_ON" gives 01.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"value\": 5, \"mode\": \"MODE_ON\"}", "0501\n"},
        {"{\"value\": {\"raw\": 200}, \"mode\": {\"value\": 0, \"name\": \"MODE_OFF\"}}", "C800\n"},
        {"{\"mode\": 1, \"value\": 0}", "0001\n"},    // members in any order
        {"{\"value\": 2.5, \"mode\": 1}", "0301\n"},  // a scaled value rounds
    };
    for (const auto& [value, hex] : cases) {
        ProgramRun run = Vemo({"value", "encode", Types(), "nvt:3", value});
        EXPECT_EQ(run.exitStatus, 0) << value << ": " << run.err;
        EXPECT_EQ(run.out, hex) << value;
    }
    ProgramRun piped = Vemo({"value", "encode", Types(), "cpt:1", "-", "--json"}, "");
    EXPECT_EQ(piped.exitStatus, 2);  // empty standard input is no JSON
    // 50 is 0x32, padded to the two bytes of the type.
    ProgramRun json = Vemo({"value", "encode", Types(), "cpt:1", "50", "--json"});
    EXPECT_EQ(Json::parse(json.out)["hex"], "0032");
}

TEST_F(VemoValue, RefusalsSayWhereAndWhy) {
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        const char* message;
    };
    const std::string types = Types();
    // Status 2 covers arguments that cannot be used as written: a wrong count of bytes, bad hex
    // digits, a malformed type or broken JSON. Status 1 covers well-formed arguments that the file
    // or the type turns down, such as an entry that does not exist or a member that is missing.
    const Case cases[] = {
        {{"decode", types, "nvt:3", "05"}, 2, "1 bytes, a value of SNVTswitch has 2"},
        {{"decode", types, "nvt:3", "05X1"}, 2, "not hex digits"},
        {{"decode", types, "nvt:3", "050"}, 2, "not hex digits"},
        {{"decode", types, "3", "0501"}, 2, "TYPE is nvt:N, cpt:N"},
        {{"decode", types, "nvt:0", "0501"}, 2, "numbered from 1"},
        {{"decode", types, "nvt:9", "0501"}, 1, "nvt:9"},
        {{"decode", types, "SNVTnothing", "0501"}, 1, "Not found"},
        {{"decode", UserTypes(), "nvt:1", "010000"}, 1, "temperature: an unresolved reference"},
        {{"encode", types, "nvt:3", "{\"value\": 201, \"mode\": 0}"},
         1,
         "value: 201 is outside its limits 0 to 200 or does not fit"},
        {{"encode", types, "nvt:3", "{\"value\": {\"raw\": 1.5}, \"mode\": 0}"},
         1,
         "value: 1.5 is outside"},
        {{"encode", types, "nvt:3", "{\"value\": 1}"}, 1, "mode: missing"},
        {{"encode", types, "nvt:3", "{\"value\": 1, \"mode\": 0, \"x\": 2}"}, 1, "no member x"},
        {{"encode", types, "nvt:3", "{\"value\": 1, \"mode\": \"MODE_UP\"}"},
         1,
         "mode: not a value: \"MODE_UP\""},
        {{"encode", types, "nvt:3", "[1, 0]"}, 1, "value: expected an object of its members"},
        {{"encode", types, "nvt:3", "{\"value\": 1,"}, 2, "not a JSON value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"value"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ProgramRun run = Vemo(arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.arguments[3] << ": " << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << c.arguments[3] << ": " << run.err;
        // A refusal must leave standard output empty, so that a script never picks up half a
        // value.
        EXPECT_EQ(run.out, "") << c.arguments[3];
    }
}

// vemo show and vemo device print CPT values decoded; --raw keeps the bytes; the device's JSON
// carries both.
TEST_F(VemoValue, ShowAndDevicePrintDecodedCptValues) {
    // The fixture stores the bytes 00 32 for its only CPT, which is 50 when decoded. With --raw,
    // show puts a space between the bytes and device does not.
    ProgramRun shown = Vemo({"show", Types()});
    EXPECT_TRUE(Contains(shown.out, "value 3: 50\n")) << shown.out;
    ProgramRun raw = Vemo({"show", "--raw", Types()});
    EXPECT_TRUE(Contains(raw.out, "value 3: 00 32\n")) << raw.out;

    ProgramRun device = Vemo({"device", dir_.Path(), kDevice});
    EXPECT_TRUE(Contains(device.out, "    value 3: 50\n")) << device.out;
    ProgramRun deviceRaw = Vemo({"device", dir_.Path(), kDevice, "--raw"});
    EXPECT_TRUE(Contains(deviceRaw.out, "    value 3: 0032\n")) << deviceRaw.out;
    ProgramRun json = Vemo({"device", dir_.Path(), kDevice, "--json"});
    const Json cpt = Json::parse(json.out)["type_files"][0]["cpts"][0];
    // Four places with only the third filled, which is the "value 3" of the text output; the nulls
    // keep the positions.
    EXPECT_EQ(cpt["values"], (Json{nullptr, nullptr, "0032", nullptr}));
    EXPECT_EQ(cpt["decoded_values"], (Json{nullptr, nullptr, 50, nullptr}));
}

}  // namespace

}  // namespace vemo_test
