// Walking the entries of whole files.
#include "entries.h"

#include <memory>

#include "profiles.h"
#include "type_tree.h"
#include "value_codec.h"

namespace vemo {

namespace {

struct TypeCounts {
    uint16_t nvts = 0, cpts = 0, enumSets = 0;
};

VemoStatus ReadTypeCounts(FileInfoHandle file, TypeCounts& counts) {
    uint16_t w[14] = {};
    return VemoGetTypeFileInfo(file, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                               &w[9], &w[10], &w[11], &w[12], &w[13], &counts.nvts, &counts.cpts,
                               &counts.enumSets);
}

VemoStatus ResolveAndWalk(FileInfoHandle catalog, const uint8_t* programId, TypeTreeHandle tree,
                          Json& root) {
    uint32_t hasReferences = 0;
    VemoStatus status = VemoScanTypeTree(tree, nullptr, &hasReferences);
    if (status == VEMO_OK && catalog != nullptr && hasReferences != 0) {
        status = VemoResolveAllTypeTreeRefs(catalog, programId, tree, nullptr);
    }
    return status == VEMO_OK ? TreeToJson(tree, root) : status;
}

VemoStatus ReadNvt(FileInfoHandle file, FileInfoHandle catalog, const uint8_t* programId,
                   uint32_t index, Json& entry) {
    TypeTreeHandle handle = nullptr;
    VemoStatus status = VemoGetNVT(file, index, &handle);
    Tree tree(handle);
    uint8_t obsolete = 0;
    if (status == VEMO_OK) status = VemoGetNVTObsolete(file, index, &obsolete);
    Json root;
    if (status == VEMO_OK) status = ResolveAndWalk(catalog, programId, tree.get(), root);
    if (status != VEMO_OK) return status;
    entry = {{"index", index}, {"obsolete", obsolete != 0}, {"type", root}};
    return VEMO_OK;
}

// The value arrays as stored, in hex (null where absent).
Json StoredValues(const ByteArray (&arrays)[4], uint16_t size) {
    Json values = Json::array();
    for (const ByteArray& bytes : arrays)
        values.push_back(bytes ? Json(Hex(bytes.get(), size)) : Json(nullptr));
    return values;
}

// The value arrays decoded by the type (null where absent or undecodable).
Json DecodedValues(FileInfoHandle file, FileInfoHandle catalog, const uint8_t* programId,
                   TypeTreeHandle tree, const ByteArray (&arrays)[4], uint16_t size) {
    Json decoded = Json::array();
    EnumNames names(file, catalog, programId);
    for (const ByteArray& bytes : arrays)
        decoded.push_back(bytes ? PlainValueOf(tree, bytes.get(), size, names) : Json(nullptr));
    return decoded;
}

VemoStatus ReadCpt(FileInfoHandle file, FileInfoHandle catalog, const uint8_t* programId,
                   uint32_t index, bool decodeValues, Json& entry) {
    TypeTreeHandle handle = nullptr;
    uint32_t flag = 0;
    uint16_t size = 0;
    uint8_t* arrays[4] = {};
    VemoStatus status = VemoGetCPTEx(file, index, &handle, &flag, &arrays[0], &arrays[1],
                                     &arrays[2], &arrays[3], &size);
    Tree tree(handle);
    const ByteArray owned[4] = {ByteArray(arrays[0]), ByteArray(arrays[1]), ByteArray(arrays[2]),
                                ByteArray(arrays[3])};
    uint8_t obsolete = 0;
    if (status == VEMO_OK) status = VemoGetCPTObsolete(file, index, &obsolete);
    Json root;
    if (status == VEMO_OK) status = ResolveAndWalk(catalog, programId, tree.get(), root);
    if (status != VEMO_OK) return status;
    entry = {{"index", index}, {"obsolete", obsolete != 0}, {"cp_flag", flag}};
    entry["values"] = StoredValues(owned, size);
    if (decodeValues) {
        entry["decoded_values"] = DecodedValues(file, catalog, programId, tree.get(), owned, size);
    }
    entry["type"] = root;
    return VEMO_OK;
}

VemoStatus ReadEnumSet(FileInfoHandle file, uint32_t index, Json& entry) {
    char tag[256] = "", fileName[256] = "";
    uint16_t tagLength = sizeof tag, fileNameLength = sizeof fileName, count = 0;
    VemoStatus status = VemoSelectEnumSet(file, index, tag, &tagLength, fileName, &fileNameLength);
    if (status == VEMO_OK) status = VemoGetEnumMemberCount(file, &count);
    if (status != VEMO_OK) return status;
    Json members = Json::array();
    for (uint32_t position = 1; position <= count; ++position) {
        uint8_t value = 0, infoByte = 0;
        uint32_t infoValue = 0;
        std::string name;
        status = ReadText(name, [&](char* buffer, uint16_t* length) {
            return VemoGetEnumMemberByIndex(file, position, &value, buffer, length, &infoByte,
                                            &infoValue);
        });
        if (status != VEMO_OK) return status;
        members.push_back({{"value", value},
                           {"name", Latin1ToUtf8(name)},
                           {"info", Json::array({infoByte, infoValue})}});
    }
    entry = {{"index", index},
             {"tag", Latin1ToUtf8(tag)},
             {"file_name", Latin1ToUtf8(fileName)},
             {"members", members}};
    return VEMO_OK;
}

// Reads entries 1 to count into a list; an empty entry is left out.
template <typename Read>
void VisitList(uint32_t count, const char* list, const char* label, Read read,
               const EntryVisitor& visitor, const ProblemSink& problem) {
    visitor.beginList(list);
    for (uint32_t index = 1; index <= count; ++index) {
        Json entry;
        VemoStatus status = read(index, entry);
        if (status == VEMO_OK) {
            visitor.entry(entry);
        } else if (status != VEMO_ERR_EMPTY_RECORD) {
            problem(Format("%s %u", label, index), status);
        }
    }
}

}  // namespace

void VisitTypeEntries(FileInfoHandle file, FileInfoHandle catalog, const uint8_t* programId,
                      const EntryVisitor& visitor, const ProblemSink& problem) {
    TypeCounts counts;
    VemoStatus status = ReadTypeCounts(file, counts);
    if (status != VEMO_OK) {
        problem("type file index", status);
        return;
    }
    VisitList(
        counts.nvts, "nvts", "NVT",
        [&](uint32_t i, Json& e) { return ReadNvt(file, catalog, programId, i, e); }, visitor,
        problem);
    VisitList(
        counts.cpts, "cpts", "CPT",
        [&](uint32_t i, Json& e) {
            return ReadCpt(file, catalog, programId, i, visitor.decodeValues, e);
        },
        visitor, problem);
    VisitList(
        counts.enumSets, "enum_sets", "enumeration set",
        [&](uint32_t i, Json& e) { return ReadEnumSet(file, i, e); }, visitor, problem);
}

void VisitProfileEntries(FileInfoHandle file, const EntryVisitor& visitor,
                         const ProblemSink& problem) {
    uint16_t w[14] = {};
    uint16_t count = 0;
    VemoStatus status =
        VemoGetFPTFileInfo(file, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                           &w[9], &w[10], &w[11], &w[12], &w[13], &count);
    if (status != VEMO_OK) {
        problem("FPT file index", status);
        return;
    }
    visitor.beginList("profiles");
    for (uint32_t index = 1; index <= count; ++index) {
        if (VemoValidateFPT(file, index) == VEMO_ERR_EMPTY_RECORD) continue;
        Json profile;
        std::string what;
        status = ReadProfileJson(file, index, profile, what);
        if (status == VEMO_OK) {
            visitor.entry(profile);
        } else {
            problem(Format("profile %u", index) + (what.empty() ? "" : " " + what), status);
        }
    }
}

void VisitStringEntries(FileInfoHandle file, uint32_t& locale, const EntryVisitor& visitor,
                        const ProblemSink& problem) {
    uint32_t count = 0;
    VemoStatus status = VemoGetLangFileInfo(file, &locale, &count);
    if (status != VEMO_OK) {
        problem("language file index", status);
        return;
    }
    VisitList(
        count, "strings", "string",
        [&](uint32_t index, Json& entry) {
            std::string text;
            VemoStatus read = ReadText(text, [&](char* buffer, uint16_t* length) {
                return VemoGetResourceString(file, index, buffer, length);
            });
            if (read == VEMO_OK) entry = {{"index", index}, {"text", Latin1ToUtf8(text)}};
            return read;
        },
        visitor, problem);
}

namespace {

// A visitor that appends every entry to the array of its list in `out`.
EntryVisitor CollectInto(Json& out) {
    auto list = std::make_shared<std::string>();
    return {[&out, list](const char* name) {
                *list = name;
                out[*list] = Json::array();
            },
            [&out, list](Json& entry) { out[*list].push_back(std::move(entry)); }};
}

}  // namespace

void ReadTypeEntries(FileInfoHandle file, FileInfoHandle catalog, const uint8_t* programId,
                     Json& out, const ProblemSink& problem) {
    VisitTypeEntries(file, catalog, programId, CollectInto(out), problem);
}

void ReadProfileEntries(FileInfoHandle file, Json& out, const ProblemSink& problem) {
    VisitProfileEntries(file, CollectInto(out), problem);
}

void ReadStringEntries(FileInfoHandle file, Json& out, const ProblemSink& problem) {
    uint32_t locale = 0;
    VisitStringEntries(file, locale, CollectInto(out), problem);
    out["locale"] = locale;
}

std::string EntryName(const Json& entry) {
    const Json& type = entry["type"];
    return type.is_object() && type.contains("name") ? type["name"].get<std::string>() : "";
}

}  // namespace vemo
