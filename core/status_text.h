// Status texts and the one rule by which the library hands text back to callers.
#pragma once

#include <cstdint>

#include "vemo32r.h"

// The message of a status code 1 to 29, or null for any other code.
const char* StatusText(int32_t code);

// Renders any status code into a caller buffer (see VemoGetZOTAPIErrorString).
VemoStatus RenderStatusText(int32_t code, char* buffer, uint16_t* length);

// Copies a stored text into a caller buffer: a null buffer skips the output, a text that does
// not fit is cut and reported as VEMO_ERR_TRUNCATED with the length left unchanged.
VemoStatus CopyTextOut(char* buffer, uint16_t* length, const char* text);
