// Reading a JSON document from text, with a syntax error told in the tool's own words: where
// (line and column, both from 1) and what was found there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/vemo/base/output.h"

namespace vemo {

// The document, or none with `error` set to "line 4, column 1: unexpected '}'".
std::optional<Json> ParseJsonText(std::string_view text, std::string& error);

}  // namespace vemo
