#include "catalog/dependency_code.h"

#include <array>
#include <cstring>
#include <span>
#include <utility>

#include "catalog/catalog_body.h"
#include "catalog/catalog_lists.h"
#include "catalog/catalog_search.h"
#include "container/header.h"
#include "platform/file_status.h"

namespace {

constexpr uint16_t kPathBufferSize = 258;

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

// The template copy of a fetched entry, released on every way out (an exception included).
struct TemplateCopy {
    uint8_t* bytes = nullptr;
    TemplateCopy() = default;
    TemplateCopy(const TemplateCopy&) = delete;
    TemplateCopy& operator=(const TemplateCopy&) = delete;
    ~TemplateCopy() {
        if (bytes != nullptr) VemoFreeByteArray(bytes);
    }
    VemoStatus Release() { return VemoFreeByteArray(std::exchange(bytes, nullptr)); }
};

// Fetches one catalog entry and, when it applies to the program ID, adds it to the CRCs.
VemoStatus VisitFileEntry(FileInfo& catalog, uint32_t kind, uint32_t index,
                          const uint8_t* programId, DependencyCrcs* crcs) {
    uint8_t scope = 0;
    TemplateCopy templateCopy;
    uint16_t dataVersionMajor = 0;
    uint8_t dataVersionMinor = 0;
    std::array<char, kPathBufferSize> path{};
    uint16_t pathLength = kPathBufferSize;
    VemoStatus status = GetFileEntry(catalog, kind, index,
                                     {.scope = &scope,
                                      .programIdTemplate = &templateCopy.bytes,
                                      .dataVersionMajor = &dataVersionMajor,
                                      .dataVersionMinor = &dataVersionMinor,
                                      .buffer = path.data(),
                                      .length = &pathLength});
    if (status == VEMO_OK) {
        status = MatchProgramId(scope, templateCopy.bytes, programId);
        if (status == VEMO_OK) {
            status = AddMatchingFile(crcs, path.data(), dataVersionMajor, dataVersionMinor);
        } else if (status == VEMO_ERR_NOT_FOUND) {
            status = VEMO_OK;  // the file does not apply to this device
        }
    }
    const VemoStatus released = templateCopy.Release();
    return status != VEMO_OK ? status : released;
}

}  // namespace

VemoStatus ComputeDependencyCode(FileInfo& catalog, const uint8_t* programId,
                                 uint32_t* dependencyCode) {
    CatalogExtension& body = CatalogOf(catalog);
    if (body.stale != 0) return VEMO_ERR_STALE_CATALOG;
    // Format files do not count.
    constexpr std::array<std::pair<uint32_t, CatalogList>, 3> visited = {{
        {VEMO_FILE_LANGUAGE, kLanguageList},
        {VEMO_FILE_TYPE, kTypeList},
        {VEMO_FILE_FPT, kFptList},
    }};
    DependencyCrcs crcs;
    for (auto [kind, list] : visited) {
        const uint32_t count = body.lists[list].count;
        for (uint32_t index = 1; index <= count; ++index) {
            VemoStatus status = VisitFileEntry(catalog, kind, index, programId, &crcs);
            if (status != VEMO_OK) return status;
        }
    }
    if (dependencyCode != nullptr) {
        *dependencyCode = static_cast<uint32_t>(crcs.paths) << 16 | crcs.state;
    }
    return VEMO_OK;
}
