// The sweep's fixture: runs one file (valid or damaged) through every reader of its kind in a
// temporary directory and checks what must hold for any file on a user's disk.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testing/queries.h"
#include "testing/temp_dir.h"
#include "testing/valid_files.h"

namespace sweep {

class DamageSweep : public ::testing::TestWithParam<SweepCase> {
  protected:
    // Opens the file with its kind's opener (a text file: reads it) and runs every query of
    // its kind; returns the status of the open. readAs names another kind whose reader gets
    // the file.
    VemoStatus Run(const std::string& context, const Bytes& bytes, bool verifyCrc,
                   std::optional<SweepKind> readAs = std::nullopt);
    // A resource file in a directory that a new catalog scans; then, for a language file, a
    // string service over that catalog, and for a type file the resolution of references.
    void RunThroughCatalog(const std::string& context, const Bytes& bytes);
    // A catalog opened for update; readable tells whether it opened read-only.
    void RunCatalogUpdate(const std::string& context, const Bytes& bytes, bool readable);

    const SweepFile& Valid() const { return valid_; }
    size_t Failures() const { return check_.Failures(); }

  private:
    VemoStatus OpenAndQuery(SweepKind kind, const std::string& path, bool verifyCrc);
    VemoStatus ScanFormatFile(const std::string& path);
    void RequestStrings(const std::string& directory);
    void ResolveReferences(const std::string& directory, const std::string& path);
    bool NamesOnlyMissingDirectories(const std::string& directory);
    const std::string& NamesDirectory();
    void CheckAfterRun(const std::string& path, const Bytes& bytes);

    vemo_testing::TempDir dir_;
    Checker check_;
    SweepFile valid_ = BuildValidFile(GetParam());
    size_t formatScans_ = 0;
    size_t opened_ = 0;
    std::string namesDirectory_;
};

}  // namespace sweep
