#include "platform/text_lines.h"

#include "platform/path.h"

namespace platform {

TextLineReader::TextLineReader(const std::string& path) {
    stream_.open(SystemPath(path));
}

bool TextLineReader::ReadLine(std::string* line, size_t maxLength) {
    if (!stream_.is_open() || !std::getline(stream_, *line)) return false;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    if (line->size() > maxLength) line->resize(maxLength);
    return true;
}

}  // namespace platform
