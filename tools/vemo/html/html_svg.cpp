// Drawing a layout as SVG. Colours only help: every span carries its name, and its kind is also
// told by its outline (dashed for a union's alternatives, dotted for a gap).
#include "html_svg.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "html_text.h"

namespace vemo {

namespace {

constexpr int kMargin = 8;
constexpr int kColumn = 64;   // width of a byte column
constexpr int kNumbers = 16;  // the byte numbers above the ruler
constexpr int kRuler = 24;    // height of a byte box
constexpr int kBand = 34;     // height of a band of fields
constexpr int kRulerGap = 6;  // between the ruler and the first band
constexpr int kRowGap = 18;
constexpr int kBit = 64;          // width of a bit in a bitfield byte
constexpr int kBitsRuler = 34;    // a bitfield byte's heading and bit numbers, above its bits
constexpr int kBitBox = 12;       // height of a bit
constexpr int kBitsGap = 4;       // between the bits and the bitfields
constexpr double kEllipsis = 12;  // the width of the ellipsis that ends a cut label

std::string Number(double value) {
    return Format("%g", value);
}

// The width of a character of the 12px labels, in pixels, taken generously (the widest of the
// usual sans-serif fonts), so that a label judged to fit does fit.
double CharWidth(unsigned char c) {
    constexpr double kEm = 12;
    if (c >= 0x80) return kEm;  // a letter beyond ASCII, or a part of one
    if (c == 'W' || c == 'M' || c == 'm' || c == '@' || c == '%') return kEm;
    if (c == 'w' || c == '&' || c == '#') return 0.84 * kEm;
    if (std::isupper(c)) return 0.8 * kEm;
    if (std::strchr(".,:;'|!il ", c) != nullptr) return 0.36 * kEm;
    return 0.66 * kEm;
}

// A label cut to what fits in `width` pixels, with an ellipsis where it was cut.
std::string Fit(const std::string& label, int width) {
    const double room = width - 6;
    double used = 0;
    size_t fits = 0;  // bytes of whole characters that fit with an ellipsis after them
    for (size_t i = 0; i < label.size();) {
        size_t next = i + 1;
        while (next < label.size() && (static_cast<unsigned char>(label[next]) & 0xC0) == 0x80) {
            ++next;
        }
        used += CharWidth(static_cast<unsigned char>(label[i]));
        if (used > room) return fits == 0 ? "" : label.substr(0, fits) + "\xE2\x80\xA6";
        if (used + kEllipsis <= room) fits = next;
        i = next;
    }
    return label;
}

std::string Rect(int x, int y, int width, int height, const std::string& attributes) {
    return Format("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" ", x, y, width, height) +
           attributes + "/>";
}

std::string Label(double x, int y, const std::string& text, const std::string& cssClass) {
    return "<text x=\"" + Number(x) + "\" y=\"" + std::to_string(y) + "\" class=\"" + cssClass +
           "\">" + Escape(text) + "</text>";
}

// A labelled box: its title, the rectangle and its name, with the type under it when it fits.
std::string Box(int x, int y, int width, int height, const std::string& cssClass,
                const std::string& label, const std::string& type, const std::string& title) {
    std::string inner = TextElement("title", title);
    inner += Rect(x + 1, y + 1, width - 2, height - 2, "rx=\"3\"");
    double middle = x + width / 2.0;
    if (!type.empty() && Fit(type, width) == type) {
        inner += Label(middle, y + 14, Fit(label, width), "label");
        inner += Label(middle, y + 27, type, "type");
    } else {
        inner += Label(middle, y + height / 2 + 4, Fit(label, width), "label");
    }
    return Element("g", inner, "class=\"" + cssClass + "\"");
}

struct Geometry {
    int rows = 0;
    int rowHeight = 0;
    int width = 0;
    std::map<uint32_t, size_t> columnOf;  // first byte of each column -> its index

    int X(size_t column) const {
        return kMargin + static_cast<int>(column % kColumnsPerRow) * kColumn;
    }
    int Y(size_t column) const {
        return kMargin + static_cast<int>(column / kColumnsPerRow) * rowHeight;
    }
    size_t ColumnOf(uint32_t byte) const {
        auto at = columnOf.upper_bound(byte);
        return at == columnOf.begin() ? 0 : std::prev(at)->second;
    }
};

Geometry Measure(const Layout& layout) {
    Geometry geometry;
    for (size_t i = 0; i < layout.columns.size(); ++i)
        geometry.columnOf[layout.columns[i].first] = i;
    size_t count = layout.columns.size();
    geometry.rows = static_cast<int>((count + kColumnsPerRow - 1) / kColumnsPerRow);
    geometry.rowHeight = kNumbers + kRuler + kRulerGap + layout.bands * kBand + kRowGap;
    int columns = static_cast<int>(std::min<size_t>(count, kColumnsPerRow));
    geometry.width = 2 * kMargin + std::max(columns * kColumn, layout.bits.empty() ? 0 : 8 * kBit);
    return geometry;
}

std::string Ruler(const Layout& layout, const Geometry& geometry) {
    std::string svg;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const LayoutColumn& column = layout.columns[i];
        int x = geometry.X(i), y = geometry.Y(i);
        std::string number = column.gap ? Format("%u\xE2\x80\x93%u", column.first, column.last)
                                        : std::to_string(column.first);
        svg += Label(x + kColumn / 2.0, y + 12, number, "number");
        svg += Rect(
            x + 1, y + kNumbers, kColumn - 2, kRuler,
            Format("class=\"%s\" data-byte=\"%u\"", column.gap ? "gap" : "byte", column.first));
        if (column.gap) svg += Label(x + kColumn / 2.0, y + kNumbers + 16, "\xE2\x8B\xAF", "label");
        svg += "\n";
    }
    return svg;
}

// A span, in one piece per row it crosses; the pieces after the first are marked as continued.
std::string Span(const LayoutSpan& span, const Geometry& geometry) {
    if (span.end <= span.start) return "";
    size_t first = geometry.ColumnOf(span.start), last = geometry.ColumnOf(span.end - 1);
    std::string cssClass = "field " + span.kind + (span.alternative ? " alternative" : "");
    std::string svg;
    for (size_t from = first; from <= last;) {
        size_t to = std::min(last, (from / kColumnsPerRow + 1) * kColumnsPerRow - 1);
        int x = geometry.X(from);
        int y = geometry.Y(from) + kNumbers + kRuler + kRulerGap + span.band * kBand;
        int width = static_cast<int>(to - from + 1) * kColumn;
        bool continued = from != first;
        svg += Box(x, y, width, kBand - 2, cssClass + (continued ? " continued" : ""),
                   continued ? "\xE2\x80\xA6 " + span.label : span.label, span.type, span.title) +
               "\n";
        from = to + 1;
    }
    return svg;
}

// Each byte that holds bitfields, its bits numbered 7 (the most significant) to 0, with the
// bitfields over them; `top` is where the first byte is drawn.
std::string Bits(const Layout& layout, int top, int& height) {
    std::map<uint32_t, std::vector<const LayoutBits*>> bytes;
    for (const LayoutBits& bits : layout.bits) bytes[bits.byte].push_back(&bits);
    std::string svg;
    int y = top;
    for (const auto& [byte, fields] : bytes) {
        svg += Label(kMargin, y + 12, Format("bits of byte %u", byte), "heading");
        for (int bit = 0; bit < 8; ++bit) {
            int x = kMargin + bit * kBit;
            svg += Label(x + kBit / 2.0, y + 30, std::to_string(7 - bit), "number");
            svg += Rect(x + 1, y + kBitsRuler, kBit - 2, kBitBox, "class=\"bit\"");
        }
        for (const LayoutBits* bits : fields) {
            int width = static_cast<int>(std::clamp(bits->width, 1u, 8u)) * kBit;
            int x = kMargin + static_cast<int>(std::min(bits->bitOffset, 7u)) * kBit;
            svg += Box(x, y + kBitsRuler + kBitBox + kBitsGap, width, kBand - 2, "field bitfield",
                       bits->label, Format("%u bit%s", bits->width, bits->width == 1 ? "" : "s"),
                       bits->title) +
                   "\n";
        }
        y += kBitsRuler + kBitBox + kBitsGap + kBand + kRowGap;
    }
    height = y - top;
    return svg;
}

}  // namespace

std::string LayoutSvg(const Layout& layout, const std::string& id) {
    Geometry geometry = Measure(layout);
    std::string body = Ruler(layout, geometry);
    for (const LayoutSpan& span : layout.spans) body += Span(span, geometry);
    int top = kMargin + geometry.rows * geometry.rowHeight, bitsHeight = 0;
    body += Bits(layout, top, bitsHeight);
    int height = top + bitsHeight + kMargin;
    std::string title = Format("Layout of %s: %u bytes, %zu fields", layout.name.c_str(),
                               layout.size, layout.rows.size());
    std::string description =
        "The bytes of the value as a row of numbered boxes; below them each field as a labelled "
        "box over its bytes, members one band below their structure, the alternatives of a "
        "union each in a band of its own";
    if (!layout.bits.empty()) description += "; bitfields drawn over the eight bits of their byte";
    std::string head = TextElement("title", title, "id=\"" + id + "-title\"") +
                       TextElement("desc", description + ".", "id=\"" + id + "-desc\"");
    return Element("svg", head + "\n" + body,
                   Format("class=\"layout\" role=\"img\" "
                          "width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" ",
                          geometry.width, height, geometry.width, height) +
                       "aria-labelledby=\"" + id + "-title " + id + "-desc\"") +
           "\n";
}

}  // namespace vemo
