// Shared fixture of the catalog tests: a temporary resource tree, resource files of every kind
// written into it, and short forms of the catalog calls.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/locales.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/catalog_writer.h"
#include "writer/file_writer.h"
#include "writer/format_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"

namespace catalog_test {

using ProgramId = std::array<uint8_t, 8>;

// What a resource file written by the fixture carries.
struct ResourceSpec {
    uint8_t scope = 0;
    ProgramId programId{};
    uint16_t dataVersionMajor = 1;
    uint8_t dataVersionMinor = 0;
    uint32_t locale = vemo_testing::kEnglish;  // language files only
    uint8_t formatVersion = 0;                 // 0: the kind's usual version
};

// A file entry as VemoCatalogGetFile reports it.
struct Entry {
    uint8_t scope = 0;
    ProgramId programIdTemplate{};
    uint16_t directoryNumber = 0;
    uint16_t dataVersionMajor = 0;
    uint8_t dataVersionMinor = 0;
    uint32_t locale = 0;
    std::string path;
};

class CatalogTest : public ::testing::Test {
  protected:
    void TearDown() override;

    // A subdirectory of the temporary tree (created), with a trailing "/".
    std::string Dir(const std::string& name) const;
    std::string Root() const { return temp_.Path() + "/"; }

    // Resource files of every kind; each returns the file's path.
    std::string WriteLanguage(const std::string& path, const ResourceSpec& described = {}) const;
    std::string WriteType(const std::string& path, const ResourceSpec& described = {}) const;
    std::string WriteFpt(const std::string& path, const ResourceSpec& described = {}) const;
    std::string WriteFormat(const std::string& path, const ResourceSpec& described = {}) const;
    std::string WriteText(const std::string& path, const std::string& text) const;

    // Opens the catalog of a directory and remembers the handle for TearDown.
    VemoStatus Open(const std::string& directory, bool readOnly, FileInfoHandle* handle);
    FileInfoHandle OpenOk(const std::string& directory, bool readOnly);
    // Closes a handle opened through Open, and forgets it.
    VemoStatus Close(FileInfoHandle handle);

    std::array<uint16_t, 5> Counts(FileInfoHandle handle) const;
    uint32_t Stale(FileInfoHandle handle) const;
    std::vector<std::string> Directories(FileInfoHandle handle) const;
    std::vector<Entry> Files(FileInfoHandle handle, uint32_t kind) const;
    std::vector<std::string> FilePaths(FileInfoHandle handle, uint32_t kind) const;

    vemo_testing::TempDir temp_;
    std::vector<FileInfoHandle> open_;
};

// Reads a big-endian integer of the given width from bytes.
uint32_t BigEndian(const vemo_writer::Bytes& bytes, size_t offset, size_t width);

}  // namespace catalog_test
