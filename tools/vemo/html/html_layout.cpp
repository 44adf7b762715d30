// Working out a value's layout from its type tree.
#include "html_layout.h"

#include <algorithm>
#include <set>

namespace vemo {

namespace {

// An absent field, or one that is not a string, reads as the empty string, so a member without a
// name is still placed, with an empty label.
std::string Text(const Json& node, const char* field) {
    return node.contains(field) && node[field].is_string() ? node[field].get<std::string>() : "";
}

// Only an unsigned JSON integer counts: an absent, signed or fractional value reads as 0. A node
// without "size" therefore covers no bytes.
uint32_t Number(const Json& node, const char* field) {
    return node.contains(field) && node[field].is_number_unsigned() ? node[field].get<uint32_t>()
                                                                    : 0;
}

// The result ends up in the CSS class of the drawn box. A type name that is not listed here falls
// through to "integer".
std::string KindOf(const std::string& type) {
    if (type == "struct" || type == "union" || type == "array" || type == "enum" ||
        type == "bitfield" || type == "reference") {
        return type;
    }
    if (type == "float" || type == "double_float") return "float";
    return "integer";
}

// `end` is exclusive: 4 and 6 give "bytes 4 to 5 (2 bytes)". It must not be less than `start`, or
// the count wraps; callers get both from Clamp, with the end computed from the clamped start.
std::string BytesText(uint32_t start, uint32_t end) {
    uint32_t count = end - start;
    if (count <= 1) return Format("byte %u", start);
    return Format("bytes %u to %u (%u bytes)", start, end - 1, count);
}

// Walks the tree and places every span, bitfield and table row.
class LayoutBuilder {
  public:
    // The size of `layout` must be set before Place is called, because Clamp limits every offset
    // to it.
    explicit LayoutBuilder(Layout& layout) : layout_(layout) {}

    // Places `node` (its JSON offset moved by `shift`) in `band`; returns the bands it takes.
    int Place(const Json& node, int band, int64_t shift, int depth, const std::string& label,
              bool alternative) {
        // The shift can be negative, so the sum is taken in signed 64 bits and only then limited
        // to the value.
        uint32_t start = Clamp(static_cast<int64_t>(Number(node, "offset")) + shift);
        // A node that reaches past the value is cut at its end: in a value of 8 bytes, a start of
        // 6 and a size of 4 give the end 8.
        uint32_t end = Clamp(static_cast<int64_t>(start) + Number(node, "size"));
        std::string type = Text(node, "type");
        // The row goes in before those of the children, so the table lists a parent first and
        // `depth` tells the nesting.
        layout_.rows.push_back({&node, depth, start, label});
        AddSpan(start, end, band, KindOf(type), label,
                label + ": " + type + ", " + BytesText(start, end), alternative);
        // This must come before any child is placed: back() is this node's span only until the
        // recursion adds more.
        layout_.spans.back().type = type;
        if (type == "array") {
            layout_.spans.back().type = Format("%u \xC3\x97 ", Number(node, "count")) +
                                        Text(node.value("element", Json::object()), "type");
            // The elements get the start already shifted and clamped, not `shift`, since
            // PlaceElements works out a shift of its own.
            return 1 + PlaceElements(node, start, band + 1, depth + 1, label);
        }
        if (!node.contains("members") || !node["members"].is_array()) return 1;
        // The 1 is the node's own band; a structure of plain integers thus takes two bands.
        return 1 + (type == "union" ? PlaceAlternatives(node, band + 1, shift, depth + 1)
                                    : PlaceMembers(node, band + 1, shift, depth + 1));
    }

  private:
    static constexpr size_t kNoSpan = static_cast<size_t>(-1);

    // The size itself is allowed, as the exclusive end of a span that reaches the last byte.
    uint32_t Clamp(int64_t offset) const {
        return static_cast<uint32_t>(std::clamp<int64_t>(offset, 0, layout_.size));
    }

    // The type is left empty; Place fills it in for the nodes it places, while gaps, bitfields and
    // later array elements keep it empty.
    void AddSpan(uint32_t start, uint32_t end, int band, const std::string& kind,
                 const std::string& label, const std::string& title, bool alternative) {
        layout_.spans.push_back({start, end, band, kind, label, "", title, alternative});
        layout_.bands = std::max(layout_.bands, band + 1);
    }

    // Members lie side by side in one band, so the tallest decides: heights 1 and 3 take 3 bands,
    // not 4.
    int PlaceMembers(const Json& node, int band, int64_t shift, int depth) {
        int height = 0;
        size_t bitsSpan = kNoSpan;  // the span of the byte the last bitfields share
        for (const Json& member : node["members"]) {
            if (Text(member, "type") != "bitfield") {
                // Any other member ends the sharing, so a bitfield after it opens a new span.
                bitsSpan = kNoSpan;
                height = std::max(height,
                                  Place(member, band, shift, depth, Text(member, "name"), false));
                continue;
            }
            uint32_t byte = Clamp(static_cast<int64_t>(Number(member, "offset")) + shift);
            bitsSpan = PlaceBitfield(member, byte, band, depth, bitsSpan);
            // A bitfield has no bands below it, so it counts as one.
            height = std::max(height, 1);
        }
        return height;
    }

