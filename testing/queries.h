// The queries the damage sweep and the fuzz drivers run over every damaged file that opens,
// and the one check every call must pass: its status is one the library defines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/valid_files.h"
#include "vemo32r.h"

namespace sweep {

// Checks the status of every call; failures name the damaged variant and the call.
class Checker {
  public:
    void SetContext(std::string context) { context_ = std::move(context); }
    VemoStatus operator()(VemoStatus status, const char* call);
    void Fail(const std::string& what);
    size_t Failures() const { return failures_; }

  private:
    std::string context_;
    size_t failures_ = 0;
};

// 0, every entry from 1 to count, count + 1, and 0xFFFF.
std::vector<uint32_t> EntryNumbers(uint32_t count);
// The same for long lists that a query walks up to the position it wants: every position up
// to 16, then every seventh, and the last two.
std::vector<uint32_t> SampledPositions(uint32_t count);

// Walks a tree through every node (arrays not expanded, then a bounded expanded walk), reads
// every detail, searches each member name as a path; adds the root's name to rootName.
void WalkTree(TypeTreeHandle tree, Checker& check, std::vector<std::string>* rootName = nullptr);
// One walk over every node with every detail read.
void ReadAllNodes(TypeTreeHandle tree, Checker& check);

// Queries every open file answers: header texts, versions, both CRCs.
void QueryHeader(FileInfoHandle file, Checker& check);

// With again set, the entries are queried once more with empty entries reported (and, in a
// type file, the extended codes declared).
void QueryTypeFile(FileInfoHandle file, const Lookups& lookups, bool again, Checker& check);
void QueryFptFile(FileInfoHandle file, const Lookups& lookups, bool again, Checker& check);
void QueryLanguageFile(FileInfoHandle file, Checker& check);
void QueryCatalog(FileInfoHandle catalog, const Lookups& lookups, Checker& check);
// The language table in tableDirectory; language names come through the catalog of
// catalogDirectory.
VemoStatus QueryLanguageTable(const std::string& tableDirectory,
                              const std::string& catalogDirectory, const Lookups& lookups,
                              Checker& check);

}  // namespace sweep
