// What vemo writes on standard output: text lines, JSON documents, and the texts that resource
// files store. Every write goes through here so that a failed write is noticed and turned into
// exit status 1 at the end (FinishOutput).
#pragma once

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vemo {

// JSON documents keep their fields in the order the tool writes them.
using Json = nlohmann::ordered_json;

// The version of the JSON documents that the reading commands print; every document carries it
// as its first field "version". It changes only when a field changes meaning or goes away.
constexpr int kJsonVersion = 1;

// The output options that every reading command takes.
struct OutputOptions {
    bool json = false;  // --json: one JSON document in place of the text
    bool raw = false;   // --raw: stored texts as their bytes, not converted to UTF-8
};
void AddOutputOptions(CLI::App& command, OutputOptions& options);

void Out(std::string_view text);
void OutLine(std::string_view text);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatList(const char* format, va_list arguments);

// A new JSON document: {"version": kJsonVersion}.
Json JsonDocument();
// Prints a document, indented, with a final newline.
void PrintJson(const Json& document);

// A text as stored in a file: its bytes read as Latin-1, converted to UTF-8. JSON always holds
// this form; text output holds it unless --raw asks for the bytes.
std::string Latin1ToUtf8(std::string_view bytes);
std::string ShownText(std::string_view bytes, const OutputOptions& options);
// The reverse, for a text already converted for JSON: UTF-8 back to the stored bytes.
std::string Utf8ToLatin1(std::string_view text);
std::string ShownJsonText(std::string_view utf8, const OutputOptions& options);

std::string Hex(const uint8_t* bytes, size_t count);

// Flushes standard output. A write that failed at any time is reported as
// "vemo: standard output: REASON" and turns `status` into kExitFailure.
int FinishOutput(int status);

}  // namespace vemo
