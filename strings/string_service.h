// The string service: hands out the strings of a device in the caller's preferred languages,
// finding the language files through a catalog and keeping files and texts cached.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/file_info.h"
#include "core/handle_registry.h"
#include "core/lock_order.h"

constexpr uint32_t kStringServiceMagic = 0x5E25;
constexpr size_t kMaxCachedFiles = 10;
constexpr size_t kMaxCachedStrings = 50;

// An open language file and the key under which the catalog search found it.
struct FileCacheEntry {
    FileInfo* file = nullptr;  // owned: closed when evicted or when the service stops
    std::array<uint8_t, 8> programId{};
    uint8_t scope = 0;
    uint32_t locale = 0;
};

// A text read earlier, keyed by the file it came from and its string index.
struct StringCacheEntry {
    std::string text;
    const FileInfo* file = nullptr;  // part of the key only
    uint32_t index = 0;
};

// The record behind a StringServiceHandle. Positions in the caches run from the front; a hit
// moves an entry one place forward, and the newest entry is at the back.
struct StringService {
    uint32_t magic = 0;
    uint64_t handle = 0;            // the service's handle value, set by the registry
    FileInfo* catalog = nullptr;    // owned
    std::vector<uint32_t> locales;  // preferred locales in the order they were added
    bool hasDefaultLocale = false;  // VEMO_LOCALE_DEFAULT is among them
    std::vector<FileCacheEntry> files;
    std::vector<StringCacheEntry> strings;
};

// Registers a service (taking it over); null when memory is short.
StringService* RegisterStringService(std::unique_ptr<StringService> service);
// Finds the handle in the registry and checks it. On entry *service is null or the service that
// the caller found and holds for this handle (api/held_record.h), checked without a second
// search.
VemoStatus ValidateStringService(const void* handle, StringService** service);
// Takes the service out of the registry (its handle is refused from now on) and destroys it;
// VEMO_ERR_STRING_SERVICE when it is not there.
VemoStatus UnlinkStringService(const void* handle);
// The registry slot a service handle could name (api/held_record.h locks it); null when none.
using ServiceSlot = HandleSlot<StringService, ObjectLock>;
ServiceSlot* FindServiceSlot(const void* handle);
// A running service, null when none runs (for tests).
const StringService* StringServiceRegistryHead();

VemoStatus StartStringService(uint32_t locale, const char* catalogDirectory,
                              StringService** started);
VemoStatus AddStringServiceLocale(StringService& service, uint32_t locale);
// Answers a request whose arguments were checked; see the fallback order in the source.
VemoStatus StringServiceRequest(StringService& service, const uint8_t* programId, uint8_t scope,
                                uint32_t index, char* buffer, uint16_t* length);
// Closes the catalog and every cached file of the (unlinked) service and empties its caches;
// the first failure of a close is the result.
VemoStatus DestroyStringService(StringService& service);

// One attempt at one string in one locale, through the caches. VEMO_ERR_NOT_FOUND means the
// request goes on to its next attempt.
VemoStatus LookupServiceString(StringService& service, const uint8_t* programId, uint8_t scope,
                               uint32_t locale, uint32_t index, uint16_t capacity, char* buffer,
                               uint16_t* delivered);
