// The process-wide registry of running string services (core/handle_registry.h). A handle is
// only dereferenced after it was found here.
#include "strings/string_service.h"

#include "core/handle_registry.h"

namespace {

HandleRegistry<StringService> services(handle_value::kServiceTag);

}  // namespace

bool RegisterStringService(const std::shared_ptr<StringService>& service) {
    return services.Add(service);
}

VemoStatus ValidateStringService(const void* handle, StringService** service) {
    std::shared_ptr<StringService> pinned;
    StringService* found = *service;
    if (found == nullptr || found->handle != reinterpret_cast<uintptr_t>(handle)) {
        pinned = services.Find(handle);
        found = pinned.get();
    }
    if (found == nullptr || found->magic != kStringServiceMagic || found->catalog == nullptr) {
        return VEMO_ERR_STRING_SERVICE;
    }
    *service = found;
    return VEMO_OK;
}

VemoStatus UnlinkStringService(const void* handle) {
    const std::shared_ptr<StringService> removed = services.Remove(handle);
    if (removed == nullptr) return VEMO_ERR_STRING_SERVICE;
    removed->magic = 0;
    return VEMO_OK;
}

std::shared_ptr<StringService> FindStringService(const void* handle) {
    return services.Find(handle);
}

const StringService* StringServiceRegistryHead() {
    const auto all = services.Records();
    return all.empty() ? nullptr : all.front().get();
}
