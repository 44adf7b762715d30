// Exported functions of header information, file versions and the catalog's dependency code.
#include "api/guard.h"
#include "catalog/dependency_code.h"
#include "container/header_info.h"
#include "core/file_registry.h"

namespace {

template <typename Value>
void Store(Value* destination, Value value) {
    if (destination != nullptr) *destination = value;
}

}  // namespace

extern "C" {

VEMO_API VemoStatus VemoGetFileHdrInfo(FileInfoHandle handle, uint32_t* userSet, char* versionText,
                                       uint16_t* versionLength, char* creatorText,
                                       uint16_t* creatorLength, char* descriptionText,
                                       uint16_t* descriptionLength, uint8_t* infoByteA,
                                       uint32_t* infoValueA, uint8_t* infoByteB,
                                       uint32_t* infoValueB) {
    return Guarded([&] {
        FileInfo* record = nullptr;
        VemoStatus status = ValidateFileInfo(handle, 0, &record);
        if (status != VEMO_OK) return status;
        Store(userSet, record->userSet ? 1u : 0u);
        status =
            CopyHeaderTexts(*record, {versionText, versionLength}, {creatorText, creatorLength},
                            {descriptionText, descriptionLength});
        Store(infoByteA, record->infoByteA);
        Store(infoValueA, record->infoValueA);
        Store(infoByteB, record->infoByteB);
        Store(infoValueB, record->infoValueB);
        return status;
    });
}

VEMO_API VemoStatus VemoSetFileHdrInfo(FileInfoHandle handle, const char* creator,
                                       const char* telephone, const char* webAddress,
                                       const char* description, uint32_t infoByteA,
                                       uint32_t infoValueA, uint32_t infoByteB,
                                       uint32_t infoValueB) {
    return Guarded([&] {
        FileInfo* record = nullptr;
        VemoStatus status = ValidateFileInfo(handle, 0, &record);
        if (status != VEMO_OK) return status;
        HeaderInfo info{.creator = creator,
                        .telephone = telephone,
                        .webAddress = webAddress,
                        .description = description,
                        .infoByteA = static_cast<uint8_t>(infoByteA),
                        .infoValueA = infoValueA,
                        .infoByteB = static_cast<uint8_t>(infoByteB),
                        .infoValueB = infoValueB};
        return SetFileHdrInfo(*record, info);
    });
}

VEMO_API VemoStatus VemoGetFileVersion(FileInfoHandle handle, uint8_t* formatVersion,
                                       uint8_t* formatRevision, uint16_t* dataVersionMajor,
                                       uint8_t* dataVersionMinor, uint16_t* stampYear,
                                       uint8_t* stampMonth, uint8_t* stampDay, uint8_t* stampHour,
                                       uint8_t* stampMinute, uint8_t* stampSecond, uint8_t* scope,
                                       uint8_t** programId) {
    return Guarded([&] {
        FileInfo* record = nullptr;
        VemoStatus status = ValidateFileInfo(handle, 0, &record);
        if (status != VEMO_OK) return status;
        Store(formatVersion, record->formatVersion);
        Store(formatRevision, record->formatRevision);
        Store(dataVersionMajor, record->dataVersionMajor);
        Store(dataVersionMinor, record->dataVersionMinor);
        Store(stampYear, record->stampYear);
        Store(stampMonth, record->stampMonth);
        Store(stampDay, record->stampDay);
        Store(stampHour, record->stampHour);
        Store(stampMinute, record->stampMinute);
        Store(stampSecond, record->stampSecond);
        Store(scope, record->scope);
        return programId != nullptr ? CopyProgramId(*record, programId) : VEMO_OK;
    });
}

VEMO_API VemoStatus VemoSetFileVersion(FileInfoHandle handle, uint32_t dataVersionMajor,
                                       uint32_t dataVersionMinor, uint32_t scope,
                                       const uint8_t* programId) {
    return Guarded([&] {
        FileInfo* record = nullptr;
        VemoStatus status = ValidateFileInfo(handle, 0, &record);
        if (status != VEMO_OK) return status;
        return SetFileVersion(*record, static_cast<uint16_t>(dataVersionMajor),
                              static_cast<uint8_t>(dataVersionMinor), static_cast<uint8_t>(scope),
                              programId);
    });
}

VEMO_API VemoStatus VemoCatalogDependencyCode(FileInfoHandle handle, const uint8_t* programId,
                                              uint32_t* dependencyCode) {
    return Guarded([&] {
        FileInfo* catalog = nullptr;
        VemoStatus status = ValidateFileInfo(handle, VEMO_FILE_CATALOG, &catalog);
        if (status != VEMO_OK) return status;
        // Matching a file of any scope but the standard one reads the program ID.
        if (programId == nullptr) return VEMO_ERR_PARAMETER;
        return ComputeDependencyCode(*catalog, programId, dependencyCode);
    });
}

}  // extern "C"
