// Writing a JSON document as it goes.
#include "json_stream.h"

namespace vemo {

namespace {

// A value laid out as PrintJson lays it out, its lines indented to `depth` levels.
std::string Laid(const Json& value, size_t depth) {
    std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
    std::string indented;
    indented.reserve(text.size());
    for (char c : text) {
        indented += c;
        if (c == '\n') indented.append(2 * depth, ' ');
    }
    return indented;
}

}  // namespace

JsonStream::JsonStream() {
    // Written directly, not through Begin: Next looks at the innermost open level, and there is
    // none yet.
    Out("{");
    open_.push_back({'}'});
    Field("version", kJsonVersion);
}

JsonStream::~JsonStream() {
    while (!open_.empty()) End();
    Out("\n");
}

// Starts a new item: a comma unless it is the level's first, then two spaces per open level, so
// four with two open. An empty key writes no key, as arrays need.
void JsonStream::Next(const std::string& key) {
    Out(open_.back().empty ? "\n" : ",\n");
    open_.back().empty = false;
    Out(std::string(2 * open_.size(), ' '));
    if (!key.empty()) Out(Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ");
}

void JsonStream::Field(const std::string& key, const Json& value) {
    Next(key);
    Out(Laid(value, open_.size()));
}

void JsonStream::Element(const Json& value) {
    Field("", value);
}

void JsonStream::Begin(const std::string& key, char open) {
    Next(key);
    Out(std::string(1, open));
    open_.push_back({open == '{' ? '}' : ']'});
}

void JsonStream::BeginObject(const std::string& key) {
    Begin(key, '{');
}

void JsonStream::BeginArray(const std::string& key) {
    Begin(key, '[');
}

// Needs an open level. The indent is taken after the pop, so the bracket lines up with the line
// that opened it; an empty container closes at once, as {} or [].
void JsonStream::End() {
    Level level = open_.back();
    open_.pop_back();
    if (!level.empty) Out("\n" + std::string(2 * open_.size(), ' '));
    Out(std::string(1, level.close));
}

}  // namespace vemo
