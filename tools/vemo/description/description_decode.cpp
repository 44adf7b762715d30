// A stored file as a description: the writer's readers (writer/<kind>_reader.h) read it into
// records, and what the records do not carry goes into the stored remainder, so the description
// builds the file again byte for byte.
#include <vemo32r.h>

#include <cctype>

#include "description_fields.h"
#include "description_values.h"
#include "tools/vemo/base/report.h"
#include "writer/file_reader.h"
#include "writer/language_table_reader.h"

namespace vemo {

namespace {

using namespace vemo_writer;

// ---- Text files ----

std::string LowerName(const std::string& fileName) {
    // With no separator in the name find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // name is kept.
    std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

// The name alone decides between the two text kinds, as neither carries a known magic. A .inf file
// that ReadLanguageTable cannot read stays a language table but is kept whole in d.text. The lines
// read so far are dropped, so that only one of the two forms is filled.
void DecodeText(const Bytes& bytes, const std::string& fileName, Description& d) {
    const std::string text(bytes.begin(), bytes.end());
    const bool table = LowerName(fileName).ends_with(".inf");
    d.kind = table ? DescribedKind::kLanguageTable : DescribedKind::kFormat;
    if (!table || !ReadLanguageTable(text, d.languageLines)) {
        d.languageLines.clear();
        d.text = text;
    }
}

}  // namespace

const char* DescribedKindName(DescribedKind kind) {
    switch (kind) {
        case DescribedKind::kCatalog:
            return "catalog";
        case DescribedKind::kLanguage:
            return "language";
        case DescribedKind::kType:
            return "type";
        case DescribedKind::kFpt:
            return "fpt";
        case DescribedKind::kFormat:
            return "format";
        case DescribedKind::kLanguageTable:
            return "language_table";
    }
    return "unknown";
}

namespace {

bool IsTextKind(DescribedKind kind) {
    return kind == DescribedKind::kFormat || kind == DescribedKind::kLanguageTable;
}

DescribedKind DescribedKindOf(uint32_t kind) {
    switch (kind) {
        case VEMO_FILE_CATALOG:
            return DescribedKind::kCatalog;
        case VEMO_FILE_LANGUAGE:
            return DescribedKind::kLanguage;
        case VEMO_FILE_FPT:
            return DescribedKind::kFpt;
        default:
            return DescribedKind::kType;
    }
}

}  // namespace

Description DecodeDescription(const Bytes& bytes, const std::string& fileName) {
    Description d;
    // A magic of no known kind is not an error: the bytes are taken as a text file.
    if (KindOfMagic(bytes) == 0) {
        DecodeText(bytes, fileName, d);
        return d;
    }
    try {
        // The library refuses a format version it does not support, and so does a description.
        vemo_writer::HeaderFields header;
        // The header is read on its own first, so that an unsupported format version is refused
        // before ReadStoredFile works through the body.
        const uint32_t kind = KindOfMagic(bytes);
        ReadHeaderFields(bytes, kind, header);
        uint8_t lowest = 0, highest = 0;
        VemoSupportedFormats(kind, &lowest, &highest);
        if (header.formatVersion < lowest || header.formatVersion > highest)
            throw DescriptionError("format version " + std::to_string(header.formatVersion),
                                   StatusText(VEMO_ERR_FORMAT_VERSION));
        // Assigning through the base class fills just the StoredFile part of d; the fields
        // Description adds stay as they were and are set below.
        static_cast<StoredFile&>(d) = ReadStoredFile(bytes);
    } catch (const ReadError& error) {
        throw DescriptionError("", error.what());
    }
    d.kind = DescribedKindOf(d.fileKind);
    // The values are worked out from the file's own bytes together with the records already in d,
    // so this comes after ReadStoredFile.
    if (d.kind == DescribedKind::kType) DecodeCptValues(bytes, d);
    return d;
}

Bytes BuildDescription(const Description& d) {
    if (IsTextKind(d.kind)) {
        // A kept text wins over the lines. DecodeText sets it for each format file and for a table
        // it could not read, and then the text goes out unchanged.
        const std::string text = d.text ? *d.text : LanguageTableText(d.languageLines);
        return Bytes(text.begin(), text.end());
    }
    return BuildStoredFile(d);
}

}  // namespace vemo
