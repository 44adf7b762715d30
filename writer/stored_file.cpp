/*
 * Picks the reader and the writer for a binary file by its magic and ties them into a round trip.
 * Reading fills the header and one kind's records, builds an image from them and keeps the
 * differences from the input as the remainder. Building goes through the same StoredImage and then
 * applies that remainder, so both directions must start from the same image.
 */
#include "writer/stored_file.h"

#include "vemo32r.h"
#include "writer/catalog_reader.h"
#include "writer/fpt_reader.h"
#include "writer/language_reader.h"
#include "writer/type_file_reader.h"

namespace vemo_writer {

// Either first letter is accepted with each of the four kinds; fewer than four bytes give 0.
uint32_t KindOfMagic(const Bytes& bytes) {
    if (bytes.size() < 4 || (bytes[0] != 'S' && bytes[0] != 'U')) return 0;
    const std::string kind(bytes.begin() + 1, bytes.begin() + 4);
    if (kind == "CAT") return VEMO_FILE_CATALOG;
    if (kind == "RES") return VEMO_FILE_LANGUAGE;
    if (kind == "TYP") return VEMO_FILE_TYPE;
    if (kind == "FPT") return VEMO_FILE_FPT;
    return 0;
}

StoredFile ReadStoredFile(const Bytes& bytes) {
    StoredFile file;
    file.fileKind = KindOfMagic(bytes);
    switch (file.fileKind) {
        case VEMO_FILE_CATALOG:
            file.catalog = ReadCatalog(bytes, file.header);
            break;
        case VEMO_FILE_LANGUAGE:
            file.language = ReadLanguageFile(bytes, file.header);
            break;
        case VEMO_FILE_TYPE:
            file.type = ReadTypeFile(bytes, file.header);
            break;
        case VEMO_FILE_FPT:
            file.fpt = ReadFptFile(bytes, file.header);
            break;
        default:
            throw ReadError(0, "not a binary resource file");
    }
    // Must follow the reader, because StoredImage needs the kind, records and header already
    // filled in.
    file.remainder = RemainderOf(StoredImage(file), bytes);
    return file;
}

FileImage StoredImage(const StoredFile& file) {
    FileImage image = [&] {
        switch (file.fileKind) {
            case VEMO_FILE_CATALOG:
                return CatalogImage(file.catalog);
            case VEMO_FILE_LANGUAGE:
                return LanguageImage(file.language);
            case VEMO_FILE_FPT:
                return BuildFptImage(file.fpt);
            default:
                return TypeFileWriter(file.type).Image();
        }
    }();
    // Replaces the header fields the kind's writer set, so the header is built from the fields as
    // read.
    image.Header() = file.header;
    return image;
}

Bytes BuildStoredFile(const StoredFile& file) {
    FileImage image = StoredImage(file);
    ApplyRemainder(image, file.remainder);
    return image.Build();
}

}  // namespace vemo_writer
