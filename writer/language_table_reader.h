// Reads a language table in the form the writer writes (language_table_writer.h).
#pragma once

#include <string>
#include <vector>

#include "writer/language_table_writer.h"

namespace vemo_writer {

// The lines of `text`; false when the writer would not write this text from any lines.
bool ReadLanguageTable(const std::string& text, std::vector<LanguageLine>& lines);

}  // namespace vemo_writer
