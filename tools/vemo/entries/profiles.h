// Functional profiles as JSON: a profile of an FPT file with its NV and CP members, and the
// same as indented text lines.
#pragma once

#include <vemo32r.h>

#include <string>

#include "tools/vemo/base/output.h"

namespace vemo {

// Reads profile `index` and every member it lists into `profile`. The first failure is
// returned with `what` naming the part that failed ("NV member 2").
VemoStatus ReadProfileJson(FileInfoHandle file, uint32_t index, Json& profile, std::string& what);

void PrintProfileText(const Json& profile, int indent, const OutputOptions& output);

}  // namespace vemo
