// Where the tests' fixtures go: a fresh directory, removed with all it holds.
#pragma once

#include <string>
#include <string_view>

namespace vemo_testing {

// A fresh directory under the system's temporary directory, removed with all it holds.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const;  // Path() + "/" + name

  private:
    std::string path_;
};

}  // namespace vemo_testing
