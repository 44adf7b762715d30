// The texts and lines of the text view of `vemo show`, and the report of a failure.
#include "show_text.h"

#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <utility>

#include "tools/vemo/base/arguments.h"
#include "tools/vemo/catalog/catalog_access.h"
#include "tools/vemo/base/library.h"
#include "tools/vemo/base/report.h"
#include "show.h"

namespace vemo {

namespace {

// Value arrays longer than this are shown cut, with their full length.
constexpr size_t kMaxBytesShown = 32;

// The scope is the index into the table, so the order of the names is fixed: 0 is "standard", 6 is
// "model", and 7 or more gives "unknown".
const char* ScopeName(uint32_t scope) {
    static const char* const names[] = {"standard",
                                        "device class",
                                        "device class and subclass",
                                        "manufacturer",
                                        "manufacturer and device class",
                                        "manufacturer, device class and subclass",
                                        "model"};
    return scope < std::size(names) ? names[scope] : "unknown";
}

// Kind names and the last three letters of each kind's magic, by file kind (1 to 5).
struct KindText {
    const char* name;
    const char* magic;
};
// Entry 0 only holds a place, so that kinds 1 to 5 index the table directly; KindTextOf also falls
// back to it for numbers past the end.
constexpr KindText kKinds[] = {{"unknown kind", "???"},  {"catalog", "CAT"},
                               {"language file", "RES"}, {"type file", "TYP"},
                               {"FPT file", "FPT"},      {"format file", "FMT"}};

const KindText& KindTextOf(uint32_t kind) {
    return kind < std::size(kKinds) ? kKinds[kind] : kKinds[0];
}

}  // namespace

// ---- Texts ----

std::string HexSpaced(const uint8_t* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // The blank goes before every byte but the first, so 0x0A 0xFF gives "0A FF" with no blank
        // at the end.
        if (i > 0) text += " ";
        text += Format("%02X", bytes[i]);
    }
    return text;
}

std::string Escaped(std::string_view text) {
    std::string shown;
    // Read as unsigned char: with a signed char, bytes from 0x80 up would be negative and be
    // caught by the test for control characters.
    for (unsigned char c : text) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\\') {
            // Doubled, so that a stored backslash followed by "n" cannot be mistaken for an
            // escaped line feed.
            shown += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            shown += Format("\\x%02X", c);
        } else if (c > 0x7F) {
            // Bytes from 0x80 up are taken as Latin-1 and shown as characters: 0xE9 comes out as
            // the UTF-8 bytes C3 A9.
            shown += Latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(&c), 1));
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

std::string ScopeText(uint32_t scope) {
    return Format("%" PRIu32 " (%s)", scope, ScopeName(scope));
}

const char* KindTitle(uint32_t kind) {
    return KindTextOf(kind).name;
}

const char* KindLetters(uint32_t kind) {
    return KindTextOf(kind).magic;
}

std::string TypeName(uint32_t code) {
    char name[64];
    uint16_t length = sizeof name;
    if (VemoGetTypeNameString(code, name, &length) != VEMO_OK) return Format("type %u", code);
    return name;
}

std::string Counted(uint32_t count, const char* one, const char* many) {
    return Format("%" PRIu32 " %s", count, count == 1 ? one : many);
}

std::string InfoText(uint8_t byte1, uint32_t value1, uint8_t byte2, uint32_t value2, uint8_t byte3,
                     uint32_t value3) {
    // One value other than zero brings out all three pairs: 2 and 5 in the first give ", info 2/5
    // 0/0 0/0". The leading comma lets callers append the text as it is.
    if ((byte1 | value1 | byte2 | value2 | byte3 | value3) == 0) return "";
    return Format(", info %u/%" PRIu32 " %u/%" PRIu32 " %u/%" PRIu32, byte1, value1, byte2, value2,
                  byte3, value3);
}

std::string WordsText(const uint16_t (&words)[14]) {
    std::string shown;
    for (uint16_t word : words) shown += Format("%s%u", shown.empty() ? "" : " ", word);
    return shown;
}

std::string ObsoleteMark(VemoStatus status, uint8_t obsolete) {
    // The flag counts only when its query succeeded; a failed query just leaves the mark off.
    return status == VEMO_OK && obsolete != 0 ? " (obsolete)" : "";
}

// ---- Bytes from the library ----

std::string TakeBytes(uint8_t*& bytes, size_t count) {
    // The caller's pointer is nulled here, so a later FreeByteArrays over the same slot does not
    // release the bytes twice.
    const ByteArray owned(std::exchange(bytes, nullptr));  // released however this ends
    if (!owned) return "";
    // An array of exactly 32 bytes is shown whole; one of 40 shows its first 32 and then " ... (40
    // bytes)".
    std::string text = HexSpaced(owned.get(), count < kMaxBytesShown ? count : kMaxBytesShown);
    if (count > kMaxBytesShown) text += Format(" ... (%zu bytes)", count);
    return text;
}

std::string TakeProgramId(uint8_t*& bytes) {
    const ByteArray owned(std::exchange(bytes, nullptr));
    // Eight bytes are read whatever the library delivered, so the array must be at least that
    // long.
    return owned ? Hex(owned.get(), 8) : "";
}

void FreeByteArrays(std::span<uint8_t*> arrays) {
    for (uint8_t*& bytes : arrays) {
        VemoFreeByteArray(bytes);
        bytes = nullptr;
    }
}

// ---- Lines ----

void Print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Out(FormatList(format, arguments));
    va_end(arguments);
}

void ShowField(const char* label, const std::string& value) {
    // The label is padded to 16 columns, so an empty label still keeps the value in line with
    // those above.
    Print("  %-16s %s\n", label, value.c_str());
}

void ShowTextField(const char* label, const char* text) {
    bool first = true;
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        // Cuts at either character, so "a\r\nb" yields "a", an empty piece and "b"; the empty
        // piece is skipped below.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        if (line.empty()) continue;
        ShowField(first ? label : "", Escaped(line));
        first = false;
    }
    // Still set when the text was empty or held only blanks and line ends, so the label appears in
    // any case.
    if (first) ShowField(label, "(none)");
}

// ---- Reporting ----

bool ShowJob::Delivered(const std::string& what, VemoStatus status) {
    // An empty entry is no failure: it gets its line and the job stays unfailed, but the result is
    // false because there is nothing to show.
    if (status == VEMO_ERR_EMPTY_RECORD) {
        Print("  %s: empty\n", what.c_str());
    } else if (status != VEMO_OK) {
        Undecoded(what, status);
    }
    return status == VEMO_OK;
}

void ShowJob::Undecoded(const std::string& what, VemoStatus status) {
    Print("  %s: not decoded: %s\n", what.c_str(), StatusText(status).c_str());
    // The line above marks the gap in the listing; this call reports the error and marks the job
    // as failed.
    Fail(what, status);
}

void ShowJob::Fail(const std::string& what, VemoStatus status) {
    Fail(what + ": " + StatusText(status));
}

void ShowJob::Fail(const std::string& message) {
    ReportError(name_, message);
    failed_ = true;
}

void ShowJob::Warn(const std::string& message) const {
    ReportError(name_, "warning: " + message);
}

}  // namespace vemo
