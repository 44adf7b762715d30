// Reads a type file into the writer's records (TypeFileContent): the index, every NVT and CPT
// record with its stored definition, and every enumeration set, with their places when the
// writer would put them elsewhere. An entry whose record cannot be read (its offset lies beyond
// the file, or the record runs past it) is read as empty; the stored remainder keeps it.
#pragma once

#include "writer/file_reader.h"
#include "writer/type_file_writer.h"

namespace vemo_writer {

// Throws ReadError when the header or the index cannot be read.
TypeFileContent ReadTypeFile(const Bytes& bytes, HeaderFields& header);

}  // namespace vemo_writer
