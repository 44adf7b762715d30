// A value's layout (html_layout.h) drawn as inline SVG: the byte ruler with the byte numbers
// above it, in rows of kColumnsPerRow columns, the fields as labelled spans in their bands below
// it, and after the rows each byte that holds bitfields drawn over its eight bits. The drawing
// has a title and a description for screen readers, and every span a title of its own.
#pragma once

#include <string>

#include "html_layout.h"

namespace vemo {

constexpr int kColumnsPerRow = 16;

// `id` makes the ids inside the drawing unique on its page.
std::string LayoutSvg(const Layout& layout, const std::string& id);

}  // namespace vemo
