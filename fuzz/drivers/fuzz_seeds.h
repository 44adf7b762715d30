// The seed inputs of every fuzz target, made by the project's writers: the valid files the
// damage sweep starts from, and for each file kind one large file (well above 64 KiB) that
// runs far past the reader's window. The regression recipes start from these seeds by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "writer/file_writer.h"

namespace fuzz {

struct Seed {
    std::string name;
    vemo_writer::Bytes bytes;
};

// The seeds of the input kind of that name (see FuzzInputs); none for an unknown name.
std::vector<Seed> SeedsFor(std::string_view input);
// The seeds of the tool's inputs (tool_seeds.cpp): the files of the kinds each reads, and for
// build the descriptions of all of them and the samples'.
std::vector<Seed> ToolSeedsFor(std::string_view input);

}  // namespace fuzz
