// "Validate the handle, then run": the one shape of every exported function that works on what
// a handle names.
#pragma once

#include <type_traits>

#include "api/guard.h"
#include "api/held_record.h"

// Runs body on the record behind handle, under the guard, holding the record (api/held_record.h)
// for the whole call. validate checks the record; a status other than VEMO_OK ends the call
// before body runs (a handle that names no record gets validate's refusal).
template <Hold hold = Hold::kAlone, typename Handle, typename Record, typename Body>
VemoStatus WithHandle(std::type_identity_t<Handle> handle, VemoStatus (*validate)(Handle, Record**),
                      Body&& body) noexcept {
    return Guarded([&] {
        const HeldRecord<Record, hold> held(handle);
        Record* record = held.get();
        const VemoStatus status = validate(handle, &record);
        return status != VEMO_OK ? status : body(*record);
    });
}

// The same for a call that only reads the record: other such calls on it run at the same time.
template <typename Handle, typename Record, typename Body>
VemoStatus WithHandleShared(std::type_identity_t<Handle> handle,
                            VemoStatus (*validate)(Handle, Record**), Body&& body) noexcept {
    return WithHandle<Hold::kShared>(handle, validate, std::forward<Body>(body));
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
