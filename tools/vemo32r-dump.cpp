// vemo32r-dump: prints what resource files hold: the common header of each file and its body
// (types walked as type trees, enumeration sets, functional profiles with their members,
// strings, or the directories and files a catalog lists).
//
// It uses nothing but the library's public C interface. Every failure the library reports is
// printed with the library's own status text on stderr; the tool then goes on with the next
// entry or file and exits with status 1 at the end.
#include <vemo32r.h>

#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Prints resource files and catalogs named on the command line as plain text. main parses the
// options, then gives each argument a Dump object that carries its path, the shared options and a
// failure flag; DumpPath decides what the argument is and calls the printer for that kind. The
// printers query the library with 1-based indexes, print each entry as they get it and release any
// trees and byte arrays they were handed. Failures pass through Dump::Fail, which writes to stderr
// and sets the flag, so that one bad entry does not stop the rest. The flags together decide the
// exit status.
constexpr int kExitFailure = 1;
// Returned by ParseArguments before any file is opened, which sets it apart from a failure while
// reading.
constexpr int kExitUsage = 2;
// A walk with every array element expanded can visit far more nodes than a tree holds; the
// tool stops printing a tree after this many nodes.
constexpr uint32_t kMaxNodesPerTree = 100000;
// Value arrays longer than this are shown cut, with their full length.
constexpr size_t kMaxBytesShown = 32;

// Set by ParseArguments and then only read. One object serves all arguments, so a forced kind or a
// catalog directory applies to each file named.
struct Options {
    bool verifyCrc = true;
    bool expandArrays = false;
    std::string kind;              // empty: found from the file
    std::string catalogDirectory;  // resolves type references through this catalog
};

// ---- Texts ----

std::string StatusText(VemoStatus status) {
    // Starts as an empty string, so that the result is a valid text even if the call writes
    // nothing.
    char text[160] = "";
    uint16_t length = sizeof text;
    VemoGetZOTAPIErrorString(status, text, &length);  // every text fits
    return text;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in two passes: the first only measures, the second writes into a string of that size. An
// empty or failed result gives an empty string.
std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The measuring pass uses up its argument list, so the writing pass needs a copy made
    // beforehand.
    va_copy(again, arguments);
    int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The size passed includes the terminating NUL, which lands on the string's own terminator and
    // is not part of its length.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// Two upper-case digits per byte with the separator between bytes only: 0A and FF with a blank
// give "0A FF", and without a separator "0AFF".
std::string Hex(const uint8_t* bytes, size_t count, const char* separator = "") {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += separator;
        text += Format("%02X", bytes[i]);
    }
    return text;
}

// A text shown on one line: control characters and bytes above 0x7E as escapes.
std::string Escaped(std::string_view text) {
    std::string shown;
    // Read as unsigned char, since with a signed char the bytes from 0x80 up would be negative and
    // take the wrong branch below.
    for (unsigned char c : text) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\\') {
            shown += "\\\\";
        } else if (c < 0x20 || c > 0x7E) {
            // Two digits each time, so a byte 0xE9 shows as \xE9 and a NUL within the view as
            // \x00.
            shown += Format("\\x%02X", c);
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

// The locale value's letters (for example "enu" for 0x656E7500), as far as they are printable.
std::string LocaleLetters(uint32_t locale) {
    std::string letters;
    // Goes from the highest byte down and stops at the first zero byte. For 0x656E7500 the bytes
    // are 65, 6E, 75 and 00, which gives three letters and then the stop.
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char c = static_cast<unsigned char>(locale >> shift);
        if (c == 0) break;
        // An unprintable byte becomes a question mark and does not end the text, so the position
        // of the other letters stays visible.
        letters += std::isprint(c) ? static_cast<char>(c) : '?';
    }
    return letters;
}

std::string LocaleText(uint32_t locale) {
    return Format("0x%08" PRIX32 " (%s)", locale, LocaleLetters(locale).c_str());
}

const char* ScopeName(uint32_t scope) {
    static const char* const names[] = {"standard",
                                        "device class",
                                        "device class and subclass",
                                        "manufacturer",
                                        "manufacturer and device class",
                                        "manufacturer, device class and subclass",
                                        "model"};
    // The table is indexed by scope, 0 to 6; anything from 7 on is shown as unknown and never
    // reads past the end.
    return scope < std::size(names) ? names[scope] : "unknown";
}

std::string ScopeText(uint32_t scope) {
    return Format("%" PRIu32 " (%s)", scope, ScopeName(scope));
}

// Kind names and the last three letters of each kind's magic, by file kind (1 to 5).
struct KindText {
    const char* name;
    const char* magic;
};
// The position in the table is the file kind. Entry 0 doubles as the answer for kinds out of
// range, so it has to stay first.
constexpr KindText kKinds[] = {{"unknown kind", "???"},  {"catalog", "CAT"},
                               {"language file", "RES"}, {"type file", "TYP"},
                               {"FPT file", "FPT"},      {"format file", "FMT"}};

const KindText& KindTextOf(uint32_t kind) {
    return kind < std::size(kKinds) ? kKinds[kind] : kKinds[0];
}

const char* KindName(uint32_t kind) {
    return KindTextOf(kind).name;
}

std::string TypeName(uint32_t code) {
    char name[64];
    uint16_t length = sizeof name;
    // A code the library has no name for is still shown by its number, so the node's line remains
    // complete.
    if (VemoGetTypeNameString(code, name, &length) != VEMO_OK) return Format("type %u", code);
    return name;
}

// "1 member", "2 members".
std::string Counted(uint32_t count, const char* one, const char* many) {
    return Format("%" PRIu32 " %s", count, count == 1 ? one : many);
}

// The minor number is padded to two digits: 3 and 5 give "3.05", which keeps it apart from 3.50.
std::string VersionText(uint32_t major, uint32_t minor) {
    return Format("%" PRIu32 ".%02" PRIu32, major, minor);
}

// Bytes handed out by the library, shown as hex and released.
std::string TakeBytes(uint8_t*& bytes, size_t count) {
    if (bytes == nullptr) return "";
    std::string text = Hex(bytes, count < kMaxBytesShown ? count : kMaxBytesShown, " ");
    // An array of 40 bytes shows its first 32 and then " ... (40 bytes)"; one of exactly 32 is
    // shown whole, with no note.
    if (count > kMaxBytesShown) text += Format(" ... (%zu bytes)", count);
    VemoFreeByteArray(bytes);
    bytes = nullptr;
    return text;
}

// ---- Reporting ----

// What one command-line argument turned out to be, and whether anything about it failed.
class Dump {
  public:
    // The path is copied but the options are only referred to, so the Options object must outlive
    // the Dump. main keeps it for the whole run.
    Dump(const std::string& path, const Options& options) : path_(path), options_(options) {}

    const std::string& Path() const { return path_; }
    const Options& Settings() const { return options_; }
    bool Failed() const { return failed_; }

