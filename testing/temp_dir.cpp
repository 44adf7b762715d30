/*
 * Makes a directory with a unique name, so that tests running side by side do not share files.
 */
#include "testing/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace vemo_testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vemo32r-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real name only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

}  // namespace vemo_testing
