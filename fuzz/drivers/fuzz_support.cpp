// The table of inputs, the scratch directory and the checks every driver ends with.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/file_registry.h"
#include "fuzz/drivers/fuzz_inputs.h"
#include "strings/string_service.h"
#include "types/type_tree.h"

namespace fuzz {

namespace {

// The names are keys shared with SeedsFor and with the input lines of recipes, so a rename must be
// made in all three places. The tool's entries exist only in builds that define
// VEMO32R_FUZZ_TOOLS.
constexpr FuzzInput kInputs[] = {
    {"type_file", RunTypeFile},         {"fpt_file", RunFptFile},
    {"language_file", RunLanguageFile}, {"catalog", RunCatalog},
    {"format_file", RunFormatFile},     {"language_table", RunLanguageTable},
    {"registry", RunRegistry},          {"type_tree", RunTypeTreeCalls},
#ifdef VEMO32R_FUZZ_TOOLS
    {"show_type", RunShowType},         {"show_fpt", RunShowFpt},
    {"show_language", RunShowLanguage}, {"show_catalog", RunShowCatalog},
    {"show_text", RunShowText},         {"check", RunCheckCommand},
    {"description", RunDescriptionReader}, {"build", RunBuildCommand},
#endif
};

std::string MakeScratchDirectory() {
    // A memory file system keeps the many small writes of a fuzz run off the disk.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "";
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; otherwise the pattern would start at the root
        // directory.
        base = tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
    }
    std::string pattern = base + "/vemo32r-fuzz-XXXXXX";
    // mkdtemp replaces the X characters in place, so afterwards pattern holds the real path. No
    // driver can work without the directory, hence the abort.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

struct Scratch {
    std::string path = MakeScratchDirectory();
    ~Scratch() {
        // The error_code overload reports failure without throwing a filesystem error, which must
        // not escape a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::span<const FuzzInput> FuzzInputs() {
    return kInputs;
}

const FuzzInput* FindFuzzInput(std::string_view name) {
    for (const FuzzInput& input : kInputs) {
        if (name == input.name) return &input;
    }
    return nullptr;
}

const std::string& ScratchDirectory() {
    // Created on the first call and destroyed at normal process exit, which removes the directory;
    // an abort or crash leaves it behind.
    static const Scratch scratch;
    return scratch.path;
}

std::string FreshDirectory(std::string_view name) {
    const std::string directory = ScratchDirectory() + "/" + std::string(name);
    std::error_code ignored;
    // Whatever an earlier call with the same name left is deleted, so finish with one such
    // directory before asking for it again. A failed removal is ignored, but a failed creation
    // below throws.
    std::filesystem::remove_all(directory, ignored);
    std::filesystem::create_directories(directory);
    return directory;
}

void WriteInput(const std::string& path, Input bytes, sweep::Checker& check) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check that follows also catches late write errors, as
    // well as a failed open.
    out.close();
    if (!out) check.Fail("cannot write " + path);
}

// Call this after the driver has closed everything it opened, since a handle still open would
// count as a leftover.
void CheckNothingRegistered(sweep::Checker& check) {
    if (FileRegistryHead() != nullptr) check.Fail("a file record stays registered");
    if (TypeTreeRegistryHead() != nullptr) check.Fail("a type tree stays registered");
    if (StringServiceRegistryHead() != nullptr) check.Fail("a string service stays registered");
}

}  // namespace fuzz