    // Reports a failure with the library's text for its status.
    void Fail(const std::string& what, VemoStatus status) {
        // Normal output is buffered and stderr is separate, so the buffer is emptied first;
        // otherwise a message could appear ahead of the lines that led up to it when both go to
        // the same terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "vemo32r-dump: %s: %s: %s\n", path_.c_str(), what.c_str(),
                     StatusText(status).c_str());
        // The flag is never cleared again, so later successes on the same argument cannot hide a
        // failure.
        failed_ = true;
    }

  private:
    std::string path_;
    const Options& options_;
    bool failed_ = false;
};

void Field(const char* label, const std::string& value) {
    // Labels are padded to 16 characters so that the values line up; an empty label makes a
    // continuation line under the value before it.
    std::printf("  %-16s %s\n", label, value.c_str());
}

// A header text block: one output line per text line, trailing blanks dropped.
void TextField(const char* label, const char* text) {
    bool first = true;
    std::string_view rest(text);
    while (!rest.empty()) {
        // Either character ends a line, so CR LF makes an empty line between the two, which is
        // skipped below. "A\r\nB" therefore gives the lines "A" and "B". Blank lines in the text
        // are dropped in the same way.
        size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        if (line.empty()) continue;
        // Only the first line printed carries the label. The flag changes after the skip above, so
        // leading blank lines do not use the label up.
        Field(first ? label : "", Escaped(line));
        first = false;
    }
    // Still set only if no line was printed, which covers an empty text as well as one of blanks
    // and line breaks.
    if (first) Field(label, "(none)");
}

// ---- The common header ----

void PrintHeaderTexts(Dump& dump, FileInfoHandle file, uint32_t kind) {
    uint32_t userSet = 0;
    char version[260], creator[260], description[260];
    uint16_t versionLength = sizeof version, creatorLength = sizeof creator;
    uint16_t descriptionLength = sizeof description;
    uint8_t infoByteA = 0, infoByteB = 0;
    uint32_t infoValueA = 0, infoValueB = 0;
    // Makes the three buffers valid empty strings before the call, so that text the call leaves
    // alone prints as "(none)".
    version[0] = creator[0] = description[0] = '\0';
    VemoStatus status = VemoGetFileHdrInfo(file, &userSet, version, &versionLength, creator,
                                           &creatorLength, description, &descriptionLength,
                                           &infoByteA, &infoValueA, &infoByteB, &infoValueB);
    if (status != VEMO_OK) {
        dump.Fail("header texts", status);
        return;
    }
    // The letter for the set and the kind's three letters are joined, so a standard type file
    // shows "type file (STYP, standard set)" and a user one has "UTYP" and "user".
    Field("kind:", Format("%s (%c%s, %s set)", KindName(kind), userSet != 0 ? 'U' : 'S',
                          KindTextOf(kind).magic, userSet != 0 ? "user" : "standard"));
    TextField("version text:", version);
    TextField("creator:", creator);
    TextField("description:", description);
    Field("header info:", Format("A %u/0x%06" PRIX32 ", B %u/0x%06" PRIX32, infoByteA, infoValueA,
                                 infoByteB, infoValueB));
}

// Prints the numeric part of the header. The program ID comes as an array that this function has
// to release, on the failure path as well as at the end.
void PrintHeaderVersions(Dump& dump, FileInfoHandle file, uint32_t kind) {
    uint8_t formatVersion = 0, formatRevision = 0, minor = 0, month = 0, day = 0, hour = 0;
    uint8_t minute = 0, second = 0, scope = 0;
    uint16_t major = 0, year = 0;
    uint8_t* programId = nullptr;
    VemoStatus status =
        VemoGetFileVersion(file, &formatVersion, &formatRevision, &major, &minor, &year, &month,
                           &day, &hour, &minute, &second, &scope, &programId);
    if (status != VEMO_OK) {
        VemoFreeByteArray(programId);
        dump.Fail("file version", status);
        return;
    }
    Field("format version:", Format("%u (revision %u)", formatVersion, formatRevision));
    Field("data version:", VersionText(major, minor));
    Field("time stamp:",
          Format("%04u-%02u-%02u %02u:%02u:%02u UTC", year, month, day, hour, minute, second));
    // For a catalog these two fields are left out. For the other kinds the program ID is 8 bytes,
    // shown as 16 digits without separators.
    if (kind != VEMO_FILE_CATALOG) {
        Field("program ID:", programId != nullptr ? Hex(programId, 8) : "(none)");
        Field("scope:", ScopeText(scope));
    }
    VemoFreeByteArray(programId);
}

// The two halves fail independently: an unreadable text part is reported and the versions are
// still tried.
void PrintHeader(Dump& dump, FileInfoHandle file, uint32_t kind) {
    PrintHeaderTexts(dump, file, kind);
    PrintHeaderVersions(dump, file, kind);
}

// ---- Type trees ----

// A range, and the scaling factors when they are not the plain 1, 0, 0.
std::string RangeText(uint32_t type, int32_t minimum, int32_t maximum, uint16_t factorA = 1,
                      uint16_t factorB = 0, uint16_t factorC = 0) {
    // The limits of an unsigned 32-bit value come as its bit pattern.
    std::string text = type == VEMO_TYPE_UNSIGNED_QUAD
                           ? Format(", range %" PRIu32 "..%" PRIu32, static_cast<uint32_t>(minimum),
                                    static_cast<uint32_t>(maximum))
                           : Format(", range %d..%d", minimum, maximum);
    // The defaults of the three parameters are the plain factors, so a caller without factors,
    // such as EnumDetails, gets the bare range.
    if (factorA != 1 || factorB != 0 || factorC != 0) {
        text += Format(", factors %u %u %u", factorA, factorB, factorC);
    }
    return text;
}

// Reads the scalar node the walk stands on, so it has to run before the next ReadNode. The start
// values, range 0..0 and factors 1, 0, 0, are what prints for anything a query leaves unset.
std::string ScalarDetails(TypeTreeHandle tree, uint32_t type) {
    int32_t minimum = 0, maximum = 0;
    uint16_t factorA = 1, factorB = 0, factorC = 0;
    uint8_t invalidSet = 0;
    uint32_t invalid = 0;
    VemoGetScalarDetails(tree, &minimum, &maximum, &factorA, &factorB, &factorC);
    VemoGetScalarInvalidValue(tree, &invalidSet, &invalid);
    std::string text = RangeText(type, minimum, maximum, factorA, factorB, factorC);
    // Decided by the flag and not by the value, since 0 may be the invalid value itself.
    if (invalidSet != 0) text += Format(", invalid 0x%" PRIX32, invalid);
    return text;
}

std::string BitfieldDetails(TypeTreeHandle tree) {
    uint8_t width = 0, bitOffset = 0;
    uint32_t isSigned = 0;
    int32_t minimum = 0, maximum = 0;
    uint16_t factorA = 1, factorB = 0, factorC = 0;
    VemoGetBitfieldDetails(tree, &width, &bitOffset, &isSigned, &minimum, &maximum, &factorA,
                           &factorB, &factorC);
    // A signed four-bit field at bit 4 with limits -8 and 7 gives ", 4 bits at bit 4, signed,
    // range -8..7", and factors follow when they are not plain.
    return Format(", %s at bit %u, %s", Counted(width, "bit", "bits").c_str(), bitOffset,
                  isSigned != 0 ? "signed" : "unsigned") +
           RangeText(VEMO_TYPE_BITFIELD, minimum, maximum, factorA, factorB, factorC);
}

