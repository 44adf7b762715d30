// What a file on disk is before the tool reads it: its resource kind as the library identifies
// it, and whether it is shorter than its own header says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arguments.h"

namespace vemo {

// The kind of a binary resource file (VEMO_FILE_LANGUAGE, _TYPE or _FPT) by the library's own
// check of its magic, VEMO_FILE_FORMAT for a name ending in ".FMT" (any case; the library
// catalogues format files by their name), or 0 for any other file.
uint32_t ResourceKindOf(const std::string& path);

// True for a name that the tool takes for a resource file's: *.TYP, *.FPT, *.FMT, and the
// three-letter extensions of `languages` (any case). A file so named that is no resource file
// is a problem, not a bystander.
bool HasResourceName(const std::string& path, const std::vector<LanguageRow>& languages);

// True for a name that a text kind has: *.FMT (format files) and *.inf (language tables).
bool HasTextFileName(const std::string& path);

// "cut short: 500 bytes, where its header describes 1234 bytes" when the file at `path` has a
// resource file's magic and is shorter than its header, or than the regions its header describes;
// "" otherwise.
std::string CutShortText(const std::string& path);

}  // namespace vemo
