// One attempt of a string service request: the language file from the file cache or through
// the catalog, then the text from the text cache or from the file.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "catalog/catalog_search.h"
#include "container/file_open.h"
#include "strings/language_file.h"
#include "strings/language_table.h"
#include "strings/string_service.h"

namespace {

// A victim for eviction among all entries but the newest (the last).
size_t PickVictim(size_t count) {
    return static_cast<size_t>(std::rand()) % (count - 1);
}

// A used entry moves one place towards the front.
template <typename Entry>
void MoveForward(std::vector<Entry>& entries, size_t at) {
    if (at > 0) std::swap(entries[at], entries[at - 1]);
}

// Adds an open file to the cache; with the cache full a victim other than the newest is
// closed, its texts dropped, and the newest takes its place. The status of closing it.
VemoStatus AddCachedFile(StringService& service, const FileCacheEntry& added) {
    if (service.files.size() < kMaxCachedFiles) {
        service.files.push_back(added);
        return VEMO_OK;
    }
    const size_t victim = PickVictim(service.files.size());
    FileInfo* const evicted = service.files[victim].file;
    std::erase_if(service.strings,
                  [&](const StringCacheEntry& entry) { return entry.file == evicted; });
    service.files[victim] = service.files.back();
    service.files.back() = added;
    return CloseFileInfo(evicted);
}

// The open language file for the key: from the cache, or found through the catalog, opened
// with empty entries reported, and cached.
VemoStatus FindServiceFile(StringService& service, const uint8_t* programId, uint8_t scope,
                           uint32_t locale, FileInfo** file) {
    for (size_t at = 0; at < service.files.size(); ++at) {
        const FileCacheEntry& entry = service.files[at];
        if (entry.scope == scope && entry.locale == locale &&
            std::memcmp(entry.programId.data(), programId, entry.programId.size()) == 0) {
            *file = entry.file;
            MoveForward(service.files, at);
            return VEMO_OK;
        }
    }
    char path[kPathBufferSize] = {};
    uint16_t pathLength = sizeof path;
    VemoStatus status = SearchCatalog(*service.catalog, programId, scope, VEMO_FILE_LANGUAGE,
                                      locale, {path, &pathLength});
    if (status != VEMO_OK) return status;
    // Room for the entry before the file opens: adding it then cannot fail and lose the file.
    service.files.reserve(std::min(service.files.size() + 1, kMaxCachedFiles));
    FileCacheEntry added;
    status = OpenResourceFile(path, VEMO_FILE_LANGUAGE, 0, true, &added.file);
    if (status != VEMO_OK) return status;
    added.file->emptyEntriesEnabled = true;
    std::memcpy(added.programId.data(), programId, added.programId.size());
    added.scope = scope;
    added.locale = locale;
    *file = added.file;
    return AddCachedFile(service, added);
}

// Adds a text to the cache; with the cache full a victim other than the newest makes room.
void AddCachedString(StringService& service, StringCacheEntry added) {
    if (service.strings.size() < kMaxCachedStrings) {
        service.strings.push_back(std::move(added));
        return;
    }
    const size_t victim = PickVictim(service.strings.size());
    service.strings[victim] = std::move(service.strings.back());
    service.strings.back() = std::move(added);
}

// Delivers a cached text, cut to the capacity if need be.
VemoStatus DeliverCachedText(const std::string& text, uint16_t capacity, char* buffer,
                             uint16_t* delivered) {
    const size_t withNul = text.size() + 1;
    if (withNul > capacity) {
        std::memcpy(buffer, text.data(), capacity - 1u);
        buffer[capacity - 1] = '\0';
        return VEMO_ERR_TRUNCATED;
    }
    std::memcpy(buffer, text.c_str(), withNul);
    *delivered = static_cast<uint16_t>(withNul);
    return VEMO_OK;
}

// True when the whole stored text of the entry carries the placeholder mark "~". Used when
// only a part of the text fitted the caller's buffer, since the mark may lie in the rest.
bool WholeTextHasMark(FileInfo& file, uint32_t index) {
    std::string whole(std::numeric_limits<uint16_t>::max(), '\0');
    uint16_t length = std::numeric_limits<uint16_t>::max();
    return GetResourceString(file, index, whole.data(), &length) == VEMO_OK &&
           std::memchr(whole.data(), '~', length) != nullptr;
}

}  // namespace

VemoStatus LookupServiceString(StringService& service, const uint8_t* programId, uint8_t scope,
                               uint32_t locale, uint32_t index, uint16_t capacity, char* buffer,
                               uint16_t* delivered) {
    FileInfo* file = nullptr;
    VemoStatus status = FindServiceFile(service, programId, scope, locale, &file);
    if (status != VEMO_OK) return status;
    for (size_t at = 0; at < service.strings.size(); ++at) {
        if (service.strings[at].file == file && service.strings[at].index == index) {
            const std::string& text = service.strings[at].text;
            status = DeliverCachedText(text, capacity, buffer, delivered);
            MoveForward(service.strings, at);
            return status;
        }
    }
    uint16_t length = capacity;
    status = GetResourceString(*file, index, buffer, &length);
    if (status == VEMO_ERR_EMPTY_RECORD) return VEMO_ERR_NOT_FOUND;
    // Only the placeholder of an empty entry carries a "~"; a stored text with one is taken
    // for a missing string all the same, also when it does not fit the buffer.
    if (status == VEMO_ERR_TRUNCATED && WholeTextHasMark(*file, index)) return VEMO_ERR_NOT_FOUND;
    if (status != VEMO_OK) return status;
    if (std::memchr(buffer, '~', length) != nullptr) return VEMO_ERR_NOT_FOUND;
    *delivered = length;
    if (length == 0) return VEMO_OK;
    AddCachedString(service, {std::string(buffer), file, index});
    return VEMO_OK;
}
