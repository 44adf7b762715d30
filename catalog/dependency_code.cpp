#include "catalog/dependency_code.h"

#include <array>
#include <cstring>
#include <span>

#include "catalog/catalog_file.h"
#include "catalog/catalog_search.h"
#include "container/header.h"
#include "platform/file_status.h"

namespace {

// The two running CRCs of the code.
struct DependencyCrcs {
    uint16_t paths = 0;
    uint16_t state = 0;
};

// Continues the CRC over the low width bytes of the value, least significant byte first.
void ContinueLittleEndian(uint16_t* crc, uint64_t value, size_t width) {
    std::array<uint8_t, 8> bytes{};
    for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    *crc = ContinueCrc(*crc, std::span<const uint8_t>(bytes.data(), width));
}

// Adds a matching file: its path with the NUL, its data version, size and time stamps.
VemoStatus AddMatchingFile(DependencyCrcs* crcs, const char* path, uint16_t dataVersionMajor,
                           uint8_t dataVersionMinor) {
    auto pathBytes = reinterpret_cast<const uint8_t*>(path);
    crcs->paths = ContinueCrc(crcs->paths, std::span(pathBytes, std::strlen(path) + 1));
    ContinueLittleEndian(&crcs->state, dataVersionMajor, 2);
    ContinueLittleEndian(&crcs->state, dataVersionMinor, 1);
    platform::FileStatus status;
    if (!platform::ReadFileStatus(path, &status)) return VEMO_ERR_SYSTEM;
    ContinueLittleEndian(&crcs->state, status.size, 4);
    ContinueLittleEndian(&crcs->state, static_cast<uint64_t>(status.modifiedTime), 8);
    ContinueLittleEndian(&crcs->state, static_cast<uint64_t>(status.changedTime), 8);
    return VEMO_OK;
}

// Adds the entry to the CRCs when it applies to the program ID. A scope above 6 is
// VEMO_ERR_PARAMETER.
VemoStatus VisitFileEntry(const CatalogEntry& entry, const uint8_t* programId,
                          DependencyCrcs* crcs) {
    const FileRecordFields& fields = entry.fields;
    VemoStatus status = MatchProgramId(fields.scope, fields.programIdTemplate.data(), programId);
    if (status == VEMO_ERR_NOT_FOUND) return VEMO_OK;  // the file does not apply to this device
    if (status != VEMO_OK) return status;
    return AddMatchingFile(crcs, entry.path.c_str(), fields.dataVersionMajor,
                           fields.dataVersionMinor);
}

}  // namespace

VemoStatus ComputeDependencyCode(FileInfo& catalog, const uint8_t* programId,
                                 uint32_t* dependencyCode) {
    CatalogExtension& body = CatalogOf(catalog);
    if (body.stale != 0) return VEMO_ERR_STALE_CATALOG;
    DependencyCrcs crcs;
    // Format files do not count.
    for (CatalogList list : {kLanguageList, kTypeList, kFptList}) {
        for (const CatalogEntry& entry : body.lists[list].entries) {
            VemoStatus status = VisitFileEntry(entry, programId, &crcs);
            if (status != VEMO_OK) return status;
        }
    }
    if (dependencyCode != nullptr) {
        *dependencyCode = static_cast<uint32_t>(crcs.paths) << 16 | crcs.state;
    }
    return VEMO_OK;
}
