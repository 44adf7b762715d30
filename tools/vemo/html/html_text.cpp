// Escaping and the page frame of vemo html.
#include "html_text.h"

namespace vemo {

// Works byte by byte, which is enough for UTF-8: all bytes of a multi-byte character are 0x80 or
// above, so they match none of the cases and pass through unchanged.
std::string Escape(std::string_view utf8) {
    std::string html;
    html.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            default: {
                // Where char is signed, bytes from 0x80 up are negative and would pass the test
                // below 0x20; the cast keeps them out of the control characters.
                unsigned char u = static_cast<unsigned char>(c);
                if (u < 0x20 || u == 0x7F) {
                    // U+2400 + c (U+2421 for DEL) in UTF-8: E2 90 80+.
                    html += "\xE2\x90";
                    // A line feed (0x0A) gives 0x8A, so E2 90 8A, which is U+240A; DEL gives 0x80
                    // + 0x21 = 0xA1, which is U+2421. Tabs and line breaks are replaced too, so
                    // none survives from the text.
                    html += static_cast<char>(0x80 + (u == 0x7F ? 0x21 : u));
                } else {
                    html += c;
                }
            }
        }
    }
    return html;
}

std::string Element(std::string_view tag, std::string_view inner, std::string_view attributes) {
    std::string html = "<";
    html.append(tag);
    if (!attributes.empty()) html.append(" ").append(attributes);
    // The closing tag is written even when `inner` is empty.
    html.append(">").append(inner).append("</").append(tag).append(">");
    return html;
}

std::string TextElement(std::string_view tag, std::string_view text, std::string_view attributes) {
    return Element(tag, Escape(text), attributes);
}

std::string Link(std::string_view href, std::string_view text) {
    return Element("a", Escape(text), "href=\"" + Escape(href) + "\"");
}

std::string Table(const std::vector<std::string>& headers, const std::vector<HtmlRow>& rows,
                  std::string_view attributes) {
    std::string head;
    for (const std::string& header : headers) head += TextElement("th", header, "scope=\"col\"");
    std::string body;
    for (const HtmlRow& row : rows) {
        std::string cells;
        // Header texts are escaped above, but cells go in as they are: the caller must have
        // escaped them.
        for (const std::string& cell : row) cells += Element("td", cell);
        body += Element("tr", cells) + "\n";
    }
    return Element("table", Element("thead", Element("tr", head)) + "\n" + Element("tbody", body),
                   attributes) +
           "\n";
}

namespace {

std::string Breadcrumbs(const std::vector<Crumb>& crumbs) {
    std::string items;
    for (const Crumb& crumb : crumbs) {
        // A crumb without a page is no link but a span marked as the current page.
        items += Element("li", crumb.href.empty()
                                   ? TextElement("span", crumb.text, "aria-current=\"page\"")
                                   : Link(crumb.href, crumb.text));
    }
    return Element("nav", Element("ol", items), "class=\"crumbs\" aria-label=\"Breadcrumbs\"");
}

// Leaves the head element open: Page adds the title and closes it. Under this policy the browser
// ignores inline scripts and style attributes, so the look of generated markup has to come from
// classes in style.css. The empty data: icon keeps browsers from asking for a favicon.
constexpr const char* kHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "script-src 'self'; style-src 'self'; img-src 'self' data:\">\n"
    "<link rel=\"icon\" href=\"data:,\">\n"
    "<link rel=\"stylesheet\" href=\"style.css\">\n"
    "<script src=\"search.js\" defer></script>\n";

constexpr const char* kSearchBox =
    "<form class=\"search\" role=\"search\" action=\"#\">"
    "<label for=\"search\">Search</label> "
    "<input id=\"search\" type=\"search\" autocomplete=\"off\" "
    "placeholder=\"types, fields, profiles, strings\">"
    "<p id=\"search-status\" aria-live=\"polite\"></p>"
    "<ol id=\"search-results\"></ol></form>";

}  // namespace

std::string Page(std::string_view title, const std::vector<Crumb>& crumbs, std::string_view body) {
    std::string html = kHead;
    // The title is plain text and is escaped both here and in the h1; `body` goes in unescaped.
    html += TextElement("title", std::string(title) + " - vemo html") + "\n</head>\n<body>\n";
    html += Element("header", Breadcrumbs(crumbs) + kSearchBox) + "\n";
    html += Element("main", TextElement("h1", title) + "\n" + std::string(body)) + "\n";
    html += "</body>\n</html>\n";
    return html;
}

}  // namespace vemo
