/*
 * Turns status codes and stored texts into C strings in caller buffers. The length argument goes
 * in as the buffer's capacity including the NUL, and comes back as the bytes used, again with the
 * NUL, when the whole text fitted. Known codes and stored texts share one copy-or-cut path, while
 * unknown codes get a composed text with shorter fallbacks.
 */
#include "core/status_text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUnknownPrefix = "Unknown error code [ZOT#";

// The status code is the index, so the order must not change, and a new text also needs the bounds
// in StatusText moved.
constexpr const char* kStatusTexts[30] = {
    kUnknownPrefix,
    "Parameter error [ZOT#1]",
    "Incorrect file type [ZOT#2]",
    "CRC fails [ZOT#3]",
    "Not found [ZOT#4]",
    "File info handle not valid [ZOT#5]",
    "System error [ZOT#6]",
    "String truncated [ZOT#7]",
    "Stale catalog [ZOT#8]",
    "Data version error [ZOT#9]",
    "Format version not supported [ZOT#10]",
    "New file [ZOT#11]",
    "Write error [ZOT#12]",
    "Modification not permitted [ZOT#13]",
    "File is full [ZOT#14]",
    "Duplicate not permitted [ZOT#15]",
    "File is not a catalog [ZOT#16]",
    "File is not a language resource file [ZOT#17]",
    "File is not a TYPE file [ZOT#18]",
    "File is not a FPT file [ZOT#19]",
    "File is not a format (FMT) file [ZOT#20]",
    "Type tree handle not valid [ZOT#21]",
    "Incomplete file operation or incomplete tree operation [ZOT#22]",
    "Tree construction or tree scan call sequence error [ZOT#23]",
    "Nothing is/was selected [ZOT#24]",
    "No more nodes to scan [ZOT#25]",
    "Internal error [ZOT#26]",
    "Unimplemented feature [ZOT#27]",
    "String service error [ZOT#28]",
    "Empty record condition [ZOT#29]",
};

// Writes the first capacity - 1 characters of text and a NUL. A capacity of 0 writes nothing.
void CopyCut(char* buffer, uint16_t capacity, const char* text) {
    // Without this test capacity - 1u would wrap to a huge count and the copy would overrun the
    // buffer.
    if (capacity == 0) return;
    size_t count = std::min<size_t>(std::strlen(text), capacity - 1u);
    std::memcpy(buffer, text, count);
    buffer[count] = '\0';
}

// Copies the whole text when it fits, else cuts it; the length changes only on full success.
VemoStatus CopyOrCut(char* buffer, uint16_t* length, const char* text) {
    size_t textLength = std::strlen(text);
    // Strictly greater leaves room for the NUL: "Not found [ZOT#4]" has 17 characters, so a
    // capacity of 18 takes it whole, and 17 yields 16 characters and a NUL.
    if (*length > textLength) {
        std::memcpy(buffer, text, textLength + 1);
        *length = static_cast<uint16_t>(textLength + 1);
        return VEMO_OK;
    }
    CopyCut(buffer, *length, text);
    return VEMO_ERR_TRUNCATED;
}

}  // namespace

const char* StatusText(int32_t code) {
    return code >= 1 && code <= 29 ? kStatusTexts[code] : nullptr;
}

VemoStatus RenderStatusText(int32_t code, char* buffer, uint16_t* length) {
    if (buffer == nullptr || length == nullptr) return VEMO_ERR_PARAMETER;
    if (const char* text = StatusText(code)) return CopyOrCut(buffer, length, text);

    // For code 42 the tag is "42]" and the full text has 27 characters, so it needs a capacity of
    // 28. From 9 to 27 the buffer gets "[ZOT#42]", which keeps the number readable, and below 9
    // just the start of the prefix. Both shorter forms report truncation and leave the length
    // alone.
    std::string tag = std::to_string(code) + "]";
    std::string full = std::string(kUnknownPrefix) + tag;
    uint16_t capacity = *length;
    if (capacity > full.size()) return CopyOrCut(buffer, length, full.c_str());
    if (capacity > tag.size() + 5) {
        std::string shortForm = "[ZOT#" + tag;
        std::memcpy(buffer, shortForm.c_str(), shortForm.size() + 1);
        return VEMO_ERR_TRUNCATED;
    }
    CopyCut(buffer, capacity, kUnknownPrefix);
    return VEMO_ERR_TRUNCATED;
}

VemoStatus CopyTextOut(char* buffer, uint16_t* length, const char* text) {
    // Tested before the length, so a caller that skips the text may pass null for both.
    if (buffer == nullptr) return VEMO_OK;
    if (length == nullptr) return VEMO_ERR_PARAMETER;
    return CopyOrCut(buffer, length, text != nullptr ? text : "");
}
