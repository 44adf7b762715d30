// make_samples DIRECTORY: writes a small resource directory to look at with vemo32r-dump.
//
// DIRECTORY receives the standard resource set of a fictitious heating and ventilation system
// (a type file, an FPT file and language files in English and German), the subdirectory user/
// a manufacturer's user set (a type file whose zone type embeds a standard type by reference,
// and a format file), and the catalog VEMO.CAT that lists both directories, made by the
// library itself. Earlier sample files are replaced; nothing else in DIRECTORY is touched.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/format_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace vemo_writer;

constexpr uint8_t kTypeFormat = 5;
constexpr uint8_t kFptFormat = 4;
constexpr uint8_t kLanguageFormat = 3;
constexpr uint32_t kLocaleGerman = 0x64657500;  // "deu"
// The manufacturer of the user set: byte 0 in 0x80 to 0x9F, bytes 1 and 2 the rest of the
// manufacturer, then device class, subclass and model.
constexpr std::array<uint8_t, 8> kUserProgramId = {0x80, 0x01, 0x2A, 0x10, 0x20, 0x30, 0x40, 0x01};

const char* const kStandardFiles[] = {"STANDARD.TYP", "STANDARD.FPT", "STANDARD.ENU",
                                      "STANDARD.DEU", "VEMO.CAT"};
const char* const kUserFiles[] = {"ZONECTRL.TYP", "ZONECTRL.FMT"};

// The header texts and data version every sample file carries, in the style the library
// writes them.
void DescribeFile(HeaderFields& header, const char* kindText, uint16_t major, uint8_t minor,
                  const char* description) {
    char banner[160];
    std::snprintf(banner, sizeof banner,
                  "\r\n%s file, Data version %u.%02u.\r\nThis file is a binary (non-ASCII) file - "
                  "DO NOT EDIT!\r\n\x1A",
                  kindText, major, minor);
    header.versionText = banner;
    header.creatorText = "This file was created & is maintained by the VEMO32R sample generator.\n";
    header.descriptionText = description;
    header.dataVersionMajor = major;
    header.dataVersionMinor = minor;
    header.stampYear = 2024;
    header.stampMonth = 3;
    header.stampDay = 15;
    header.stampHour = 10;
    header.stampMinute = 30;
}

Bytes Data(const TypeDefinition& definition) {
    return definition.Data();
}

StoredTypeRecord Nvt(const TypeDefinition& definition) {
    return StoredTypeRecord(Data(definition));
}

// ---- Standard type file ----

std::vector<std::optional<StoredTypeRecord>> StandardNvts() {
    std::vector<std::optional<StoredTypeRecord>> nvts;
    // 1: a temperature with two scaling factors and a value that means "invalid"; flags 0x06
    // announce the first two factors.
    nvts.push_back(Nvt(TypeDefinition(kTypeFormat)
                           .Scalar("temp", VEMO_TYPE_SIGNED_LONG,
                                   Bounds(-27400, 32766, 0x06).Factors(1, 2).Invalid(0x7FFF))));
    // 2: a switch: level and state.
    nvts.push_back(Nvt(TypeDefinition(kTypeFormat)
                           .Struct("switch", 2)
                           .Scalar("value", VEMO_TYPE_UNSIGNED_CHAR, Bounds(0, 200))
                           .Scalar("state", VEMO_TYPE_SIGNED_CHAR, Bounds(-1, 1))));
    // 3: an alarm: a code and three bitfields packed into one byte.
    nvts.push_back(Nvt(TypeDefinition(kTypeFormat)
                           .Struct("alarm", 4)
                           .Scalar("code", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits())
                           .Bitfield("active", false, 0, 1, TypeLimits())
                           .Bitfield("priority", false, 1, 3, Bounds(0, 7))
                           .Bitfield("level", true, 4, 4, TypeLimits())));
    nvts.push_back(std::nullopt);  // 4: a retired entry
    // 5: an operating mode, its values named by enumeration set 1.
    nvts.push_back(Nvt(TypeDefinition(kTypeFormat).Enum("hvac_mode", 0, 1, Bounds(-1, 6))));
    // 6: a log of up to eight temperatures.
    nvts.push_back(Nvt(TypeDefinition(kTypeFormat)
                           .Struct("sensor_log", 2)
                           .Scalar("count", VEMO_TYPE_UNSIGNED_CHAR, Bounds(0, 8))
                           .Array("samples", 8)
                           .Scalar("", VEMO_TYPE_SIGNED_LONG, Bounds(-27400, 32766))));
    // 7: a flow in litres per second as a float.
    nvts.push_back(
        Nvt(TypeDefinition(kTypeFormat).Scalar("flow_f", VEMO_TYPE_FLOAT, TypeLimits())));
    // 8: an operating-hours counter as an unsigned 32-bit value.
    nvts.push_back(Nvt(TypeDefinition(kTypeFormat)
                           .Scalar("elapsed_hours", VEMO_TYPE_UNSIGNED_QUAD, TypeLimits())));
    return nvts;
}

