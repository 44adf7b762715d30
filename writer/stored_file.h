// A binary resource file of any kind as the writer's records: what the kinds' readers give and
// what the writer builds again, with the stored remainder of what the records do not carry.
#pragma once

#include <cstdint>

#include "writer/catalog_writer.h"
#include "writer/file_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"
#include "writer/stored_remainder.h"
#include "writer/type_file_writer.h"

namespace vemo_writer {

struct StoredFile {
    uint32_t fileKind = 3;  // VEMO_FILE_CATALOG, _LANGUAGE, _TYPE or _FPT: which record is used
    HeaderFields header;
    TypeFileContent type;
    FptFile fpt;
    LanguageFile language;
    CatalogDescription catalog;
    StoredRemainder remainder;
};

// The kind a file's magic names ("SCAT", "SRES"/"URES", ...), or 0 for none.
uint32_t KindOfMagic(const Bytes& bytes);

// Reads a file of a binary kind into records and works out its remainder, so that
// BuildStoredFile gives the same bytes. Throws ReadError when the header or the index cannot be
// read, or when the magic names no binary kind.
StoredFile ReadStoredFile(const Bytes& bytes);

// The file image of the records, before the remainder is applied.
FileImage StoredImage(const StoredFile& file);
// The file: records and remainder.
Bytes BuildStoredFile(const StoredFile& file);

}  // namespace vemo_writer
