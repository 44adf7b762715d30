// The queries of every open file's header, of language files and of catalogs.
#include <algorithm>
#include <array>
#include <string>

#include "testing/queries.h"

namespace sweep {

namespace {

// Languages of a table queried by key.
constexpr uint32_t kTableLanguages = 64;

// Tries every string number the file counts, and some beyond, in three ways: validated, read into
// the full buffer, and read with a capacity of 4. A refused number is no failure, since check
// objects only to a status outside the range of known codes.
void QueryStrings(FileInfoHandle file, Checker& check) {
    uint32_t locale = 0, count = 0;
    check(VemoGetLangFileInfo(file, &locale, &count), "VemoGetLangFileInfo");
    std::vector<uint32_t> indexes = EntryNumbers(count);
    // For a count of 2 the list so far is 0, 1, 2, 3 and 0xFFFF. These add both sides of the
    // 24-bit limit and the largest 32-bit number.
    indexes.insert(indexes.end(), {0xFFFFFF, 0x1000000, 0xFFFFFFFF});
    for (uint32_t index : indexes) {
        check(VemoValidateResourceString(file, index), "VemoValidateResourceString");
        char text[512] = {};
        uint16_t length = sizeof text;
        check(VemoGetResourceString(file, index, text, &length), "VemoGetResourceString");
        // The length goes in as the capacity and is passed by pointer, so it is set afresh for
        // each read and not taken from what the last call left in it.
        length = 4;
        check(VemoGetResourceString(file, index, text, &length), "VemoGetResourceString");
    }
    uint32_t empty = 0;
    check(VemoFindEmptyResourceString(file, &empty), "VemoFindEmptyResourceString");
}

void QueryCatalogEntries(FileInfoHandle catalog, Checker& check) {
    uint32_t stale = 0;
    // Slot 0 counts the directories; the slots after it count the files of each kind, in the order
    // of the kind codes from VEMO_FILE_LANGUAGE on. If the counts stay zero, the loops below still
    // try entries 0, 1 and 0xFFFF.
    std::array<uint16_t, 5> counts{};
    check(VemoGetCatalogInfo(catalog, &stale, &counts[0], &counts[1], &counts[2], &counts[3],
                             &counts[4]),
          "VemoGetCatalogInfo");
    for (uint32_t index : EntryNumbers(counts[0])) {
        for (uint16_t capacity : {300, 5}) {
            char path[300] = {};
            uint16_t length = capacity;
            check(VemoCatalogGetDir(catalog, index, path, &length), "VemoCatalogGetDir");
        }
    }
    for (uint32_t kind = 0; kind <= 6; ++kind) {
        // Kinds outside the counted range get a count of 2, so entries 0 to 3 and 0xFFFF are still
        // tried. The lower bound also keeps the unsigned subtraction from wrapping and indexing
        // outside counts.
        const uint16_t count = kind >= VEMO_FILE_LANGUAGE && kind <= VEMO_FILE_FORMAT
                                   ? counts[kind - VEMO_FILE_LANGUAGE + 1]
                                   : 2;
        for (uint32_t index : EntryNumbers(count)) {
            for (uint16_t capacity : {300, 5}) {
                uint8_t scope = 0, minor = 0;
                // Null again for each call, because the array is freed at the end of every round
                // whatever the status was. A pointer kept from an earlier round would be freed
                // twice.
                uint8_t* programTemplate = nullptr;
                uint16_t directory = 0, major = 0;
                uint32_t locale = 0;
                char path[300] = {};
                uint16_t length = capacity;
                check(VemoCatalogGetFile(catalog, kind, index, &scope, &programTemplate, &directory,
                                         &major, &minor, &locale, path, &length),
                      "VemoCatalogGetFile");
                check(VemoFreeByteArray(programTemplate), "VemoFreeByteArray");
            }
        }
    }
}

// Searches with every combination of program ID, scope and file kind. With three locales, one
// program ID gives 15 searches for language files (five scopes by three locales) and five for each
// other kind.
void QuerySearches(FileInfoHandle catalog, const Lookups& lookups, Checker& check) {
    const uint32_t scopes[] = {0, 3, 6, 7, 255};
    // A vector, so that both arms of the conditional in the locale loop have the same type and
    // lookups.locales is read in place, not copied.
    const std::vector<uint32_t> noLocale = {0};
    for (const ProgramId& id : lookups.programIds) {
        for (uint32_t scope : scopes) {
            // Goes one past VEMO_FILE_FORMAT, so that a kind beyond the last one is tried too.
            for (uint32_t kind = VEMO_FILE_CATALOG; kind <= VEMO_FILE_FORMAT + 1; ++kind) {
                // Only language files are told apart by their locale.
                for (uint32_t locale : kind == VEMO_FILE_LANGUAGE ? lookups.locales : noLocale) {
                    char path[300] = {};
                    uint16_t length = sizeof path;
                    uint16_t major = 0;
                    uint8_t minor = 0;
                    check(VemoSearchCatalog(catalog, id.data(), scope, kind, locale, path, &length,
                                            &major, &minor),
                          "VemoSearchCatalog");
                }
            }
        }
        uint32_t code = 0;
        check(VemoCatalogDependencyCode(catalog, id.data(), &code), "VemoCatalogDependencyCode");
    }
}

}  // namespace

// Reads the header, checks both CRCs and only then tries to change it, so the reads see the header
// as the caller passed it.
void QueryHeader(FileInfoHandle file, Checker& check) {
    uint32_t userSet = 0, infoValueA = 0, infoValueB = 0;
    char version[300], creator[300], description[300];
    // Only 16 of the creator buffer's 300 bytes are offered, so a longer creator text meets a
    // short capacity while the other two texts get their full buffers.
    uint16_t versionLength = sizeof version, creatorLength = 16,
             descriptionLength = sizeof description;
    uint8_t infoByteA = 0, infoByteB = 0;
    check(VemoGetFileHdrInfo(file, &userSet, version, &versionLength, creator, &creatorLength,
                             description, &descriptionLength, &infoByteA, &infoValueA, &infoByteB,
                             &infoValueB),
          "VemoGetFileHdrInfo");
    uint8_t formatVersion = 0, revision = 0, minor = 0, month = 0, day = 0, hour = 0, minute = 0,
            second = 0, scope = 0;
    uint16_t major = 0, year = 0;
    uint8_t* programId = nullptr;
    check(VemoGetFileVersion(file, &formatVersion, &revision, &major, &minor, &year, &month, &day,
                             &hour, &minute, &second, &scope, &programId),
          "VemoGetFileVersion");
    check(VemoFreeByteArray(programId), "VemoFreeByteArray");
    check(VemoCheckHeaderCRC(file), "VemoCheckHeaderCRC");
    check(VemoCheckDataCRC(file), "VemoCheckDataCRC");
    // Refused by a file opened read-only (the caller checks that it stays as it was).
    const uint8_t noProgramId[8] = {};
    check(VemoSetFileHdrInfo(file, "sweep", "0", "none", "changed", 1, 2, 3, 4),
          "VemoSetFileHdrInfo");
    check(VemoSetFileVersion(file, 9, 9, 0, noProgramId), "VemoSetFileVersion");
}

// Runs the same string queries before and after empty entries are enabled. The setting belongs to
// the open file, so the order matters: the first pass must come before the call.
void QueryLanguageFile(FileInfoHandle file, Checker& check) {
    QueryHeader(file, check);
    QueryStrings(file, check);
    check(VemoEnableEmptyEntries(file), "VemoEnableEmptyEntries");
    QueryStrings(file, check);
}

// The entry queries and searches come before the edits, because in a catalog opened for update the
// edits would change the entries and counts they work on.
void QueryCatalog(FileInfoHandle catalog, const Lookups& lookups, Checker& check) {
    QueryHeader(catalog, check);
    QueryCatalogEntries(catalog, check);
    QuerySearches(catalog, lookups, check);
    // A read-only catalog refuses every change (the caller checks that the file stays as it
    // was); one opened for update makes them, and is written back when closed.
    check(VemoCatalogAddDir(catalog, "Q:\\ELSEWHERE\\"), "VemoCatalogAddDir");
    // The removals name other paths than the additions, so neither removal takes back what was
    // added here.
    check(VemoCatalogRmvDir(catalog, "Q:\\NOWHERE\\TYPES\\"), "VemoCatalogRmvDir");
    check(VemoCatalogRefresh(catalog), "VemoCatalogRefresh");
    check(VemoCatalogAddFile(catalog, "Q:\\ELSEWHERE\\ADDED.TYP"), "VemoCatalogAddFile");
    check(VemoCatalogRmvFile(catalog, "Q:\\NOWHERE\\TYPES\\STANDARD.TYP"), "VemoCatalogRmvFile");
}

// Returns the status of the language count alone. Later queries report through check and do not
// alter the result, so the caller can tell from it whether the table could be read.
VemoStatus QueryLanguageTable(const std::string& tableDirectory,
                              const std::string& catalogDirectory, const Lookups& lookups,
                              Checker& check) {
    const char* table = tableDirectory.c_str();
    uint16_t count = 0, key = 0;
    const VemoStatus status = check(VemoGetNumLanguages(table, &count), "VemoGetNumLanguages");
    // Each query reads the whole table: in a long table, the first and last languages.
    std::vector<uint32_t> languages = EntryNumbers(std::min<uint32_t>(count, kTableLanguages));
    // With 100 languages the list is 0 to 65 and 0xFFFF, then 99, 100 and 101. The unsigned
    // literals are needed: count - 1 would be an int, which a braced list of uint32_t does not
    // accept.
    if (count > kTableLanguages) languages.insert(languages.end(), {count - 1u, count, count + 1u});
    for (uint32_t language : languages) {
        uint32_t msLocaleId = 0, locale = 0;
        char extension[4] = {}, name[64] = {};
        // Odd language numbers offer room for only 3 characters, so both full and short name
        // buffers are tried within one pass.
        uint16_t length = language % 2 == 0 ? sizeof name : 3;
        check(VemoGetLanguageInfo(table, VEMO_LOCALE_DEFAULT, language, catalogDirectory.c_str(),
                                  &msLocaleId, &locale, extension, name, &length),
              "VemoGetLanguageInfo");
    }
    for (uint32_t locale : lookups.locales) {
        check(VemoGetLanguageKeyFromLocale(table, locale, &key), "VemoGetLanguageKeyFromLocale");
    }
    for (uint32_t id : lookups.msLocaleIds) {
        check(VemoGetLanguageKeyFromMSLocaleID(table, id, &key),
              "VemoGetLanguageKeyFromMSLocaleID");
    }
    for (const std::string& extension : lookups.extensions) {
        check(VemoGetLanguageKeyFromExtension(table, extension.c_str(), &key),
              "VemoGetLanguageKeyFromExtension");
    }
    return status;
}

}  // namespace sweep
