// The process-wide registry of running string services (core/handle_registry.h). A handle is
// only dereferenced after it was found here.
#include "strings/string_service.h"

namespace {

HandleRegistry<StringService, ObjectLock> services(handle_value::kServiceTag);

}  // namespace

StringService* RegisterStringService(std::unique_ptr<StringService> service) {
    return services.Add(std::move(service));
}

VemoStatus ValidateStringService(const void* handle, StringService** service) {
    StringService* found = *service;
    if (found == nullptr || found->handle != reinterpret_cast<uintptr_t>(handle)) {
        found = services.Find(handle);
    }
    if (found == nullptr || found->magic != kStringServiceMagic || found->catalog == nullptr) {
        return VEMO_ERR_STRING_SERVICE;
    }
    *service = found;
    return VEMO_OK;
}

VemoStatus UnlinkStringService(const void* handle) {
    StringService* found = services.Find(handle);
    if (found == nullptr) return VEMO_ERR_STRING_SERVICE;
    services.Remove(found);
    return VEMO_OK;
}

ServiceSlot* FindServiceSlot(const void* handle) {
    return services.FindSlot(handle);
}

const StringService* StringServiceRegistryHead() {
    return services.Any();
}