std::vector<std::optional<StoredTypeRecord>> StandardCpts() {
    std::vector<std::optional<StoredTypeRecord>> cpts;
    // 1: the longest time between two updates, in tenths of a second; flags 0x83 carry the
    // CP flag and the first two value arrays besides the third.
    cpts.push_back(StoredTypeRecord(
        Data(TypeDefinition(kTypeFormat)
                 .Scalar("max_send_time", VEMO_TYPE_UNSIGNED_LONG, Bounds(0, 6000))),
        CptValueBlock(0x83, {{0x00, 0x00}, {0x17, 0x70}, {0x00, 0x00}})));
    // 2: a location text of six characters; only the third value array.
    cpts.push_back(StoredTypeRecord(Data(TypeDefinition(kTypeFormat)
                                             .Struct("location", 1)
                                             .Array("text", 6)
                                             .Scalar("", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits())),
                                    CptValueBlock(0x00, {{'r', 'o', 'o', 'm', ' ', '1'}})));
    // 3: the mode a controller starts in.
    cpts.push_back(
        StoredTypeRecord(Data(TypeDefinition(kTypeFormat).Enum("start_mode", 0, 1, Bounds(-1, 6))),
                         CptValueBlock(0x00, {{0x00}})));
    return cpts;
}

std::vector<std::optional<StoredEnumSet>> StandardEnumSets() {
    std::vector<std::optional<StoredEnumSet>> sets;
    sets.push_back(StoredEnumSet("hvac_t", "hvac_t.htm",
                                 {{0, "HVAC_AUTO"},
                                  {1, "HVAC_HEAT"},
                                  {2, "HVAC_MRNG_WRMUP"},
                                  {3, "HVAC_COOL"},
                                  {6, "HVAC_OFF"},
                                  {0xFF, "HVAC_NUL"}}));
    sets.push_back(StoredEnumSet("priority_t", "priority_t.htm",
                                 {{0, "PRIORITY_LOW"},
                                  {1, "PRIORITY_NORMAL"},
                                  {2, "PRIORITY_HIGH"},
                                  {0xFF, "PRIORITY_NUL"}}));
    return sets;
}

bool WriteStandardTypeFile(const std::string& path) {
    TypeFileContent content;
    content.formatVersion = kTypeFormat;
    content.nvts = StandardNvts();
    content.cpts = StandardCpts();
    content.enumSets = StandardEnumSets();
    TypeFileWriter writer(content);
    DescribeFile(writer.Image().Header(), "NV and CP Type and Enum (TYP)", 1, 10,
                 "Standard network variable and configuration property types.");
    return WriteFileBytes(path, writer.Build());
}

// ---- User type file ----

