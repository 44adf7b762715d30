// What the library knows about each file kind, one row per kind. Every place that depends on a
// file's kind looks its row up here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vemo32r.h"

struct FileInfo;

// Reads the header and body of a resource file whose window is open at 0.
using BodyReader = VemoStatus (*)(FileInfo& record, bool verifyCrc);

// The body readers of the resource kinds; each starts with ReadResourcePrologue.
VemoStatus ReadLanguageBody(FileInfo& record, bool verifyCrc);  // strings/
VemoStatus ReadTypeFileBody(FileInfo& record, bool verifyCrc);  // types/
VemoStatus ReadFptBody(FileInfo& record, bool verifyCrc);       // profiles/

// A binary file starts with a four-byte magic: the set letter (S for the standard set, U for a
// user's) and the kind's three letters.
struct FileKindFacts {
    uint32_t kind;           // VEMO_FILE_*
    std::string_view magic;  // the three letters after the set letter; empty for text files
    bool userSetRead;        // a file whose magic starts with U is read
    bool headerWritten;      // the library writes the header of files of the kind back
    uint8_t lowestFormat;    // the format versions read (none for text files)
    uint8_t highestFormat;
    uint8_t largeHeaderFrom;  // the first format version with the large header
    VemoStatus wrongKind;     // a valid handle of another kind where this kind is demanded
    const char* headerText;   // names the kind in the version banner; null: no banner
    BodyReader readBody;      // the resource kinds' body reader; null: not opened as a resource
};

inline constexpr std::array<FileKindFacts, 5> kFileKinds = {{
    {.kind = VEMO_FILE_CATALOG,
     .magic = "CAT",
     .userSetRead = false,
     .headerWritten = true,
     .lowestFormat = 1,
     .highestFormat = 2,
     .largeHeaderFrom = 2,
     .wrongKind = VEMO_ERR_NOT_CATALOG,
     .headerText = "Catalog of Device Resource Files (CAT)",
     .readBody = nullptr},  // catalogs have their own open
    {.kind = VEMO_FILE_LANGUAGE,
     .magic = "RES",
     .userSetRead = true,
     .headerWritten = false,
     .lowestFormat = 1,
     .highestFormat = 3,
     .largeHeaderFrom = 2,
     .wrongKind = VEMO_ERR_NOT_LANGUAGE_FILE,
     .headerText = "Language Resource (RES)",
     .readBody = ReadLanguageBody},
    {.kind = VEMO_FILE_TYPE,
     .magic = "TYP",
     .userSetRead = true,
     .headerWritten = false,
     .lowestFormat = 2,
     .highestFormat = 5,
     .largeHeaderFrom = 3,
     .wrongKind = VEMO_ERR_NOT_TYPE_FILE,
     .headerText = "NV and CP Type and Enum (TYP)",
     .readBody = ReadTypeFileBody},
    {.kind = VEMO_FILE_FPT,
     .magic = "FPT",
     .userSetRead = true,
     .headerWritten = false,
     .lowestFormat = 1,
     .highestFormat = 4,
     .largeHeaderFrom = 2,
     .wrongKind = VEMO_ERR_NOT_FPT_FILE,
     .headerText = "Functional Profile Template (FPT)",
     .readBody = ReadFptBody},
    {.kind = VEMO_FILE_FORMAT,
     .magic = "",
     .userSetRead = false,
     .headerWritten = false,
     .lowestFormat = 0,
     .highestFormat = 0,
     .largeHeaderFrom = 0,
     .wrongKind = VEMO_ERR_NOT_FMT_FILE,
     .headerText = nullptr,
     .readBody = nullptr},
}};

// The row of a kind, or null for a number that names no kind.
constexpr const FileKindFacts* FactsOf(uint32_t kind) {
    for (const FileKindFacts& facts : kFileKinds) {
        if (facts.kind == kind) return &facts;
    }
    return nullptr;
}

// The row of a kind with the common binary header (the catalog and the resource kinds), or null.
constexpr const FileKindFacts* BinaryFactsOf(uint32_t kind) {
    const FileKindFacts* facts = FactsOf(kind);
    return facts != nullptr && !facts->magic.empty() ? facts : nullptr;
}

// True when the four bytes are a magic of the kind: a set letter it reads, then its letters.
constexpr bool IsMagicOf(const FileKindFacts& facts, std::string_view magic) {
    if (magic.size() != 4 || magic.substr(1) != facts.magic) return false;
    return magic[0] == 'S' || (facts.userSetRead && magic[0] == 'U');
}

// True when a file of this kind and format version has the large header (32-bit header length,
// big-endian offset tables).
constexpr bool HasLargeHeader(uint32_t kind, uint8_t formatVersion) {
    const FileKindFacts* facts = BinaryFactsOf(kind);
    return facts != nullptr && formatVersion >= facts->largeHeaderFrom;
}