std::string EnumDetails(TypeTreeHandle tree) {
    uint8_t enumByte = 0;
    uint16_t enumWord = 0;
    int32_t minimum = 0, maximum = 0;
    VemoGetEnumDetails(tree, &enumByte, &enumWord, &minimum, &maximum);
    // The call without factors keeps the defaults of RangeText, so an enumeration never shows a
    // factors part.
    return RangeText(VEMO_TYPE_ENUM, minimum, maximum) +
           Format(", enumeration byte %u word %u", enumByte, enumWord);
}

std::string FloatDetails(TypeTreeHandle tree, uint32_t type) {
    // The two types have separate queries with different output types, so the test has to come
    // before the variables are declared. The single precision limits print with six significant
    // digits.
    if (type == VEMO_TYPE_FLOAT) {
        float low = 0, high = 0;
        VemoGetFloatDetails(tree, &low, &high);
        return Format(", range %g..%g", low, high);
    }
    double low = 0, high = 0;
    VemoGetDoubleFloatDetails(tree, &low, &high);
    // Seventeen significant digits are enough to tell any two doubles apart, so the limits can be
    // read back exactly.
    return Format(", range %.17g..%.17g", low, high);
}

// The details of the node the walk stands on, and how many node visits follow it before the
// walk climbs out of it (its members, or its element once or once per element). For an array
// this also decides whether the walk visits every element or one.
std::string NodeDetails(TypeTreeHandle tree, uint32_t type, bool expandArrays, uint32_t& children) {
    uint16_t count = 0;
    uint8_t scope = 0;
    // Reset first, because only the container cases set it; for other nodes the caller must see 0
    // and open no level.
    children = 0;
    switch (type) {
        case VEMO_TYPE_ARRAY:
            VemoGetArrayDetails(tree, expandArrays ? 1 : 0, &count);
            // Has to agree with the flag passed to the library one line up. An array of 10
            // announces 10 visits when expanded and 1 otherwise, while the text names all 10
            // elements either way.
            children = expandArrays && count > 1 ? count : 1;
            return ", " + Counted(count, "element", "elements");
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            VemoGetStructUnionDetails(tree, &count);
            children = count > 1 ? count : 1;  // a container holds at least one member
            return ", " + Counted(count, "member", "members");
        case VEMO_TYPE_REFERENCE:
            // Here count receives the number of the NVT referred to and not a count, which is why
            // the two arguments come in this order in the format below.
            VemoGetReferenceDetails(tree, &scope, &count);
            return Format(", refers to NVT %u of scope %u", count, scope);
        case VEMO_TYPE_FLOAT:
        case VEMO_TYPE_DOUBLE_FLOAT:
            return FloatDetails(tree, type);
        case VEMO_TYPE_ENUM:
            return EnumDetails(tree);
        case VEMO_TYPE_BITFIELD:
            return BitfieldDetails(tree);
        default:
            return ScalarDetails(tree, type);
    }
}

std::string InfoText(uint8_t byte1, uint32_t value1, uint8_t byte2, uint32_t value2, uint8_t byte3,
                     uint32_t value3) {
    // The bitwise OR is 0 only when all six fields are 0, and then the part is left out. If one of
    // them is set, all three pairs are printed so that their positions stay clear.
    if ((byte1 | value1 | byte2 | value2 | byte3 | value3) == 0) return "";
    return Format(", info %u/%" PRIu32 " %u/%" PRIu32 " %u/%" PRIu32, byte1, value1, byte2, value2,
                  byte3, value3);
}

// The common fields of one node, as a walk delivers them.
struct NodeFields {
    // A fresh object is made for each node read, so the name starts empty and no field carries
    // over from the node before.
    uint32_t type = 0;
    uint16_t offset = 0;
    uint16_t size = 0;
    char name[1024] = "";
    uint8_t byte1 = 0, byte2 = 0, byte3 = 0;
    uint32_t value1 = 0, value2 = 0, value3 = 0;
};

// Advances the walk; VEMO_ERR_INCOMPLETE when a node was delivered (also with its name cut).
VemoStatus ReadNode(TypeTreeHandle tree, NodeFields& node) {
    uint16_t nameLength = sizeof node.name;
    VemoStatus status = VemoReadTypeTreeNode(tree, &node.type, &node.offset, &node.size, node.name,
                                             &nameLength, &node.byte1, &node.value1, &node.byte2,
                                             &node.value2, &node.byte3, &node.value3);
    // A cut name still comes with a delivered node, so it counts as success here. Passing the
    // truncation on would make PrintTree give up the tree over a long name.
    return status == VEMO_ERR_TRUNCATED ? VEMO_ERR_INCOMPLETE : status;
}

// The depth of each node of a pre-order walk, from the number of visits each container
// announces for its children.
class WalkDepth {
  public:
    // Levels whose visits are used up are dropped first, then the number of open levels is the
    // depth, and the node is taken off its parent's count. After a root with two leaf members
    // opens {2}, the calls return 1 and 1 and leave {0}.
    int Next() {  // the depth of the node read now
        while (!pending_.empty() && pending_.back() == 0) pending_.pop_back();
        int depth = static_cast<int>(pending_.size());
        if (!pending_.empty()) --pending_.back();
        return depth;
    }
    // Must follow Next for the same node; called earlier, it would make the node a child of
    // itself. Leaves pass 0 and open nothing.
    void Open(uint32_t children) {  // the node just read has this many visits below it
        if (children > 0) pending_.push_back(children);
    }

  private:
    std::vector<uint32_t> pending_;  // visits still to come at each open container level
};

// Walks the tree and prints one line per node visited, indented by depth.
void PrintTree(Dump& dump, const std::string& what, TypeTreeHandle tree, int indent) {
    VemoStatus status = VemoScanTypeTree(tree, nullptr, nullptr);
    if (status != VEMO_OK) {
        dump.Fail(what + ": walk", status);
        return;
    }
    WalkDepth depth;
    // Bounds the work for nested arrays under --expand: three levels of 100 elements alone come to
    // a million visits.
    for (uint32_t visited = 0; visited < kMaxNodesPerTree; ++visited) {
        NodeFields node;
        status = ReadNode(tree, node);
        if (status == VEMO_ERR_NO_MORE_NODES) return;
        // VEMO_ERR_INCOMPLETE means that a node was delivered and more may follow, so it is the
        // one status that lets the loop go on.
        if (status != VEMO_ERR_INCOMPLETE) {
            dump.Fail(what + ": reading a node", status);
            return;
        }
        // The order matters: the depth is taken before the node's own children are opened, and the
        // details are queried while the library still stands on this node.
        int level = depth.Next();
        uint32_t children = 0;
        std::string details = NodeDetails(tree, node.type, dump.Settings().expandArrays, children);
        depth.Open(children);
        // The padded empty string gives indent plus two blanks per level, so indent 4 at level 3
        // starts the name after 10 blanks.
        std::printf(
            "%*s%s: %s, offset %u, size %u%s%s\n", indent + 2 * level, "",
            Escaped(node.name).c_str(), TypeName(node.type).c_str(), node.offset, node.size,
            details.c_str(),
            InfoText(node.byte1, node.value1, node.byte2, node.value2, node.byte3, node.value3)
                .c_str());
    }
    std::printf("%*s... (walk stopped after %u nodes)\n", indent, "", kMaxNodesPerTree);
}

