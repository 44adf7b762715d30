// Reading a text file line by line.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace platform {

class TextLineReader {
  public:
    // Opens the file for reading in text mode; each backslash of the path counts as a slash.
    explicit TextLineReader(const std::string& path);

    bool IsOpen() const { return stream_.is_open(); }

    // The next line without its line end ("\n" or "\r\n"), cut to its first maxLength
    // characters (the rest of that line is skipped). False at the end of the file.
    bool ReadLine(std::string* line, size_t maxLength = std::string::npos);

  private:
    std::ifstream stream_;
};

}  // namespace platform
