// Reading a text file line by line.
#pragma once

#include <cstddef>
#include <string>

#include "platform/text_file.h"

namespace platform {

class TextLineReader {
  public:
    // Opens the regular file for reading; each backslash of the path counts as a slash.
    explicit TextLineReader(const std::string& path);

    bool IsOpen() const { return stream_ != nullptr; }

    // The next line without its line end ("\n" or "\r\n"), cut to its first maxLength
    // characters (the rest of that line is skipped). False at the end of the file or when
    // reading failed.
    bool ReadLine(std::string* line, size_t maxLength = std::string::npos);

    // True once reading failed: the lines delivered so far may not be all the file holds.
    bool Failed() const { return failed_; }

  private:
    TextFile stream_;
    bool failed_ = false;
};

}  // namespace platform
