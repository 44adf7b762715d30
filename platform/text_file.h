// Text files read line by line, with line ends of carriage return and line feed delivered as a
// single line feed.
#pragma once

#include <cstdio>
#include <memory>
#include <span>

namespace platform {

struct TextFileCloser {
    void operator()(std::FILE* stream) const;
};
using TextFile = std::unique_ptr<std::FILE, TextFileCloser>;

// Opens the regular file at path for reading; null when it cannot be opened.
TextFile OpenTextFile(const char* path);

// Reads the next piece of a line into buffer: characters up to and including the next line
// feed, at most buffer.size() - 1 of them, followed by a NUL. Returns the number of characters
// read; 0 at the end of the file or on a read error, which sets failed.
size_t ReadTextLine(std::FILE* stream, std::span<char> buffer, bool* failed);

}  // namespace platform
