// Reads a catalog into the writer's records (CatalogDescription): the index, the directory and
// file records of the five lists with their frames where the writer would store others, the free
// space and the filler before the first record.
#pragma once

#include "writer/catalog_writer.h"
#include "writer/file_reader.h"

namespace vemo_writer {

// Throws ReadError when the header or the index cannot be read.
CatalogDescription ReadCatalog(const Bytes& bytes, HeaderFields& header);

}  // namespace vemo_writer
