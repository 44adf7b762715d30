// The string service end to end on a resource tree in a temporary directory: fallback through
// the locales, the default locale, the localized "unavailable" message and the built-in texts;
// the file and text caches; stale catalogs and stopped services.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "catalog/catalog_file.h"
#include "core/file_registry.h"
#include "strings/string_service.h"
#include "testing/locales.h"
#include "testing/open_handles.h"
#include "testing/registry_writer.h"
#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/language_writer.h"

using namespace vemo_testing;
using namespace vemo_writer;

namespace {

// Builds a small tree of language files, starts a service on it and checks both the texts
// delivered and the record behind the handle. A request goes through the locales of the service in
// order, then the default locale, then the localized message for an unavailable string, and ends
// with a built-in text. Files and texts found on the way enter two caches, whose order of entries
// shows what was touched. The fixture stops a service that a test leaves running. The last byte of
// this ID is the model, 6.
constexpr std::array<uint8_t, 8> kDevice = {0x80, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};

// A language file whose entry n holds texts[n], entries not given empty.
LanguageFile Strings(uint32_t locale, const std::vector<std::pair<uint32_t, std::string>>& texts,
                     uint8_t scope = VEMO_SCOPE_STANDARD, std::array<uint8_t, 8> programId = {}) {
    LanguageFile file;
    file.locale = locale;
    file.scope = scope;
    file.programId = programId;
    for (const auto& [index, text] : texts) {
        // String numbers start at 1, so number n needs n entries; growing only when needed lets
        // the texts come in any order. A gap filled here counts as missing, unlike Text(""):
        // dev.fra holds only 11, so a request for 10 moves on from French to the next locale.
        if (file.strings.size() < index) file.strings.resize(index, EmptyString());
        // An index of 0 would reach before the first entry, so callers must number from 1.
        file.strings[index - 1] = Text(text);
    }
    return file;
}

// The program ID of another model of the device (kDevice is model 6).
std::array<uint8_t, 8> Device(uint8_t model) {
    // Only the last byte changes, so these IDs differ from kDevice in the model alone.
    std::array<uint8_t, 8> id = kDevice;
    id[7] = model;
    return id;
}

// Each test gets its own tree and catalog. Language files must be in place before Start, as the
// catalog is created when the first service starts on the directory.
class StringServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        catalogDir_ = dir_.File("types");
        std::filesystem::create_directory(catalogDir_);
        // English is the default locale. Its string 3 carries a tilde, which keeps a text from
        // being delivered, and the German file has no text of that number to offer instead.
        Write("std.eng", Strings(kEnglish, {{1, "std one"},
                                            {3, "tilde~text"},
                                            {VEMO_STRING_UNAVAILABLE, "String not available"}}));
        Write("std.deu", Strings(kGerman, {{1, "std eins"},
                                           {2, "std zwei"},
                                           {VEMO_STRING_UNAVAILABLE, "Zeichenkette fehlt"}}));
        // The device files are laid out so that each index tests one path: 10 has a text only in
        // German, 11 is empty in German and filled in French, 12 is only in English, and 13 is in
        // none.
        Write("dev.deu", Strings(kGerman, {{10, "Hallo"}, {11, ""}}, VEMO_SCOPE_MODEL, kDevice));
        Write("dev.fra", Strings(kFrench, {{11, "Bonjour"}}, VEMO_SCOPE_MODEL, kDevice));
        Write("dev.eng", Strings(kEnglish, {{12, "Hello there"}}, VEMO_SCOPE_MODEL, kDevice));
    }

    void TearDown() override {
        // Stopping sets the handle to null, so a test that stopped its service, or started none,
        // is not stopped again. This runs before dir_ is destroyed, so the files are closed by
        // then.
        if (service_ != nullptr) {
            EXPECT_EQ(VemoStopStringService(&service_), VEMO_OK);
        }
    }

    void Write(const std::string& name, const LanguageFile& file) {
        ASSERT_TRUE(WriteLanguageFile(catalogDir_ + "/" + name, file));
    }

    // The order counts: locale is tried first, then those in more from left to right. A failed
    // start returns from this helper only.
    void Start(uint32_t locale, std::initializer_list<uint32_t> more = {}) {
        ASSERT_EQ(VemoStartStringService(locale, catalogDir_.c_str(), &service_), VEMO_OK);
        for (uint32_t added : more) ASSERT_EQ(VemoAddStringServiceLocale(service_, added), VEMO_OK);
    }

    // A request; the text delivered and the length reported.
    VemoStatus Request(uint8_t scope, uint32_t index, std::string* text, uint16_t* length,
                       uint16_t capacity = 100, const std::array<uint8_t, 8>& id = kDevice) {
        // Room for a capacity of up to 128. The filling of x makes a terminator the service fails
        // to write show up as extra characters in the text.
        char buffer[128];
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        *length = capacity;
        const VemoStatus status =
            VemoStringServiceRequest(service_, id.data(), scope, index, buffer, length);
        // Ends the string even if the call wrote no byte at all; the text is then 127 times x and
        // matches no expectation.
        buffer[sizeof buffer - 1] = '\0';
        *text = buffer;
        return status;
    }

    // Gives the record itself, not a copy, so it may be used only while the service runs. The
    // tests read the caches through it, and one changes the catalog behind it.
    StringService& Record() { return *vemo_testing::ServiceRecordOf(service_); }

    TempDir dir_;
    std::string catalogDir_;
    StringServiceHandle service_ = nullptr;
};

