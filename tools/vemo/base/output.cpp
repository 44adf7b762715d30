// Standard output with its failures remembered, and the conversions of stored texts.
#include "output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "error_message.h"
#include "exit_status.h"

namespace vemo {

namespace {

int firstWriteError = 0;  // errno of the first failed write to standard output

void NoteWriteError() {
    if (firstWriteError == 0) firstWriteError = errno != 0 ? errno : EIO;
}

}  // namespace

void AddOutputOptions(CLI::App& command, OutputOptions& options) {
    command.add_flag("--json", options.json, "Print one JSON document (see docs/vemo-json.md)");
    command.add_flag("--raw", options.raw, "Print stored texts as their bytes, not as UTF-8");
}

void Out(std::string_view text) {
    if (text.empty()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) NoteWriteError();
}

void OutLine(std::string_view text) {
    Out(text);
    Out("\n");
}

std::string FormatList(const char* format, va_list arguments) {
    va_list again;
    va_copy(again, arguments);
    int length = std::vsnprintf(nullptr, 0, format, arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}

Json JsonDocument() {
    Json document = Json::object();
    document["version"] = kJsonVersion;
    return document;
}

void PrintJson(const Json& document) {
    // Texts are converted to UTF-8 before they go into a document; replacing bad sequences only
    // guards against a caller that forgot.
    OutLine(document.dump(2, ' ', false, Json::error_handler_t::replace));
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::string ShownText(std::string_view bytes, const OutputOptions& options) {
    return options.raw ? std::string(bytes) : Latin1ToUtf8(bytes);
}

std::string Utf8ToLatin1(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Only the two-byte forms of U+0080 to U+00FF come from Latin1ToUtf8.
        if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
            bytes += static_cast<char>(((c & 0x03) << 6) | (text[++i] & 0x3F));
        } else {
            bytes += static_cast<char>(c);
        }
    }
    return bytes;
}

std::string ShownJsonText(std::string_view utf8, const OutputOptions& options) {
    return options.raw ? Utf8ToLatin1(utf8) : std::string(utf8);
}

std::string Hex(const uint8_t* bytes, size_t count) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

int FinishOutput(int status) {
    // CLI11 writes help and version texts through std::cout, which shares stdout's buffer.
    std::cout.flush();
    if (!std::cout) NoteWriteError();
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) NoteWriteError();
    if (firstWriteError == 0) return status;
    ReportError("standard output", std::strerror(firstWriteError));
    return kExitFailure;
}

}  // namespace vemo
