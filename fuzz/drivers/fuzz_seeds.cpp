/*
 * Generates the named starting inputs for each input kind. SeedsFor picks the list by kind and
 * joins small valid files, built from sweep cases, with larger ones assembled by the Large
 * functions through the project's writers. The builders here draw only on constants and loop
 * counters, not on random data or the clock. Recipes depend on that: they pick a seed by name and
 * then cut or patch it at fixed offsets, so renaming a seed or changing its content can break them
 * or change what they test.
 */
#include "fuzz/drivers/fuzz_seeds.h"

#include <string>
#include <string_view>

#include "testing/registry_writer.h"
#include "testing/valid_files.h"
#include "vemo32r.h"
#include "writer/catalog_writer.h"
#include "writer/format_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_table_writer.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

namespace fuzz {

namespace {

using namespace vemo_writer;
using namespace vemo_testing;
using sweep::SweepCase;
using sweep::SweepKind;

// Large seeds hold this many records, each a few hundred bytes.
constexpr size_t kLargeRecords = 300;

Bytes Pattern(size_t size, uint8_t first) {
    Bytes bytes(size);
    // The cast wraps modulo 256: with first = 3, byte 36 is 3 + 252 = 255 and byte 37 is 262 - 256
    // = 6. Different first values give arrays that can be told apart.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(first + i * 7);
    return bytes;
}

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::vector<Seed> ValidSeeds(std::initializer_list<SweepCase> cases) {
    std::vector<Seed> seeds;
    // The case's label becomes the seed's name, the one a recipe's seed line must use.
    for (const SweepCase& c : cases) seeds.push_back({c.label, sweep::BuildValidFile(c).bytes});
    return seeds;
}

// Stores 300 NVTs and 300 CPTs, pairing them under the names "big0" to "big299". The CPT values
// alone take 300 * 4 * 60 = 72000 bytes, which carries the file past 64 KiB. The definitions are
// created with the same number as the file's format version, 5; keep the two in step.
Bytes LargeTypeFile() {
    TypeFileContent content;
    content.formatVersion = 5;
    for (size_t n = 0; n < kLargeRecords; ++n) {
        const std::string name = "big" + std::to_string(n);
        TypeDefinition nvt(5);
        nvt.Struct(name, 2)
            .Scalar("a", VEMO_TYPE_UNSIGNED_SHORT, Bounds(0, 1000))
            .Array("v", 8)
            .Scalar("", VEMO_TYPE_FLOAT, Bounds(-1, 1));
        content.nvts.push_back(StoredTypeRecord(nvt.Data()));
        TypeDefinition cpt(5);
        cpt.Struct(name, 1).Array("bytes", 60).Scalar("", VEMO_TYPE_UNSIGNED_CHAR);
        std::vector<Bytes> values;
        // Each of the four value arrays is 60 bytes long, matching the 60 unsigned chars of the
        // structure above, and starts with its own index so that no two are equal.
        for (uint8_t i = 0; i < 4; ++i) values.push_back(Pattern(60, i));
        content.cpts.push_back(StoredTypeRecord(cpt.Data(), CptValueBlock(0x0B, values)));
    }
    std::vector<StoredEnumMember> members;
    // The member value is stored in one byte, so a count above 256 would wrap and produce
    // duplicates; 200 stays below that.
    for (size_t n = 0; n < 200; ++n) {
        members.emplace_back(static_cast<uint8_t>(n), "value" + std::to_string(n));
    }
    content.enumSets.push_back(StoredEnumSet("many", "many.enu", members));
    return TypeFileWriter(content).Build();
}

// Found by the fuzzer: a CPT whose tree is a reference, which a graft replaces by an NVT larger
// than the reference, so that the root grows beyond the CPT's value arrays.
Bytes CptWithReference() {
    TypeFileContent content;
    content.formatVersion = 3;
    TypeDefinition wide(3);
    wide.Struct("wide", 1).Array("bytes", 6).Scalar("", VEMO_TYPE_UNSIGNED_CHAR);
    content.nvts.push_back(StoredTypeRecord(wide.Data()));
    TypeDefinition cpt(3);
    cpt.Reference("whole", 0, 1, 1);
    // The arrays hold one byte each while the NVT "wide" holds six, and this mismatch is the point
    // of the seed. Making the arrays longer would lose the case.
    std::vector<Bytes> values;
    for (uint8_t i = 0; i < 4; ++i) values.push_back(Pattern(1, i));
    content.cpts.push_back(StoredTypeRecord(cpt.Data(), CptValueBlock(0x0B, values)));
    return TypeFileWriter(content).Build();
}

Bytes LargeFptFile() {
    FptFile file;
    // 300 / 4 gives 75 profiles with keys 100 to 174. Each has four network and four configuration
    // members, 600 in all.
    for (size_t n = 0; n < kLargeRecords / 4; ++n) {
        FptProfile profile;
        profile.key = static_cast<uint16_t>(100 + n);
        profile.name = "Profile" + std::to_string(n);
        for (uint16_t m = 1; m <= 4; ++m) {
            FptNvMember nv;
            nv.name = "nvMember" + std::to_string(m);
            nv.memberNumber = m;
            nv.memberFlags = 0x07;
            nv.valueLength = 40;
            // The pattern's length must equal valueLength, 40, here and for the cp members below.
            // Those start at m + 9 instead of m, so the two sets of values differ within a
            // profile.
            for (Bytes& value : nv.values) value = Pattern(40, static_cast<uint8_t>(m));
            profile.nvMembers.push_back(nv);
            FptCpMember cp;
            cp.name = "cpMember" + std::to_string(m);
            cp.memberNumber = m;
            cp.attributeWord = m;
            cp.valueFlags = 0x0F;
            cp.valueLength = 40;
            for (Bytes& value : cp.values) value = Pattern(40, static_cast<uint8_t>(m + 9));
            profile.cpMembers.push_back(cp);
        }
        file.entries.push_back(profile);
    }
    return BuildFptImage(file).Build();
}

Bytes LargeLanguageFile() {
    LanguageFile file;
    file.formatVersion = 3;
    for (size_t n = 0; n < kLargeRecords; ++n) {
        // Every 17th string, from index 0 on, is empty, so empty and 230-character strings
        // alternate in runs. The long ones need the qualified vemo_writer::Text, because a plain
        // Text would find the helper above, which returns raw bytes.
        file.strings.push_back(n % 17 == 0 ? EmptyString()
                                           : vemo_writer::Text(std::string(230, 'a' + n % 26)));
    }
    return BuildLanguageFile(file);
}

Bytes LargeCatalog() {
    CatalogDescription catalog;
    // Both directories lie on drive "Q:", the prefix the catalog driver requires before it opens a
    // catalog for update. With any other prefix this seed would be tested read-only only.
    catalog.directories = {"Q:\\NOWHERE\\TYPES\\", "Q:\\NOWHERE\\TYPES\\USER\\"};
    for (size_t n = 0; n < kLargeRecords; ++n) {
        CatalogFileEntry entry;
        // Kinds cycle through 2 to 5 and scopes through 0 to 6. As 4 and 7 share no factor, all 28
        // pairs occur within the first 28 entries.
        entry.kind = static_cast<uint8_t>(2 + n % 4);
        entry.scope = static_cast<uint8_t>(n % 7);
        entry.programIdTemplate = {0x80, 0x00, 0x0C, 0x50,
                                   0x3C, 0x03, 0x04, static_cast<uint8_t>(n)};
        // Directory numbers count from 1, so the values 1 and 2 alternate over the two directories
        // above.
        entry.directoryNumber = static_cast<uint16_t>(1 + n % 2);
        entry.locale = entry.kind == 2 ? VEMO_LOCALE_DEFAULT : 0;
        entry.path =
            "Q:\\NOWHERE\\TYPES\\USER\\" + std::string(200, 'A' + n % 26) + std::to_string(n);
        catalog.files.push_back(entry);
    }
    return CatalogImage(catalog).Build();
}

Bytes LargeFormatFile() {
    FormatHeaderSpec described;
    described.programTemplate = {0x80, 0x00, 0x0C, 0x50, 0x3C, 0x03, 0x04, 0x11};
    described.scope = 6;
    // Drops the body a new spec may start with, so that only the generated lines follow the
    // header.
    described.body.clear();
    for (size_t n = 0; n < 2000; ++n)
        described.body += "SNVT_temp" + std::to_string(n) + " \"%d\";\n";
    return Text(FormatFileText(described));
}

Bytes LargeLanguageTable() {
    std::vector<LanguageLine> lines;
    for (size_t n = 0; n < 400; ++n) {
        // The two changing letters make each code unique: n = 0 gives "AXa" and n = 27 gives
        // "BXb". Repeats would begin at 26 * 26 = 676, beyond the 400 lines made here.
        lines.push_back({std::string(1, 'A' + n % 26) + "X" + std::string(1, 'a' + n / 26 % 26),
                         static_cast<int32_t>(n), static_cast<uint32_t>(0x61610000 + n),
                         static_cast<uint32_t>(0x400 + n)});
    }
    return Text(LanguageTableText(lines));
}

// The registry seeds name the scratch directory by a mark the driver replaces.
std::vector<Seed> RegistrySeeds() {
    const std::string installation =
        InstallationRegistry("@SCRATCH@/install/bin/tessel32.dll", "@SCRATCH@/install");
    std::string old = installation;
    // Swaps only the banner at the very start of the text; the rest stays identical to the
    // installation seed, so the two differ in the header alone.
    old.replace(0, kRegistryBanner.size(), "REGEDIT4");
    std::string large = installation;
    for (size_t n = 0; n < 1500; ++n) {
        // Each added section has a comment, a key and a value. In the registry text the value ends
        // with an escaped backslash and an escaped quote before the closing quote, which exercises
        // the unescaping.
        large += "\n; comment " + std::to_string(n) + "\n[HKLM\\Software\\Other" +
                 std::to_string(n) + "]\n\"Value\"=\"" + std::string(20, 'v') + "\\\\\\\"\"\n";
    }
    return {{"installation", Text(installation)}, {"regedit4", Text(old)}, {"large", Text(large)}};
}

// Call sequences for the type tree driver (see type_tree_input.cpp for the call codes).
std::vector<Seed> TypeTreeSeeds() {
    std::vector<Seed> seeds;
    for (uint8_t nvt = 0; nvt < 11; ++nvt) {
        // Decode an NVT, walk it, resolve it, graft another NVT into it, override, walk.
        seeds.push_back(
            {"nvt" + std::to_string(nvt), {11, 0, nvt,  8, 14, 1, 11,   0, 1, 14, 0,  12, 9, 1, 15,
                                           10, 1, 0x41, 2, 1,  2, 0xFF, 0, 0, 0,  15, 4,  5, 20}});
    }
    for (uint8_t cpt = 0; cpt < 8; ++cpt) {
        seeds.push_back({"cpt" + std::to_string(cpt), {11, 1, cpt, 8, 10, 0, 7, 0, 9, 0, 0, 15}});
    }
    // A structure with a scalar and an array of floats, built node by node, then walked.
    Bytes built;
    auto call = [&built](std::initializer_list<uint8_t> bytes) {
        built.insert(built.end(), bytes);
    };
    auto newNode = [&](uint8_t type, std::string_view name) {
        // The name follows its length byte, without a terminator; the one-byte length limits it to
        // 255 characters.
        call({0, type, static_cast<uint8_t>(name.size())});
        built.insert(built.end(), name.begin(), name.end());
        // This is the count-and-value form of insert: it adds fifteen zero bytes, not the bytes 15
        // and 0.
        built.insert(built.end(), 15, 0);  // the three info pairs
    };
    newNode(VEMO_TYPE_STRUCT, "s");
    call({2, 7, 2});  // two members
    newNode(VEMO_TYPE_UNSIGNED_CHAR, "a");
    call({2, 0, 0, 0, 0, 1, 0, 0, 0, 200, 0, 1, 0, 0, 0, 0});  // limits 1 to 200, factors 1, 0, 0
    newNode(VEMO_TYPE_ARRAY, "v");
    call({2, 6, 0, 4});  // four elements
    newNode(VEMO_TYPE_FLOAT, "");
    // The limits are IEEE single-precision floats, high byte first: BF 80 00 00 is -1 and 3F 80 00
    // 00 is 1.
    call({2, 2, 0xBF, 0x80, 0, 0, 0x3F, 0x80, 0, 0});            // limits -1 to 1
    call({4, 8, 6, 0, 4, 'v', '[', '2', ']', 5, 20, 7, 1, 15});  // scan, walk, find, read
    seeds.push_back({"built", built});
    return seeds;
}

}  // namespace

// Names are compared exactly. A name matching no branch goes to ToolSeedsFor in builds with the
// tool and otherwise gives an empty list, so a new input kind needs a branch here as well as an
// entry in the table of inputs.
std::vector<Seed> SeedsFor(std::string_view input) {
    std::vector<Seed> seeds;
    if (input == "type_file") {
        seeds = ValidSeeds({{"Type2", SweepKind::Type, 2},
                            {"Type3", SweepKind::Type, 3},
                            {"Type4User", SweepKind::Type, 4, true},
                            {"Type5", SweepKind::Type, 5}});
        seeds.push_back({"Large", LargeTypeFile()});
        seeds.push_back({"CptWithReference", CptWithReference()});
    } else if (input == "fpt_file") {
        seeds = ValidSeeds({{"Fpt1", SweepKind::Fpt, 1},
                            {"Fpt2", SweepKind::Fpt, 2},
                            {"Fpt3User", SweepKind::Fpt, 3, true},
                            {"Fpt4", SweepKind::Fpt, 4}});
        seeds.push_back({"Large", LargeFptFile()});
    } else if (input == "language_file") {
        seeds = ValidSeeds({{"Language1", SweepKind::Language, 1},
                            {"Language2User", SweepKind::Language, 2, true},
                            {"Language3", SweepKind::Language, 3}});
        seeds.push_back({"Large", LargeLanguageFile()});
    } else if (input == "catalog") {
        seeds =
            ValidSeeds({{"Catalog1", SweepKind::Catalog, 1}, {"Catalog2", SweepKind::Catalog, 2}});
        seeds.push_back({"Large", LargeCatalog()});
    } else if (input == "format_file") {
        seeds = ValidSeeds({{"FormatCommented", SweepKind::Format, 1},
                            {"FormatTokenPerLine", SweepKind::Format, 2}});
        seeds.push_back({"Large", LargeFormatFile()});
    } else if (input == "language_table") {
        seeds = ValidSeeds({{"LanguageTable", SweepKind::LanguageTable, 1}});
        seeds.push_back({"Large", LargeLanguageTable()});
    } else if (input == "registry") {
        seeds = RegistrySeeds();
    } else if (input == "type_tree") {
        seeds = TypeTreeSeeds();
    } else {
#ifdef VEMO32R_FUZZ_TOOLS
        seeds = ToolSeedsFor(input);
#endif
    }
    return seeds;
}

}  // namespace fuzz