TEST_F(StringServiceTest, FallsBackThroughLocalesDefaultAndUnavailableMessage) {
    Start(kGerman, {kFrench});
    struct Case {
        uint8_t scope;
        uint32_t index;
        VemoStatus status;
        const char* text;
    };
    // German comes first, French second, and English is the default without being listed. For 11
    // the empty German text counts as found, so the French "Bonjour" is not reached. A failed
    // request still delivers a text, the message, along with its status.
    const Case cases[] = {
        {VEMO_SCOPE_MODEL, 10, VEMO_OK, "Hallo"},                          // first locale
        {VEMO_SCOPE_MODEL, 11, VEMO_OK, ""},                               // an empty text
        {VEMO_SCOPE_MODEL, 12, VEMO_OK, "Hello there"},                    // default locale
        {VEMO_SCOPE_MODEL, 13, VEMO_ERR_NOT_FOUND, "Zeichenkette fehlt"},  // localized message
        {VEMO_SCOPE_STANDARD, 2, VEMO_OK, "std zwei"},
        {VEMO_SCOPE_STANDARD, 3, VEMO_ERR_NOT_FOUND, "Zeichenkette fehlt"},  // "~" text
        {VEMO_SCOPE_CLASS, 10, VEMO_ERR_NOT_FOUND, "Zeichenkette fehlt"},    // no such file
    };
    for (const Case& c : cases) {
        std::string text;
        uint16_t length = 0;
        EXPECT_EQ(Request(c.scope, c.index, &text, &length), c.status) << c.index;
        EXPECT_EQ(text, c.text) << c.index;
        // The length includes the NUL: 6 for "Hallo" and 1 for the empty text.
        EXPECT_EQ(length, std::string(c.text).size() + 1) << c.index;
    }
}

TEST_F(StringServiceTest, SecondLocaleAndDefaultMessage) {
    // The locales of the test before in reverse, so index 11 now comes from the French file.
    Start(kFrench, {kGerman});
    std::string text;
    uint16_t length = 0;
    EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 11, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "Bonjour");
    // Found in the first locale: neither the second nor the default locale was tried.
    for (const FileCacheEntry& entry : Record().files) EXPECT_EQ(entry.locale, kFrench);
    EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 10, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "Hallo");
    // Found in the second locale: the default locale was not tried.
    for (const FileCacheEntry& entry : Record().files) EXPECT_NE(entry.locale, kEnglish);
    // The French standard file does not exist: the German message comes first.
    EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 99, &text, &length), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(text, "Zeichenkette fehlt");
    ASSERT_EQ(VemoStopStringService(&service_), VEMO_OK);
    // Without German among the locales, and with no French standard file, the message has to come
    // from the default locale.
    Start(kFrench);
    EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 99, &text, &length), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(text, "String not available");
    // 20 characters and the NUL.
    EXPECT_EQ(length, 21);
}

TEST_F(StringServiceTest, DefaultLocaleAmongThePreferredIsNotTriedAgain) {
    // English is both a preferred locale and the default, so the search for a missing string could
    // visit it twice.
    Start(kGerman, {kEnglish});
    std::string text;
    uint16_t length = 0;
    EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 99, &text, &length), VEMO_ERR_NOT_FOUND);
    EXPECT_EQ(text, "Zeichenkette fehlt");
    // German and English device files, then the German standard file. A second attempt at
    // English would have met its file in the cache and moved it in front of the German one.
    std::vector<std::pair<uint8_t, uint32_t>> keys;
    for (const FileCacheEntry& entry : Record().files) keys.push_back({entry.scope, entry.locale});
    const std::vector<std::pair<uint8_t, uint32_t>> expected = {
        {VEMO_SCOPE_MODEL, kGerman}, {VEMO_SCOPE_MODEL, kEnglish}, {VEMO_SCOPE_STANDARD, kGerman}};
    // The comparison covers the full list, so it also shows that no English standard file was
    // opened: the German message ended the search.
    EXPECT_EQ(keys, expected);
}

