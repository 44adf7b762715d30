// The locales of the tests' language files: a language's three letters in the three high bytes.
#pragma once

#include <cstdint>

namespace vemo_testing {

constexpr uint32_t kEnglish = 0x656E7500;  // "enu", the library's default locale
constexpr uint32_t kGerman = 0x64657500;   // "deu"
constexpr uint32_t kFrench = 0x66726100;   // "fra"

}  // namespace vemo_testing
