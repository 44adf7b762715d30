/*
 * Joins the pieces from ReadTextLine into whole lines; a line is read up to its line feed even
 * when only its start is kept.
 */
#include "platform/text_lines.h"

#include <array>

namespace platform {

TextLineReader::TextLineReader(const std::string& path) : stream_(OpenTextFile(path.c_str())) {}

bool TextLineReader::ReadLine(std::string* line, size_t maxLength) {
    line->clear();
    if (!stream_) return false;
    std::array<char, 256> piece;
    bool readAny = false;
    while (size_t count = ReadTextLine(stream_.get(), piece, &failed_)) {
        readAny = true;
        bool ends = piece[count - 1] == '\n';
        // With maxLength 300, pieces of 255 and 100 characters add 255 and 45.
        size_t keep =
            std::min(count - (ends ? 1 : 0), maxLength - std::min(maxLength, line->size()));
        line->append(piece.data(), keep);
        if (ends) break;
    }
    return readAny && !failed_;
}

}  // namespace platform