TEST_F(StringServiceTest, BuiltInTextsByCapacity) {
    // Without the standard files there is no localized message, which leaves the built-in texts.
    // They go before Start so that the new catalog does not list them.
    std::filesystem::remove(catalogDir_ + "/std.eng");
    std::filesystem::remove(catalogDir_ + "/std.deu");
    Start(kGerman);
    struct Case {
        uint16_t capacity;
        const char* text;
        uint16_t length;
    };
    // The longest built-in text that fits whole is chosen, not a cut one. They need 29 + 1 = 30,
    // 11 + 1 = 12 and 1 + 1 = 2 bytes, and each limit is tried with the exact size and, for the
    // first two, one byte less.
    const Case cases[] = {
        {100, "Message string is unavailable", 30},
        {30, "Message string is unavailable", 30},
        {29, "unavailable", 12},
        {12, "unavailable", 12},
        {11, "?", 2},
        {2, "?", 2},
    };
    for (const Case& c : cases) {
        std::string text;
        uint16_t length = 0;
        EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 13, &text, &length, c.capacity), VEMO_ERR_NOT_FOUND);
        EXPECT_EQ(text, c.text) << c.capacity;
        EXPECT_EQ(length, c.length) << c.capacity;
    }
}

TEST_F(StringServiceTest, TildeTextIsNotDeliveredEvenInPart) {
    // With no localized message left, a refused text shows up as one of the built-in ones.
    std::filesystem::remove(catalogDir_ + "/std.eng");
    std::filesystem::remove(catalogDir_ + "/std.deu");
    // The mark within the part that fits the buffer, and beyond it.
    Write("marks.deu", Strings(kGerman, {{1, "ab~cdefghijklmn"}, {2, "abcdefghijklmn~"}},
                               VEMO_SCOPE_MODEL, Device(9)));
    Start(kGerman);
    for (uint32_t index : {1u, 2u}) {
        // Both texts have 15 characters and fill 16 bytes. With 5 bytes four characters fit, with
        // 12 eleven: enough to reach the mark of the first text but not that of the second. With
        // 16 each fits whole. So the mark must be looked for beyond the part that fits.
        for (uint16_t capacity : {5, 12, 16}) {
            std::string text;
            uint16_t length = 0;
            EXPECT_EQ(Request(VEMO_SCOPE_MODEL, index, &text, &length, capacity, Device(9)),
                      VEMO_ERR_NOT_FOUND)
                << index << " " << capacity;
            // 12 and 16 bytes are both too few for the 30 of the long message, so both get
            // "unavailable".
            EXPECT_EQ(text, capacity < 12 ? "?" : "unavailable") << index << " " << capacity;
        }
    }
    // Neither the refused texts nor the built-in ones enter the cache; a cached text with a mark
    // could be served later.
    EXPECT_TRUE(Record().strings.empty());
}

TEST_F(StringServiceTest, TruncationEndsTheRequestWithLengthUnchanged) {
    Start(kGerman);
    for (int round = 0; round < 2; ++round) {  // read from the file, then from the text cache
        std::string text;
        uint16_t length = 0;
        // The text was found, so the search stops there and neither another locale nor the message
        // is tried. Four bytes hold "Hal" and the NUL, and the length keeps the capacity passed
        // in.
        EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 10, &text, &length, 4), VEMO_ERR_TRUNCATED);
        EXPECT_EQ(text, "Hal");
        EXPECT_EQ(length, 4);
        // In the first round this follows the cut read directly. Getting the whole word shows that
        // the cut text was not what went into the cache.
        EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 10, &text, &length, 6), VEMO_OK);
        EXPECT_EQ(text, "Hallo");
        EXPECT_EQ(length, 6);
    }
}

