// Reads a language resource file into the writer's records (LanguageFile): the index and every
// string record with the fields the library does not read, as stored, and the places of records
// the writer would put elsewhere. An entry whose record lies beyond the file is read as empty;
// the stored remainder keeps its offset.
#pragma once

#include "writer/file_reader.h"
#include "writer/language_writer.h"

namespace vemo_writer {

// Throws ReadError when the header or the index cannot be read.
LanguageFile ReadLanguageFile(const Bytes& bytes, HeaderFields& header);

}  // namespace vemo_writer
