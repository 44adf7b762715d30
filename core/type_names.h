// The seventeen base type codes that every type tree node carries, and their display names.
#pragma once

#include <cstdint>

constexpr uint32_t kTypeCodeCount = 17;     // codes 0 to 16
constexpr uint32_t kLastPlainNvtCode = 14;  // codes above are the extended ones

// The bytes a value of a scalar, enumeration, bitfield or float code takes in a value image
// (for a bitfield, the byte it lies in); 0 for the container and reference codes and for
// unknown codes.
uint16_t ValueSizeOf(uint32_t code);

// The display name of a code 0 to 16, or null for any other code.
const char* TypeNameOf(uint32_t code);

// Finds the code whose name equals name, ignoring ASCII letter case. Code 0 is never found.
bool LookupTypeName(const char* name, uint32_t* code);

// The code that follows current among the codes network variable types may use, or 0 after
// the last one. The extended codes 15 and 16 take part only when declared.
int32_t NextSupportedNvtCode(int32_t current, bool quadDeclared, bool doubleDeclared);