TEST_F(StringServiceTest, ArgumentsAndLocalesAreChecked) {
    Start(kEnglish);
    char buffer[16];
    uint16_t length = sizeof buffer;
    const uint8_t* id = kDevice.data();
    // Each refused call spoils one argument and leaves the others usable, so the status can be put
    // down to that one.
    EXPECT_EQ(VemoStringServiceRequest(service_, id, 0, 1, nullptr, &length), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoStringServiceRequest(service_, id, 0, 1, buffer, nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoStringServiceRequest(nullptr, id, 0, 1, buffer, &length), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoStringServiceRequest(service_, nullptr, 0, 1, buffer, &length),
              VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoStringServiceRequest(service_, id, 7, 1, buffer, &length), VEMO_ERR_PARAMETER);
    // String numbers start at 1, so 0 is refused as an argument and not searched for.
    EXPECT_EQ(VemoStringServiceRequest(service_, id, 0, 0, buffer, &length), VEMO_ERR_PARAMETER);
    // One byte has room for the NUL alone. The smallest capacity accepted is 2, which the shortest
    // built-in text needs.
    length = 1;
    EXPECT_EQ(VemoStringServiceRequest(service_, id, 0, 1, buffer, &length), VEMO_ERR_PARAMETER);
    // Restored, since the call below would otherwise be refused for its length and say nothing
    // about the scope.
    length = sizeof buffer;
    // Only the low 8 bits of the scope count.
    EXPECT_EQ(VemoStringServiceRequest(service_, id, 0x100, 1, buffer, &length), VEMO_OK);
    EXPECT_STREQ(buffer, "std one");

    // The locale given at the start counts as one of the list, so adding it again is a duplicate.
    EXPECT_EQ(VemoAddStringServiceLocale(service_, kEnglish), VEMO_ERR_DUPLICATE);
    EXPECT_EQ(VemoAddStringServiceLocale(service_, kGerman), VEMO_OK);
    EXPECT_EQ(VemoAddStringServiceLocale(service_, kGerman), VEMO_ERR_DUPLICATE);
    EXPECT_EQ(VemoAddStringServiceLocale(nullptr, kGerman), VEMO_ERR_PARAMETER);
    // Set here because the service was started with English, the default locale.
    EXPECT_TRUE(Record().hasDefaultLocale);
    // The refused additions left no trace, and the list keeps the order in which the locales were
    // added.
    EXPECT_EQ(Record().locales, (std::vector<uint32_t>{kEnglish, kGerman}));
}

TEST_F(StringServiceTest, HandlesAfterStopAreRefused) {
    Start(kGerman);
    // Stopping clears service_, so the old value has to be kept to try out a handle that outlives
    // its service.
    StringServiceHandle copy = service_;
    EXPECT_EQ(VemoStopStringService(&service_), VEMO_OK);
    EXPECT_EQ(service_, nullptr);
    // service_ now holds null, which is an unusable handle; only a null pointer to the handle, as
    // in the last stop below, is a parameter error.
    EXPECT_EQ(VemoStopStringService(&service_), VEMO_ERR_STRING_SERVICE);
    StringServiceHandle again = copy;
    EXPECT_EQ(VemoStopStringService(&again), VEMO_ERR_STRING_SERVICE);
    // The caller's handle is cleared even when the stop is refused.
    EXPECT_EQ(again, nullptr);
    char buffer[16];
    uint16_t length = sizeof buffer;
    EXPECT_EQ(VemoStringServiceRequest(copy, kDevice.data(), 6, 10, buffer, &length),
              VEMO_ERR_STRING_SERVICE);
    EXPECT_EQ(VemoAddStringServiceLocale(copy, kFrench), VEMO_ERR_STRING_SERVICE);
    EXPECT_EQ(VemoStopStringService(nullptr), VEMO_ERR_PARAMETER);
    EXPECT_EQ(FileRegistryHead(), nullptr);  // catalog and cached files all closed
}

TEST_F(StringServiceTest, StartFailsWithTheCatalogStatus) {
    // Starts as something other than null, so that the null written by the failed start can be
    // seen. It is a local handle, so TearDown has no service to stop.
    StringServiceHandle service = reinterpret_cast<StringServiceHandle>(this);
    // The path is too long for the catalog, and the status of that failure reaches the caller
    // unchanged.
    EXPECT_EQ(VemoStartStringService(kGerman, std::string(300, 'd').c_str(), &service),
              VEMO_ERR_TRUNCATED);
    EXPECT_EQ(service, nullptr);
    EXPECT_EQ(VemoStartStringService(kGerman, catalogDir_.c_str(), nullptr), VEMO_ERR_PARAMETER);
}

TEST_F(StringServiceTest, StaleCatalogFailsLookupsButServesCachedTexts) {
    Start(kGerman);
    std::string text;
    uint16_t length = 0;
    ASSERT_EQ(Request(VEMO_SCOPE_MODEL, 10, &text, &length), VEMO_OK);  // now cached
    // The catalog turns stale under the running service: what is cached is still served, a
    // lookup that needs the catalog search fails.
    CatalogOf(*reinterpret_cast<FileInfo*>(Record().catalog)).stale = 1;
    // The same text again, so it can come from the cache without the catalog being searched.
    EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 10, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "Hallo");
    // String 2 was not requested before and needs a search. The stale catalog ends the request
    // with its own status, not as a missing string with a message, and the length stays at 50.
    EXPECT_EQ(Request(VEMO_SCOPE_STANDARD, 2, &text, &length, 50), VEMO_ERR_STALE_CATALOG);
    EXPECT_EQ(length, 50);
    // Taken back before the stop, so that the stale state in the second half comes from the added
    // directory alone.
    CatalogOf(*reinterpret_cast<FileInfo*>(Record().catalog)).stale = 0;
    ASSERT_EQ(VemoStopStringService(&service_), VEMO_OK);

    FileInfoHandle catalog = nullptr;
    // This time the catalog on disk is made stale: a directory is listed without being scanned.
    ASSERT_EQ(VemoOpenCatalog(catalogDir_.c_str(), 0, &catalog), VEMO_OK);
    ASSERT_EQ(VemoCatalogAddDir(catalog, dir_.Path().c_str()), VEMO_OK);
    ASSERT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
    // A stale catalog does not keep the service from starting; the failure comes with the first
    // lookup. The new service has an empty cache, so even "Hallo", served from the cache above,
    // now needs the search.
    Start(kGerman);
    EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 10, &text, &length, 50), VEMO_ERR_STALE_CATALOG);
    EXPECT_EQ(length, 50);
}

