// The process-wide registry of running string services. A handle is only dereferenced after
// it was found here.
#include "strings/string_service.h"

#include "core/handle_list.h"

namespace {

HandleList<StringService> services;

}  // namespace

bool RegisterStringService(StringService* service) {
    return services.PushFront(service);
}

VemoStatus ValidateStringService(const void* handle, StringService** service) {
    StringService* found = services.Find(handle);
    // StartStringService registers a service before it sets the magic and the catalog, so being in
    // the list is not enough: an entry not yet filled in is refused here.
    if (found == nullptr || found->magic != kStringServiceMagic || found->catalog == nullptr) {
        return VEMO_ERR_STRING_SERVICE;
    }
    services.MoveToFront(found);
    *service = found;
    return VEMO_OK;
}

// Only membership is checked, and nothing is closed or freed: the caller receives the service and
// has to pass it to DestroyStringService.
VemoStatus UnlinkStringService(const void* handle, StringService** service) {
    StringService* found = services.Find(handle);
    if (found == nullptr) return VEMO_ERR_STRING_SERVICE;
    services.Unlink(found);
    found->magic = 0;
    *service = found;
    return VEMO_OK;
}

const StringService* StringServiceRegistryHead() {
    return services.Head();
}
