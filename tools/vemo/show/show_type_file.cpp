// Type files: their NVT and CPT entries as type trees, and their enumeration sets; or the one
// entry chosen.
#include <cinttypes>
#include <cstdio>
#include <filesystem>

#include "tools/vemo/base/library.h"
#include "show.h"
#include "show_text.h"
#include "tools/vemo/entries/value_codec.h"

namespace vemo {

namespace {

// Prints the body of a type file: info words and counts, then every entry, or only the chosen one.
// The counts are read first because they bound the loops and the check of a chosen number. An NVT
// or CPT is fetched, headed with its obsolete mark, has its references resolved and is printed as
// a tree; a CPT then adds its values. An enumeration set must be selected on the file handle
// before its members can be read. A failed entry is recorded on the job and the dump goes on with
// the next.
struct TypeFileCounts {
    uint16_t nvts = 0;
    uint16_t cpts = 0;
    uint16_t enumSets = 0;
};

bool PrintTypeFileInfo(ShowJob& job, FileInfoHandle file, TypeFileCounts& counts) {
    uint16_t words[14] = {};
    VemoStatus status =
        VemoGetTypeFileInfo(file, &words[0], &words[1], &words[2], &words[3], &words[4], &words[5],
                            &words[6], &words[7], &words[8], &words[9], &words[10], &words[11],
                            &words[12], &words[13], &counts.nvts, &counts.cpts, &counts.enumSets);
    if (status != VEMO_OK) {
        job.Fail("type file info", status);
        return false;
    }
    ShowField("info words:", WordsText(words));
    ShowField("contents:", Counted(counts.nvts, "NVT entry", "NVT entries") + ", " +
                               Counted(counts.cpts, "CPT entry", "CPT entries") + ", " +
                               Counted(counts.enumSets, "enumeration set", "enumeration sets"));
    return true;
}

// The heading line of an NVT or CPT entry and its type tree, references resolved first.
void PrintEntryTree(ShowJob& job, const std::string& what, const std::string& mark,
                    FileInfoHandle catalog, FileInfoHandle file, TypeTreeHandle tree) {
    Print("  %s%s\n", what.c_str(), mark.c_str());
    ResolveReferences(job, what, catalog, file, tree);
    PrintTree(job, what, tree, 4);
}

void DumpNvt(ShowJob& job, FileInfoHandle file, FileInfoHandle catalog, uint32_t index) {
    std::string what = Format("NVT %" PRIu32, index);
    TypeTreeHandle handle = nullptr;
    const VemoStatus status = VemoGetNVT(file, index, &handle);
    // Takes ownership before the status is looked at, so the early return below releases the tree
    // as well.
    const Tree tree(handle);
    if (!job.Delivered(what, status)) return;
    uint8_t obsolete = 0;
    // A failure of this query is not reported; ObsoleteMark then gives no mark and the entry is
    // shown all the same.
    VemoStatus obsoleteStatus = VemoGetNVTObsolete(file, index, &obsolete);
    PrintEntryTree(job, what, ObsoleteMark(obsoleteStatus, obsolete), catalog, file, tree.get());
}

// The value arrays decoded by the type (as hex with --raw, or when they do not decode).
void PrintCptValues(ShowJob& job, FileInfoHandle file, TypeTreeHandle tree, uint32_t cpFlag,
                    uint8_t* (&values)[4], uint16_t size) {
    Print("    CP flag %" PRIu32 ", values of %s\n", cpFlag,
          Counted(size, "byte", "bytes").c_str());
    EnumNames names(file);
    for (int i = 0; i < 4; ++i) {
        // A missing array is passed over without renumbering: if only the third is there, its line
        // reads "value 3".
        if (values[i] == nullptr) continue;
        const Json decoded =
            job.Settings().output.raw ? Json(nullptr) : PlainValueOf(tree, values[i], size, names);
        // TakeBytes releases the array and nulls its slot; an array shown decoded stays in its
        // slot until the ByteArrays in DumpCpt releases it.
        const std::string text =
            decoded.is_null() ? TakeBytes(values[i], size) : PlainValueText(decoded);
        Print("      value %d: %s\n", i + 1, text.c_str());
    }
}

void DumpCpt(ShowJob& job, FileInfoHandle file, FileInfoHandle catalog, uint32_t index) {
    std::string what = Format("CPT %" PRIu32, index);
    TypeTreeHandle handle = nullptr;
    uint32_t cpFlag = 0;
    ByteArrays<4> arrays;
    // Refers to the owner's own slots, so what the library writes there is released when the
    // function ends, on every path.
    uint8_t*(&values)[4] = arrays.values;
    uint16_t size = 0;
    VemoStatus status = VemoGetCPTEx(file, index, &handle, &cpFlag, &values[0], &values[1],
                                     &values[2], &values[3], &size);
    const Tree tree(handle);  // a tree or arrays delivered before a failure are released
    if (job.Delivered(what, status)) {
        uint8_t obsolete = 0;
        VemoStatus obsoleteStatus = VemoGetCPTObsolete(file, index, &obsolete);
        PrintEntryTree(job, what, ObsoleteMark(obsoleteStatus, obsolete), catalog, file,
                       tree.get());
        // Must follow PrintEntryTree, which resolves references inside this same tree: with a
        // catalog at hand, the values are then decoded by the types the references name.
        PrintCptValues(job, file, tree.get(), cpFlag, values, size);
    }
}

// Lists the members of the set last selected on the file. No call here names a set, so DumpEnumSet
// has to select one first.
void DumpEnumMembers(ShowJob& job, FileInfoHandle file, const std::string& what) {
    uint16_t count = 0;
    VemoStatus status = VemoGetEnumMemberCount(file, &count);
    if (status != VEMO_OK) {
        job.Fail(what + ": member count", status);
        return;
    }
    // Positions start at 1. The counter is wider than the count, since a 16-bit one would wrap at
    // 65535 and the loop would not end.
    for (uint32_t position = 1; position <= count; ++position) {
        uint8_t value = 0, infoByte = 0;
        uint32_t infoValue = 0;
        char name[300];
        uint16_t nameLength = sizeof name;
        status = VemoGetEnumMemberByIndex(file, position, &value, name, &nameLength, &infoByte,
                                          &infoValue);
        if (status != VEMO_OK) {
            job.Undecoded(what + Format(": member %" PRIu32, position), status);
            // One unreadable member does not hide the rest; the loop goes on to the next position.
            continue;
        }
        Print("    %3u  %s%s\n", value, Escaped(name).c_str(),
              InfoText(infoByte, infoValue).c_str());
    }
}

void DumpEnumSet(ShowJob& job, FileInfoHandle file, uint32_t index) {
    std::string what = Format("enumeration set %" PRIu32, index);
    char tag[300], fileName[300];
    uint16_t tagLength = sizeof tag, fileNameLength = sizeof fileName;
    VemoStatus status = VemoSelectEnumSet(file, index, tag, &tagLength, fileName, &fileNameLength);
    // Without a successful selection the member calls would not refer to this set, so nothing more
    // is read.
    if (!job.Delivered(what, status)) return;
    Print("  %s: tag %s, file %s\n", what.c_str(), Escaped(tag).c_str(), Escaped(fileName).c_str());
    DumpEnumMembers(job, file, what);
}

// With --expand: the catalog of the file's directory, when there is one.
FileInfoHandle OpenReferenceCatalog(ShowJob& job) {
    // With a null catalog ResolveReferences does nothing, and references are printed as
    // references.
    if (!job.Settings().expandArrays) return nullptr;
    std::string directory = std::filesystem::path(job.Path()).parent_path().string();
    FileInfoHandle catalog = nullptr;
    // A bare file name has an empty parent path, which stands for the current directory. A catalog
    // that does not open is not reported; the references just stay unresolved.
    if (VemoOpenCatalog(directory.empty() ? "." : directory.c_str(), 1, &catalog) != VEMO_OK)
        return nullptr;
    return catalog;
}

// Looks up only the entry number; any tree and value arrays that come with it are released at
// once. It reports nothing itself, so that ChosenTypeEntry can try a second name first.
VemoStatus FindTypeEntry(FileInfoHandle file, EntryChoice::Kind kind, const std::string& name,
                         uint16_t& entry) {
    if (kind == EntryChoice::kEnum) return VemoSelectEnumSetByTag(file, name.c_str(), &entry);
    TypeTreeHandle tree = nullptr;
    VemoStatus status = VEMO_OK;
    if (kind == EntryChoice::kNvt) {
        status = VemoGetNVTByName(file, name.c_str(), &entry, &tree);
    } else {
        uint32_t cpFlag = 0;
        // The lookup by name delivers three value arrays, while VemoGetCPTEx in DumpCpt delivers
        // four.
        uint8_t* values[3] = {};
        uint16_t size = 0;
        status = VemoGetCPTByName(file, name.c_str(), &entry, &tree, &cpFlag, &values[0],
                                  &values[1], &values[2], &size);
        FreeByteArrays(values);
    }
    if (tree != nullptr) VemoFreeTypeTree(tree);
    return status;
}

// The entry number that the chosen NVT, CPT or enumeration set has; 0 when not found. Type
// names are taken as the library shows them ("SNVTtemp") or as stored ("temp").
uint32_t ChosenTypeEntry(ShowJob& job, FileInfoHandle file, const EntryChoice& choice) {
    // A number given by the user is passed on as it is; ShowChosenTypeEntry compares it with the
    // count.
    if (choice.number) return *choice.number;
    uint16_t entry = 0;
    VemoStatus status = FindTypeEntry(file, choice.kind, choice.text, entry);
    // Enumeration tags have no prefix to add, so only NVT and CPT names get a second try.
    if (status != VEMO_OK && choice.kind != EntryChoice::kEnum) {
        // Only userSet is used below; the other variables are there to fill the parameters of the
        // call.
        uint32_t userSet = 0, infoA = 0, infoB = 0;
        char texts[3][260];
        uint16_t lengths[3] = {260, 260, 260};
        uint8_t byteA = 0, byteB = 0;
        VemoGetFileHdrInfo(file, &userSet, texts[0], &lengths[0], texts[1], &lengths[1], texts[2],
                           &lengths[2], &byteA, &infoA, &byteB, &infoB);
        // In a standard set "temp" is tried again as "SNVTtemp" for an NVT; in a user set a CPT
        // would get "UCPT" in front.
        const std::string prefix = std::string(userSet != 0 ? "U" : "S") +
                                   (choice.kind == EntryChoice::kNvt ? "NVT" : "CPT");
        // When this try fails too, status keeps the error of the first one, which belongs to the
        // name as the user gave it.
        if (FindTypeEntry(file, choice.kind, prefix + choice.text, entry) == VEMO_OK)
            status = VEMO_OK;
    }
    if (status != VEMO_OK) {
        job.Fail(choice.text, status);
        return 0;
    }
    return entry;
}

// One entry, when the entry is one a type file has.
void ShowChosenTypeEntry(ShowJob& job, FileInfoHandle file, FileInfoHandle catalog,
                         const TypeFileCounts& counts) {
    const EntryChoice& choice = job.Settings().entry;
    // Tested before the lookup, because FindTypeEntry treats every kind other than an enumeration
    // set or NVT as a CPT.
    if (choice.kind != EntryChoice::kNvt && choice.kind != EntryChoice::kCpt &&
        choice.kind != EntryChoice::kEnum) {
        job.Fail("a type file has no profiles or strings");
        return;
    }
    const uint32_t index = ChosenTypeEntry(job, file, choice);
    if (index == 0) return;
    const uint16_t count = choice.kind == EntryChoice::kNvt   ? counts.nvts
                           : choice.kind == EntryChoice::kCpt ? counts.cpts
                                                              : counts.enumSets;
    const char* what = choice.kind == EntryChoice::kNvt   ? "NVT"
                       : choice.kind == EntryChoice::kCpt ? "CPT"
                                                          : "enumeration set";
    // With four NVTs in the file, number 5 is reported as "NVT 5 (the file has 4)" and no entry is
    // fetched.
    if (index > count) {
        job.Fail(Format("%s %" PRIu32 " (the file has %u)", what, index, count),
                 VEMO_ERR_NOT_FOUND);
    } else if (choice.kind == EntryChoice::kNvt) {
        DumpNvt(job, file, catalog, index);
    } else if (choice.kind == EntryChoice::kCpt) {
        DumpCpt(job, file, catalog, index);
    } else {
        DumpEnumSet(job, file, index);
    }
}

}  // namespace

void ShowTypeFile(ShowJob& job, FileInfoHandle file) {
    TypeFileCounts counts;
    // Without the counts there is no bound for the loops or for a chosen number, so the dump ends
    // here.
    if (!PrintTypeFileInfo(job, file, counts)) return;
    // The tool shows extended codes as they are stored.
    VemoExtendedDataTypeAware(file, VEMO_TYPE_UNSIGNED_QUAD);
    VemoExtendedDataTypeAware(file, VEMO_TYPE_DOUBLE_FLOAT);
    // Opened once and held until the function returns, since every NVT and CPT printed below may
    // resolve references through it.
    const Catalog owned(OpenReferenceCatalog(job));
    FileInfoHandle catalog = owned.get();
    if (job.Settings().entry.kind != EntryChoice::kNone) {
        ShowChosenTypeEntry(job, file, catalog, counts);
    } else {
        for (uint32_t i = 1; i <= counts.nvts; ++i) DumpNvt(job, file, catalog, i);
        for (uint32_t i = 1; i <= counts.cpts; ++i) DumpCpt(job, file, catalog, i);
        for (uint32_t i = 1; i <= counts.enumSets; ++i) DumpEnumSet(job, file, i);
    }
}

}  // namespace vemo
