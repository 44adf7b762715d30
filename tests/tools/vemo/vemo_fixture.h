// A small resource directory for the vemo tests, made with the project's file writer: a
// standard set (a type file with a structure, an enumeration and an enumeration set, an FPT
// file with one profile, English and German language files, the language table) and, in user/,
// a manufacturer's type file whose structure embeds a standard type by reference.
#pragma once

#include <string>

#include "writer/file_writer.h"

namespace vemo_test {

// The device of the user set, as the tool prints it, and the same with separators.
inline constexpr const char* kDevice = "80012A1020304001";
inline constexpr const char* kDeviceWithColons = "80:01:2A:10:20:30:40:01";

// Writes the files into `directory` (and `directory`/user); false on failure.
bool WriteFixture(const std::string& directory);

}  // namespace vemo_test
