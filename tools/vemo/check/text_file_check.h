// Checking the two kinds of text file through the library's own readers: a format file's
// header through the scan a catalog makes when it adds one, a language table through the
// table reader. The library has no other entry point for either.
#pragma once

#include <vemo32r.h>

#include <string>

#include "tools/vemo/base/library.h"

namespace vemo {

// Scans format files by adding them to a scratch catalog in a temporary directory, made on
// first use and removed with this record.
class FormatScanner {
  public:
    FormatScanner() = default;
    ~FormatScanner();
    FormatScanner(const FormatScanner&) = delete;
    FormatScanner& operator=(const FormatScanner&) = delete;

    // "" when the header of the format file at `path` parses; else what is wrong.
    std::string Problem(const std::string& path);

  private:
    std::string directory_;
    Catalog catalog_;
};

// "" when the language table at `path` (a file named tessel32.inf) reads and every language
// in it does; else what is wrong.
std::string LanguageTableProblem(const std::string& path);

}  // namespace vemo
