// The pages of type files and of their types: every NVT, CPT and enumeration set of a file, and
// per type its layout drawn and its nodes with their limits, scaling, invalid values and
// enumeration names.
#include <cmath>

#include "html_pages.h"
#include "html_svg.h"
#include "tools/vemo/entries/value_codec.h"

namespace vemo {

namespace {

// One empty span per level, which leaves the width of a step to the style sheet; depth 0 gives no
// markup.
std::string Indent(int depth) {
    std::string html;
    for (int i = 0; i < depth; ++i) html += "<span class=\"indent\"></span>";
    return html;
}

// The factors 1, 0, 0 give 1 x 10^0 x (raw + 0), the raw value itself, so they count as no scaling
// and the column stays blank.
bool HasFactors(const Json& node) {
    return node.contains("factors") && node["factors"] != Json::array({1, 0, 0});
}

// A raw value scaled by the factors A, B and C as A x 10^B x (raw + C), with B and C read as
// signed 16-bit numbers.
double Scaled(const Json& factors, double raw) {
    // A stays unsigned, up to 65535. With factors 1, 65534 and 65136, B is -2 and C is -400, so a
    // raw 2900 becomes 0.01 x 2500 = 25.
    double a = factors[0].get<uint16_t>();
    double b = static_cast<int16_t>(factors[1].get<uint16_t>());
    double c = static_cast<int16_t>(factors[2].get<uint16_t>());
    return a * std::pow(10.0, b) * (raw + c);
}

std::string RangeText(const Json& node) {
    // `minimum` stands for the pair: a node that has it must have `maximum` too, because
    // operator[] on a const Json must not be given a missing key.
    if (!node.contains("minimum")) return "";
    return node["minimum"].dump() + " to " + node["maximum"].dump();
}

std::string ScalingText(const Json& node) {
    if (!HasFactors(node)) return "";
    const Json& factors = node["factors"];
    // Needs `minimum` and `maximum` on every node with real factors. Ten significant digits hide
    // the rounding of binary fractions: 3 x 0.1 shows as 0.3.
    return Format("A %u, B %d, C %d: %.10g to %.10g", factors[0].get<unsigned>(),
                  static_cast<int16_t>(factors[1].get<uint16_t>()),
                  static_cast<int16_t>(factors[2].get<uint16_t>()),
                  Scaled(factors, node["minimum"].get<double>()),
                  Scaled(factors, node["maximum"].get<double>()));
}

std::string InvalidText(const Json& node) {
    if (!node.contains("invalid") || node["invalid"].is_null()) return "";
    return Format("0x%X", node["invalid"].get<unsigned>());
}

// The enumeration set an enumeration names: set `enum_word` of the type file of scope
// `enum_byte` for the device.
std::string EnumerationHtml(const Site& site, const Json& node, const uint8_t* programId) {
    uint32_t scope = node["enum_byte"].get<uint32_t>(), number = node["enum_word"].get<uint32_t>();
    // The plain text is the fallback in two cases: no type file is found for the scope, or the
    // file has no set with this number.
    std::string html = Escape(Format("set %u of scope %u", number, scope));
    const SiteFile* file = site.TypeFileFor(programId, scope);
    if (file == nullptr) return html;
    for (const Json& set : file->content.value("enum_sets", Json::array())) {
        if (set["index"].get<uint32_t>() != number) continue;
        std::string names;
        for (const Json& member : set["members"]) {
            names +=
                TextElement("li", member["value"].dump() + " " + member["name"].get<std::string>());
        }
        // The fragment must match the id that EnumSetsHtml gives the set's heading, for example
        // enum-5.
        return Link(TypeFilePage(file->entry) + Format("#enum-%u", number),
                    set["tag"].get<std::string>()) +
               Element("ul", names, "class=\"names\"");
    }
    return html;
}

std::string ReferenceHtml(const Site& site, const Json& node, const uint8_t* programId) {
    uint32_t scope = node["ref_scope"].get<uint32_t>(), nvt = node["ref_nvt"].get<uint32_t>();
    std::string text = Format("NVT %u of scope %u (not resolved)", nvt, scope);
    const SiteFile* file = site.TypeFileFor(programId, scope);
    // The link is made as soon as the scope has a type file; the file is not searched for the NVT.
    return file == nullptr ? Escape(text) : Link(TypePage(file->entry, "nvts", nvt), text);
}

// Each branch reads keys that belong to its own node type, so the type must be tested before they
// are touched. Other types have no details and give an empty cell.
std::string DetailsHtml(const Site& site, const Json& node, const uint8_t* programId) {
    std::string type = node["type"].get<std::string>();
    if (type == "enum") return EnumerationHtml(site, node, programId);
    if (type == "reference") return ReferenceHtml(site, node, programId);
    if (type == "array") return Escape(Format("%u elements", node["count"].get<unsigned>()));
    if (type == "struct" || type == "union") {
        return Escape(Format("%u members", node["member_count"].get<unsigned>()));
    }
    if (type == "bitfield") {
        unsigned width = node["width"].get<unsigned>();
        return Escape(Format("%u bit%s from bit offset %u%s", width, width == 1 ? "" : "s",
                             node["bit_offset"].get<unsigned>(),
                             node["signed"].get<bool>() ? ", signed" : ""));
    }
    return "";
}

// One table row per layout row, in layout order. Table inserts cells unescaped, so stored texts
// are escaped here, while numbers need no escaping. The rows point to their nodes, so the JSON
// behind the layout must still be alive.
std::string NodesTable(const Site& site, const Layout& layout, const uint8_t* programId) {
    std::vector<HtmlRow> rows;
    for (const LayoutRow& row : layout.rows) {
        const Json& node = *row.node;
        rows.push_back({Indent(row.depth) + Escape(row.name),
                        Escape(node["type"].get<std::string>()), std::to_string(row.offset),
                        node["size"].dump(), Escape(RangeText(node)), Escape(ScalingText(node)),
                        Escape(InvalidText(node)), DetailsHtml(site, node, programId)});
    }
    return Table({"Field", "Type", "Offset", "Size", "Range", "Scaled range", "Invalid", "Details"},
                 rows, "class=\"nodes\"");
}

// A CPT's values as the tool shows them today: the stored bytes in hex. This is where decoded
// values will go, read from the bytes through the type tree.
// A CPT's value arrays: each decoded by its type where it decodes, beside its stored bytes.
std::string CptValuesHtml(const Json& entry) {
    std::vector<HtmlRow> rows;
    const Json& values = entry["values"];
    // value() returns a temporary; binding it to a const reference keeps it alive to the end of
    // the function.
    const Json& decoded = entry.value("decoded_values", Json::array());
    for (size_t i = 0; i < values.size(); ++i) {
        // Null arrays are left out but still counted: if the second of three is null, the rows
        // read "value 1" and "value 3".
        if (values[i].is_null()) continue;
        // `decoded_values` may be missing, shorter than `values` or hold nulls; in each case the
        // row shows "-" beside its bytes.
        const bool plain = i < decoded.size() && !decoded[i].is_null();
        rows.push_back({Escape(Format("value %zu", i + 1)),
                        TextElement("code", plain ? PlainValueText(decoded[i]) : "-"),
                        TextElement("code", ValueText(values[i]))});
    }
    std::string flag = Format("CP flag %u", entry["cp_flag"].get<unsigned>());
    return Element("h3", "Values") + TextElement("p", flag) +
           Table({"Value", "Decoded", "Bytes (hex, as stored)"}, rows, "class=\"values\"");
}

std::string EntryName(const Json& entry) {
    return entry["type"]["name"].get<std::string>();
}

// Writes one type's page, then adds the type and its fields to the search index under that page.
// `list` is the JSON key the entry came from; it selects the page name as well as the word NVT or
// CPT.
void WriteTypePage(Site& site, const SiteFile& file, const std::string& list, const Json& entry) {
    std::string name = EntryName(entry);
    uint32_t index = entry["index"].get<uint32_t>();
    std::string page = TypePage(file.entry, list, index);
    std::string fileName = FileName(Latin1ToUtf8(file.entry.path));
    std::string facts = Format("%s %u of ", list == "nvts" ? "NVT" : "CPT", index);
    std::string body =
        Element("p",
                Escape(facts) + Link(TypeFilePage(file.entry), fileName) +
                    Escape(Format(", %u bytes", entry["type"]["size"].get<unsigned>())) +
                    (entry["obsolete"].get<bool>() ? ", obsolete" : ""),
                "class=\"facts\"");
    Layout layout = BuildLayout(entry["type"]);
    // The file's own program template serves as the program id, so enumerations and references are
    // looked up as for a device with that template.
    body += TypeSection(site, entry, layout, file.entry.programTemplate.data(), "layout");
    site.Write(
        page,
        Page(name,
             {{"Resource set", "index.html"}, {fileName, TypeFilePage(file.entry)}, {name, ""}},
             body));
    site.AddSearch("type", name, fileName, page);
    // Starts at the second row: the type itself has just been added under its own name.
    for (size_t i = 1; i < layout.rows.size(); ++i) {
        site.AddSearch("field", layout.rows[i].name, name, page);
    }
}

std::string EntriesTable(const SiteFile& file, const std::string& list) {
    std::vector<HtmlRow> rows;
    // A file without this list gives a table with headers only. The links come from the same
    // TypePage call that names the pages in WriteTypePage, so the two must keep the same
    // arguments.
    for (const Json& entry : file.content.value(list, Json::array())) {
        uint32_t index = entry["index"].get<uint32_t>();
        rows.push_back(
            {std::to_string(index), Link(TypePage(file.entry, list, index), EntryName(entry)),
             Escape(entry["type"]["type"].get<std::string>()), entry["type"]["size"].dump(),
             entry["obsolete"].get<bool>() ? "obsolete" : ""});
    }
    return Table({"Entry", "Name", "Type", "Size", ""}, rows);
}

// Besides returning the HTML it adds each set and each member to the search index, so it should
// run once per file; a second call would add them all again.
std::string EnumSetsHtml(Site& site, const SiteFile& file) {
    std::string html;
    std::string page = TypeFilePage(file.entry);
    for (const Json& set : file.content.value("enum_sets", Json::array())) {
        std::vector<HtmlRow> rows;
        std::string tag = set["tag"].get<std::string>();
        for (const Json& member : set["members"]) {
            rows.push_back({member["value"].dump(), Escape(member["name"].get<std::string>())});
            site.AddSearch("enumeration", member["name"].get<std::string>(), tag, page);
        }
        site.AddSearch("enumeration set", tag, FileName(Latin1ToUtf8(file.entry.path)), page);
        // This id is the target of the links made by EnumerationHtml.
        html += TextElement("h3", Format("Set %u: ", set["index"].get<unsigned>()) + tag,
                            Format("id=\"enum-%u\"", set["index"].get<unsigned>()));
        html += Table({"Value", "Name"}, rows);
    }
    return html;
}

void WriteTypeFilePage(Site& site, const SiteFile& file) {
    std::string fileName = FileName(Latin1ToUtf8(file.entry.path));
    std::string body = Element(
        "p",
        Escape(Format(
            "%s, scope %u, template %s, data version %s", Latin1ToUtf8(file.entry.path).c_str(),
            file.entry.scope, ProgramIdText(file.entry.programTemplate).c_str(),
            DataVersionText(file.entry.dataVersionMajor, file.entry.dataVersionMinor).c_str())),
        "class=\"facts\"");
    body += Element("h2", "Network variable types") + EntriesTable(file, "nvts");
    body += Element("h2", "Configuration property types") + EntriesTable(file, "cpts");
    body += Element("h2", "Enumeration sets") + EnumSetsHtml(site, file);
    site.Write(TypeFilePage(file.entry),
               Page(fileName, {{"Resource set", "index.html"}, {fileName, ""}}, body));
}

}  // namespace

std::string ValueText(const Json& value) {
    // A string is returned without the quotes that dump() would put around it; other values appear
    // as their JSON text.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// `layout` must be built from this entry's type, since the drawing and the table both come from
// it. `unresolved` counts as false when missing, and the values section appears only for entries
// that have `values`.
std::string TypeSection(const Site& site, const Json& entry, const Layout& layout,
                        const uint8_t* programId, const std::string& id) {
    std::string html = Element("figure", LayoutSvg(layout, id), "class=\"drawing\"");
    if (entry.value("unresolved", false)) {
        html += Element("p", "Its references could not be resolved: they are shown as stored.",
                        "class=\"note\"");
    }
    html += NodesTable(site, layout, programId);
    if (entry.contains("values")) html += CptValuesHtml(entry);
    return html;
}

// Each file gets its own page first, then one page per NVT and CPT; a missing list is treated as
// empty.
void WriteTypePages(Site& site) {
    for (const SiteFile& file : site.typeFiles) {
        WriteTypeFilePage(site, file);
        for (const char* list : {"nvts", "cpts"}) {
            for (const Json& entry : file.content.value(list, Json::array())) {
                WriteTypePage(site, file, list, entry);
            }
        }
    }
}

}  // namespace vemo
