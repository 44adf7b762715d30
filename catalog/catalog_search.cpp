/*
 * Searches the in-memory entries for the file that fits a program ID. SearchCatalog checks the
 * request and walks the lists of the wanted kinds; BestInList filters each list and asks
 * MatchProgramId whether an entry's template covers the ID. The first list with a match decides
 * the result, and DeliverFound copies it out.
 */
#include "catalog/catalog_search.h"

#include "catalog/catalog_file.h"
#include "core/status_text.h"

namespace {

constexpr uint8_t kHighestScope = 6;
constexpr uint8_t kAnyScope = 255;

bool DeviceByte(uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F;
}

// Ignores the high half, so 0x81 and 0x91 count as the same.
bool SameLowNibble(uint8_t a, uint8_t b) {
    return (a & 0x0F) == (b & 0x0F);
}

bool SameBytes(const uint8_t* a, const uint8_t* b, int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// Expects scope 1 to 6; MatchProgramId handles 0 and refuses the rest. t is the template, p the
// program ID. At scope 6 bytes 1 to 7 must be equal, and byte 0 is either equal and below 0x80, or
// in 0x80 to 0x9F on both sides with the same low nibble.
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
        // Scope 5 ends up here.
        default:
            return SameLowNibble(t[0], p[0]) && SameBytes(t, p, 1, 6);
    }
}

// The best entry of one list: the highest qualifying scope among the wanted ones, and the
// first in list order at that scope. Null when none qualifies.
const CatalogEntry* BestInList(const OffsetList& list, const uint8_t* programId, uint8_t scope,
                               bool matchLocale, uint32_t locale) {
    const CatalogEntry* best = nullptr;
    for (const CatalogEntry& entry : list.entries) {
        const FileRecordFields& fields = entry.fields;
        if (matchLocale && fields.locale != locale) continue;
        if (scope != kAnyScope && fields.scope != scope) continue;
        // With any scope allowed, an entry must beat the best so far, so ties keep the earlier
        // one: of scopes 3, 5 and 5, all matching, the second entry wins.
        if (scope == kAnyScope && (fields.scope > kHighestScope ||
                                   (best != nullptr && fields.scope <= best->fields.scope))) {
            continue;
        }
        if (MatchProgramId(fields.scope, fields.programIdTemplate.data(), programId) != VEMO_OK) {
            continue;
        }
        best = &entry;
        // Nothing later can win: a fixed scope takes its first match, and no scope ranks above 6.
        if (scope != kAnyScope || fields.scope == kHighestScope) break;
    }
    return best;
}

VemoStatus CheckSearchArguments(const uint8_t* programId, uint8_t scope, uint32_t kind,
                                const SearchOutputs& outputs) {
    if (kind != 0 && (kind < VEMO_FILE_LANGUAGE || kind > VEMO_FILE_FORMAT)) {
        return VEMO_ERR_PARAMETER;
    }
    // Scope 7 passes this check but MatchProgramId never accepts it, so such a search finds
    // nothing.
    if (scope > 7 && scope != kAnyScope) return VEMO_ERR_PARAMETER;
    // Scope 0 compares the template with zeros and does not read the program ID, so null is
    // allowed there alone.
    if (programId == nullptr && scope != 0) return VEMO_ERR_PARAMETER;
    if (outputs.buffer == nullptr || outputs.length == nullptr) return VEMO_ERR_PARAMETER;
    return VEMO_OK;
}

VemoStatus DeliverFound(const CatalogEntry& found, const SearchOutputs& outputs) {
    // The path goes first; if it cannot be copied, the version outputs stay untouched.
    VemoStatus status = CopyTextOut(outputs.buffer, outputs.length, found.path.c_str());
    if (status != VEMO_OK) return status;
    const FileRecordFields& fields = found.fields;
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
    // Only the low 8 bits count: 0x106 searches as scope 6.
    const uint8_t level = static_cast<uint8_t>(scope);
    VemoStatus status = CheckSearchArguments(programId, level, kind, outputs);
    if (status != VEMO_OK) return status;
    if (CatalogOf(record).stale != 0) return VEMO_ERR_STALE_CATALOG;
    const uint32_t firstKind = kind == 0 ? VEMO_FILE_LANGUAGE : kind;
    const uint32_t lastKind = kind == 0 ? VEMO_FILE_FORMAT : kind;
    // Kind outranks scope: with kind 0, a scope 1 match in the language list is returned even if a
    // later list holds a scope 6 match.
    for (uint32_t k = firstKind; k <= lastKind; ++k) {
        OffsetList* list = nullptr;
        status = ListForKind(record, k, &list);
        if (status != VEMO_OK) return status;
        // The locale is compared only when the language kind is requested by name; with kind 0 it
        // is ignored, in the language list too.
        const CatalogEntry* found =
            BestInList(*list, programId, level, kind == VEMO_FILE_LANGUAGE, locale);
        if (found != nullptr) return DeliverFound(*found, outputs);
    }
    return VEMO_ERR_NOT_FOUND;
}
