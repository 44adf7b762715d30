// The language file's part of an open-file record: its extension (the locale value and the
// string index) with its accessor, and the string queries on it.
#pragma once

#include <cstdint>

#include "core/file_info.h"
#include "fileio/codec.h"

// Highest string count a language file can hold: the count is stored in 24 bits.
constexpr uint32_t kMaxStringCount = 0xFFFFFF;

// The language file's extension of the record: its locale value and its string index.
// Destroying it (when the record is released) frees the index.
struct LanguageExtension : KindExtension {
    uint32_t locale = 0;
    uint32_t stringCount = 0;   // a 24-bit value
    OffsetTable stringOffsets;  // slot 0 unused; entry n is the offset of string n, 0 if empty

    uint32_t Locale() const override { return locale; }
};

// The record's language extension, created empty on first use.
inline LanguageExtension& LanguageOf(FileInfo& record) {
    return ExtensionOf<LanguageExtension>(record);
}

// Checks the string record at recordOffset and leaves the position at the first byte of its
// text; textLength receives the length of the text with its stored NUL.
VemoStatus ReadStringRecord(FileInfo& record, uint32_t recordOffset, uint16_t* textLength);

// Checks that string index exists and is not empty (VEMO_ERR_EMPTY_RECORD when it is).
VemoStatus ValidateResourceString(FileInfo& record, uint32_t index);

// The index at which a new string could be stored; 0 with VEMO_ERR_INTERNAL when the index
// table is missing.
VemoStatus FindEmptyResourceString(FileInfo& record, uint32_t* index);

// Copies string index into buffer; length is the capacity in and the delivered length out.
VemoStatus GetResourceString(FileInfo& record, uint32_t index, char* buffer, uint16_t* length);