    // A bitfield: listed, drawn over its bits, and named in the span of its byte, which the
    // bitfields after it that share the byte join.
    size_t PlaceBitfield(const Json& member, uint32_t byte, int band, int depth, size_t bitsSpan) {
        std::string name = Text(member, "name");
        uint32_t bitOffset = Number(member, "bit_offset"), width = Number(member, "width");
        layout_.rows.push_back({&member, depth, byte, name});
        layout_.bits.push_back({byte, bitOffset, width, name,
                                Format("%s: bitfield, byte %u, %u bits from bit offset %u",
                                       name.c_str(), byte, width, bitOffset)});
        // A bitfield joins the span only in the same byte and with a size of 0 or none; one with a
        // size of its own opens a new span.
        if (bitsSpan != kNoSpan && layout_.spans[bitsSpan].start == byte &&
            Number(member, "size") == 0) {
            layout_.spans[bitsSpan].label += ", " + name;
            layout_.spans[bitsSpan].title += ", " + name;
            return bitsSpan;
        }
        // Clamp moves a byte past the end to the size, where there is nothing to draw over. The
        // row and the bits stay listed.
        if (byte >= layout_.size) return kNoSpan;
        AddSpan(byte, byte + 1, band, "bitfield", name,
                "bitfields of byte " + std::to_string(byte) + ": " + name, false);
        return layout_.spans.size() - 1;
    }

    // Each member starts below all the bands of the one before: with heights 1 and 2, the second
    // starts at `band` + 1 and the union's members take 3.
    int PlaceAlternatives(const Json& node, int band, int64_t shift, int depth) {
        int height = 0;
        for (const Json& member : node["members"]) {
            height += Place(member, band + height, shift, depth, Text(member, "name"), true);
        }
        return height;
    }

    // The elements of an array that starts at `start`; only the first shows its fields.
    int PlaceElements(const Json& array, uint32_t start, int band, int depth,
                      const std::string& name) {
        uint32_t count = Number(array, "count");
        if (count == 0 || !array.contains("element")) return 0;
        const Json& element = array["element"];
        // The size is also the distance between elements. For the shift: an array at byte 4 whose
        // element is delivered at 8 gives -4, which moves the element, and all fields inside it,
        // to the first place.
        uint32_t size = Number(element, "size");
        // The walk delivers the element at the place of the last one.
        int64_t shift = static_cast<int64_t>(start) - Number(element, "offset");
        size_t first = layout_.spans.size();  // the first element's span; its fields follow it
        int height =
            Place(element, band, shift, depth, Format("%s[0..%u]", name.c_str(), count - 1), false);
        // The row and the title keep the range "[0..n]", as they stand for all elements, but the
        // box drawn is the first one alone.
        layout_.spans[first].label = "[0]";
        // A copy, because adding spans below can move the vector's contents.
        std::string kind = layout_.spans[first].kind;
        for (uint32_t i = 1; i < count; ++i) {
            // With 10 elements, [0] and [1] are drawn, a gap covers elements 2 to 8 as "7 more",
            // and `i` jumps to 9 so that the last is drawn below.
            if (count > kShownElements && i == 2) {
                uint32_t last = start + (count - 1) * size;
                AddSpan(Clamp(start + 2 * size), Clamp(last), band, "gap",
                        Format("%u more", count - 3),
                        Format("%s: elements 2 to %u, %u more", name.c_str(), count - 2, count - 3),
                        false);
                i = count - 1;
            }
            uint32_t at = Clamp(static_cast<int64_t>(start) + int64_t{i} * size);
            AddSpan(at, Clamp(int64_t{at} + size), band, kind, Format("[%u]", i),
                    Format("%s[%u]: %s", name.c_str(), i,
                           BytesText(at, Clamp(int64_t{at} + size)).c_str()),
                    false);
        }
        return height;
    }

    Layout& layout_;
};

// The ruler's columns: every byte, but a long run with no boundary of a span or bitfield byte
// inside keeps only its first and last byte around a gap.
std::vector<LayoutColumn> Columns(const Layout& layout) {
    // The set sorts the edges and drops duplicates. For a value of size 0 only one edge is left,
    // and the loop makes no columns.
    std::set<uint32_t> edges = {0, layout.size};
    for (const LayoutSpan& span : layout.spans) {
        edges.insert(span.start);
        edges.insert(span.end);
    }
    std::vector<LayoutColumn> columns;
    for (auto edge = edges.begin(); std::next(edge) != edges.end(); ++edge) {
        uint32_t from = *edge, to = *std::next(edge);
        // A run of bytes 0 to 19 becomes the column 0, a gap for 1 to 18, and the column 19. A run
        // of exactly kMaxRunBytes is still shown byte by byte.
        if (to - from > kMaxRunBytes) {
            columns.push_back({from, from, false});
            columns.push_back({from + 1, to - 2, true});
            columns.push_back({to - 1, to - 1, false});
            continue;
        }
        for (uint32_t byte = from; byte < to; ++byte) columns.push_back({byte, byte, false});
    }
    return columns;
}

}  // namespace

// The order matters: Place needs the size for clamping, and Columns needs the spans that Place
// adds.
Layout BuildLayout(const Json& root) {
    Layout layout;
    layout.name = Text(root, "name");
    layout.size = Number(root, "size");
    // Subtracting the root's own offset puts it at byte 0, so a node from inside a larger value
    // can be the root: with a root at 12, a member at 14 lands on byte 2.
    LayoutBuilder(layout).Place(root, 0, -static_cast<int64_t>(Number(root, "offset")), 0,
                                layout.name, false);
    layout.columns = Columns(layout);
    return layout;
}

}  // namespace vemo
