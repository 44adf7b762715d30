// Registry files for the tests: the configuration store the library reads is the .reg file
// named by VEMO32R_REGISTRY, so a test writes one and points the variable at it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vemo_testing {

// The banner that opens a registry file.
constexpr std::string_view kRegistryBanner = "Windows Registry Editor Version 5.00";

// A text as a quoted .reg string: backslashes and quotes escaped.
std::string RegistryQuoted(std::string_view text);

// Writes text as the registry file at path and points VEMO32R_REGISTRY at it; the variable's
// earlier value comes back when the object goes. Without a text, no file is written.
class ScopedRegistry {
  public:
    ScopedRegistry(const std::string& path, std::string_view text);
    explicit ScopedRegistry(const std::string& path);
    ~ScopedRegistry();
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

  private:
    std::optional<std::string> previous_;
};

// A registry file that names the component beside the language table and the installation
// directory, as an installation would have it.
std::string InstallationRegistry(std::string_view componentPath, std::string_view installPath);

}  // namespace vemo_testing
