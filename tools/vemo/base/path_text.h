// File names and paths as the tool prints them. They are bytes as the file system gives them,
// not stored texts: text output prints them unchanged, and JSON carries them so that a program
// can hand them back to the file system.
#pragma once

#include <string>
#include <string_view>

#include "output.h"

namespace vemo {

bool IsValidUtf8(std::string_view bytes);

// Sets object[key] to the path. A path whose bytes are valid UTF-8 is the JSON string itself;
// any other path gets a readable form in object[key] (each byte that is not part of a valid
// UTF-8 sequence replaced by U+FFFD) and its exact bytes in object[key + "_hex"], two upper
// case hex digits per byte.
void SetPathJson(Json& object, const std::string& key, std::string_view path);

}  // namespace vemo
