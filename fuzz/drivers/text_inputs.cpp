// The text inputs: the language table, and the registry file that names the component beside
// the language table and the installation whose catalog the string service opens.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/drivers/fuzz_inputs.h"
#include "platform/registry_store.h"
#include "testing/locales.h"
#include "testing/registry_writer.h"
#include "writer/language_table_writer.h"
#include "writer/language_writer.h"

namespace fuzz {

namespace {

using sweep::SweepKind;

// The registry inputs write this text where they mean the scratch directory, whose name only
// the running process knows.
constexpr std::string_view kScratchMark = "@SCRATCH@";

// A catalog over a language file that holds the names of the languages, made once.
const std::string& NamesDirectory() {
    static const std::string directory = [] {
        const std::string made = FreshDirectory("names");
        vemo_writer::LanguageFile names;
        for (const char* name : {"English", "Deutsch", "Francais", "Nihongo", "Espanol"}) {
            names.strings.push_back(vemo_writer::Text(name));
        }
        FileInfoHandle catalog = nullptr;
        if (!vemo_writer::WriteLanguageFile(made + "/NAMES.ENU", names) ||
            VemoOpenCatalog(made.c_str(), 0, &catalog) != VEMO_OK ||
            VemoCloseCatalog(catalog) != VEMO_OK) {
            std::abort();
        }
        return made;
    }();
    return directory;
}

// The installation the registry seeds name: a language table beside the component and a
// catalog directory with a language file of the device. Made once; the variable that names
// the registry file is set with it.
void MakeInstallation() {
    static const bool made = [] {
        const std::string install = FreshDirectory("install");
        FreshDirectory("install/bin");
        FreshDirectory("install/TYPES");
        const sweep::Bytes table =
            sweep::BuildValidFile({"table", SweepKind::LanguageTable, 1}).bytes;
        vemo_writer::WriteFileBytes(install + "/bin/tessel32.inf", table);
        const sweep::Bytes strings =
            sweep::BuildValidFile({"language", SweepKind::Language, 3}).bytes;
        vemo_writer::WriteFileBytes(install + "/TYPES/DEVICE.ENU", strings);
        ::setenv("VEMO32R_REGISTRY", (ScratchDirectory() + "/registry.reg").c_str(), 1);
        return true;
    }();
    (void)made;
}

std::string WithScratchDirectory(Input input) {
    std::string text(input.begin(), input.end());
    for (size_t at = 0; (at = text.find(kScratchMark, at)) != std::string::npos;) {
        text.replace(at, kScratchMark.size(), ScratchDirectory());
        at += ScratchDirectory().size();
    }
    return text;
}

// The string service opens (and may create) the catalog of the installation the registry
// names: only inside the scratch directory.
bool InstallationInScratch() {
    char installed[300] = {};
    uint32_t size = sizeof installed;
    if (ReadRegistryString(platform::RegistryRoot::LocalMachine, "Software\\Brevanto",
                           "Brevanto Path", installed, &size) != VEMO_OK) {
        return false;
    }
    const std::string path(installed);
    return path.starts_with(ScratchDirectory() + "/") && path.find("..") == std::string::npos;
}

void RequestStrings(sweep::Checker& check) {
    StringServiceHandle service = nullptr;
    if (check(VemoStartStringService(VEMO_LOCALE_DEFAULT, nullptr, &service),
              "VemoStartStringService") != VEMO_OK) {
        return;
    }
    check(VemoAddStringServiceLocale(service, vemo_testing::kGerman), "VemoAddStringServiceLocale");
    const uint8_t device[8] = {0x80, 0x00, 0x0C, 0x50, 0x3C, 0x03, 0x04, 0x11};
    for (uint32_t index : {0u, 1u, 2u, 5u, 9u}) {
        char text[300] = {};
        uint16_t length = sizeof text;
        check(VemoStringServiceRequest(service, device, 6, index, text, &length),
              "VemoStringServiceRequest");
    }
    check(VemoStopStringService(&service), "VemoStopStringService");
}

}  // namespace

void RunLanguageTable(Input input, sweep::Checker& check) {
    static const sweep::Lookups lookups =
        sweep::BuildValidFile({"table", SweepKind::LanguageTable, 1}).lookups;
    static const std::string directory = FreshDirectory("table");
    WriteInput(directory + "/tessel32.inf", input, check);
    check.SetContext("language table");
    sweep::QueryLanguageTable(directory, NamesDirectory(), lookups, check);
    CheckNothingRegistered(check);
}

void RunRegistry(Input input, sweep::Checker& check) {
    MakeInstallation();
    // Each run starts without the catalog that an earlier string service made.
    std::remove((ScratchDirectory() + "/install/TYPES/VEMO.CAT").c_str());
    const std::string text = WithScratchDirectory(input);
    WriteInput(ScratchDirectory() + "/registry.reg",
               Input(reinterpret_cast<const uint8_t*>(text.data()), text.size()), check);
    check.SetContext("registry file");
    // The language table found through the registered component.
    uint16_t count = 0, key = 0;
    check(VemoGetNumLanguages(nullptr, &count), "VemoGetNumLanguages");
    check(VemoGetLanguageKeyFromLocale("", VEMO_LOCALE_DEFAULT, &key),
          "VemoGetLanguageKeyFromLocale");
    check(VemoGetLanguageKeyFromExtension(nullptr, "DEU", &key), "VemoGetLanguageKeyFromExtension");
    // Each read parses the whole file: a few keys and values are enough.
    const char* const subKeys[] = {"SOFTWARE\\brevanto",
                                   "CLSID\\{5E0D7A21-3B94-4C6F-9A1E-2F6B8C0D4E73}\\"};
    for (const char* name : {"", "brevanto path"}) {
        for (const char* subKey : subKeys) {
            for (auto root :
                 {platform::RegistryRoot::ClassesRoot, platform::RegistryRoot::LocalMachine}) {
                char value[300] = {};
                uint32_t size = name[0] == '\0' ? 4 : sizeof value;
                check(ReadRegistryString(root, subKey, name, value, &size), "ReadRegistryString");
            }
        }
    }
    if (InstallationInScratch()) RequestStrings(check);
    CheckNothingRegistered(check);
}

}  // namespace fuzz