TEST_F(StringServiceTest, EleventhFileEvictsOneOfTheFirstNine) {
    // Models 101 to 111, each with its own file.
    for (uint8_t model = 101; model <= 111; ++model) {
        // One file for each ID, so each request below adds exactly one file and one text to the
        // caches.
        Write("model" + std::to_string(model) + ".deu",
              Strings(kGerman, {{1, "model " + std::to_string(model)}}, VEMO_SCOPE_MODEL,
                      Device(model)));
    }
    Start(kGerman);
    for (uint8_t model = 101; model <= 111; ++model) {
        std::string text;
        uint16_t length = 0;
        // The first ten requests fill the file cache; the eleventh has to push a file out to make
        // room.
        ASSERT_EQ(Request(VEMO_SCOPE_MODEL, 1, &text, &length, 100, Device(model)), VEMO_OK);
        EXPECT_EQ(text, "model " + std::to_string(model));
    }
    const StringService& service = Record();
    ASSERT_EQ(service.files.size(), kMaxCachedFiles);
    // A new entry goes to the back.
    EXPECT_EQ(service.files.back().programId, Device(111));
    // Counts the cache entries of a model, so a duplicate would show as 2 and not pass for a hit.
    const auto cached = [&](uint8_t model) {
        return std::count_if(service.files.begin(), service.files.end(),
                             [&](const FileCacheEntry& e) { return e.programId == Device(model); });
    };
    // Model 110 was at the back when room was needed, and that place is spared.
    EXPECT_EQ(cached(110), 1);
    int evicted = 0;
    // Adds 1 for each of the nine that is gone. Which one goes is left open; the test asks only
    // that it is exactly one.
    for (uint8_t model = 101; model <= 109; ++model) evicted += cached(model) == 0;
    EXPECT_EQ(evicted, 1);
    // Were the evicted file dropped from the cache but not closed, the count would be one higher.
    EXPECT_EQ(OpenFileCount(), kMaxCachedFiles + 1);  // the files and the catalog
    EXPECT_EQ(service.strings.size(), 10u);           // the evicted file's text went with it
    // A cached text refers to its file, so an entry that outlived the file would refer to one
    // already closed.
    for (const StringCacheEntry& entry : service.strings) {
        EXPECT_TRUE(std::any_of(service.files.begin(), service.files.end(),
                                [&](const FileCacheEntry& f) { return f.file == entry.file; }));
    }
}

