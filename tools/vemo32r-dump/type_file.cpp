// Type files: their NVT and CPT entries as type trees, and their enumeration sets.
#include <cinttypes>
#include <cstdio>

#include "dump.h"
#include "output.h"

namespace vemodump {

namespace {

// Prints the body of an open type file: its info words and counts, then the NVT entries, the CPT
// entries and the enumeration sets. DumpTypeFile reads the counts first and stops if that fails,
// since they bound the loops. One optional catalog is opened before the entries, shared by the NVT
// and CPT dumps to resolve type references, and closed at the end. An empty entry is printed as
// empty and a failed one is reported, and in both cases the loop goes on with the next index.
struct TypeFileCounts {
    uint16_t nvts = 0;
    uint16_t cpts = 0;
    uint16_t enumSets = 0;
};

// The library writes the three counts straight into the caller's struct. They may be used only
// when this returns true; on false the failure has already been reported.
bool PrintTypeFileInfo(Dump& dump, FileInfoHandle file, TypeFileCounts& counts) {
    uint16_t words[14] = {};
    VemoStatus status =
        VemoGetTypeFileInfo(file, &words[0], &words[1], &words[2], &words[3], &words[4], &words[5],
                            &words[6], &words[7], &words[8], &words[9], &words[10], &words[11],
                            &words[12], &words[13], &counts.nvts, &counts.cpts, &counts.enumSets);
    if (status != VEMO_OK) {
        dump.Fail("type file info", status);
        return false;
    }
    Field("info words:", WordsText(words));
    Field("contents:", Counted(counts.nvts, "NVT entry", "NVT entries") + ", " +
                           Counted(counts.cpts, "CPT entry", "CPT entries") + ", " +
                           Counted(counts.enumSets, "enumeration set", "enumeration sets"));
    return true;
}

// The heading line of an NVT or CPT entry and its type tree, references resolved first.
void PrintEntryTree(Dump& dump, const std::string& what, const std::string& mark,
                    FileInfoHandle catalog, FileInfoHandle file, TypeTreeHandle tree) {
    std::printf("  %s%s\n", what.c_str(), mark.c_str());
    // The catalog is null when none was named or it could not be opened. PrintTree walks the same
    // tree afterwards, so it shows what the resolving left there.
    ResolveReferences(dump, what, catalog, file, tree);
    PrintTree(dump, what, tree, 4);
}

void DumpNvt(Dump& dump, FileInfoHandle file, FileInfoHandle catalog, uint32_t index) {
    std::string what = Format("NVT %" PRIu32, index);
    TypeTreeHandle tree = nullptr;
    VemoStatus status = VemoGetNVT(file, index, &tree);
    if (status == VEMO_ERR_EMPTY_RECORD) {
        PrintEmpty(what);
        return;
    }
    if (status != VEMO_OK) {
        dump.Fail(what, status);
        return;
    }
    uint8_t obsolete = 0;
    // A failure of this query is not reported through the Dump. Its status goes to ObsoleteMark
    // together with the flag, and the entry is printed in either case.
    VemoStatus obsoleteStatus = VemoGetNVTObsolete(file, index, &obsolete);
    PrintEntryTree(dump, what, ObsoleteMark(obsoleteStatus, obsolete), catalog, file, tree);
    VemoFreeTypeTree(tree);
}

// A null slot is skipped but the numbering stays: with only values[0] and values[2] set, the lines
// read "value 1" and "value 3". One size holds for all four arrays. They come by reference because
// DumpCpt still passes the same slots to FreeByteArrays afterwards.
void PrintCptValues(uint32_t cpFlag, uint8_t* (&values)[4], uint16_t size) {
    std::printf("    CP flag %" PRIu32 ", values of %s\n", cpFlag,
                Counted(size, "byte", "bytes").c_str());
    for (int i = 0; i < 4; ++i) {
        if (values[i] != nullptr) {
            std::printf("      value %d: %s\n", i + 1, TakeBytes(values[i], size).c_str());
        }
    }
}

// Unlike DumpNvt this has no early return: the empty, failed and good cases all run on to the
// release at the end. The tree and the four value pointers start as null, so the release can tell
// what was never delivered.
void DumpCpt(Dump& dump, FileInfoHandle file, FileInfoHandle catalog, uint32_t index) {
    std::string what = Format("CPT %" PRIu32, index);
    TypeTreeHandle tree = nullptr;
    uint32_t cpFlag = 0;
    uint8_t* values[4] = {};
    uint16_t size = 0;
    VemoStatus status = VemoGetCPTEx(file, index, &tree, &cpFlag, &values[0], &values[1],
                                     &values[2], &values[3], &size);
    if (status == VEMO_ERR_EMPTY_RECORD) {
        PrintEmpty(what);
    } else if (status != VEMO_OK) {
        dump.Fail(what, status);  // a tree or arrays delivered before the failure go below
    } else {
        uint8_t obsolete = 0;
        VemoStatus obsoleteStatus = VemoGetCPTObsolete(file, index, &obsolete);
        PrintEntryTree(dump, what, ObsoleteMark(obsoleteStatus, obsolete), catalog, file, tree);
        PrintCptValues(cpFlag, values, size);
    }
    FreeByteArrays(values);
    if (tree != nullptr) VemoFreeTypeTree(tree);
}

// Takes no set index, because the library reads members from the set last selected on this file
// handle. DumpEnumSet must therefore have selected the set first, with no other selection in
// between.
void DumpEnumMembers(Dump& dump, FileInfoHandle file, const std::string& what) {
    uint16_t count = 0;
    VemoStatus status = VemoGetEnumMemberCount(file, &count);
    if (status != VEMO_OK) {
        dump.Fail(what + ": member count", status);
        return;
    }
    for (uint32_t position = 1; position <= count; ++position) {
        uint8_t value = 0, infoByte = 0;
        uint32_t infoValue = 0;
        char name[300];
        // The capacity is restored for each member, since the call may replace it with the length
        // of the name.
        uint16_t nameLength = sizeof name;
        status = VemoGetEnumMemberByIndex(file, position, &value, name, &nameLength, &infoByte,
                                          &infoValue);
        if (status != VEMO_OK) {
            dump.Fail(what + Format(": member %" PRIu32, position), status);
            continue;
        }
        std::printf("    %3u  %s%s\n", value, Escaped(name).c_str(),
                    InfoText(infoByte, infoValue).c_str());
    }
}

void DumpEnumSet(Dump& dump, FileInfoHandle file, uint32_t index) {
    std::string what = Format("enumeration set %" PRIu32, index);
    char tag[300], fileName[300];
    uint16_t tagLength = sizeof tag, fileNameLength = sizeof fileName;
    // Besides delivering the tag and file name, this makes the set the current one for the member
    // calls in DumpEnumMembers.
    VemoStatus status = VemoSelectEnumSet(file, index, tag, &tagLength, fileName, &fileNameLength);
    if (status == VEMO_ERR_EMPTY_RECORD) {
        PrintEmpty(what);
        return;
    }
    if (status != VEMO_OK) {
        dump.Fail(what, status);
        return;
    }
    std::printf("  %s: tag %s, file %s\n", what.c_str(), Escaped(tag).c_str(),
                Escaped(fileName).c_str());
    DumpEnumMembers(dump, file, what);
}

// The catalog through which references are resolved, when the caller named one.
FileInfoHandle OpenReferenceCatalog(Dump& dump) {
    const std::string& directory = dump.Settings().catalogDirectory;
    // Null stands for two cases: no catalog was named, which is no failure, or the open failed,
    // which is reported below. The entries are dumped in both.
    if (directory.empty()) return nullptr;
    FileInfoHandle catalog = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), 1, &catalog);
    if (status != VEMO_OK) {
        dump.Fail("catalog " + directory, status);
        return nullptr;
    }
    return catalog;
}

}  // namespace

void DumpTypeFile(Dump& dump, FileInfoHandle file) {
    TypeFileCounts counts;
    if (!PrintTypeFileInfo(dump, file, counts)) return;
    // The tool shows extended codes as they are stored.
    VemoExtendedDataTypeAware(file, VEMO_TYPE_UNSIGNED_QUAD);
    VemoExtendedDataTypeAware(file, VEMO_TYPE_DOUBLE_FLOAT);
    // Opened only after the counts were read, so the early return above has no catalog to close.
    FileInfoHandle catalog = OpenReferenceCatalog(dump);
    // The counter is wider than the uint16_t count. With 65535 entries it reaches 65536 and the
    // loop ends, where a 16-bit counter would wrap to 0 and run forever.
    for (uint32_t i = 1; i <= counts.nvts; ++i) DumpNvt(dump, file, catalog, i);
    for (uint32_t i = 1; i <= counts.cpts; ++i) DumpCpt(dump, file, catalog, i);
    for (uint32_t i = 1; i <= counts.enumSets; ++i) DumpEnumSet(dump, file, i);
    // The NVT and CPT loops both use this handle, so it must stay open until they are done.
    if (catalog != nullptr) VemoCloseCatalog(catalog);
}

}  // namespace vemodump
