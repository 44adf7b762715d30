/*
 * Builds the text of registry files and points VEMO32R_REGISTRY at one for the life of an object.
 * Each object restores the value it found, so nested ones must end in reverse order of creation.
 */
#include "testing/registry_writer.h"

#include <cstdlib>
#include <fstream>

namespace vemo_testing {

std::string RegistryQuoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

ScopedRegistry::ScopedRegistry(const std::string& path, std::string_view text)
    : ScopedRegistry(path) {
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the constructor returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

ScopedRegistry::ScopedRegistry(const std::string& path) {
    // Copied before setenv can invalidate the pointer. An unset variable leaves previous_ without
    // a value, unlike one set to an empty text.
    if (const char* now = std::getenv("VEMO32R_REGISTRY")) previous_ = now;
    ::setenv("VEMO32R_REGISTRY", path.c_str(), 1);
}

ScopedRegistry::~ScopedRegistry() {
    if (previous_) {
        ::setenv("VEMO32R_REGISTRY", previous_->c_str(), 1);
    } else {
        ::unsetenv("VEMO32R_REGISTRY");
    }
}

std::string InstallationRegistry(std::string_view componentPath, std::string_view installPath) {
    std::string text(kRegistryBanner);
    text +=
        "\n\n[HKEY_CLASSES_ROOT\\CLSID\\{5E0D7A21-3B94-4C6F-9A1E-2F6B8C0D4E73}\\InprocServer32]\n";
    text += "@=" + RegistryQuoted(componentPath) + "\n\n";
    text += "[HKEY_LOCAL_MACHINE\\Software\\Brevanto]\n";
    text += "\"Brevanto Path\"=" + RegistryQuoted(installPath) + "\n";
    return text;
}

}  // namespace vemo_testing
