// The texts and lines of the text view of `vemo show`: escaping, names of kinds, scopes and
// types, and lines written through the tool's output (output.h).
#pragma once

#include <vemo32r.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tools/vemo/catalog/catalog_access.h"  // LocaleText, DataVersionText
#include "tools/vemo/base/output.h"

namespace vemo {

// A text shown on one line: control characters and bytes above 0x7E as escapes.
std::string Escaped(std::string_view text);

std::string ScopeText(uint32_t scope);
const char* KindTitle(uint32_t kind);
// The last three letters of the kind's magic.
const char* KindLetters(uint32_t kind);
std::string TypeName(uint32_t code);
// "1 member", "2 members".
std::string Counted(uint32_t count, const char* one, const char* many);
// Up to three info bytes and values; empty when all are zero.
std::string InfoText(uint8_t byte1, uint32_t value1, uint8_t byte2 = 0, uint32_t value2 = 0,
                     uint8_t byte3 = 0, uint32_t value3 = 0);
// The fourteen info words that type and FPT files carry for callers.
std::string WordsText(const uint16_t (&words)[14]);
std::string ObsoleteMark(VemoStatus status, uint8_t obsolete);

// Bytes handed out by the library, shown as hex (long arrays cut) and released.
std::string TakeBytes(uint8_t*& bytes, size_t count);
// An eight-byte program ID or template handed out by the library, as hex ("" when there is
// none), released.
std::string TakeProgramId(uint8_t*& bytes);
void FreeByteArrays(std::span<uint8_t*> arrays);
// Value arrays the library delivers, released however the scope ends (TakeBytes releases one
// as it shows it).
template <size_t N>
struct ByteArrays {
    uint8_t* values[N] = {};
    ByteArrays() = default;
    ByteArrays(const ByteArrays&) = delete;
    ByteArrays& operator=(const ByteArrays&) = delete;
    ~ByteArrays() { FreeByteArrays(values); }
};

// printf to standard output, through Out().
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One "label: value" line of a file's summary.
void ShowField(const char* label, const std::string& value);
// A header text block: one output line per text line, trailing blanks dropped.
void ShowTextField(const char* label, const char* text);

}  // namespace vemo
