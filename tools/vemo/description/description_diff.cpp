/*
 * Compares two JSON descriptions and gathers their differences as a flat list of changes, each
 * with its path. Differ walks both values together: Compare picks the way by type, Objects and
 * Lists go down and call Compare again, and Add records what differs. The changes build up in the
 * Differ's one list, so they come out in the order of the walk. ChangeText and ChangeKindName then
 * turn a change into words for output.
 */
#include "description_diff.h"

#include <algorithm>

#include "description_fields.h"

namespace vemo {

namespace {

using Kind = DescriptionChange::Kind;

constexpr size_t kShownValue = 72;  // characters of a value in a change line

// A text that ends in a newline yields a last empty line, so "a\n" gives "a" and "" while "a"
// gives one line. That keeps a changed final newline visible as an added or removed line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

class Differ {
  public:
    std::vector<DescriptionChange> changes;

    void Compare(const Json& from, const Json& to, const std::string& path) {
        // Equal parts end here, so below at most one side is null.
        if (from == to) return;
        if (from.is_null() || to.is_null()) {
            Add(from.is_null() ? Kind::kAdded : Kind::kRemoved, path, from, to);
        } else if (from.is_object() && to.is_object()) {
            Objects(from, to, path);
        } else if (from.is_array() && to.is_array()) {
            Lists(from, to, path);
        } else if (IsMultiline(from) && IsMultiline(to)) {
            // Both sides must hold a newline; a one-line text that grows to several lines is shown
            // as one changed value.
            TextLines(from.get<std::string>(), to.get<std::string>(), path);
        } else {
            Add(Kind::kChanged, path, from, to);
        }
    }

  private:
    static bool IsMultiline(const Json& value) {
        return value.is_string() && value.get<std::string>().find('\n') != std::string::npos;
    }

    void Add(Kind kind, const std::string& path, const Json& from, const Json& to) {
        changes.push_back({kind, path, kind == Kind::kAdded ? Json() : from,
                           kind == Kind::kRemoved ? Json() : to});
    }

    void Objects(const Json& from, const Json& to, const std::string& path) {
        for (const auto& [key, value] : from.items()) {
            const std::string at = FieldPath(path, key.c_str());
            if (to.contains(key)) {
                Compare(value, to.at(key), at);
            } else {
                Add(Kind::kRemoved, at, value, Json());
            }
        }
        for (const auto& [key, value] : to.items())
            if (!from.contains(key)) Add(Kind::kAdded, FieldPath(path, key.c_str()), Json(), value);
    }

    // Entries pair up by index, with no search for moved ones. From [a, b] to [x, a, b] gives [0]
    // a -> x, [1] b -> a and [2] added b.
    void Lists(const Json& from, const Json& to, const std::string& path) {
        const size_t common = std::min(from.size(), to.size());
        for (size_t i = 0; i < common; ++i) Compare(from[i], to[i], ItemPath(path, i));
        for (size_t i = common; i < from.size(); ++i)
            Add(Kind::kRemoved, ItemPath(path, i), from[i], Json());
        for (size_t i = common; i < to.size(); ++i)
            Add(Kind::kAdded, ItemPath(path, i), Json(), to[i]);
    }

    // The lines become JSON lists so that Lists can compare them; the path then reads like "text
    // line[4]", counted from 0.
    void TextLines(const std::string& from, const std::string& to, const std::string& path) {
        Json fromLines = Json::array(), toLines = Json::array();
        for (const std::string& line : Lines(from)) fromLines.push_back(line);
        for (const std::string& line : Lines(to)) toLines.push_back(line);
        Lists(fromLines, toLines, path + " line");
    }
};

// The replace handler puts a substitute for invalid UTF-8, where dump would otherwise throw. A
// long value is cut to 69 bytes plus "...", 72 in all.
std::string Shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kShownValue) text = text.substr(0, kShownValue - 3) + "...";
    return text;
}

}  // namespace

std::vector<DescriptionChange> DiffDescriptions(const Json& from, const Json& to) {
    Differ differ;
    differ.Compare(from, to, "");
    return differ.changes;
}

std::string ChangeText(const DescriptionChange& change) {
    const std::string path = change.path.empty() ? "(the description)" : change.path;
    switch (change.kind) {
        case Kind::kAdded:
            return path + ": added " + Shown(change.to);
        case Kind::kRemoved:
            return path + ": removed " + Shown(change.from);
        default:
            return path + ": " + Shown(change.from) + " -> " + Shown(change.to);
    }
}

const char* ChangeKindName(Kind kind) {
    switch (kind) {
        case Kind::kAdded:
            return "added";
        case Kind::kRemoved:
            return "removed";
        default:
            return "changed";
    }
}

}  // namespace vemo
