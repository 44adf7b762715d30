// A stored file as a description: the writer's readers (writer/<kind>_reader.h) read it into
// records, and what the records do not carry goes into the stored remainder, so the description
// builds the file again byte for byte.
#include <vemo32r.h>

#include <cctype>

#include "description_fields.h"
#include "writer/catalog_reader.h"
#include "writer/fpt_reader.h"
#include "writer/language_reader.h"
#include "writer/language_table_reader.h"
#include "writer/type_file_reader.h"

namespace vemo {

namespace {

using namespace vemo_writer;

// ---- Text files ----

std::string LowerName(const std::string& fileName) {
    std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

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
            return "languageTable";
    }
    return "unknown";
}

namespace {

FileImage ImageOf(const Description& d) {
    FileImage image = [&] {
        switch (d.kind) {
            case DescribedKind::kCatalog:
                return CatalogImage(d.catalog);
            case DescribedKind::kLanguage:
                return LanguageImage(d.language);
            case DescribedKind::kFpt:
                return BuildFptImage(d.fpt);
            default:
                return TypeFileWriter(d.type).Image();
        }
    }();
    image.Header() = d.header;
    return image;
}

bool IsTextKind(DescribedKind kind) {
    return kind == DescribedKind::kFormat || kind == DescribedKind::kLanguageTable;
}

void ReadRecords(const Bytes& bytes, Description& d) {
    switch (d.kind) {
        case DescribedKind::kCatalog:
            d.catalog = ReadCatalog(bytes, d.header);
            break;
        case DescribedKind::kLanguage:
            d.language = ReadLanguageFile(bytes, d.header);
            break;
        case DescribedKind::kFpt:
            d.fpt = ReadFptFile(bytes, d.header);
            break;
        default:
            d.type = ReadTypeFile(bytes, d.header);
            break;
    }
}

}  // namespace

Description DecodeDescription(const Bytes& bytes, const std::string& fileName) {
    Description d;
    const std::string magic =
        bytes.size() >= 4 ? std::string(bytes.begin(), bytes.begin() + 4) : "";
    const std::string set = magic.substr(0, 1);
    const std::string kind = magic.size() == 4 ? magic.substr(1) : "";
    const bool binary = set == "S" || set == "U";
    if (binary && kind == "CAT") {
        d.kind = DescribedKind::kCatalog;
    } else if (binary && kind == "RES") {
        d.kind = DescribedKind::kLanguage;
    } else if (binary && kind == "TYP") {
        d.kind = DescribedKind::kType;
    } else if (binary && kind == "FPT") {
        d.kind = DescribedKind::kFpt;
    } else {
        DecodeText(bytes, fileName, d);
        return d;
    }
    try {
        ReadRecords(bytes, d);
    } catch (const ReadError& error) {
        throw DescriptionError("", error.what());
    }
    d.remainder = RemainderOf(ImageOf(d), bytes);
    return d;
}

Bytes BuildDescription(const Description& d) {
    if (IsTextKind(d.kind)) {
        const std::string text = d.text ? *d.text : LanguageTableText(d.languageLines);
        return Bytes(text.begin(), text.end());
    }
    FileImage image = ImageOf(d);
    ApplyRemainder(image, d.remainder);
    return image.Build();
}

}  // namespace vemo
