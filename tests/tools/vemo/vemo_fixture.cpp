// The resource files of the vemo tests.
#include "tests/tools/vemo/vemo_fixture.h"

#include <vemo32r.h>

#include <filesystem>
#include <system_error>

#include "testing/locales.h"
#include "writer/fpt_writer.h"
#include "writer/language_table_writer.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

namespace vemo_test {

namespace {

using namespace vemo_writer;

// Builds the small resource set that the vemo tests run on, with one function for each kind of
// file and WriteFixture to call them in turn. The contents are tied together by number: the user
// structure refers to NVT 1 of the standard types, mode uses the enumeration set of the same file,
// and the language table names strings 3 and 4 of the language files. The tests compare exact
// names, limits, counts and bytes, so a change here has to be matched there.
constexpr uint8_t kFormat = 5;
// Must stay equal to kDevice in the header, or the tests would ask for a device that the user file
// does not belong to.
constexpr std::array<uint8_t, 8> kUserProgramId = {0x80, 0x01, 0x2A, 0x10, 0x20, 0x30, 0x40, 0x01};
using vemo_testing::kGerman;

bool WriteStandardTypes(const std::string& path) {
    TypeFileContent content;
    content.formatVersion = kFormat;
    // Has to remain the first entry, because the zone structure of the user file refers to it by
    // the number 1.
    content.nvts.push_back(
        StoredTypeRecord(TypeDefinition(kFormat)
                             .Scalar("temp", VEMO_TYPE_SIGNED_LONG, Bounds(-27400, 32766))
                             .Data()));
    content.nvts.push_back(std::nullopt);  // an empty entry
    // Two bytes, a number and an enumeration. The limit of 3 for mode is wider than the set below,
    // which names only 0 and 1, so a value can be within its limits and still have no name.
    content.nvts.push_back(
        StoredTypeRecord(TypeDefinition(kFormat)
                             .Struct("switch", 2)
                             .Scalar("value", VEMO_TYPE_UNSIGNED_CHAR, Bounds(0, 200))
                             .Enum("mode", 0, 1, Bounds(0, 3))
                             .Data()));
    // The value bytes 00 32 are 50 with the high byte first, well inside the limits 0 to 6000.
    content.cpts.push_back(
        StoredTypeRecord(TypeDefinition(kFormat)
                             .Scalar("send_time", VEMO_TYPE_UNSIGNED_LONG, Bounds(0, 6000))
                             .Data(),
                         CptValueBlock(0x00, {{0x00, 0x32}})));
    content.enumSets.push_back(
        StoredEnumSet("mode_t", "mode_t.htm", {{0, "MODE_OFF"}, {1, "MODE_ON"}}));
    TypeFileWriter writer(content);
    return WriteFileBytes(path, writer.Build());
}

bool WriteUserTypes(const std::string& path) {
    TypeFileContent content;
    content.formatVersion = kFormat;
    content.userSet = true;
    // One byte for the number and two for the referenced temperature make three bytes, with the
    // temperature at offset 1.
    content.nvts.push_back(
        StoredTypeRecord(TypeDefinition(kFormat)
                             .Struct("zone", 2)
                             .Scalar("number", VEMO_TYPE_UNSIGNED_CHAR, Bounds(1, 32))
                             .Reference("temperature", VEMO_SCOPE_STANDARD, 1, 2)
                             .Data()));
    TypeFileWriter writer(content);
    // The header has to be filled in before Build turns the image into bytes.
    writer.Image().Header().programId = kUserProgramId;
    writer.Image().Header().scope = VEMO_SCOPE_MANUFACTURER;
    return WriteFileBytes(path, writer.Build());
}

bool WriteProfiles(const std::string& path) {
    FptProfile profile;
    profile.key = 1040;
    profile.name = "tempSensor";
    FptNvMember temp;
    temp.name = "nvoTemp";
    temp.memberNumber = 1;
    temp.info.value1 = 1;
    profile.nvMembers = {temp};
    FptCpMember sendTime;
    sendTime.name = "nciSendTime";
    sendTime.memberNumber = 1;
    sendTime.attributeWord = 1;
    profile.cpMembers = {sendTime};
    FptFile file;
    file.entries = {profile};
    return WriteFileBytes(path, BuildFptImage(file).Build());
}

bool WriteStrings(const std::string& path, uint32_t locale, std::vector<std::string> texts) {
    LanguageFile file;
    file.formatVersion = 3;
    file.locale = locale;
    for (const std::string& text : texts) {
        // An empty text is stored as an entry of its own, so the strings behind it keep their
        // numbers.
        file.strings.push_back(text.empty() ? EmptyString() : Text(text));
    }
    return WriteLanguageFile(path, file);
}

}  // namespace

bool WriteFixture(const std::string& directory) {
    std::error_code error;
    // Creates both levels at once and reports failure through the error code instead of throwing.
    // It comes first because the files need their directories, and the chain below stops at the
    // first write that fails.
    std::filesystem::create_directories(directory + "/user", error);
    // Strings 3 and 4 name the languages in the table.
    return !error && WriteStandardTypes(directory + "/STANDARD.TYP") &&
           WriteProfiles(directory + "/STANDARD.FPT") &&
           WriteStrings(directory + "/STANDARD.ENU", VEMO_LOCALE_DEFAULT,
                        {"Temperature", "", "English", "German"}) &&
           WriteStrings(directory + "/STANDARD.DEU", kGerman,
                        {"Temperaturf\xFChler", "", "Englisch", "Deutsch"}) &&
           WriteTextFile(directory + "/tessel32.inf",
                         LanguageTableText({{"enu", 3, VEMO_LOCALE_DEFAULT, 0x409},
                                            {"deu", 4, kGerman, 0x407}})) &&
           WriteUserTypes(directory + "/user/ZONE.TYP");
}

}  // namespace vemo_test
