// Exported functions of the language table.
#include <cstring>
#include <functional>

#include "api/guard.h"
#include "core/output.h"
#include "strings/language_table.h"
#include "strings/service_catalog.h"

namespace {

// True when the two texts are equal, ASCII letters compared without regard to case.
bool SameTextIgnoringCase(const char* a, const char* b) {
    // Taking an unsigned char keeps bytes above 0x7F from turning negative. Only A to Z are
    // shifted, so 'A' (65) becomes 97, and other bytes are compared as they are.
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    // Stops at the end of a or at the first difference. If b ends first, its NUL differs from the
    // letter in a, so the loop does not run past the end of b.
    for (; *a != '\0' && lower(*a) == lower(*b); ++a, ++b) {
    }
    // Tells the two ways of stopping apart. "ENU" and "enu" both stand at their NUL, which gives
    // true; "ENU" and "en" stop at 'U' against NUL, which gives false.
    return lower(*a) == lower(*b);
}

// Reads the table and reports the key of the first language that matches.
VemoStatus FindLanguageKey(const char* tableDirectory, uint16_t* languageKey,
                           const std::function<bool(const LanguageEntry&)>& matches) {
    // The table is a local that is read again on each call, so nothing is kept between calls.
    LanguageTable table;
    VemoStatus status = ReadLanguageTable(tableDirectory, &table);
    if (status != VEMO_OK) return status;
    for (size_t at = 0; at < table.entries.size(); ++at) {
        if (matches(table.entries[at])) {
            // Keys count from 1, so the entry at position 0 has key 1; VemoGetLanguageInfo takes
            // the 1 off again. When several entries match, the lowest key wins.
            Put(languageKey, at + 1);
            return VEMO_OK;
        }
    }
    return VEMO_ERR_NOT_FOUND;
}

}  // namespace

extern "C" {

VEMO_API VemoStatus VemoGetNumLanguages(const char* tableDirectory, uint16_t* count) {
    return Guarded([&] {
        LanguageTable table;
        VemoStatus status = ReadLanguageTable(tableDirectory, &table);
        // Reports languageCount as read, whereas the key lookups run over table.entries.
        if (status == VEMO_OK) Put(count, table.languageCount);
        return status;
    });
}

VEMO_API VemoStatus VemoGetLanguageKeyFromLocale(const char* tableDirectory, uint32_t locale,
                                                 uint16_t* languageKey) {
    return Guarded([&] {
        return FindLanguageKey(tableDirectory, languageKey,
                               [&](const LanguageEntry& entry) { return entry.locale == locale; });
    });
}

VEMO_API VemoStatus VemoGetLanguageKeyFromMSLocaleID(const char* tableDirectory,
                                                     uint32_t msLocaleId, uint16_t* languageKey) {
    return Guarded([&] {
        return FindLanguageKey(tableDirectory, languageKey, [&](const LanguageEntry& entry) {
            return entry.msLocaleId == msLocaleId;
        });
    });
}

VEMO_API VemoStatus VemoGetLanguageKeyFromExtension(const char* tableDirectory,
                                                    const char* extension, uint16_t* languageKey) {
    return Guarded([&] {
        // Tested before the table is read, so a missing extension is reported even when the table
        // cannot be read.
        if (extension == nullptr) return VEMO_ERR_PARAMETER;
        return FindLanguageKey(tableDirectory, languageKey, [&](const LanguageEntry& entry) {
            // The comparison runs up to a NUL, so the extension stored in the entry has to be
            // terminated.
            return SameTextIgnoringCase(entry.extension.data(), extension);
        });
    });
}

VEMO_API VemoStatus VemoGetLanguageInfo(const char* tableDirectory, uint32_t displayLocale,
                                        uint32_t languageKey, const char* catalogDirectory,
                                        uint32_t* msLocaleId, uint32_t* locale, char* extension,
                                        char* nameBuffer, uint16_t* nameLength) {
    return Guarded([&] {
        LanguageTable table;
        VemoStatus status = ReadLanguageTable(tableDirectory, &table);
        if (status != VEMO_OK) return status;
        const uint16_t key = static_cast<uint16_t>(languageKey);
        // Key 0 is refused because key - 1 would lie outside the table. With three entries, keys 1
        // to 3 pass. The key was cut to 16 bits above, so 0x10001 counts as 1.
        if (key == 0 || key > table.entries.size()) return VEMO_ERR_PARAMETER;
        const LanguageEntry& entry = table.entries[key - 1];
        Put(msLocaleId, entry.msLocaleId);
        Put(locale, entry.locale);
        // Exactly four bytes are copied, whatever the length of the text, and no length is passed
        // in. The caller's buffer must hold at least four.
        if (extension != nullptr) std::memcpy(extension, entry.extension.data(), 4);
        // Without a name buffer the call ends here, so catalogDirectory and displayLocale are not
        // used and no name is read.
        if (nameBuffer == nullptr) return VEMO_OK;
        // By now the locale IDs and the extension are written, so they remain delivered when
        // reading the name fails.
        return ReadLanguageName(catalogDirectory, static_cast<uint32_t>(entry.nameIndex),
                                displayLocale, nameBuffer, nameLength);
    });
}

}  // extern "C"
