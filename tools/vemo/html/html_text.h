// The HTML of vemo html's pages: escaping of every text that comes from a resource file, the
// frame every page shares (head, search box, breadcrumbs), and small builders for elements,
// links and tables. Texts given to these functions are UTF-8 (as the tool's JSON holds them);
// only what Escape returns, or what these builders make, goes into a page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vemo {

// The text with &, <, >, " and ' as character references, so that it shows as stored and
// never as markup, in element content and in quoted attributes alike. Control characters,
// which HTML cannot show, become their visible symbols (U+2400 to U+2421).
std::string Escape(std::string_view utf8);

// <tag attributes>inner</tag>; `inner` and `attributes` are HTML already.
std::string Element(std::string_view tag, std::string_view inner, std::string_view attributes = "");
// The same with `text` escaped.
std::string TextElement(std::string_view tag, std::string_view text,
                        std::string_view attributes = "");
// A link to a page of the site (`href` is made by the tool, escaped all the same).
std::string Link(std::string_view href, std::string_view text);

// A table: header cells (texts) and rows of cells that are HTML already.
using HtmlRow = std::vector<std::string>;
std::string Table(const std::vector<std::string>& headers, const std::vector<HtmlRow>& rows,
                  std::string_view attributes = "");

// A step of the breadcrumbs above a page's title: its text and the page it links to ("" for
// the page itself).
struct Crumb {
    std::string text;
    std::string href;
};

// A whole page: the shared head (style sheet, search script, a policy that lets nothing but
// the site's own files load), the header with the search box and the breadcrumbs, then `body`.
std::string Page(std::string_view title, const std::vector<Crumb>& crumbs, std::string_view body);

}  // namespace vemo
