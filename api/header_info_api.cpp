// Exported functions of header information, file versions and the catalog's dependency code.
#include "api/with_handle.h"
#include "catalog/dependency_code.h"
#include "container/header_info.h"
#include "core/output.h"

extern "C" {

VEMO_API VemoStatus VemoGetFileHdrInfo(FileInfoHandle handle, uint32_t* userSet, char* versionText,
                                       uint16_t* versionLength, char* creatorText,
                                       uint16_t* creatorLength, char* descriptionText,
                                       uint16_t* descriptionLength, uint8_t* infoByteA,
                                       uint32_t* infoValueA, uint8_t* infoByteB,
                                       uint32_t* infoValueB) {
    return WithHandle(handle, AnyFile, [&](FileInfo& record) {
        // The flag is delivered as exactly 0 or 1.
        Put(userSet, record.userSet ? 1u : 0u);
        // The status is kept and not returned at once, so that the info bytes and values below are
        // delivered even when copying a text fails. Each text travels as a pair of buffer and
        // length, in the order version, creator, description.
        const VemoStatus status =
            CopyHeaderTexts(record, {versionText, versionLength}, {creatorText, creatorLength},
                            {descriptionText, descriptionLength});
        Put(infoByteA, record.infoByteA);
        Put(infoValueA, record.infoValueA);
        Put(infoByteB, record.infoByteB);
        Put(infoValueB, record.infoValueB);
        // Reports how the texts fared. When it is an error, the user-set flag and the four info
        // outputs have still been written.
        return status;
    });
}

VEMO_API VemoStatus VemoSetFileHdrInfo(FileInfoHandle handle, const char* creator,
                                       const char* telephone, const char* webAddress,
                                       const char* description, uint32_t infoByteA,
                                       uint32_t infoValueA, uint32_t infoByteB,
                                       uint32_t infoValueB) {
    return WithHandle(handle, AnyFile, [&](FileInfo& record) {
        // The four texts are passed as the caller's own pointers, not as copies, so they must stay
        // valid during the call. The two info bytes arrive as 32-bit values and keep their low 8
        // bits: 0x141 becomes 0x41. The info values keep all 32 bits.
        HeaderInfo info{.creator = creator,
                        .telephone = telephone,
                        .webAddress = webAddress,
                        .description = description,
                        .infoByteA = static_cast<uint8_t>(infoByteA),
                        .infoValueA = infoValueA,
                        .infoByteB = static_cast<uint8_t>(infoByteB),
                        .infoValueB = infoValueB};
        return SetFileHdrInfo(record, info);
    });
}

VEMO_API VemoStatus VemoGetFileVersion(FileInfoHandle handle, uint8_t* formatVersion,
                                       uint8_t* formatRevision, uint16_t* dataVersionMajor,
                                       uint8_t* dataVersionMinor, uint16_t* stampYear,
                                       uint8_t* stampMonth, uint8_t* stampDay, uint8_t* stampHour,
                                       uint8_t* stampMinute, uint8_t* stampSecond, uint8_t* scope,
                                       uint8_t** programId) {
    return WithHandle(handle, AnyFile, [&](FileInfo& record) {
        // The fields that need no allocation or copying of arrays are delivered first, straight
        // from the record. A failure with the program ID further down therefore leaves them all
        // written.
        Put(formatVersion, record.formatVersion);
        Put(formatRevision, record.formatRevision);
        Put(dataVersionMajor, record.dataVersionMajor);
        Put(dataVersionMinor, record.dataVersionMinor);
        Put(stampYear, record.stampYear);
        Put(stampMonth, record.stampMonth);
        Put(stampDay, record.stampDay);
        Put(stampHour, record.stampHour);
        Put(stampMinute, record.stampMinute);
        Put(stampSecond, record.stampSecond);
        Put(scope, record.scope);
        // The program ID is optional: a null programId skips the copy and the call succeeds.
        // Otherwise the status of the copy is the status of the call.
        return programId != nullptr ? CopyProgramId(record, programId) : VEMO_OK;
    });
}

VEMO_API VemoStatus VemoSetFileVersion(FileInfoHandle handle, uint32_t dataVersionMajor,
                                       uint32_t dataVersionMinor, uint32_t scope,
                                       const uint8_t* programId) {
    return WithHandle(handle, AnyFile, [&](FileInfo& record) {
        // The major version keeps 16 bits, and the minor version and the scope keep 8 each. Higher
        // bits are dropped without an error: a minor version of 256 is passed on as 0, and 0x102
        // for the scope as 2.
        return SetFileVersion(record, static_cast<uint16_t>(dataVersionMajor),
                              static_cast<uint8_t>(dataVersionMinor), static_cast<uint8_t>(scope),
                              programId);
    });
}

VEMO_API VemoStatus VemoCatalogDependencyCode(FileInfoHandle handle, const uint8_t* programId,
                                              uint32_t* dependencyCode) {
    // The program ID is tested inside the lambda, after the handle has been validated, so a bad
    // handle is reported ahead of a null programId. The null test must come before
    // ComputeDependencyCode, which is given the pointer as it is.
    return WithHandle(handle, CatalogFile, [&](FileInfo& catalog) {
        // Matching a file of any scope but the standard one reads the program ID.
        if (programId == nullptr) return VEMO_ERR_PARAMETER;
        return ComputeDependencyCode(catalog, programId, dependencyCode);
    });
}

}  // extern "C"