bool WriteUserTypeFile(const std::string& path) {
    TypeFileContent content;
    content.formatVersion = kTypeFormat;
    content.userSet = true;
    // 1: the state of a zone; its temperature is the standard temperature type (NVT 1 of the
    // standard set, 2 bytes), embedded by reference.
    content.nvts.push_back(Nvt(TypeDefinition(kTypeFormat)
                                   .Struct("zone_status", 4)
                                   .Scalar("zone", VEMO_TYPE_UNSIGNED_CHAR, Bounds(1, 32))
                                   .Reference("temperature", VEMO_SCOPE_STANDARD, 1, 2)
                                   .Enum("mode", 0, 1, Bounds(-1, 6))
                                   .Scalar("energy", VEMO_TYPE_DOUBLE_FLOAT, Bounds(0, 1e9))));
    // 1: the comfort band of a zone, in hundredths of a degree.
    content.cpts.push_back(StoredTypeRecord(
        Data(TypeDefinition(kTypeFormat)
                 .Struct("comfort_band", 2)
                 .Scalar("low", VEMO_TYPE_SIGNED_LONG, Bounds(500, 3500))
                 .Scalar("high", VEMO_TYPE_SIGNED_LONG, Bounds(500, 3500))),
        CptValueBlock(
            0x03, {{0x07, 0xD0, 0x07, 0xD0}, {0x0D, 0xAC, 0x0D, 0xAC}, {0x07, 0xD0, 0x09, 0xC4}})));
    TypeFileWriter writer(content);
    HeaderFields& header = writer.Image().Header();
    DescribeFile(header, "NV and CP Type and Enum (TYP)", 2, 1, "Zone controller user types.");
    header.programId = kUserProgramId;
    header.scope = VEMO_SCOPE_MANUFACTURER;
    return WriteFileBytes(path, writer.Build());
}

bool WriteUserFormatFile(const std::string& path) {
    FormatHeaderSpec header;
    header.programTemplate = kUserProgramId;
    header.scope = VEMO_SCOPE_MANUFACTURER;
    header.body =
        "! Display formats of the zone controller types\n"
        "zone_status#SI \"zone %d, %4.1f, mode %d, %f kWh\"\n";
    return WriteFormatFile(path, header);
}

// ---- Functional profiles ----

// An NV member of the standard NVT nvtIndex; the attribute byte tells an output from an input.
FptNvMember NvMember(const char* name, uint16_t number, uint8_t nvtIndex, bool output = false) {
    FptNvMember member;
    member.name = name;
    member.memberNumber = number;
    member.leadByte = 1;  // mandatory
    member.info.byte1 = VEMO_SCOPE_STANDARD;
    member.info.value1 = nvtIndex;
    member.attributeByte = output ? 1 : 0;
    member.memberFlags = 0x80;
    return member;
}

FptCpMember CpMember(const char* name, uint16_t number, uint16_t cptIndex) {
    FptCpMember member;
    member.attributeWord = cptIndex;
    member.memberNumber = number;
    member.name = name;
    member.leadByte = 1;
    member.info.value1 = cptIndex;
    member.attributeByte = VEMO_SCOPE_STANDARD;
    member.attributeValue = cptIndex;
    return member;
}

std::optional<FptProfile> NodeObject() {
    FptProfile profile;
    profile.key = 0;
    profile.name = "nodeObject";
    profile.nvMembers = {NvMember("nviRequest", 1, 2), NvMember("nvoStatus", 2, 3, true)};
    return profile;
}

std::optional<FptProfile> TempSensor() {
    FptProfile profile;
    profile.key = 1040;
    profile.name = "tempSensor";
    FptNvMember temp = NvMember("nvoTemp", 1, 1, true);
    temp.memberFlags = 0x83;  // the lowest and highest value follow
    temp.valueLength = 2;
    temp.values = {Bytes{0x95, 0x38}, Bytes{0x7F, 0xFE}, Bytes{}};
    profile.nvMembers = {temp};
    FptCpMember sendTime = CpMember("nciMaxSendTime", 1, 1);
    sendTime.valueFlags = 0x04;  // a default value follows
    sendTime.valueLength = 2;
    sendTime.values = {Bytes{0x00, 0x32}, Bytes{}, Bytes{}, Bytes{}};
    profile.cpMembers = {sendTime, CpMember("nciLocation", 2, 2)};
    return profile;
}

std::optional<FptProfile> Thermostat() {
    FptProfile profile;
    profile.key = 8060;
    profile.name = "thermostat";
    profile.inherit = 1;
    profile.nvMembers = {NvMember("nvoSpaceTemp", 1, 1, true), NvMember("nviSetpoint", 2, 1),
                         NvMember("nvoMode", 3, 5, true)};
    profile.nvCount2 = 1;  // the last NV member is optional
    FptCpMember start = CpMember("nciStartMode", 1, 3);
    start.arrayDetail1 = 1;
    profile.cpMembers = {start, CpMember("nciMaxSendTime", 2, 1)};
    return profile;
}

