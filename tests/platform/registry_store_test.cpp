// The configuration store: reading text values from a .reg registry file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/registry_store.h"
#include "testing/registry_writer.h"
#include "testing/temp_dir.h"
#include "writer/file_writer.h"

using namespace vemo_testing;
using namespace vemo_writer;
using platform::RegistryRoot;

namespace {

// Checks how text values are read from a .reg file. A ScopedRegistry names the file the store
// uses, so it has to stay alive while a test reads. ReadRegistryString then looks up a root, a key
// and a value name, where a null name means the key's default value. The fixture's Read turns text
// or status into one string, so a single comparison covers both outcomes.
constexpr const char* kSample = R"(Windows Registry Editor Version 5.00

; installation of the tools
[HKEY_CLASSES_ROOT\CLSID\{5E0D7A21-3B94-4C6F-9A1E-2F6B8C0D4E73}\InprocServer32]
@="C:\\Program Files\\Brevanto\\Tessel32.DLL"
"ThreadingModel"="Apartment"

[HKEY_LOCAL_MACHINE\Software\Brevanto]
"Brevanto Path"="/opt/brevanto"
"Quoted"="say \"hi\" \\ bye"
"Count"=dword:00000010
  ; "Commented"="no"
"Spaced" = "yes"

[HKLM\Software\Empty]

[-HKEY_LOCAL_MACHINE\Software\Gone]
"Lost"="no"

[HKEY_CURRENT_USER\Software\Brevanto]
"Brevanto Path"="wrong root"

[HKEY_LOCAL_MACHINE\Software\Brevanto]
"Later"="merged"
)";

// The test framework builds a new fixture object for each test, so dir_ and the registry file in
// it are not shared between tests.
class RegistryStoreTest : public ::testing::Test {
  protected:
    // Reads a value; the text read, or the status when it fails.
    std::string Read(RegistryRoot root, const char* key, const char* name,
                     uint32_t capacity = 256) {
        // The capacity is what the store is told, not what is really there, so it must stay within
        // these 300 bytes.
        char buffer[300] = {};
        uint32_t size = capacity;
        const VemoStatus status = ReadRegistryString(root, key, name, buffer, &size);
        if (status != VEMO_OK) return "status " + std::to_string(status);
        // On success size comes back as the text length plus the NUL, for example 14 for the 13
        // characters of /opt/brevanto.
        EXPECT_EQ(size, std::string(buffer).size() + 1);
        return buffer;
    }

    TempDir dir_;
};

TEST_F(RegistryStoreTest, ReadsDefaultAndNamedValuesWithEscapes) {
    ScopedRegistry registry(dir_.File("registry.reg"), kSample);
    const char* component = "CLSID\\{5E0D7A21-3B94-4C6F-9A1E-2F6B8C0D4E73}\\InprocServer32";
    // The null name reads the @ line. kSample is a raw string, so the file really holds doubled
    // backslashes, and reading turns each pair into one.
    EXPECT_EQ(Read(RegistryRoot::ClassesRoot, component, nullptr),
              "C:\\Program Files\\Brevanto\\Tessel32.DLL");
    EXPECT_EQ(Read(RegistryRoot::ClassesRoot, component, "threadingmodel"), "Apartment");
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "Software\\Brevanto", "Brevanto Path"),
              "/opt/brevanto");
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "Software\\Brevanto", "Quoted"),
              "say \"hi\" \\ bye");
    // The blanks around the equals sign in the file belong neither to the name nor to the value.
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "Software\\Brevanto", "Spaced"), "yes");
    // Later stands in a second section for the same key. Both sections add to one key, so the
    // values of the first stay readable.
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "Software\\Brevanto", "Later"), "merged");
}

TEST_F(RegistryStoreTest, KeysAndNamesCompareWithoutCase) {
    ScopedRegistry registry(dir_.File("registry.reg"), kSample);
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "SOFTWARE\\brevanto", "BREVANTO PATH"),
              "/opt/brevanto");
    EXPECT_EQ(Read(RegistryRoot::ClassesRoot,
                   "clsid\\{5e0d7a21-3b94-4c6f-9a1e-2f6b8c0d4e73}\\inprocserver32", nullptr),
              "C:\\Program Files\\Brevanto\\Tessel32.DLL");
}