// Replaces the tree's references by the types they name, through the catalog given.
void ResolveReferences(Dump& dump, const std::string& what, FileInfoHandle catalog,
                       FileInfoHandle file, TypeTreeHandle tree) {
    uint32_t hasReferences = 0;
    // Three reasons to do nothing share this test: no catalog, a tree that cannot be scanned, and
    // a tree without references. The scan failure is not reported here because PrintTree scans
    // again and reports it.
    if (catalog == nullptr || VemoScanTypeTree(tree, nullptr, &hasReferences) != VEMO_OK ||
        hasReferences == 0) {
        return;
    }
    uint8_t* programId = nullptr;
    // Only the program ID is wanted, so the other outputs are passed as null.
    VemoStatus status =
        VemoGetFileVersion(file, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, &programId);
    // Skipped when the program ID could not be read; status then still holds that first failure,
    // and the one report below covers both steps.
    if (status == VEMO_OK) status = VemoResolveAllTypeTreeRefs(catalog, programId, tree, nullptr);
    VemoFreeByteArray(programId);
    if (status != VEMO_OK) dump.Fail(what + ": resolving references", status);
}

// ---- Type files ----

// The fourteen info words that type and FPT files carry for callers.
std::string WordsText(const uint16_t (&words)[14]) {
    std::string shown;
    // The text is empty only before the first word, since each word adds at least one digit, so
    // this test puts the blank between words and not in front.
    for (uint16_t word : words) shown += Format("%s%u", shown.empty() ? "" : " ", word);
    return shown;
}

// Filled by PrintTypeFileInfo; the three numbers are the upper bounds of the 1-based loops in
// DumpTypeFile.
struct TypeFileCounts {
    uint16_t nvts = 0;
    uint16_t cpts = 0;
    uint16_t enumSets = 0;
};

// Returns false after reporting a failure, and DumpTypeFile then stops, because without the counts
// there is nothing to loop over.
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

std::string ObsoleteMark(VemoStatus status, uint8_t obsolete) {
    // A failed query counts as "not obsolete" and is not reported, since the mark is only an
    // addition to the heading.
    return status == VEMO_OK && obsolete != 0 ? " (obsolete)" : "";
}

void DumpNvt(Dump& dump, FileInfoHandle file, FileInfoHandle catalog, uint32_t index) {
    std::string what = Format("NVT %" PRIu32, index);
    TypeTreeHandle tree = nullptr;
    VemoStatus status = VemoGetNVT(file, index, &tree);
    // An empty record is a regular state of a table slot: it is shown in the listing and does not
    // set the failure flag.
    if (status == VEMO_ERR_EMPTY_RECORD) {
        std::printf("  %s: empty\n", what.c_str());
        return;
    }
    if (status != VEMO_OK) {
        dump.Fail(what, status);
        return;
    }
    uint8_t obsolete = 0;
    VemoStatus obsoleteStatus = VemoGetNVTObsolete(file, index, &obsolete);
    std::printf("  %s%s\n", what.c_str(), ObsoleteMark(obsoleteStatus, obsolete).c_str());
    // Resolving alters the tree in place, so it comes before the walk. The heading is printed
    // earlier still, so that any failure message follows the entry it belongs to.
    ResolveReferences(dump, what, catalog, file, tree);
    PrintTree(dump, what, tree, 4);
    VemoFreeTypeTree(tree);
}

void DumpCpt(Dump& dump, FileInfoHandle file, FileInfoHandle catalog, uint32_t index) {
    std::string what = Format("CPT %" PRIu32, index);
    TypeTreeHandle tree = nullptr;
    uint32_t cpFlag = 0;
    uint8_t* values[4] = {};
    uint16_t size = 0;
    VemoStatus status = VemoGetCPTEx(file, index, &tree, &cpFlag, &values[0], &values[1],
                                     &values[2], &values[3], &size);
    // The three outcomes do not return early, unlike in DumpNvt, because all of them have to reach
    // the release at the end.
    if (status == VEMO_ERR_EMPTY_RECORD) {
        std::printf("  %s: empty\n", what.c_str());
    } else if (status != VEMO_OK) {
        dump.Fail(what, status);  // a tree or arrays delivered before the failure go below
    } else {
        uint8_t obsolete = 0;
        VemoStatus obsoleteStatus = VemoGetCPTObsolete(file, index, &obsolete);
        std::printf("  %s%s\n", what.c_str(), ObsoleteMark(obsoleteStatus, obsolete).c_str());
        ResolveReferences(dump, what, catalog, file, tree);
        PrintTree(dump, what, tree, 4);
        std::printf("    CP flag %" PRIu32 ", values of %s\n", cpFlag,
                    Counted(size, "byte", "bytes").c_str());
        for (int i = 0; i < 4; ++i) {
            // A missing array is skipped but keeps its number, so the values shown are always
            // labelled by their position from 1 to 4.
            if (values[i] != nullptr) {
                std::printf("      value %d: %s\n", i + 1, TakeBytes(values[i], size).c_str());
            }
        }
    }
    // Slots already shown are null by now because TakeBytes cleared them, so only arrays that were
    // not printed still hold memory here.
    for (uint8_t*& value : values) VemoFreeByteArray(value);
    if (tree != nullptr) VemoFreeTypeTree(tree);
}

// Reads from the set last selected on the handle, as neither query names one. Call it only after a
// successful VemoSelectEnumSet, as DumpEnumSet does.
void DumpEnumMembers(Dump& dump, FileInfoHandle file, const std::string& what) {
    uint16_t count = 0;
    VemoStatus status = VemoGetEnumMemberCount(file, &count);
    if (status != VEMO_OK) {
        dump.Fail(what + ": member count", status);
        return;
    }
    // A 32-bit counter against a 16-bit count, so the loop also ends for a count of 65535, which a
    // 16-bit counter could never pass.
    for (uint32_t position = 1; position <= count; ++position) {
        uint8_t value = 0, infoByte = 0;
        uint32_t infoValue = 0;
        char name[300];
        // Passed by address, so it is set to the full buffer size again for each member.
        uint16_t nameLength = sizeof name;
        status = VemoGetEnumMemberByIndex(file, position, &value, name, &nameLength, &infoByte,
                                          &infoValue);
        if (status != VEMO_OK) {
            dump.Fail(what + Format(": member %" PRIu32, position), status);
            continue;
        }
        std::printf("    %3u  %s%s\n", value, Escaped(name).c_str(),
                    InfoText(infoByte, infoValue, 0, 0, 0, 0).c_str());
    }
}

