// The configuration store: a registry file in the .reg text format, read only. The file is
// named by the environment variable VEMO32R_REGISTRY, else /etc/vemo32r/registry.reg.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "vemo32r.h"

namespace platform {

enum class RegistryRoot { ClassesRoot, LocalMachine };

// An open key: its text values by lower-cased name; the default value has the empty name.
struct RegistryKey {
    std::map<std::string, std::string> values;
};

// The path of the registry file now in force.
std::string RegistryFilePath();

// Opens a key of the registry file. Key paths compare without regard to case. Empty when the
// file or the key does not exist.
std::optional<RegistryKey> OpenRegistryKey(RegistryRoot root, const std::string& subKey);

// The text value of an open key; null valueName reads the default value. Names compare
// without regard to case. Empty when the key has no such text value.
std::optional<std::string> QueryRegistryValue(const RegistryKey& key, const char* valueName);

}  // namespace platform

// Reads one text value into buffer. size is the capacity in and the bytes stored out, the NUL
// included. Without buffer or size, only checks that the key can be opened. VEMO_ERR_SYSTEM
// when the key cannot be opened or the value cannot be read or does not fit.
VemoStatus ReadRegistryString(platform::RegistryRoot root, const char* subKey,
                              const char* valueName, char* buffer, uint32_t* size);
