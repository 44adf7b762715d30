// The process-wide registry of running string services. A handle is only dereferenced after
// it was found here.
#include "strings/string_service.h"

namespace {

StringService* servicesHead = nullptr;

// Finds the address among the registered services; previous receives the one before it.
StringService* FindStringService(const void* handle, StringService** previous) {
    StringService* before = nullptr;
    for (StringService* at = servicesHead; at != nullptr; before = at, at = at->next) {
        if (at == handle) {
            *previous = before;
            return at;
        }
    }
    return nullptr;
}

}  // namespace

void RegisterStringService(StringService* service) {
    service->next = servicesHead;
    servicesHead = service;
}

VemoStatus ValidateStringService(const void* handle, StringService** service) {
    StringService* previous = nullptr;
    StringService* found = FindStringService(handle, &previous);
    if (found == nullptr || found->magic != kStringServiceMagic || found->catalog == nullptr) {
        return VEMO_ERR_STRING_SERVICE;
    }
    if (previous != nullptr) {
        previous->next = found->next;
        found->next = servicesHead;
        servicesHead = found;
    }
    *service = found;
    return VEMO_OK;
}

VemoStatus UnlinkStringService(const void* handle, StringService** service) {
    StringService* previous = nullptr;
    StringService* found = FindStringService(handle, &previous);
    if (found == nullptr) return VEMO_ERR_STRING_SERVICE;
    (previous != nullptr ? previous->next : servicesHead) = found->next;
    found->next = nullptr;
    found->magic = 0;
    *service = found;
    return VEMO_OK;
}