void DumpEnumSet(Dump& dump, FileInfoHandle file, uint32_t index) {
    std::string what = Format("enumeration set %" PRIu32, index);
    char tag[300], fileName[300];
    uint16_t tagLength = sizeof tag, fileNameLength = sizeof fileName;
    // Fetches the tag and file name and also selects the set, which the member queries in
    // DumpEnumMembers rely on. No other set may be selected between the two.
    VemoStatus status = VemoSelectEnumSet(file, index, tag, &tagLength, fileName, &fileNameLength);
    if (status == VEMO_ERR_EMPTY_RECORD) {
        std::printf("  %s: empty\n", what.c_str());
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
    // No --catalog option means that references stay as stored; null tells ResolveReferences so.
    if (directory.empty()) return nullptr;
    FileInfoHandle catalog = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), 1, &catalog);
    if (status != VEMO_OK) {
        // The directory was asked for by name, so a failure to open it counts as one, yet the null
        // result lets the dump go on without resolving.
        dump.Fail("catalog " + directory, status);
        return nullptr;
    }
    return catalog;
}

void DumpTypeFile(Dump& dump, FileInfoHandle file) {
    TypeFileCounts counts;
    if (!PrintTypeFileInfo(dump, file, counts)) return;
    // The tool shows extended codes as they are stored.
    VemoExtendedDataTypeAware(file, VEMO_TYPE_UNSIGNED_QUAD);
    VemoExtendedDataTypeAware(file, VEMO_TYPE_DOUBLE_FLOAT);
    // One catalog serves all entries of the file and stays open until the last tree is done.
    FileInfoHandle catalog = OpenReferenceCatalog(dump);
    for (uint32_t i = 1; i <= counts.nvts; ++i) DumpNvt(dump, file, catalog, i);
    for (uint32_t i = 1; i <= counts.cpts; ++i) DumpCpt(dump, file, catalog, i);
    for (uint32_t i = 1; i <= counts.enumSets; ++i) DumpEnumSet(dump, file, i);
    if (catalog != nullptr) VemoCloseCatalog(catalog);
}

// ---- FPT files ----

struct ProfileCounts {
    uint32_t nvMembers = 0;
    uint32_t cpMembers = 0;
};

// The member's value arrays, numbered from first, one line each; they are released.
std::string MemberValues(uint8_t** values, int count, int first, uint16_t length) {
    std::string shown =
        length == 0 ? ", no values" : ", values of " + Counted(length, "byte", "bytes");
    for (int i = 0; i < count; ++i) {
        if (values[i] != nullptr) {
            shown += Format("\n        value %d: ", first + i) + TakeBytes(values[i], length);
        }
    }
    return shown;
}

void DumpNvMember(Dump& dump, FileInfoHandle file, uint32_t index, uint32_t member) {
    std::string what = Format("profile %" PRIu32 ", NV member %" PRIu32, index, member);
    char name[300];
    uint16_t nameLength = sizeof name;
    uint32_t leadByte = 0, infoValue1 = 0, infoValue2 = 0;
    uint8_t infoByte1 = 0, infoByte2 = 0, attributeByte = 0, flags = 0;
    uint16_t attributeValue = 0, valueLength = 0, number = 0;
    uint8_t* values[3] = {};
    // On success MemberValues releases the three arrays while the line is put together; on failure
    // nothing is printed, so they are released here before the report.
    VemoStatus status =
        VemoGetFPTNVEx(file, index, member, name, &nameLength, &leadByte, &infoByte1, &infoValue1,
                       &infoByte2, &infoValue2, &attributeByte, &attributeValue, &flags,
                       &valueLength, &values[0], &values[1], &values[2]);
    if (status != VEMO_OK) {
        for (uint8_t*& value : values) VemoFreeByteArray(value);
        dump.Fail(what, status);
        return;
    }
    // The member number is an extra: if it cannot be read, 0 is shown and the member is still
    // printed.
    if (VemoGetFPTNVMemberNumber(file, index, member, &number) != VEMO_OK) number = 0;
    std::printf("      NV %" PRIu32 " (number %u): %s, lead %" PRIu32
                ", attribute %u/%u, flags 0x%02X%s%s\n",
                member, number, Escaped(name).c_str(), leadByte, attributeByte, attributeValue,
                flags, InfoText(infoByte1, infoValue1, infoByte2, infoValue2, 0, 0).c_str(),
                MemberValues(values, 3, 1, valueLength).c_str());
}

void DumpCpMember(Dump& dump, FileInfoHandle file, uint32_t index, uint32_t member) {
    std::string what = Format("profile %" PRIu32 ", CP member %" PRIu32, index, member);
    char name[300];
    uint16_t nameLength = sizeof name;
    // detailsAbsent starts as 1, so that a failing array query, whose status is not looked at,
    // leaves the array part out.
    uint32_t leadByte = 0, infoValue1 = 0, infoValue2 = 0, detailsAbsent = 1;
    uint8_t infoByte1 = 0, infoByte2 = 0, attributeByte = 0, memberByte = 0;
    uint16_t attributeWord = 0, attributeValue = 0, valueLength = 0, number = 0;
    uint16_t detail1 = 0, detail2 = 0;
    uint8_t* values[4] = {};
    VemoStatus status = VemoGetFPTCPEx(file, index, member, &attributeWord, name, &nameLength,
                                       &leadByte, &infoByte1, &infoValue1, &infoByte2, &infoValue2,
                                       &attributeByte, &attributeValue, &memberByte, &valueLength,
                                       &values[0], &values[1], &values[2], &values[3]);
    if (status != VEMO_OK) {
        for (uint8_t*& value : values) VemoFreeByteArray(value);
        dump.Fail(what, status);
        return;
    }
    if (VemoGetFPTCPMemberNumber(file, index, member, &number) != VEMO_OK) number = 0;
    VemoGetFPTCPArrayDetails(file, index, member, &detail1, &detail2, &detailsAbsent);
    // The flag works in the negative sense: 0 means that the two detail numbers are there and
    // should be shown.
    std::string array = detailsAbsent == 0 ? Format(", array details %u %u", detail1, detail2) : "";
    std::printf("      CP %" PRIu32 " (number %u): %s, lead %" PRIu32
                ", attributes %u/%u/%u, member byte 0x%02X%s%s%s\n",
                member, number, Escaped(name).c_str(), leadByte, attributeWord, attributeByte,
                attributeValue, memberByte, array.c_str(),
                InfoText(infoByte1, infoValue1, infoByte2, infoValue2, 0, 0).c_str(),
                MemberValues(values, 4, 0, valueLength).c_str());
}

