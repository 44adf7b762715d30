// Exported functions of the string service.
#include "api/guard.h"
#include "api/with_handle.h"
#include "strings/string_service.h"

namespace {

// The validator of a string service handle; a null handle is a wrong argument.
VemoStatus RunningService(StringServiceHandle handle, StringService** service) {
    // Null is tested here and not left to ValidateStringService, so VemoAddStringServiceLocale and
    // VemoStringServiceRequest answer VEMO_ERR_PARAMETER for it.
    if (handle == nullptr) return VEMO_ERR_PARAMETER;
    return ValidateStringService(handle, service);
}

}  // namespace

extern "C" {

VEMO_API VemoStatus VemoStartStringService(uint32_t locale, const char* catalogDirectory,
                                           StringServiceHandle* service) {
    return Guarded([&] {
        if (service == nullptr) return VEMO_ERR_PARAMETER;
        *service = nullptr;
        StringService* started = nullptr;
        const VemoStatus status = StartStringService(locale, catalogDirectory, &started);
        if (status == VEMO_OK) *service = reinterpret_cast<StringServiceHandle>(started->handle);
        return status;
    });
}

VEMO_API VemoStatus VemoAddStringServiceLocale(StringServiceHandle service, uint32_t locale) {
    return WithHandle(service, RunningService, [&](StringService& record) {
        return AddStringServiceLocale(record, locale);
    });
}

VEMO_API VemoStatus VemoStringServiceRequest(StringServiceHandle service, const uint8_t* programId,
                                             uint32_t scope, uint32_t index, char* buffer,
                                             uint16_t* length) {
    // The arguments are checked before the handle.
    const uint8_t scopeValue = static_cast<uint8_t>(scope);
    // The order matters: length is tested for null before it is read. Scope counts by its low 8
    // bits only, so 0x100 is tested and passed on as 0. Index 0 is refused, so valid indexes start
    // at 1.
    if (buffer == nullptr || length == nullptr || *length < 2 || programId == nullptr ||
        scopeValue > VEMO_SCOPE_MODEL || index == 0) {
        return VEMO_ERR_PARAMETER;
    }
    return WithHandle(service, RunningService, [&](StringService& record) {
        return StringServiceRequest(record, programId, scopeValue, index, buffer, length);
    });
}

VEMO_API VemoStatus VemoStopStringService(StringServiceHandle* service) {
    if (service == nullptr) return VEMO_ERR_PARAMETER;
    const StringServiceHandle handle = *service;
    *service = nullptr;
    return WithHandle(handle, ValidateStringService, [&](StringService& record) {
        const VemoStatus status = DestroyStringService(record);
        UnlinkStringService(handle);
        return status;
    });
}

}  // extern "C"
