/*
 * Reads a stream line by line into the caller's buffer, turning CR LF into LF and keeping a lone
 * CR. A result of 0 can mean end of file or an error, so callers must check failed, which is set
 * here but never cleared.
 */
#include "platform/text_file.h"

#include "platform/file.h"
#include "platform/system_failure.h"

namespace platform {

void TextFileCloser::operator()(std::FILE* stream) const {
    ReleaseFile(stream);
}

TextFile OpenTextFile(const char* path) {
    return TextFile(OpenFile(path, "rb"));
}

size_t ReadTextLine(std::FILE* stream, std::span<char> buffer, bool* failed) {
    if (buffer.empty()) return 0;
    if (FaultFires(FaultKind::TextRead)) {
        *failed = true;
        return 0;
    }
    size_t count = 0;
    // One place stays free for the NUL: a 4-byte buffer takes 3 characters, and the next call
    // continues a longer line.
    while (count + 1 < buffer.size()) {
        int c = std::fgetc(stream);
        if (c == EOF) break;
        if (c == '\r') {
            int following = std::fgetc(stream);
            if (following == '\n') {
                c = '\n';
            } else if (following != EOF) {
                std::ungetc(following, stream);
            }
        }
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[count] = '\0';
    if (std::ferror(stream)) {
        *failed = true;
        NoteFailure();
        return 0;
    }
    return count;
}

}  // namespace platform
