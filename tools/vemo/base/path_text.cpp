// Paths in JSON.
#include "path_text.h"

#include <cstdint>

namespace vemo {

namespace {

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when there is none.
size_t Utf8SequenceLength(std::string_view bytes) {
    // `bytes` must not be empty, which both calling loops ensure. The unsigned cast keeps the
    // range comparisons below from seeing negative values.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // A sequence cut off by the end of the text counts as invalid. This also guarantees that
    // byte(1) exists in the checks after the loop, whose leads all need at least three bytes.
    if (length == 0 || length > bytes.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and code points above U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F)) {
        return 0;
    }
    return length;
}

std::string ReadableUtf8(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        size_t length = Utf8SequenceLength(bytes);
        if (length == 0) {
            text += "\xEF\xBF\xBD";  // U+FFFD
            // Skipping a single byte lets decoding resume at the next possible lead. A truncated
            // E2 82 therefore becomes two replacement characters, as 82 cannot start a sequence
            // either.
            length = 1;
        } else {
            text.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    return text;
}

}  // namespace

// Empty text is valid.
bool IsValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        size_t length = Utf8SequenceLength(bytes);
        if (length == 0) return false;
        bytes.remove_prefix(length);
    }
    return true;
}

void SetPathJson(Json& object, const std::string& key, std::string_view path) {
    if (IsValidUtf8(path)) {
        object[key] = std::string(path);
        return;
    }
    // The readable form loses the bad bytes, so the extra "_hex" field carries the exact path:
    // bytes 61 FF give "61FF". Its presence also tells a reader that the plain field is not exact.
    object[key] = ReadableUtf8(path);
    object[key + "_hex"] = Hex(reinterpret_cast<const uint8_t*>(path.data()), path.size());
}

}  // namespace vemo
