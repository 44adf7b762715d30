// CPT value arrays between bytes and values (see description_values.h). Both ways go through a
// file: the description's file is built (or the stored file taken) into a scratch file, opened
// with the library, and each CPT's tree encodes and decodes its values.
#include "description_values.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>

#include "build_readback.h"
#include "description_fields.h"
#include "tools/vemo/entries/entries.h"
#include "tools/vemo/base/output.h"
#include "tools/vemo/base/scratch_file.h"
#include "tools/vemo/entries/value_codec.h"
#include "writer/type_file_writer.h"

namespace vemo {

namespace {

using vemo_writer::Bytes;

// A type file opened from bytes, with the enumeration names of its own sets.
class OpenedTypes {
  public:
    explicit OpenedTypes(const Bytes& bytes) : scratch_(bytes) {
        VemoStatus status = VEMO_OK;
        if (!scratch_.Path().empty())
            file_ = OpenResourceFile(scratch_.Path(), VEMO_FILE_TYPE, false, status);
        names_ = std::make_unique<EnumNames>(file_.get());
    }
    bool IsOpen() const { return file_ != nullptr; }
    // The tree of CPT `index` (from 0) and the size of its value; null when unreadable.
    Tree CptTree(size_t index, uint16_t& size) const {
        TypeTreeHandle handle = nullptr;
        size = 0;
        if (VemoGetCPTEx(file_.get(), static_cast<uint32_t>(index + 1), &handle, nullptr, nullptr,
                         nullptr, nullptr, nullptr, &size) != VEMO_OK)
            return nullptr;
        return Tree(handle);
    }
    EnumNames& Names() { return *names_; }

  private:
    ScratchFile scratch_;
    File file_;
    std::unique_ptr<EnumNames> names_;
};

// The arrays of a value block (flags byte, then arrays of one length).
std::vector<Bytes> ArraysOf(const Bytes& block) {
    const size_t length = CptValueLength(block);
    const size_t arrays = 1 + std::popcount(static_cast<unsigned>(block[0] & 0x0B));
    std::vector<Bytes> parts;
    for (size_t i = 0; i < arrays; ++i) {
        const auto from = block.begin() + 1 + static_cast<ptrdiff_t>(i * length);
        parts.emplace_back(from, from + static_cast<ptrdiff_t>(length));
    }
    return parts;
}

// A stored record's value block: what follows its definition (empty when the definition has
// no node form, and so no known end).
Bytes ValueBlockOf(const vemo_writer::StoredTypeRecord& record, uint8_t formatVersion) {
    if (!record.afterDefinition.empty()) return record.afterDefinition;
    Json node;
    try {
        const size_t used = DefinitionToJson(record.definition, formatVersion, node);
        return Bytes(record.definition.begin() + static_cast<ptrdiff_t>(used),
                     record.definition.end());
    } catch (const DescriptionError&) {
        return {};
    }
}

// The value of an array when it encodes to the same bytes again and cannot be taken for hex.
Json ExactValue(TypeTreeHandle tree, const Bytes& bytes, EnumNames& names) {
    const Json value = PlainValueOf(tree, bytes.data(), bytes.size(), names);
    if (value.is_null() || IsHexItem(value)) return nullptr;
    ValueBytes again;
    std::string problem;
    if (!EncodeValue(tree, value, names, again, problem) || again != bytes) return nullptr;
    return value;
}

// The bytes of one item of "values": hex as written, a value encoded with the tree.
Bytes EncodedItem(TypeTreeHandle tree, const Json& item, uint16_t size, const std::string& path,
                  EnumNames& names) {
    if (IsHexItem(item)) {
        Bytes bytes = HexBytes(item.get<std::string>(), path);
        if (bytes.size() != size)
            throw DescriptionError(path, Format("%zu bytes; its type holds %u", bytes.size(),
                                                static_cast<unsigned>(size)));
        return bytes;
    }
    ValueBytes image;
    std::string problem;
    if (!EncodeValue(tree, item, names, image, problem)) throw DescriptionError(path, problem);
    const Json back = PlainValueOf(tree, image.data(), image.size(), names);
    if (back != item) throw DescriptionError(path, "not exact: stored, it reads " + back.dump());
    return image;
}

}  // namespace

bool IsHexItem(const Json& item) {
    if (!item.is_string()) return false;
    try {
        HexBytes(item.get<std::string>(), "");
        return true;
    } catch (const DescriptionError&) {
        return false;
    }
}

void EncodeGivenValues(const Json& cpts, Description& description) {
    std::optional<OpenedTypes> types;  // opened at the first value
    for (size_t i = 0; i < cpts.size(); ++i) {
        if (!cpts[i].is_object() || !cpts[i].contains("cp_values")) continue;
        const Json& list = cpts[i].at("cp_values").at("values");
        if (std::all_of(list.begin(), list.end(), IsHexItem)) continue;
        if (!types) types.emplace(BuildDescription(description));
        const std::string at = FieldPath(FieldPath(ItemPath("cpts", i), "cp_values"), "values");
        uint16_t size = 0;
        const Tree tree = types->CptTree(i, size);
        if (!tree) throw DescriptionError(at, "the type of this CPT cannot be read");
        std::vector<Bytes> parts;
        for (size_t k = 0; k < list.size(); ++k) {
            parts.push_back(
                EncodedItem(tree.get(), list[k], size, ItemPath(at, k), types->Names()));
        }
        auto& record = *description.type.cpts[i];
        record.afterDefinition = vemo_writer::CptValueBlock(record.afterDefinition[0], parts);
    }
}

void DecodeCptValues(const Bytes& bytes, Description& description) {
    const auto& cpts = description.type.cpts;
    description.cptValueForms.assign(cpts.size(), {});
    OpenedTypes types(bytes);
    if (!types.IsOpen()) return;
    for (size_t i = 0; i < cpts.size(); ++i) {
        uint16_t size = 0;
        const Tree tree = types.CptTree(i, size);
        if (!tree || !cpts[i]) continue;
        Description::CptValueForm& form = description.cptValueForms[i];
        form.size = size;
        const Bytes block = ValueBlockOf(*cpts[i], description.type.formatVersion);
        if (block.empty() || CptValueLength(block) != size) continue;
        for (const Bytes& part : ArraysOf(block))
            form.values.push_back(ExactValue(tree.get(), part, types.Names()));
    }
}

}  // namespace vemo