// Prints the profile's heading line and sets counts. False means that there are no members to go
// through, either because the slot is empty or because reading it failed and was reported.
bool PrintProfile(Dump& dump, FileInfoHandle file, uint32_t index, ProfileCounts& counts) {
    std::string what = Format("profile %" PRIu32, index);
    uint16_t key = 0;
    char name[300];
    uint16_t nameLength = sizeof name;
    uint8_t infoByte1 = 0, infoByte2 = 0, nv1 = 0, nv2 = 0, cp1 = 0, cp2 = 0, tail = 0;
    uint32_t infoValue1 = 0, infoValue2 = 0;
    VemoStatus status = VemoGetFPT(file, index, &key, name, &nameLength, &infoByte1, &infoValue1,
                                   &infoByte2, &infoValue2, &nv1, &nv2, &cp1, &cp2, &tail);
    if (status == VEMO_ERR_EMPTY_RECORD) {
        std::printf("  %s: empty\n", what.c_str());
        return false;
    }
    if (status != VEMO_OK) {
        dump.Fail(what, status);
        return false;
    }
    uint8_t obsolete = 0, inherit = 0;
    VemoStatus obsoleteStatus = VemoGetFPTObsolete(file, index, &obsolete);
    VemoStatus inheritStatus = VemoGetFPTInherit(file, index, &inherit);
    // Members come in two groups whose sizes are one byte each. The sum is kept in 32 bits because
    // it can reach 510, which a byte cannot hold.
    counts.nvMembers = uint32_t{nv1} + nv2;
    counts.cpMembers = uint32_t{cp1} + cp2;
    std::printf("  %s: %s, key %u%s%s, %s (%u+%u), %s (%u+%u), tail byte %u%s\n", what.c_str(),
                Escaped(name).c_str(), key, ObsoleteMark(obsoleteStatus, obsolete).c_str(),
                inheritStatus == VEMO_OK && inherit != 0 ? " (inherits)" : "",
                Counted(counts.nvMembers, "NV member", "NV members").c_str(), nv1, nv2,
                Counted(counts.cpMembers, "CP member", "CP members").c_str(), cp1, cp2, tail,
                InfoText(infoByte1, infoValue1, infoByte2, infoValue2, 0, 0).c_str());
    return true;
}

void DumpFptFile(Dump& dump, FileInfoHandle file) {
    uint16_t words[14] = {};
    uint16_t count = 0;
    VemoStatus status = VemoGetFPTFileInfo(
        file, &words[0], &words[1], &words[2], &words[3], &words[4], &words[5], &words[6],
        &words[7], &words[8], &words[9], &words[10], &words[11], &words[12], &words[13], &count);
    if (status != VEMO_OK) {
        dump.Fail("FPT file info", status);
        return;
    }
    Field("info words:", WordsText(words));
    Field("contents:", Counted(count, "profile entry", "profile entries"));
    for (uint32_t index = 1; index <= count; ++index) {
        // New counts for each profile, so totals cannot carry over from the one before.
        ProfileCounts counts;
        // An empty or unreadable profile is passed over and the next index is tried.
        if (!PrintProfile(dump, file, index, counts)) continue;
        // Members of both groups are numbered through from 1: with groups of 3 and 2, the second
        // group has the numbers 4 and 5.
        for (uint32_t m = 1; m <= counts.nvMembers; ++m) DumpNvMember(dump, file, index, m);
        for (uint32_t m = 1; m <= counts.cpMembers; ++m) DumpCpMember(dump, file, index, m);
    }
}

// ---- Language files ----

void DumpLanguageFile(Dump& dump, FileInfoHandle file) {
    uint32_t locale = 0, count = 0;
    VemoStatus status = VemoGetLangFileInfo(file, &locale, &count);
    if (status != VEMO_OK) {
        dump.Fail("language file info", status);
        return;
    }
    Field("locale:", LocaleText(locale));
    Field("contents:", Counted(count, "string entry", "string entries"));
    // One buffer of the largest size a 16-bit length can state, allocated once and used again for
    // each string.
    std::vector<char> text(UINT16_MAX);
    for (uint32_t index = 1; index <= count; ++index) {
        // Set anew on each pass, because the call writes the length of the string it delivered
        // into it.
        uint16_t length = UINT16_MAX;
        status = VemoGetResourceString(file, index, text.data(), &length);
        // Empty slots are left out silently here, whereas the entries of type and FPT files are
        // listed as empty. The printed index shows the gap.
        if (status == VEMO_ERR_EMPTY_RECORD) continue;
        if (status != VEMO_OK) {
            dump.Fail(Format("string %" PRIu32, index), status);
            continue;
        }
        // A stored text brings its own NUL, which a damaged file may lack.
        std::string_view shown(text.data(), strnlen(text.data(), length));
        std::printf("  %6" PRIu32 "  %s\n", index, Escaped(shown).c_str());
    }
}

// ---- Catalogs ----

void PrintCatalogDirectories(Dump& dump, FileInfoHandle catalog, uint16_t count) {
    std::printf("  directories: %u\n", count);
    for (uint32_t index = 1; index <= count; ++index) {
        char path[300];
        // Set to the full size for each directory, since the call receives it by address.
        uint16_t length = sizeof path;
        VemoStatus status = VemoCatalogGetDir(catalog, index, path, &length);
        if (status != VEMO_OK) {
            dump.Fail(Format("directory %" PRIu32, index), status);
            continue;
        }
        std::printf("    %3" PRIu32 "  %s\n", index, Escaped(path).c_str());
    }
}

// One catalog entry; the path is left in path.
struct CatalogEntry {
    uint8_t scope = 0;
    std::string programTemplate;
    uint16_t directory = 0;
    uint16_t major = 0;
    uint8_t minor = 0;
    uint32_t locale = 0;
    std::string path;
};

// Reads one entry of the list for kind. The status decides whether path was set: on failure it
// keeps whatever entry held before, so use it only after VEMO_OK.
VemoStatus ReadCatalogEntry(FileInfoHandle catalog, uint32_t kind, uint32_t index,
                            CatalogEntry& entry) {
    uint8_t* programTemplate = nullptr;
    char path[300];
    uint16_t length = sizeof path;
    VemoStatus status =
        VemoCatalogGetFile(catalog, kind, index, &entry.scope, &programTemplate, &entry.directory,
                           &entry.major, &entry.minor, &entry.locale, path, &length);
    // The template is 8 bytes, kept as 16 hex digits, so the library's array can be released at
    // once and entry owns plain strings.
    entry.programTemplate = programTemplate != nullptr ? Hex(programTemplate, 8) : "";
    VemoFreeByteArray(programTemplate);
    if (status == VEMO_OK) entry.path = path;
    return status;
}

void PrintCatalogFiles(Dump& dump, FileInfoHandle catalog, uint32_t kind, uint16_t count) {
    // The format adds an s to the kind's name, which gives headings such as "type files: 3".
    std::printf("  %ss: %u\n", KindName(kind), count);
    for (uint32_t index = 1; index <= count; ++index) {
        CatalogEntry entry;
        VemoStatus status = ReadCatalogEntry(catalog, kind, index, entry);
        if (status != VEMO_OK) {
            dump.Fail(Format("%s %" PRIu32, KindName(kind), index), status);
            continue;
        }
        std::string locale =
            kind == VEMO_FILE_LANGUAGE ? ", locale " + LocaleText(entry.locale) : "";
        std::printf("    %3" PRIu32 "  %s\n", index, Escaped(entry.path).c_str());
        std::printf("         template %s, scope %s, version %s, directory %u%s\n",
                    entry.programTemplate.c_str(), ScopeText(entry.scope).c_str(),
                    VersionText(entry.major, entry.minor).c_str(), entry.directory, locale.c_str());
    }
}

