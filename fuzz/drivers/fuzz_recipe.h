// Regression recipes: every input a fuzz target ever failed on is kept as a short text that
// rebuilds it from a seed, never as a binary file. A recipe holds one command per line:
//     input type_file        the input kind (required, first)
//     seed Type3             start from this seed of the kind (else from nothing)
//     cut 1200               keep only the first 1200 bytes
//     set 0x31A 00 ff 7f     overwrite bytes from this offset (the input grows if needed)
//     append 41 42 43        add bytes at the end
//     text some words        add the rest of the line as text, then a line feed
// Blank lines and lines starting with "#" are comments; numbers are decimal or 0x-hexadecimal,
// bytes two hexadecimal digits each.
#pragma once

#include <string>
#include <string_view>

#include "writer/file_writer.h"

namespace fuzz {

struct Recipe {
    std::string input;  // the input kind
    vemo_writer::Bytes bytes;
};

// Builds the input a recipe describes; false with the reason in error when it is malformed.
bool BuildRecipe(std::string_view text, Recipe* recipe, std::string* error);

}  // namespace fuzz
