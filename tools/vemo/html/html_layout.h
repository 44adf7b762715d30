// The layout of a value, worked out from its type tree (the JSON of type_tree.h): which bytes
// each field covers, in which band below the byte ruler it is drawn, the bitfields of each byte,
// and which byte positions get a column of the ruler. html_svg.cpp draws it; the pages list the
// same nodes as a table.
//
// Bands: the root is band 0; the members of a structure lie in the band below it, the members of
// a union each in a band of their own below it (alternatives of the same bytes), and an array's
// elements in the band below the array. An array shows every element up to kShownElements, else
// its first two, its last and one cell standing for the rest with their count; only the first
// element is drawn with its own fields. A run of more than kMaxRunBytes bytes with no field
// boundary inside keeps its first and last byte and one gap column between them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vemo/base/output.h"

namespace vemo {

constexpr uint32_t kShownElements = 8;
constexpr uint32_t kMaxRunBytes = 8;

// A field drawn as a span over bytes [start, end).
struct LayoutSpan {
    uint32_t start = 0;
    uint32_t end = 0;
    int band = 0;
    std::string kind;   // what is drawn: struct, union, array, element, integer, enum, float,
                        // bitfield, reference, gap
    std::string label;  // the field's name (UTF-8)
    std::string type;   // its type's name, drawn under the name where it fits
    std::string title;  // the field described in words, for screen readers and tooltips
    bool alternative = false;  // a member of a union
};

// A bitfield drawn over the eight bits of its byte.
struct LayoutBits {
    uint32_t byte = 0;
    uint32_t bitOffset = 0;  // counted from the most significant bit
    uint32_t width = 0;
    std::string label;
    std::string title;
};

// A column of the byte ruler: one byte, or a gap standing for the bytes first to last.
struct LayoutColumn {
    uint32_t first = 0;
    uint32_t last = 0;
    bool gap = false;
};

// A node listed in the table beside the drawing, with the offset of the bytes it stands for
// (an array's element: the first element).
struct LayoutRow {
    const Json* node = nullptr;
    int depth = 0;
    uint32_t offset = 0;
    std::string name;  // an element is named by its array and the range of indexes
};

struct Layout {
    std::string name;
    uint32_t size = 0;
    int bands = 0;
    std::vector<LayoutSpan> spans;
    std::vector<LayoutBits> bits;
    std::vector<LayoutColumn> columns;
    std::vector<LayoutRow> rows;
};

// The layout of the tree whose root is `root`; `root` must outlive the layout (rows point
// into it).
Layout BuildLayout(const Json& root);

}  // namespace vemo