void DumpCatalog(Dump& dump, FileInfoHandle catalog) {
    uint32_t stale = 0;
    uint16_t counts[5] = {};
    VemoStatus status = VemoGetCatalogInfo(catalog, &stale, &counts[0], &counts[1], &counts[2],
                                           &counts[3], &counts[4]);
    if (status != VEMO_OK) {
        dump.Fail("catalog info", status);
        return;
    }
    Field("stale:", stale != 0 ? "yes (directories added since the last refresh)" : "no");
    PrintCatalogDirectories(dump, catalog, counts[0]);
    // The order has to match the counts: counts[0] is for directories and counts[i + 1] belongs to
    // kinds[i], so the type files at i = 1 use counts[2].
    const uint32_t kinds[4] = {VEMO_FILE_LANGUAGE, VEMO_FILE_TYPE, VEMO_FILE_FPT, VEMO_FILE_FORMAT};
    for (int i = 0; i < 4; ++i) PrintCatalogFiles(dump, catalog, kinds[i], counts[i + 1]);
}

// Opens, prints and closes the catalog of a directory. The handle is used for both the header and
// the lists, and a failed close is reported like any other failure.
void DumpCatalogDirectory(Dump& dump, const std::string& directory) {
    FileInfoHandle catalog = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), 1, &catalog);
    if (status != VEMO_OK) {
        dump.Fail("opening the catalog of " + directory, status);
        return;
    }
    PrintHeader(dump, catalog, VEMO_FILE_CATALOG);
    DumpCatalog(dump, catalog);
    status = VemoCloseCatalog(catalog);
    if (status != VEMO_OK) dump.Fail("closing the catalog", status);
}

// ---- Format files ----

bool SameFile(const std::string& a, const std::string& b) {
    // Takes its own copy of the path, as the separators are changed in it.
    auto normal = [](std::string path) {
        for (char& c : path) {
            // Catalog paths may use backslashes, so both sides are brought to forward slashes
            // before they are compared.
            if (c == '\\') c = '/';
        }
        std::error_code error;
        // Resolves links and relative parts as far as the path exists, so two spellings of one
        // file compare equal. If that fails, the path is only tidied as text.
        fs::path canonical = fs::weakly_canonical(fs::path(path), error);
        return error ? fs::path(path).lexically_normal() : canonical;
    };
    return normal(a) == normal(b);
}

// The position of the format file in the catalog's list of format files, 0 when it is not
// listed; the entry is left in entry.
VemoStatus FindFormatEntry(FileInfoHandle catalog, const std::string& path, uint32_t& position,
                           CatalogEntry& entry) {
    uint16_t count = 0;
    // Set before anything can fail, so 0 reliably means "not found" to the caller.
    position = 0;
    VemoStatus status =
        VemoGetCatalogInfo(catalog, nullptr, nullptr, nullptr, nullptr, nullptr, &count);
    // The status is part of the loop condition: the first unreadable entry ends the search and its
    // status is returned. When the loop runs out without a match, entry holds the last entry read,
    // so position has to be checked first.
    for (uint32_t index = 1; status == VEMO_OK && index <= count; ++index) {
        status = ReadCatalogEntry(catalog, VEMO_FILE_FORMAT, index, entry);
        if (status == VEMO_OK && SameFile(entry.path, path)) {
            position = index;
            break;
        }
    }
    return status;
}

// Looks the format file up in one catalog; true when the catalog lists it.
bool ShowFormatEntry(Dump& dump, const std::string& directory, bool reportMissing) {
    FileInfoHandle catalog = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), 1, &catalog);
    if (status != VEMO_OK) {
        // In the upward search a directory without a catalog is normal and passes silently; for a
        // catalog the user named it is a failure.
        if (reportMissing) dump.Fail("opening the catalog of " + directory, status);
        return false;
    }
    uint32_t position = 0;
    CatalogEntry entry;
    status = FindFormatEntry(catalog, dump.Path(), position, entry);
    // Can be closed before the result is looked at, because entry holds copies and nothing below
    // needs the handle.
    VemoCloseCatalog(catalog);
    if (status != VEMO_OK) {
        dump.Fail("reading the catalog of " + directory, status);
        return true;  // a damaged catalog ends the search
    }
    if (position == 0) {
        if (reportMissing)
            dump.Fail("not listed in the catalog of " + directory, VEMO_ERR_NOT_FOUND);
        return false;
    }
    Field("catalog entry:", Format("format file %" PRIu32 " of %s", position, directory.c_str()));
    Field("template:", entry.programTemplate);
    Field("scope:", ScopeText(entry.scope));
    return true;
}

// The library reads a format file only as far as a catalog lists it: the tool shows the
// program-ID template and scope of the catalog entry. The catalog is the one given with
// --catalog, else the nearest one in the file's directory or above it that lists the file.
void DumpFormatFile(Dump& dump) {
    Field("kind:", "format file (text)");
    const std::string& given = dump.Settings().catalogDirectory;
    if (!given.empty()) {
        // With a catalog given there is no search: the result is not needed, since a missing entry
        // has been reported inside.
        ShowFormatEntry(dump, given, true);
        return;
    }
    std::error_code error;
    // Made absolute first, as a relative path such as "x.fmt" would have no parents to climb
    // through.
    fs::path directory = fs::absolute(fs::path(dump.Path()), error).parent_path();
    // For /a/b/x.fmt the catalogs of /a/b, /a and / are tried in turn. The level limit ends the
    // climb in any case.
    for (int level = 0; !error && !directory.empty() && level < 64; ++level) {
        if (ShowFormatEntry(dump, directory.string(), false)) return;
        // The root is its own parent, so an unchanged path means that the top has been tried.
        if (directory == directory.parent_path()) break;
        directory = directory.parent_path();
    }
    dump.Fail("no catalog in its directory or above lists it", VEMO_ERR_NOT_FOUND);
}

// ---- Resource files ----

VemoStatus WrongKindStatus(uint32_t kind) {
    switch (kind) {
        case VEMO_FILE_LANGUAGE:
            return VEMO_ERR_NOT_LANGUAGE_FILE;
        case VEMO_FILE_TYPE:
            return VEMO_ERR_NOT_TYPE_FILE;
        case VEMO_FILE_FPT:
            return VEMO_ERR_NOT_FPT_FILE;
        default:
            return VEMO_ERR_FILE_TYPE;
    }
}

// Kinds without a case print no body; the header has been printed by then.
void DumpBody(Dump& dump, FileInfoHandle file, uint32_t kind) {
    switch (kind) {
        case VEMO_FILE_TYPE:
            DumpTypeFile(dump, file);
            break;
        case VEMO_FILE_FPT:
            DumpFptFile(dump, file);
            break;
        case VEMO_FILE_LANGUAGE:
            DumpLanguageFile(dump, file);
            break;
        default:
            break;
    }
}

