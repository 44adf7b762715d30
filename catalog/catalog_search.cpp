#include "catalog/catalog_search.h"

#include <string>

#include "catalog/catalog_body.h"
#include "catalog/catalog_records.h"
#include "core/status_text.h"

namespace {

constexpr uint8_t kHighestScope = 6;
constexpr uint8_t kAnyScope = 255;

bool DeviceByte(uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F;
}

bool SameLowNibble(uint8_t a, uint8_t b) {
    return (a & 0x0F) == (b & 0x0F);
}

bool SameBytes(const uint8_t* a, const uint8_t* b, int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

bool ScopeMatches(uint8_t scope, const uint8_t* t, const uint8_t* p) {
    if (scope == kHighestScope) {
        const bool plain = t[0] < 0x80 && t[0] == p[0];
        const bool device = DeviceByte(t[0]) && DeviceByte(p[0]) && SameLowNibble(t[0], p[0]);
        return (plain || device) && SameBytes(t, p, 1, 7);
    }
    if (!DeviceByte(t[0]) || !DeviceByte(p[0])) return false;
    switch (scope) {
        case 1:
            return SameBytes(t, p, 3, 4);
        case 2:
            return SameBytes(t, p, 3, 6);
        case 3:
            return SameLowNibble(t[0], p[0]) && SameBytes(t, p, 1, 2);
        case 4:
            return SameLowNibble(t[0], p[0]) && SameBytes(t, p, 1, 4);
        default:
            return SameLowNibble(t[0], p[0]) && SameBytes(t, p, 1, 6);
    }
}

// The best record of one list: the highest qualifying scope among the wanted ones, and the
// first in list order at that scope. found stays 0 when none qualifies.
VemoStatus BestInList(FileInfo& record, const OffsetList& list, const uint8_t* programId,
                      uint8_t scope, bool matchLocale, uint32_t locale, uint32_t* found,
                      FileRecordFields* best) {
    *found = 0;
    for (uint32_t i = 1; i <= list.count; ++i) {
        FileRecordFields fields;
        VemoStatus status = ReadFileRecord(record, list.offsets[i], &fields);
        if (status != VEMO_OK) return status;
        if (matchLocale && fields.locale != locale) continue;
        if (scope != kAnyScope && fields.scope != scope) continue;
        if (scope == kAnyScope &&
            (fields.scope > kHighestScope || (*found != 0 && fields.scope <= best->scope))) {
            continue;
        }
        if (MatchProgramId(fields.scope, fields.programIdTemplate.data(), programId) != VEMO_OK) {
            continue;
        }
        *found = list.offsets[i];
        *best = fields;
        if (scope != kAnyScope || fields.scope == kHighestScope) break;
    }
    return VEMO_OK;
}

VemoStatus CheckSearchArguments(const uint8_t* programId, uint8_t scope, uint32_t kind,
                                const SearchOutputs& outputs) {
    if (kind != 0 && (kind < VEMO_FILE_LANGUAGE || kind > VEMO_FILE_FORMAT)) {
        return VEMO_ERR_PARAMETER;
    }
    if (scope > 7 && scope != kAnyScope) return VEMO_ERR_PARAMETER;
    if (programId == nullptr && scope != 0) return VEMO_ERR_PARAMETER;
    if (outputs.buffer == nullptr || outputs.length == nullptr) return VEMO_ERR_PARAMETER;
    return VEMO_OK;
}

VemoStatus DeliverFound(FileInfo& record, uint32_t offset, const FileRecordFields& fields,
                        const SearchOutputs& outputs) {
    std::string path;
    VemoStatus status = CodecSeek(record, offset + 23);
    if (status == VEMO_OK) status = CodecReadText(record, &path);
    if (status == VEMO_OK) status = CopyTextOut(outputs.buffer, outputs.length, path.c_str());
    if (status != VEMO_OK) return status;
    if (outputs.dataVersionMajor != nullptr) *outputs.dataVersionMajor = fields.dataVersionMajor;
    if (outputs.dataVersionMinor != nullptr) *outputs.dataVersionMinor = fields.dataVersionMinor;
    return VEMO_OK;
}

}  // namespace

VemoStatus MatchProgramId(uint32_t scope, const uint8_t* programIdTemplate,
                          const uint8_t* programId) {
    const uint8_t level = static_cast<uint8_t>(scope);
    if (level == 0) {
        const uint8_t zero[8] = {};
        return SameBytes(programIdTemplate, zero, 0, 7) ? VEMO_OK : VEMO_ERR_NOT_FOUND;
    }
    if (level > kHighestScope) return VEMO_ERR_PARAMETER;
    return ScopeMatches(level, programIdTemplate, programId) ? VEMO_OK : VEMO_ERR_NOT_FOUND;
}

VemoStatus SearchCatalog(FileInfo& record, const uint8_t* programId, uint32_t scope, uint32_t kind,
                         uint32_t locale, const SearchOutputs& outputs) {
    const uint8_t level = static_cast<uint8_t>(scope);
    VemoStatus status = CheckSearchArguments(programId, level, kind, outputs);
    if (status != VEMO_OK) return status;
    if (CatalogOf(record).stale != 0) return VEMO_ERR_STALE_CATALOG;
    const uint32_t firstKind = kind == 0 ? VEMO_FILE_LANGUAGE : kind;
    const uint32_t lastKind = kind == 0 ? VEMO_FILE_FORMAT : kind;
    for (uint32_t k = firstKind; k <= lastKind; ++k) {
        OffsetList* list = nullptr;
        status = ListForKind(record, k, &list);
        uint32_t found = 0;
        FileRecordFields best;
        if (status == VEMO_OK) {
            status = BestInList(record, *list, programId, level, kind == VEMO_FILE_LANGUAGE, locale,
                                &found, &best);
        }
        if (status != VEMO_OK) return status;
        if (found != 0) return DeliverFound(record, found, best, outputs);
    }
    return VEMO_ERR_NOT_FOUND;
}
