// The fourteen info words that type and FPT files carry after their program ID and scope. The
// library reads and reports them as stored and gives them no meaning.
#pragma once

#include <array>
#include <cstdint>

#include "fileio/field_reader.h"

using InfoWordBlock = std::array<uint16_t, 7>;

// Reads the two blocks of seven 16-bit words at the current position.
FieldReader& ReadInfoWords(FieldReader& in, InfoWordBlock& infoWords1, InfoWordBlock& infoWords2);

// Stores the words into the caller's fourteen outputs, first block first; null outputs are
// skipped.
void DeliverInfoWords(const InfoWordBlock& infoWords1, const InfoWordBlock& infoWords2,
                      const std::array<uint16_t*, 14>& outputs);