TEST_F(StringServiceTest, TextCacheKeepsFiftyAndNeverTheNewestGoes) {
    std::vector<std::pair<uint32_t, std::string>> texts;
    for (uint32_t index = 1; index <= 60; ++index)
        texts.push_back({index, "text " + std::to_string(index)});
    // All 60 texts lie in one file, so the file cache stays out of play and only the text cache
    // has to make room.
    Write("many.deu", Strings(kGerman, texts, VEMO_SCOPE_MODEL, Device(42)));
    Start(kGerman);
    std::string text;
    uint16_t length = 0;
    for (uint32_t index = 1; index <= 60; ++index) {
        ASSERT_EQ(Request(VEMO_SCOPE_MODEL, index, &text, &length, 100, Device(42)), VEMO_OK);
        const StringService& service = Record();
        ASSERT_LE(service.strings.size(), kMaxCachedStrings);
        // The newest text is at the back at each step, whether or not another had to go for it.
        EXPECT_EQ(service.strings.back().index, index);
        // The text before the newest must also still be there, since it was at the back when room
        // was made. For index 1 there is none to look for.
        if (index > 1) {
            EXPECT_TRUE(
                std::any_of(service.strings.begin(), service.strings.end(),
                            [&](const StringCacheEntry& e) { return e.index == index - 1; }));
        }
    }
    // After 60 different texts the cache is exactly full, so making room does not empty more than
    // it needs to.
    EXPECT_EQ(Record().strings.size(), kMaxCachedStrings);
}

TEST_F(StringServiceTest, RecordWithoutTextIsDeliveredEmptyAndNotCached) {
    LanguageString noText = Text("unused");
    // Overrides the length that Text set, giving a record too short to hold a text.
    noText.recordLength = 3;
    LanguageFile file = Strings(kGerman, {{1, "one"}}, VEMO_SCOPE_MODEL, Device(7));
    // Strings made one entry, so this one becomes string 2.
    file.strings.push_back(noText);
    Write("bare.deu", file);
    Start(kGerman);
    std::string text;
    uint16_t length = 0;
    EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 2, &text, &length, 100, Device(7)), VEMO_OK);
    EXPECT_EQ(text, "");
    // 0, not 1: no text was read, so not even a NUL is counted. That tells this case apart from an
    // empty text, whose length is 1.
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(Record().strings.empty());
}

TEST_F(StringServiceTest, DefaultCatalogComesFromTheConfigurationStore) {
    const std::string install = dir_.File("install");
    std::filesystem::create_directory(install);
    // Moved before the service starts, so the catalog is created in the new place.
    std::filesystem::rename(catalogDir_, install + "/TYPES");
    ScopedRegistry registry(dir_.File("registry.reg"),
                            InstallationRegistry(install + "/bin/tessel32.dll", install));
    // Started directly, since the helper would pass catalogDir_, which no longer exists. The null
    // directory makes the service look up the installation in the registry.
    ASSERT_EQ(VemoStartStringService(kGerman, nullptr, &service_), VEMO_OK);
    std::string text;
    uint16_t length = 0;
    EXPECT_EQ(Request(VEMO_SCOPE_MODEL, 10, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "Hallo");
}

TEST_F(StringServiceTest, HitsMoveEntriesForward) {
    Start(kGerman);
    std::string text;
    uint16_t length = 0;
    // Two requests with different files and texts put two entries into each cache, the standard
    // one first.
    ASSERT_EQ(Request(VEMO_SCOPE_STANDARD, 1, &text, &length), VEMO_OK);
    ASSERT_EQ(Request(VEMO_SCOPE_MODEL, 10, &text, &length), VEMO_OK);
    // A reference to the live record, so the checks after the next request see the caches as that
    // request left them.
    const StringService& service = Record();
    ASSERT_EQ(service.files.size(), 2u);
    ASSERT_EQ(service.strings.size(), 2u);
    EXPECT_EQ(service.files[0].scope, VEMO_SCOPE_STANDARD);
    EXPECT_EQ(service.strings[0].index, 1u);
    // The second hit on the same text. It moves the entry one place, which with two entries is the
    // front.
    ASSERT_EQ(Request(VEMO_SCOPE_MODEL, 10, &text, &length), VEMO_OK);
    EXPECT_EQ(text, "Hallo");
    // The file moves along with its text, although the text could be served from the cache;
    // otherwise a file whose texts are in steady use would stay where it was.
    EXPECT_EQ(service.files[0].scope, VEMO_SCOPE_MODEL);
    EXPECT_EQ(service.strings[0].index, 10u);
}

}  // namespace
