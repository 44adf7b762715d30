// The strings of a language file: checking an index, finding a free one, and fetching a text
// or the placeholder of an empty entry.
#include <cstring>
#include <string>

#include "fileio/field_reader.h"
#include "fileio/index_entries.h"
#include "strings/language_file.h"

namespace {

// Fixed part of a string record: 3 bytes not read, the 16-bit length L, 2 bytes not used and
// the text form byte. L counts the bytes after the length field: 3 of them, then the text.
constexpr uint32_t kRecordFixedSize = 8;
constexpr uint32_t kLengthFieldEnd = 5;
constexpr uint16_t kLengthBeforeText = 3;

// True when count bytes from offset lie inside the file.
bool InsideFile(const FileInfo& record, uint64_t offset, uint64_t count) {
    return offset + count <= record.window->length;
}

// The text an empty entry is answered with when empty entries are not reported: "empty", the
// index and "~". No stored text can be mistaken for it by the mark at its end.
std::string EmptyEntryPlaceholder(uint32_t index) {
    return EmptyEntryName("", index);
}

VemoStatus CopyPlaceholder(uint32_t index, char* buffer, uint16_t* length) {
    const std::string text = EmptyEntryPlaceholder(index);
    const uint16_t capacity = *length;
    *length = static_cast<uint16_t>(text.size());
    if (text.size() < capacity) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return VEMO_OK;
    }
    std::memcpy(buffer, text.data(), capacity - 1u);
    buffer[capacity - 1] = '\0';
    return VEMO_ERR_TRUNCATED;
}

}  // namespace

VemoStatus ReadStringRecord(FileInfo& record, uint32_t recordOffset, uint16_t* textLength) {
    if (recordOffset == 0) return VEMO_ERR_INTERNAL;
    // Records are checked against the file before anything is read, so a damaged offset or
    // length never reads past the end and never spoils the file for its other strings.
    if (!InsideFile(record, recordOffset, kRecordFixedSize)) return VEMO_ERR_SYSTEM;
    uint16_t recordLength = 0;
    uint16_t unused = 0;
    uint8_t textForm = 0;
    FieldReader in(record);
    in.Seek(recordOffset + 3).U16(&recordLength).U16(&unused).U8(&textForm);
    if (in.status() != VEMO_OK) return in.status();
    if (textForm != 0) return VEMO_ERR_UNIMPLEMENTED;  // only single-byte text is supported
    if (recordLength < kLengthBeforeText ||
        !InsideFile(record, uint64_t{recordOffset} + kLengthFieldEnd, recordLength)) {
        return VEMO_ERR_SYSTEM;
    }
    if (textLength != nullptr) *textLength = recordLength - kLengthBeforeText;
    return VEMO_OK;
}

VemoStatus ValidateResourceString(FileInfo& record, uint32_t index) {
    const LanguageExtension& language = LanguageOf(record);
    return CheckIndexEntry(language.stringOffsets, language.stringCount, index);
}

VemoStatus FindEmptyResourceString(FileInfo& record, uint32_t* index) {
    const LanguageExtension& language = LanguageOf(record);
    *index = FirstFreeIndexEntry(language.stringOffsets, language.stringCount);
    if (*index == 0) return VEMO_ERR_INTERNAL;
    return *index <= kMaxStringCount ? VEMO_OK : VEMO_ERR_NOT_FOUND;
}

VemoStatus GetResourceString(FileInfo& record, uint32_t index, char* buffer, uint16_t* length) {
    VemoStatus status = ValidateResourceString(record, index);
    if (status != VEMO_OK && status != VEMO_ERR_EMPTY_RECORD) return status;
    // A capacity of 0 leaves no room even for the NUL.
    if (buffer == nullptr || length == nullptr || *length == 0) return VEMO_ERR_PARAMETER;
    if (status == VEMO_ERR_EMPTY_RECORD) {
        if (record.emptyEntriesEnabled) return VEMO_ERR_EMPTY_RECORD;
        return CopyPlaceholder(index, buffer, length);
    }
    uint16_t textLength = 0;
    status = ReadStringRecord(record, LanguageOf(record).stringOffsets[index], &textLength);
    if (status != VEMO_OK) return status;
    const uint16_t capacity = *length;
    if (capacity >= textLength) {
        if (textLength > 0) status = CodecRead(record, buffer, textLength);
        if (status != VEMO_OK) return status;
        // The stored NUL ends the text; the last byte delivered is made one in any case so
        // that a damaged record still leaves a terminated text.
        buffer[textLength > 0 ? textLength - 1 : 0] = '\0';
        *length = textLength;
        return VEMO_OK;
    }
    status = CodecRead(record, buffer, capacity - 1u);
    if (status != VEMO_OK) return status;
    buffer[capacity - 1] = '\0';
    return VEMO_ERR_TRUNCATED;
}
