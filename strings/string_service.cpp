// Starting and stopping a string service, its preferred locales, and the fallback order of a
// request.
#include "strings/string_service.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "container/file_open.h"
#include "core/status_of.h"
#include "strings/service_catalog.h"

namespace {

// Texts given when no language file has the string nor the "unavailable" message, each for
// the smallest capacity that holds it with its NUL.
struct BuiltInText {
    uint16_t capacity;
    const char* text;
};
constexpr BuiltInText kBuiltInTexts[] = {
    {30, "Message string is unavailable"},
    {12, "unavailable"},
    {2, "?"},
};

void CopyBuiltInText(char* buffer, uint16_t* length) {
    for (const BuiltInText& builtIn : kBuiltInTexts) {
        if (*length >= builtIn.capacity) {
            std::memcpy(buffer, builtIn.text, builtIn.capacity);
            *length = builtIn.capacity;
            return;
        }
    }
}

// Tries the index in each preferred locale and then, unless it is among them, the default
// locale. Stops at the first answer other than VEMO_ERR_NOT_FOUND.
VemoStatus TryEveryLocale(StringService& service, const uint8_t* programId, uint8_t scope,
                          uint32_t index, char* buffer, uint16_t* length) {
    const auto attempt = [&](uint32_t locale) {
        uint16_t delivered = 0;
        const VemoStatus status = LookupServiceString(service, programId, scope, locale, index,
                                                      *length, buffer, &delivered);
        if (status == VEMO_OK) *length = delivered;
        return status;
    };
    for (uint32_t locale : service.locales) {
        const VemoStatus status = attempt(locale);
        if (status != VEMO_ERR_NOT_FOUND) return status;
    }
    return service.hasDefaultLocale ? VEMO_ERR_NOT_FOUND : attempt(VEMO_LOCALE_DEFAULT);
}

// Closes the catalog or a cached file of the service; a close that throws ends in a status, so
// that the closes after it still run.
VemoStatus CloseOwnedFile(FileInfo* file) {
    return StatusOf([&] { return CloseFileInfo(file); });
}

bool ReserveFirstLocale(StringService& service) {
    try {
        service.locales.reserve(1);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

VemoStatus StartStringService(uint32_t locale, const char* catalogDirectory,
                              StringService** started) {
    *started = nullptr;
    FileInfo* catalog = nullptr;
    VemoStatus status = OpenServiceCatalog(catalogDirectory, &catalog);
    if (status != VEMO_OK) return status;
    // Everything that can run out of memory, registering included, happens before the service
    // is filled in, so a failure leaves neither a registered service nor an open catalog behind.
    auto created = std::unique_ptr<StringService>(new (std::nothrow) StringService);
    StringService* service = nullptr;
    if (created == nullptr || !ReserveFirstLocale(*created) ||
        (service = RegisterStringService(std::move(created))) == nullptr) {
        CloseOwnedFile(catalog);
        return VEMO_ERR_SYSTEM;
    }
    service->magic = kStringServiceMagic;
    service->catalog = catalog;
    status = AddStringServiceLocale(*service, locale);
    if (status != VEMO_OK) {
        DestroyStringService(*service);
        UnlinkStringService(reinterpret_cast<const void*>(service->handle));
        return status;
    }
    *started = service;
    return VEMO_OK;
}

VemoStatus AddStringServiceLocale(StringService& service, uint32_t locale) {
    if (std::find(service.locales.begin(), service.locales.end(), locale) !=
        service.locales.end()) {
        return VEMO_ERR_DUPLICATE;
    }
    service.locales.push_back(locale);
    if (locale == VEMO_LOCALE_DEFAULT) service.hasDefaultLocale = true;
    return VEMO_OK;
}

// The string in the first locale that has it; else the "unavailable" message of the standard
// language files in the same order of locales, or a built-in text, with VEMO_ERR_NOT_FOUND.
VemoStatus StringServiceRequest(StringService& service, const uint8_t* programId, uint8_t scope,
                                uint32_t index, char* buffer, uint16_t* length) {
    VemoStatus status = TryEveryLocale(service, programId, scope, index, buffer, length);
    if (status != VEMO_ERR_NOT_FOUND) return status;
    status = TryEveryLocale(service, programId, VEMO_SCOPE_STANDARD, VEMO_STRING_UNAVAILABLE,
                            buffer, length);
    if (status == VEMO_OK) return VEMO_ERR_NOT_FOUND;
    if (status != VEMO_ERR_NOT_FOUND) return status;
    CopyBuiltInText(buffer, length);
    return VEMO_ERR_NOT_FOUND;
}

VemoStatus DestroyStringService(StringService& service) {
    VemoStatus result = CloseOwnedFile(service.catalog);
    service.catalog = nullptr;
    for (const FileCacheEntry& entry : service.files) {
        const VemoStatus status = CloseOwnedFile(entry.file);
        if (result == VEMO_OK) result = status;
    }
    service.files.clear();
    service.strings.clear();
    return result;
}
