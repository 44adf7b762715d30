// "Validate the handle, then run": the one shape of every exported function that works on what
// a handle names.
#pragma once

#include <type_traits>

#include "api/guard.h"
#include "core/file_registry.h"

// Runs body on the record behind handle, under the guard. validate finds the record and checks
// it; a status other than VEMO_OK ends the call before body runs.
template <typename Handle, typename Record, typename Body>
VemoStatus WithHandle(std::type_identity_t<Handle> handle, VemoStatus (*validate)(Handle, Record**),
                      Body&& body) noexcept {
    return Guarded([&] {
        Record* record = nullptr;
        const VemoStatus status = validate(handle, &record);
        return status != VEMO_OK ? status : body(*record);
    });
}

// The validators of file handles: an open file of the kind, of any kind for 0.
template <uint32_t kind>
VemoStatus FileOfKind(const void* handle, FileInfo** record) {
    return ValidateFileInfo(handle, kind, record);
}
constexpr auto AnyFile = FileOfKind<0>;
constexpr auto CatalogFile = FileOfKind<VEMO_FILE_CATALOG>;
constexpr auto LanguageFile = FileOfKind<VEMO_FILE_LANGUAGE>;
constexpr auto TypeFile = FileOfKind<VEMO_FILE_TYPE>;
constexpr auto FptFile = FileOfKind<VEMO_FILE_FPT>;