// Opens the file as each of the kinds in turn; a file whose magic names another kind moves on
// to the next, any other failure ends the attempt.
void DumpResourceFile(Dump& dump, const std::vector<uint32_t>& kinds) {
    for (uint32_t kind : kinds) {
        FileInfoHandle file = nullptr;
        VemoStatus status =
            VemoOpenFile(dump.Path().c_str(), kind, 0, dump.Settings().verifyCrc ? 1 : 0, &file);
        // With a single, forced kind there is no next one to try, so the mismatch falls through
        // and is reported with the library's own status.
        if (status == WrongKindStatus(kind) && kinds.size() > 1) continue;
        if (status != VEMO_OK) {
            dump.Fail(Format("opening as %s", KindName(kind)), status);
            return;
        }
        // Done before any entry is read, so that it covers all the reads in DumpBody.
        VemoEnableEmptyEntries(file);
        PrintHeader(dump, file, kind);
        DumpBody(dump, file, kind);
        status = VemoCloseFile(file);
        if (status != VEMO_OK) dump.Fail("closing", status);
        return;
    }
    // Reached only when each of several kinds was refused as the wrong one; the other outcomes
    // return from inside the loop.
    dump.Fail("not a type, FPT or language file", VEMO_ERR_FILE_TYPE);
}

std::string LowerCase(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a signed char gives for bytes from 0x80 up.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string DirectoryOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    // A bare file name has no parent path, and "." names the current directory in its place.
    return parent.empty() ? "." : parent;
}

// What the argument is, unless the caller forced a kind: a directory or a file named VEMO.CAT
// is a catalog, a file named *.fmt a format file, anything else a binary resource file.
std::string ArgumentKind(const std::string& path, const Options& options) {
    if (!options.kind.empty()) return options.kind;
    std::error_code error;
    // Tested before the name, so a directory that happens to end in .fmt is still shown as a
    // catalog. An error from the test just counts as "not a directory".
    if (fs::is_directory(path, error)) return "catalog";
    fs::path name = fs::path(path).filename();
    if (LowerCase(name.string()) == "vemo.cat") return "catalog";
    if (LowerCase(name.extension().string()) == ".fmt") return "format";
    return "resource";
}

void DumpPath(Dump& dump) {
    const std::string& path = dump.Path();
    std::printf("%s\n", path.c_str());
    std::string kind = ArgumentKind(path, dump.Settings());
    std::error_code error;
    if (kind == "catalog") {
        // The library opens catalogs by directory, so for an argument that names the file itself
        // its directory is passed.
        DumpCatalogDirectory(dump, fs::is_directory(path, error) ? path : DirectoryOf(path));
    } else if (kind == "format") {
        DumpFormatFile(dump);
    } else if (kind == "type") {
        DumpResourceFile(dump, {VEMO_FILE_TYPE});
    } else if (kind == "fpt") {
        DumpResourceFile(dump, {VEMO_FILE_FPT});
    } else if (kind == "language") {
        DumpResourceFile(dump, {VEMO_FILE_LANGUAGE});
    } else {
        // The order of the kinds is the order in which they are tried; the kind named by the
        // file's magic is the one that gets printed.
        DumpResourceFile(dump, {VEMO_FILE_TYPE, VEMO_FILE_FPT, VEMO_FILE_LANGUAGE});
    }
}

// ---- Command line ----

void PrintUsage(FILE* out) {
    uint16_t major = 0, minor = 0, build = 0;
    VemoGetZOTAPIVersion(&major, &minor, &build);
    std::fprintf(out,
                 "Usage: vemo32r-dump [OPTION]... FILE...\n"
                 "Prints the header and the contents of device resource files.\n"
                 "\n"
                 "A FILE that is a directory, or a file named VEMO.CAT, shows the catalog of\n"
                 "that directory; a file named *.fmt shows the catalog entry of that format\n"
                 "file; any other file is opened as a type, FPT or language file.\n"
                 "\n"
                 "Options:\n"
                 "  --kind=KIND      treat every FILE as KIND: catalog, type, fpt, language or\n"
                 "                   format\n"
                 "  --catalog=DIR    resolve type references through the catalog of DIR; a\n"
                 "                   format file is looked up in this catalog\n"
                 "  --expand         walk every element of an array, not only one\n"
                 "  --no-crc         open files without checking their CRCs\n"
                 "  --help           show this text\n"
                 "\n"
                 "Exit status: 0 when every FILE was read without a failure, 1 when the library\n"
                 "reported a failure (shown with its status text), 2 for a usage error.\n"
                 "Library version %u.%u.%u.\n",
                 major, minor, build);
}

// The names accepted here have to match the ones DumpPath tests for, as an unknown name would fall
// into its last branch and be opened as any resource file.
bool IsKnownKind(const std::string& kind) {
    return kind == "catalog" || kind == "type" || kind == "fpt" || kind == "language" ||
           kind == "format";
}

// Reads "--name=value" or "--name value"; false when the value is missing.
bool OptionValue(int argc, char** argv, int& i, std::string_view name, std::string& value) {
    std::string_view argument(argv[i]);
    // For "--kind=type" the character at position 6 is the equals sign and the rest is the value.
    // An empty rest is accepted here and left for the caller to judge.
    if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
        argument[name.size()] == '=') {
        value = std::string(argument.substr(name.size() + 1));
        return true;
    }
    // Reached for the form with a separate value. A longer word such as "--kinds" is not equal to
    // the name and fails, as does an option that is the last argument.
    if (argument != name || i + 1 >= argc) return false;
    // Moves the caller's index onto the value, so that its loop does not take the value for a file
    // name.
    value = argv[++i];
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Parses the options; returns -1 to go on, else the exit status.
int ParseArguments(int argc, char** argv, Options& options, std::vector<std::string>& files) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument(argv[i]);
        // A single "-" and an empty argument count as file names, and so does everything after
        // "--", which lets files whose names begin with a dash be given.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            PrintUsage(stdout);
            // Help ends the parsing at once with status 0, whatever arguments follow it.
            return 0;
        } else if (argument == "--no-crc") {
            options.verifyCrc = false;
        } else if (argument == "--expand") {
            options.expandArrays = true;
        } else if (StartsWith(argument, "--kind")) {
            // A prefix match only picks the branch; OptionValue then insists on the exact name.
            // The second test also catches an empty value from "--kind=".
            if (!OptionValue(argc, argv, i, "--kind", options.kind) || !IsKnownKind(options.kind)) {
                std::fprintf(stderr,
                             "vemo32r-dump: --kind needs catalog, type, fpt, language "
                             "or format\n");
                return kExitUsage;
            }
        } else if (StartsWith(argument, "--catalog")) {
            if (!OptionValue(argc, argv, i, "--catalog", options.catalogDirectory) ||
                options.catalogDirectory.empty()) {
                std::fprintf(stderr, "vemo32r-dump: --catalog needs a directory\n");
                return kExitUsage;
            }
        } else {
            std::fprintf(stderr, "vemo32r-dump: unknown option %s (see --help)\n", argv[i]);
            return kExitUsage;
        }
    }
    if (files.empty()) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    // Outside the range of exit statuses, which start at 0, so main can tell "go on" from "stop
    // with success".
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> files;
    int exitStatus = ParseArguments(argc, argv, options, files);
    if (exitStatus >= 0) return exitStatus;
    bool failed = false;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0) std::printf("\n");
        // A new Dump for each argument, so its failure flag concerns that argument alone.
        Dump dump(files[i], options);
        DumpPath(dump);
        // Collects the flags without stopping: one failed argument makes the final status 1, and
        // the remaining ones are still printed.
        failed = failed || dump.Failed();
    }
    std::fflush(stdout);
    return failed ? kExitFailure : 0;
}
