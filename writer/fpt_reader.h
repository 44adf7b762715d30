// Reads an FPT file into the writer's records (FptFile): the index, every profile with its NV
// and CP members walked by their record lengths, as the library walks them, and the places of
// profiles the writer would put elsewhere. A profile that cannot be read is read as empty; the
// stored remainder keeps it.
#pragma once

#include "writer/file_reader.h"
#include "writer/fpt_writer.h"

namespace vemo_writer {

// Throws ReadError when the header or the index cannot be read.
FptFile ReadFptFile(const Bytes& bytes, HeaderFields& header);

}  // namespace vemo_writer