bool WriteStandardFptFile(const std::string& path) {
    FptFile file;
    file.formatVersion = kFptFormat;
    file.entries = {NodeObject(), TempSensor(), std::nullopt, Thermostat()};
    FileImage image = BuildFptImage(file);
    DescribeFile(image.Header(), "Functional Profile Template (FPT)", 1, 10,
                 "Standard functional profiles.");
    return WriteFileBytes(path, image.Build());
}

// ---- Language files ----

bool WriteLanguage(const std::string& path, uint32_t locale, std::vector<const char*> texts,
                   const char* description) {
    LanguageFile file;
    file.formatVersion = kLanguageFormat;
    file.locale = locale;
    for (const char* text : texts) file.strings.push_back(text ? Text(text) : EmptyString());
    FileImage image = LanguageImage(file);
    DescribeFile(image.Header(), "Language Resource (RES)", 1, 10, description);
    return WriteFileBytes(path, image.Build());
}

bool WriteStandardLanguageFiles(const std::string& directory) {
    return WriteLanguage(directory + "/STANDARD.ENU", VEMO_LOCALE_DEFAULT,
                         {"Temperature", "Switch", "Alarm", nullptr,
                          "Heating, ventilation and air conditioning mode", "Temperature sensor",
                          "Thermostat", "Maximum send time"},
                         "Standard texts in English.") &&
           WriteLanguage(directory + "/STANDARD.DEU", kLocaleGerman,
                         {"Temperatur", "Schalter", "Alarm", nullptr,
                          "Betriebsart Heizung, L\xFC"
                          "ftung, Klima",
                          "Temperaturf\xFChler", "Thermostat", "Maximale Sendezeit"},
                         "Standard texts in German.");
}

// ---- The catalog ----

// The library makes the catalog: created in the directory (which becomes directory 1 and is
// scanned at once), then the user directory added and everything scanned again.
VemoStatus WriteCatalog(const std::string& directory, const std::string& userDirectory) {
    FileInfoHandle catalog = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), 0, &catalog);
    if (status != VEMO_OK) return status;
    status = VemoCatalogAddDir(catalog, userDirectory.c_str());
    if (status == VEMO_OK) status = VemoCatalogRefresh(catalog);
    VemoStatus closed = VemoCloseCatalog(catalog);
    return status != VEMO_OK ? status : closed;
}

bool RemoveEarlierSamples(const std::string& directory, const std::string& userDirectory) {
    std::error_code error;
    for (const char* name : kStandardFiles) fs::remove(directory + "/" + name, error);
    for (const char* name : kUserFiles) fs::remove(userDirectory + "/" + name, error);
    fs::create_directories(userDirectory, error);
    return !error;
}

bool Fail(const std::string& what) {
    std::fprintf(stderr, "make_samples: %s\n", what.c_str());
    return false;
}

bool WriteSamples(const std::string& directory) {
    const std::string userDirectory = directory + "/user";
    if (!RemoveEarlierSamples(directory, userDirectory)) {
        return Fail("cannot make the directory " + userDirectory);
    }
    if (!WriteStandardTypeFile(directory + "/STANDARD.TYP") ||
        !WriteStandardFptFile(directory + "/STANDARD.FPT") ||
        !WriteStandardLanguageFiles(directory) ||
        !WriteUserTypeFile(userDirectory + "/ZONECTRL.TYP") ||
        !WriteUserFormatFile(userDirectory + "/ZONECTRL.FMT")) {
        return Fail("cannot write the sample files into " + directory);
    }
    VemoStatus status = WriteCatalog(directory, userDirectory);
    if (status != VEMO_OK) {
        char text[128];
        uint16_t length = sizeof text;
        VemoGetZOTAPIErrorString(status, text, &length);
        return Fail("cannot make the catalog in " + directory + ": " + text);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_samples DIRECTORY\n");
        return 2;
    }
    return WriteSamples(argv[1]) ? 0 : 1;
}
