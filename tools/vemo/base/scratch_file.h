// A file in the temporary directory holding given bytes, for reading them with the library;
// removed when it goes out of scope.
#pragma once

#include <string>

#include "writer/file_writer.h"

namespace vemo {

class ScratchFile {
  public:
    explicit ScratchFile(const vemo_writer::Bytes& bytes);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    // Empty when the file could not be written.
    const std::string& Path() const { return path_; }

  private:
    void Remove();
    std::string path_;
};

}  // namespace vemo
