/*
 * Builds in memory a type, profile, language and catalog file at the format version asked for, and
 * gives the tests the texts, paths and program runner they need beside them. Each binary builder
 * fills a plain description, hands it to the writer for that kind, puts the common header values
 * on the resulting image and only then turns it into bytes. Fields that depend on the version are
 * set through conditions on v, so one function serves old and new formats.
 */
#include "tests/tools/vemo/build_fixture.h"

#include <filesystem>

#include "vemo32r.h"
#include "writer/catalog_writer.h"
#include "writer/format_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_table_writer.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

namespace vemo_test {

namespace {

using namespace vemo_writer;

constexpr std::array<uint8_t, 8> kDevice = {0x80, 0x01, 0x2A, 0x10, 0x20, 0x30, 0x40, 0x01};

// Works on the header of an image not yet built, so callers must run it before Build(). It leaves
// program ID and scope alone; those come from each builder.
void FillHeader(HeaderFields& header) {
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows:
    // the "e" would become part of it. The "a" of the creator text is split off for the same
    // reason.
    header.versionText =
        "\r\nVersion text, Gr\xFC\xDF"
        "e.\r\n\x1A";
    header.creatorText =
        "Cr\xE9"
        "ateur";
    header.descriptionText = "A file of every field";
    header.infoByteA = 7;
    header.infoValueA = 0x123456;
    header.infoByteB = 9;
    header.infoValueB = 0xABCDEF;
    header.dataVersionMajor = 3;
    header.dataVersionMinor = 14;
    // Minute 59 and second 58 differ, so swapping any two stamp fields changes the file.
    header.stampYear = 2025;
    header.stampMonth = 12;
    header.stampDay = 31;
    header.stampHour = 23;
    header.stampMinute = 59;
    header.stampSecond = 58;
    header.formatRevision = 2;
}

// The calls list the nodes in preorder, and each parent's count must match what follows it. The 9
// fields are sc, uc, ul, sq, fl, en, bf, un and arr; a and r belong to the union, and the unnamed
// scalar is the array's element.
TypeDefinition EveryShape(uint8_t v) {
    TypeDefinition def(v);
    def.Struct("every", 9, NodeInfo(1, 2, 3, 4, 5, 6))
        .Scalar("sc", VEMO_TYPE_SIGNED_CHAR, Bounds(-100, 100))
        .Scalar("uc", VEMO_TYPE_UNSIGNED_CHAR, Bounds(1, 250).Invalid(255))
        .Scalar("ul", VEMO_TYPE_UNSIGNED_LONG, Bounds(0, 60000, 0x07).Factors(3, 4, 5))
        .Scalar("sq", VEMO_TYPE_SIGNED_QUAD, Flags(0x90))
        .Scalar("fl", VEMO_TYPE_FLOAT, Bounds(-1.5, 2.25))
        .Enum("en", 2, 513, Bounds(-1, 6))
        .Bitfield("bf", true, 3, 4, Bounds(-8, 7))
        .Union("un", 2)
        .Scalar("a", VEMO_TYPE_UNSIGNED_SHORT, Flags(0x48))
        .Reference("r", 0, 1, 2)
        .Array("arr", 4)
        .Scalar("", VEMO_TYPE_SIGNED_LONG, Bounds(-300, 300));
    return def;
}

}  // namespace

Bytes TypeFileAt(uint8_t v) {
    TypeFileContent content;
    content.formatVersion = v;
    content.userSet = true;
    content.infoWords1 = {1, 2, 3, 4, 5, 6, 7};
    content.infoWords2 = {8, 9, 10, 11, 12, 13, 65535};
    StoredTypeRecord every(EveryShape(v).Data());
    // Set only from version 3 on; below that the record keeps 0.
    every.obsolete = v >= 3 ? 1 : 0;
    content.nvts.push_back(every);
    content.nvts.push_back(std::nullopt);
    // The upper bound of 4000000000 is beyond the signed 32-bit maximum of 2147483647.
    StoredTypeRecord quad(
        TypeDefinition(v).Scalar("quad", VEMO_TYPE_UNSIGNED_QUAD, Bounds(0, 4000000000.0)).Data());
    // Differs from the record's place, which is third in the list after an empty entry.
    quad.entryNumber = 9;
    quad.inNameIndex = v < 4;
    content.nvts.push_back(quad);
    content.nvts.push_back(StoredTypeRecord(
        TypeDefinition(v).Scalar("dbl", VEMO_TYPE_DOUBLE_FLOAT, Bounds(-0.125, 1e300)).Data()));
    // The middle byte pair, high byte first, is 0x1770 = 6000, the upper bound declared for the
    // type.
    content.cpts.push_back(StoredTypeRecord(
        TypeDefinition(v).Scalar("limit", VEMO_TYPE_UNSIGNED_LONG, Bounds(0, 6000)).Data(),
        CptValueBlock(0x83, {{0x00, 0x01}, {0x17, 0x70}, {0x00, 0x02}})));
    content.cpts.push_back(std::nullopt);
    content.enumSets.push_back(
        StoredEnumSet("mode_t", "Mode_T.htm", {{0, "OFF"}, {1, "ON", 4, 0x010203}, {255, "NUL"}}));
    content.enumSets.push_back(std::nullopt);
    StoredEnumSet hidden("hidden_t", "hidden.htm", {{3, "THREE"}});
    hidden.setNumber = 7;
    hidden.indexed = v < 4;
    content.enumSets.push_back(hidden);
    content.unsortedNameIndex = true;
    TypeFileWriter writer(content);
    // Program ID and scope are set on the header here, whereas the profile and language builders
    // set them in their descriptions.
    FillHeader(writer.Image().Header());
    writer.Image().Header().programId = kDevice;
    writer.Image().Header().scope = 3;
    return writer.Build();
}

Bytes FptFileAt(uint8_t v) {
    FptFile file;
    file.formatVersion = v;
    file.scope = 4;
    file.programId = kDevice;
    file.infoWords1 = {7, 6, 5, 4, 3, 2, 1};
    FptProfile sensor;
    sensor.key = 1040;
    sensor.name = "sensor";
    // The conditions add up by version: at version 3 the profile is obsolete and inherits and its
    // members have numbers, but the array details stay 0 until version 4.
    sensor.obsolete = v >= 2 ? 1 : 0;
    sensor.inherit = v >= 3 ? 1 : 0;
    sensor.info = {1, 0x10, 2, 0x20};
    sensor.tailByte = 5;
    FptNvMember nv;
    nv.name = "nvoTemp";
    nv.memberNumber = v >= 3 ? 4 : 0;
    nv.leadByte = 1;
    nv.attributeByte = 2;
    nv.attributeValue = 300;
    nv.memberFlags = 0x03;
    nv.valueLength = 2;
    // Values that are present have exactly valueLength bytes, here 2; the third is left empty.
    nv.values = {Bytes{1, 2}, Bytes{3, 4}, Bytes{}};
    sensor.nvMembers = {nv, nv};
    sensor.nvCount2 = 1;
    FptCpMember cp;
    cp.name = "nciLimit";
    cp.attributeWord = 9;
    cp.memberNumber = v >= 3 ? 2 : 0;
    cp.arrayDetail1 = v >= 4 ? 3 : 0;
    cp.arrayDetail2 = v >= 4 ? 1 : 0;
    cp.valueFlags = 0x0C;
    cp.valueLength = 1;
    cp.values = {Bytes{7}, Bytes{}, Bytes{}, Bytes{8}};
    sensor.cpMembers = {cp};
    file.entries.push_back(sensor);
    file.entries.push_back(std::nullopt);
    FptProfile node;
    node.key = 0;
    node.name = "node";
    node.entryNumber = 12;
    node.indexed = v < 4;
    file.entries.push_back(node);
    // In entry order neither the keys 1040, 0, 8060 nor the names sensor, node, alpha ascend, so
    // entry order cannot pass for sorted order.
    FptProfile last;
    last.key = 8060;
    last.name = "alpha";
    file.entries.push_back(last);
    FileImage image = BuildFptImage(file);
    FillHeader(image.Header());
    return image.Build();
}

Bytes LanguageFileAt(uint8_t v) {
    LanguageFile file;
    file.formatVersion = v;
    file.userSet = true;
    // The bytes are the ASCII letters "deu" and a zero, as in the language table below.
    file.locale = 0x64657500;
    file.programId = kDevice;
    file.scope = 3;
    file.extraField = v >= 3 ? 0x00ABCD : 0;
    // Empty entries stand both between texts and at the end of the list. "Bel\xFC" is cut before
    // the "f", which is a hex digit too.
    file.strings = {Text("Temperatur"),
                    EmptyString(),
                    Text("Bel\xFC"
                         "ftung"),
                    Text("", 0),
                    Text("Wide", 2),
                    EmptyString()};
    FileImage image = LanguageImage(file);
    FillHeader(image.Header());
    return image.Build();
}

Bytes CatalogAt(uint8_t v) {
    CatalogDescription catalog;
    catalog.formatVersion = v;
    catalog.stale = true;
    catalog.directories = {"res/", "res/user/"};
    CatalogFileEntry type;
    type.kind = VEMO_FILE_TYPE;
    type.path = "res/STANDARD.TYP";
    CatalogFileEntry language;
    language.kind = VEMO_FILE_LANGUAGE;
    language.locale = 0x656E7500;
    language.dataVersionMajor = 2;
    language.dataVersionMinor = 5;
    language.path = "res/STANDARD.ENU";
    CatalogFileEntry format;
    format.kind = VEMO_FILE_FORMAT;
    format.scope = 3;
    format.programIdTemplate = kDevice;
    // Directories count from 1, so 2 is "res/user/", the folder in this entry's path.
    format.directoryNumber = 2;
    format.path = "res/user/DEVICE.FMT";
    catalog.files = {type, language, format};
    catalog.freeSpace = 16;
    catalog.unreferencedBytes = 5;
    FileImage image = CatalogImage(catalog);
    FillHeader(image.Header());
    return image.Build();
}

std::string FormatFileText() {
    FormatHeaderSpec fields;
    fields.programTemplate = kDevice;
    fields.scope = 3;
    fields.layout = FormatLayout::Commented;
    fields.crLineEnds = true;
    fields.body = "zone#SI \"zone %d\"\r\n";
    return vemo_writer::FormatFileText(fields);
}

std::string LanguageTableText() {
    // The qualifier is needed: the bare name would find this function itself, which takes no
    // arguments.
    return vemo_writer::LanguageTableText(
        {{"enu", 3, 0x656E7500, 0x409}, {"deu", 4, 0x64657500, 0x407}});
}

std::string VemoProgram() {
    return VEMO_PROGRAM;
}

vemo_testing::ProgramRun Vemo(const std::vector<std::string>& arguments) {
    return vemo_testing::RunProgram(VemoProgram(), arguments);
}

std::string CatalogDescriptionText() {
    return R"({
      "version": 1, "kind": "catalog", "header": {"format_version": 2},
      "directories": ["/res/"],
      "files": [{"kind": "type", "scope": 0, "program_id_template": "0000000000000000",
                 "directory": 1, "data_version": [1, 0], "path": "STANDARD.TYP"}]
    })";
}

std::string SamplesDirectory() {
    return VEMO_SAMPLES;
}

void CopySamples(const std::string& to) {
    namespace fs = std::filesystem;
    // Without an overwrite option the copy throws if a file of the same name is already in the
    // target.
    fs::copy(SamplesDirectory(), to, fs::copy_options::recursive);
    std::vector<fs::path> catalogs;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(to))
        if (entry.path().filename() == "VEMO.CAT") catalogs.push_back(entry.path());
    // Removal waits until the walk is over, since deleting entries during it leaves open what the
    // iterator still reports.
    for (const fs::path& catalog : catalogs) fs::remove(catalog);
}

std::string SourceDirectory() {
    return VEMO_SOURCE_DIR;
}

}  // namespace vemo_test
