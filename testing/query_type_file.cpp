// Every query of a type file: the index checks, NVTs and CPTs by entry number and by name with
// their trees walked, grafts and value overrides, and every enumeration set with its members.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "testing/queries.h"

namespace sweep {

namespace {

struct Counts {
    uint16_t nvts = 0;
    uint16_t cpts = 0;
    uint16_t enumSets = 0;
};

Counts TypeFileCounts(FileInfoHandle file, Checker& check) {
    std::array<uint16_t, 14> words{};
    Counts counts;
    check(
        VemoGetTypeFileInfo(file, &words[0], &words[1], &words[2], &words[3], &words[4], &words[5],
                            &words[6], &words[7], &words[8], &words[9], &words[10], &words[11],
                            &words[12], &words[13], &counts.nvts, &counts.cpts, &counts.enumSets),
        "VemoGetTypeFileInfo");
    return counts;
}

// Grafts NVT 1 of the same file into the first reference of the tree, as a caller resolving
// references by hand would; false when the tree has no reference.
bool GraftFirstReference(FileInfoHandle file, TypeTreeHandle tree, Checker& check) {
    uint32_t references = 0;
    if (check(VemoScanTypeTree(tree, nullptr, &references), "VemoScanTypeTree") != VEMO_OK ||
        references == 0) {
        return false;
    }
    for (size_t n = 0; n < 100000; ++n) {
        uint32_t type = 0;
        VemoStatus status =
            check(VemoReadTypeTreeNode(tree, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr),
                  "VemoReadTypeTreeNode");
        if (status != VEMO_ERR_INCOMPLETE) return true;
        if (type != VEMO_TYPE_REFERENCE) continue;
        TypeTreeHandle subtree = nullptr;
        check(VemoGetNVT(file, 1, &subtree), "VemoGetNVT");
        if (subtree == nullptr) return true;
        if (check(VemoGraftReference(tree, subtree), "VemoGraftReference") != VEMO_OK) {
            check(VemoFreeTypeTree(subtree), "VemoFreeTypeTree");
        }
        return true;
    }
    return true;
}

// Walks the tree in full, or (full clear) once through every node.
void Walk(TypeTreeHandle tree, bool full, Checker& check, std::vector<std::string>* names) {
    if (full) {
        WalkTree(tree, check, names);
    } else {
        ReadAllNodes(tree, check);
    }
}

void UseTree(FileInfoHandle file, TypeTreeHandle tree, bool full, Checker& check,
             std::vector<std::string>* names) {
    if (tree == nullptr) return;
    Walk(tree, full, check, names);
    if (GraftFirstReference(file, tree, check)) Walk(tree, full, check, nullptr);
    check(VemoFreeTypeTree(tree), "VemoFreeTypeTree");
}

void FreeCpt(TypeTreeHandle& tree, std::array<uint8_t*, 4>& values, Checker& check) {
    if (tree != nullptr) check(VemoFreeTypeTree(tree), "VemoFreeTypeTree");
    tree = nullptr;
    for (uint8_t*& value : values) {
        check(VemoFreeByteArray(value), "VemoFreeByteArray");
        value = nullptr;
    }
}

// A CPT with all four value arrays, each applied as a value override to its own tree.
void UseCpt(FileInfoHandle file, TypeTreeHandle& tree, std::array<uint8_t*, 4>& values, bool full,
            Checker& check, std::vector<std::string>* names) {
    if (tree != nullptr) {
        Walk(tree, full, check, names);
        // The value arrays hold as many bytes as the tree's root had when the CPT was read: the
        // overrides come before a graft, which may make the root larger.
        check(VemoApplyValOverrideEx(tree, values[0], values[1], values[2]),
              "VemoApplyValOverrideEx");
        check(VemoApplyValOverride(tree, values[3], values[2]), "VemoApplyValOverride");
        GraftFirstReference(file, tree, check);
        ReadAllNodes(tree, check);
    }
    FreeCpt(tree, values, check);
}

void QueryCptEntry(FileInfoHandle file, uint32_t index, bool full, Checker& check,
                   std::vector<std::string>* names) {
    uint8_t obsolete = 0;
    check(VemoValidateCPT(file, index), "VemoValidateCPT");
    check(VemoGetCPTObsolete(file, index, &obsolete), "VemoGetCPTObsolete");
    TypeTreeHandle tree = nullptr;
    uint32_t flag = 0;
    uint16_t size = 0;
    std::array<uint8_t*, 4> values{};
    check(VemoGetCPTEx(file, index, &tree, &flag, &values[0], &values[1], &values[2], &values[3],
                       &size),
          "VemoGetCPTEx");
    UseCpt(file, tree, values, full, check, names);
    check(VemoGetCPT(file, index, &tree, &flag, nullptr, nullptr, &values[2], &size), "VemoGetCPT");
    if (tree != nullptr) ReadAllNodes(tree, check);
    FreeCpt(tree, values, check);
}

void QueryNvtEntry(FileInfoHandle file, uint32_t index, bool full, Checker& check,
                   std::vector<std::string>* names) {
    uint8_t obsolete = 0;
    check(VemoValidateNVT(file, index), "VemoValidateNVT");
    check(VemoGetNVTObsolete(file, index, &obsolete), "VemoGetNVTObsolete");
    TypeTreeHandle tree = nullptr;
    check(VemoGetNVT(file, index, &tree), "VemoGetNVT");
    UseTree(file, tree, full, check, names);
}

// Only the first letter of a name is checked against the set: an NVT name is looked up among
// the NVTs, a CPT name among the CPTs, and any other name among both.
void QueryByName(FileInfoHandle file, const std::string& name, Checker& check) {
    const bool cpt = name.size() >= 4 && name.compare(1, 3, "CPT") == 0;
    const bool nvt = name.size() >= 4 && name.compare(1, 3, "NVT") == 0;
    uint16_t entry = 0;
    TypeTreeHandle tree = nullptr;
    // The records found by name were walked in full by entry number: one walk is enough.
    if (!cpt) {
        check(VemoGetNVTByName(file, name.c_str(), &entry, &tree), "VemoGetNVTByName");
        if (tree != nullptr) {
            ReadAllNodes(tree, check);
            check(VemoFreeTypeTree(tree), "VemoFreeTypeTree");
        }
    }
    if (nvt) return;
    tree = nullptr;
    uint32_t flag = 0;
    uint16_t size = 0;
    std::array<uint8_t*, 4> values{};
    check(VemoGetCPTByNameEx(file, name.c_str(), &entry, &tree, &flag, &values[0], &values[1],
                             &values[2], &values[3], &size),
          "VemoGetCPTByNameEx");
    FreeCpt(tree, values, check);
    check(VemoGetCPTByName(file, name.c_str(), &entry, &tree, &flag, &values[0], nullptr, nullptr,
                           &size),
          "VemoGetCPTByName");
    FreeCpt(tree, values, check);
}

void QueryMembers(FileInfoHandle file, Checker& check) {
    uint16_t count = 0;
    check(VemoGetEnumMemberCount(file, &count), "VemoGetEnumMemberCount");
    std::vector<std::string> names = {"", "red", "member39", "nothing"};
    std::vector<uint32_t> values = {0, 0xFF, 0x100};
    for (uint32_t position : SampledPositions(count)) {
        uint8_t value = 0, infoByte = 0;
        uint32_t infoValue = 0;
        char name[64] = {};
        uint16_t length = position % 2 == 0 ? sizeof name : 2;
        VemoStatus status = check(
            VemoGetEnumMemberByIndex(file, position, &value, name, &length, &infoByte, &infoValue),
            "VemoGetEnumMemberByIndex");
        if (status == VEMO_OK) {
            names.push_back(name);
            values.push_back(value);
        }
    }
    for (uint32_t value : values) {
        char name[64] = {};
        uint16_t length = sizeof name;
        uint8_t infoByte = 0;
        uint32_t infoValue = 0;
        check(VemoGetEnumMember(file, value, name, &length, &infoByte, &infoValue),
              "VemoGetEnumMember");
    }
    for (const std::string& name : names) {
        uint8_t value = 0;
        check(VemoGetEnumValue(file, name.c_str(), &value), "VemoGetEnumValue");
    }
}

void QueryEnumSets(FileInfoHandle file, uint16_t count, const Lookups& lookups, Checker& check) {
    std::vector<std::string> tags = lookups.enumTags;
    std::vector<std::string> fileNames = lookups.enumFiles;
    for (uint32_t index : EntryNumbers(count)) {
        check(VemoValidateEnumSet(file, index), "VemoValidateEnumSet");
        char tag[64] = {}, fileName[64] = {};
        uint16_t tagLength = index % 3 == 0 ? 2 : sizeof tag;
        uint16_t fileNameLength = sizeof fileName;
        VemoStatus status =
            check(VemoSelectEnumSet(file, index, tag, &tagLength, fileName, &fileNameLength),
                  "VemoSelectEnumSet");
        QueryMembers(file, check);
        if (status == VEMO_OK) {
            tags.push_back(tag);
            fileNames.push_back(fileName);
        }
    }
    // The member queries read only the selection, which the loop above covered in full.
    uint16_t members = 0;
    for (const std::string& tag : tags) {
        uint16_t number = 0;
        check(VemoSelectEnumSetByTag(file, tag.c_str(), &number), "VemoSelectEnumSetByTag");
        check(VemoGetEnumMemberCount(file, &members), "VemoGetEnumMemberCount");
    }
    for (const std::string& name : fileNames) {
        uint16_t number = 0;
        check(VemoSelectEnumSetByFile(file, name.c_str(), &number), "VemoSelectEnumSetByFile");
        check(VemoGetEnumMemberCount(file, &members), "VemoGetEnumMemberCount");
    }
}

// Every entry by number; with all set, its trees walked in full and every lookup by name, tag
// and file name as well.
void QueryEntries(FileInfoHandle file, const Lookups& lookups, bool all, Checker& check) {
    const Counts counts = TypeFileCounts(file, check);
    std::vector<std::string> names = lookups.names;
    for (uint32_t index : EntryNumbers(counts.nvts)) QueryNvtEntry(file, index, all, check, &names);
    for (uint32_t index : EntryNumbers(counts.cpts)) QueryCptEntry(file, index, all, check, &names);
    if (!all) {
        for (uint32_t index : EntryNumbers(counts.enumSets)) {
            check(VemoSelectEnumSet(file, index, nullptr, nullptr, nullptr, nullptr),
                  "VemoSelectEnumSet");
        }
        return;
    }
    names.insert(names.end(), {"", "SNVT", "SNVTx", "UCPTcfg", "SNVT\xFF\xFF", "SxxxTemp"});
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) QueryByName(file, name, check);
    uint16_t empty = 0;
    check(VemoFindEmptyNVT(file, &empty), "VemoFindEmptyNVT");
    check(VemoFindEmptyCPT(file, &empty), "VemoFindEmptyCPT");
    QueryEnumSets(file, counts.enumSets, lookups, check);
}

}  // namespace

void QueryTypeFile(FileInfoHandle file, const Lookups& lookups, bool again, Checker& check) {
    QueryHeader(file, check);
    // There are only so many base type codes: stepping through them ends.
    int32_t code = 0;
    for (int32_t steps = 0; check(VemoGetNextSupportedNVTType(file, &code),
                                  "VemoGetNextSupportedNVTType") == VEMO_OK &&
                            code != 0;
         ++steps) {
        if (steps > VEMO_TYPE_DOUBLE_FLOAT) {
            check.Fail("stepping through the base type codes does not end");
            break;
        }
    }
    QueryEntries(file, lookups, true, check);
    if (!again) return;
    check(VemoEnableEmptyEntries(file), "VemoEnableEmptyEntries");
    check(VemoExtendedDataTypeAware(file, VEMO_TYPE_UNSIGNED_QUAD), "VemoExtendedDataTypeAware");
    check(VemoExtendedDataTypeAware(file, VEMO_TYPE_DOUBLE_FLOAT), "VemoExtendedDataTypeAware");
    QueryEntries(file, lookups, false, check);
}

}  // namespace sweep