TEST_F(RegistryStoreTest, WhatCannotBeReadIsASystemError) {
    ScopedRegistry registry(dir_.File("registry.reg"), kSample);
    const std::string failed = "status " + std::to_string(VEMO_ERR_SYSTEM);
    struct Case {
        RegistryRoot root;
        const char* key;
        const char* name;
    };
    // The reasons differ but the status is the same, so a caller cannot tell them apart. Lost
    // stands below a header with a leading minus, which deletes a key, so the line gives no value.
    const Case cases[] = {
        {RegistryRoot::LocalMachine, "Software\\Brevanto", "Missing"},
        {RegistryRoot::LocalMachine, "Software\\Brevanto", nullptr},         // no default value
        {RegistryRoot::LocalMachine, "Software\\Brevanto", "Count"},         // not a text
        {RegistryRoot::LocalMachine, "Software\\Brevanto", "Commented"},     // a comment
        {RegistryRoot::LocalMachine, "Software\\Gone", "Lost"},              // deleted key
        {RegistryRoot::ClassesRoot, "Software\\Brevanto", "Brevanto Path"},  // other root
        {RegistryRoot::LocalMachine, "Software\\Nowhere", "Brevanto Path"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.root, c.key, c.name), failed) << c.key << " " << (c.name ? c.name : "@");
    }
}

TEST_F(RegistryStoreTest, KeyWithoutTheValueOpensButTheValueFails) {
    ScopedRegistry registry(dir_.File("registry.reg"), kSample);
    // With name, buffer and size all null the call asks only whether the key exists. Empty has no
    // default value and still succeeds, whereas a null name with a buffer fails on such a key.
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, "Software\\Empty", nullptr, nullptr,
                                 nullptr),
              VEMO_OK);
    char buffer[16];
    uint32_t size = sizeof buffer;
    EXPECT_EQ(
        ReadRegistryString(RegistryRoot::LocalMachine, "Software\\Empty", "Value", buffer, &size),
        VEMO_ERR_SYSTEM);
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, "Software\\Absent", nullptr, nullptr,
                                 nullptr),
              VEMO_ERR_SYSTEM);
}

TEST_F(RegistryStoreTest, ValueMustFitWithItsNul) {
    ScopedRegistry registry(dir_.File("registry.reg"), kSample);
    // The text has 13 characters, so 14 bytes is the smallest capacity that works. One byte less
    // gives an error, not a shortened text.
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "Software\\Brevanto", "Brevanto Path", 14),
              "/opt/brevanto");
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "Software\\Brevanto", "Brevanto Path", 13),
              "status " + std::to_string(VEMO_ERR_SYSTEM));
}

TEST_F(RegistryStoreTest, MissingEmptyOrForeignFilesHoldNoKeys) {
    const std::string path = dir_.File("registry.reg");
    const char* texts[] = {
        "", "\n",
        "[HKEY_LOCAL_MACHINE\\Software\\Brevanto]\n\"Brevanto Path\"=\"/opt\"\n",  // no banner
    };
    for (const char* text : texts) {
        // The object ends with each pass, and the next pass writes its text to the same path.
        ScopedRegistry registry(path, text);
        // Only the key is asked for, so the third text fails because its key was not taken at all,
        // although its lines are well formed.
        EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, "Software\\Brevanto", nullptr,
                                     nullptr, nullptr),
                  VEMO_ERR_SYSTEM)
            << text;
    }
    // Only a path is given, for a file that is not there. It reads like an empty one: no keys and
    // the same status.
    ScopedRegistry missing(dir_.File("absent.reg"));
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, "Software\\Brevanto", nullptr, nullptr,
                                 nullptr),
              VEMO_ERR_SYSTEM);
}

TEST_F(RegistryStoreTest, OlderBannerShortRootsAndWindowsLineEnds) {
    // The lines end in carriage return and line feed. A carriage return kept as part of a key or
    // value would make the reads below fail.
    ScopedRegistry registry(dir_.File("registry.reg"),
                            "REGEDIT4\r\n\r\n[HKCR\\Thing]\r\n@=\"value\"\r\n"
                            "[hkey_local_machine\\Other]\r\n\"A\"=\"b\"\r\n");
    EXPECT_EQ(Read(RegistryRoot::ClassesRoot, "Thing", nullptr), "value");
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "Other", "a"), "b");
}

// The path has to follow the environment at each call: an answer remembered from the first block
// would break the second check.
TEST(RegistryFileTest, NamedByTheEnvironmentElseTheDefault) {
    {
        ScopedRegistry registry("/some/where.reg");
        EXPECT_EQ(platform::RegistryFilePath(), "/some/where.reg");
    }
    const char* saved = std::getenv("VEMO32R_REGISTRY");
    // The text is copied because the pointer from getenv may not survive unsetenv. From here on
    // saved only tells whether the variable was set.
    const std::string previous = saved != nullptr ? saved : "";
    ::unsetenv("VEMO32R_REGISTRY");
    EXPECT_EQ(platform::RegistryFilePath(), "/etc/vemo32r/registry.reg");
    // An unset variable stays unset; writing back the empty copy would instead leave it defined
    // for later tests in this process.
    if (saved != nullptr) ::setenv("VEMO32R_REGISTRY", previous.c_str(), 1);
}

}  // namespace
