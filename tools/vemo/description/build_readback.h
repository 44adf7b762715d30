// What `vemo build` made, read back through the library before it is handed out: a file the
// library would refuse, or read otherwise than described, is never written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "description.h"

namespace vemo {

// Whether a description gives stored bytes of its own ("definition", "after_definition", "raw",
// "crc_fails"): the description of a file as another writer made it, which the library need not
// read whole (a definition no decoder understands, CRCs that fail) and is built as it is.
bool GivesStoredBytes(const nlohmann::ordered_json& json);

// The length of each value array in a CPT's value block (its flags byte, then the arrays).
size_t CptValueLength(const vemo_writer::Bytes& block);

// Opens `bytes` as a file of the description's kind and reads every entry; each problem is
// "path: message", the path naming the entry in the description ("cpts[2].cpValues").
std::vector<std::string> ReadBackProblems(const Description& description,
                                          const vemo_writer::Bytes& bytes);

}  // namespace vemo
