// Reading a built file back: written to a temporary file, opened with the library and walked
// entry by entry as `vemo check` walks it, so that what check would refuse is refused by build.
// A CPT's value arrays must be as long as the value its type describes.
#include "build_readback.h"

#include <algorithm>
#include <bit>
#include <map>

#include "description_fields.h"
#include "tools/vemo/entries/entries.h"
#include "tools/vemo/base/output.h"
#include "tools/vemo/base/report.h"
#include "tools/vemo/base/scratch_file.h"

namespace vemo {

namespace {

// "NVT 3" -> "nvts[2]": the library counts entries from 1, in the order of the lists.
std::string PathOfEntry(const std::string& what) {
    static const std::map<std::string, std::string> lists = {{"NVT", "nvts"},
                                                             {"CPT", "cpts"},
                                                             {"enumeration set", "enum_sets"},
                                                             {"profile", "profiles"},
                                                             {"string", "strings"}};
    const size_t space = what.rfind(' ');
    const auto list = lists.find(what.substr(0, space));
    if (space == std::string::npos || list == lists.end()) return what;
    const unsigned long entry = std::strtoul(what.c_str() + space + 1, nullptr, 10);
    if (entry == 0) return what;
    return ItemPath(list->second, entry - 1);
}

// The size of each CPT's value, as the library reads its type; 0 where it reads none.
std::vector<uint16_t> ValueSizes(FileInfoHandle file, size_t cpts) {
    std::vector<uint16_t> sizes(cpts, 0);
    for (size_t i = 0; i < cpts; ++i) {
        TypeTreeHandle handle = nullptr;
        uint16_t size = 0;
        if (VemoGetCPTEx(file, static_cast<uint32_t>(i + 1), &handle, nullptr, nullptr, nullptr,
                         nullptr, nullptr, &size) != VEMO_OK)
            continue;
        Tree tree(handle);
        sizes[i] = size;
    }
    return sizes;
}

// Each CPT's value arrays against the size of its type.
void CheckCptValueSizes(FileInfoHandle file, const Description& description,
                        std::vector<std::string>& problems) {
    const auto& cpts = description.type.cpts;
    const std::vector<uint16_t> sizes = ValueSizes(file, cpts.size());
    for (size_t i = 0; i < cpts.size(); ++i) {
        if (!cpts[i] || sizes[i] == 0) continue;
        const size_t stored = CptValueLength(cpts[i]->afterDefinition);
        if (stored != sizes[i])
            problems.push_back(FieldPath(ItemPath("cpts", i), "cp_values") +
                               Format(": values of %zu bytes; its type holds %u", stored,
                                      static_cast<unsigned>(sizes[i])));
    }
}

}  // namespace

size_t CptValueLength(const vemo_writer::Bytes& block) {
    if (block.empty()) return 0;
    const size_t arrays = 1 + std::popcount(static_cast<unsigned>(block[0] & 0x0B));
    return (block.size() - 1) / arrays;
}

bool GivesStoredBytes(const nlohmann::ordered_json& json) {
    if (json.is_array())
        return std::any_of(json.begin(), json.end(),
                           [](const auto& item) { return GivesStoredBytes(item); });
    if (!json.is_object()) return false;
    for (const auto& [key, value] : json.items()) {
        if (key == "definition" || key == "after_definition" || key == "raw" || key == "crc_fails")
            return true;
        if (GivesStoredBytes(value)) return true;
    }
    return false;
}

std::vector<std::string> ReadBackProblems(const Description& description,
                                          const vemo_writer::Bytes& bytes) {
    std::vector<std::string> problems;
    // Text is read by nothing the build could spoil; a catalog is checked by the library as it
    // is opened, and an open catalog may be written back, so it is not opened here.
    if (description.kind == DescribedKind::kFormat ||
        description.kind == DescribedKind::kLanguageTable ||
        description.kind == DescribedKind::kCatalog)
        return problems;
    ScratchFile scratch(bytes);
    if (scratch.Path().empty()) return {"cannot write a temporary file to read it back"};
    VemoStatus status = VEMO_OK;
    const File file = OpenResourceFile(scratch.Path(), description.fileKind, true, status);
    if (!file) return {"the library refuses the file: " + StatusText(status)};
    // A call the library does not implement says nothing about the file.
    const ProblemSink sink = [&](const std::string& what, VemoStatus failure) {
        if (failure == VEMO_ERR_UNIMPLEMENTED) return;
        problems.push_back(PathOfEntry(what) +
                           ": the library cannot read it: " + StatusText(failure));
    };
    const EntryVisitor visitor{[](const char*) {}, [](Json&) {}, false};
    uint32_t locale = 0;
    switch (description.kind) {
        case DescribedKind::kType:
            CheckCptValueSizes(file.get(), description, problems);
            VisitTypeEntries(file.get(), nullptr, nullptr, visitor, sink);
            break;
        case DescribedKind::kFpt:
            VisitProfileEntries(file.get(), visitor, sink);
            break;
        case DescribedKind::kLanguage:
            VisitStringEntries(file.get(), locale, visitor, sink);
            break;
        default:
            break;
    }
    return problems;
}

}  // namespace vemo
