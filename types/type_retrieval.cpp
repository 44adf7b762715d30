/*
 * Turns an entry number or a name into a type tree that the caller then owns. Lookups by number
 * validate the entry and take its offset from the table, lookups by name search the name index,
 * and both meet in DecodeNvt or ReadCptRecord. An empty entry reached by number yields an error or
 * a made-up placeholder, depending on record.emptyEntriesEnabled. The values of a CPT are read
 * from where decoding left the read position, so nothing may move that position between the two
 * steps.
 */
#include "types/type_retrieval.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fileio/codec.h"
#include "fileio/index_entries.h"
#include "types/type_decoder.h"
#include "types/type_file.h"
#include "types/type_tree.h"

namespace {

constexpr size_t kNamePrefixLength = 4;  // "SNVT", "UNVT", "SCPT" or "UCPT"

// Any index other than kNvt gets a CPT prefix, so this does not suit enumeration sets.
const char* PrefixOf(const FileInfo& record, TypeIndex which) {
    if (which == TypeIndex::kNvt) return record.userSet ? "UNVT" : "SNVT";
    return record.userSet ? "UCPT" : "SCPT";
}

// The one-node tree that stands for an empty entry: prefix, "empty", the entry number, "~".
VemoStatus BuildPlaceholder(const char* prefix, uint16_t entry, TypeTreeHandle* tree) {
    std::string name = EmptyEntryName(prefix, entry);
    OwnedTypeTree built;
    VemoStatus status = AddOwnedTypeNode(built, VEMO_TYPE_UNSIGNED_SHORT, name.c_str(), {});
    // VEMO_ERR_INCOMPLETE is the success result of adding a node, which still awaits its details.
    // The setter then completes this single scalar and with it the tree.
    if (status == VEMO_ERR_INCOMPLETE) status = SetScalarDetails(*built, 0, 255, 1, 0, 0);
    // A tree still incomplete at this point is reported as an internal error, so callers don't
    // take the code for a normal construction step. On failure built frees the tree; release()
    // below gives it up only after success.
    if (status != VEMO_OK) return status == VEMO_ERR_INCOMPLETE ? VEMO_ERR_INTERNAL : status;
    *tree = HandleOf(built.release());
    return VEMO_OK;
}

// Decodes an NVT record and hands the tree out.
VemoStatus DecodeNvt(FileInfo& record, uint32_t recordOffset, uint16_t* entryNumber,
                     TypeTreeHandle* tree) {
    TypeTree* decoded = nullptr;
    const VemoStatus status = DecodeTypeDefinition(record, PrefixOf(record, TypeIndex::kNvt),
                                                   recordOffset, entryNumber, &decoded);
    // The caller's handle is written on success only, so a failed decode leaves it as it was.
    if (status == VEMO_OK) *tree = HandleOf(decoded);
    return status;
}

// Callers use this to refuse a request for value arrays without a size output, since the array
// length is reported nowhere else.
bool AnyValueAsked(const CptOutputs& out) {
    for (uint8_t** value : out.values) {
        if (value != nullptr) return true;
    }
    return false;
}

// A placeholder CPT: the placeholder tree, flag 0 and one value array of one byte 0.
VemoStatus DeliverPlaceholderCpt(FileInfo& record, uint16_t entry, TypeTreeHandle* tree,
                                 const CptOutputs& out) {
    // Allocated before the tree is built, so that no step can fail once the caller has the tree.
    // The memory comes from malloc, as in ReadCptValues, and has to be released with free.
    std::unique_ptr<uint8_t, decltype(&std::free)> value(static_cast<uint8_t*>(std::malloc(1)),
                                                         &std::free);
    if (!value) return VEMO_ERR_SYSTEM;
    *value = 0;
    VemoStatus status = BuildPlaceholder(PrefixOf(record, TypeIndex::kCpt), entry, tree);
    if (status != VEMO_OK) return status;
    if (out.cpFlag != nullptr) *out.cpFlag = 0;
    for (int i : {0, 1, 3}) {
        if (out.values[i] != nullptr) *out.values[i] = nullptr;
    }
    // If the third array was not asked for, value frees the byte on return.
    if (out.values[2] != nullptr) *out.values[2] = value.release();
    if (out.size != nullptr) *out.size = 1;
    return VEMO_OK;
}

// Reads the flags byte and the value arrays that follow a CPT definition. Array i is present
// when its flag bit is set (the third is always present); only arrays up to the last one asked
// for are read or skipped.
VemoStatus ReadCptValues(FileInfo& record, uint16_t size, const CptOutputs& out) {
    uint8_t flags = 0;
    VemoStatus status = CodecReadU8(record, &flags);
    if (status != VEMO_OK) return status;
    if (out.cpFlag != nullptr) *out.cpFlag = (flags & 0x80) ? 1 : 0;
    // The bits do not follow the array order: 0x02 stands for the first array and 0x01 for the
    // second. Flags 0x09 mean that the file holds the second, third and fourth arrays.
    const bool present[4] = {(flags & 0x02) != 0, (flags & 0x01) != 0, true, (flags & 0x08) != 0};
    // Stays -1 when no array is asked for, so the loop below does not run and only the flags byte
    // is read. If only the third is asked for, with flags 0x03 and size 4, two arrays of 4 bytes
    // are skipped and the third is read.
    int lastAsked = -1;
    for (int i = 0; i < 4; ++i) {
        if (out.values[i] != nullptr) lastAsked = i;
    }
    for (int i = 0; i <= lastAsked && status == VEMO_OK; ++i) {
        // An absent array takes no bytes in the file, and its output keeps the null that
        // ReadCptRecord stored.
        if (!present[i]) continue;
        // Refreshes record.lastPosition, on which both the bounds check and the skip below rely.
        status = CodecTell(record);
        // An array the file cannot hold is not allocated.
        if (status == VEMO_OK && !FileHolds(record, record.lastPosition, size)) {
            status = VEMO_ERR_SYSTEM;
        }
        if (status != VEMO_OK) break;
        if (out.values[i] == nullptr) {
            // The sum cannot pass the end of the file, because FileHolds has just accepted this
            // same range.
            status = CodecSeek(record, record.lastPosition + size);
            continue;
        }
        if (size == 0) continue;  // an empty array is delivered as null
        auto* bytes = static_cast<uint8_t*>(std::malloc(size));
        if (bytes == nullptr) return VEMO_ERR_SYSTEM;
        *out.values[i] = bytes;  // the caller owns it from here, also if the read fails
        status = CodecRead(record, bytes, size);
    }
    return status;
}

// Decodes a CPT record and delivers the value outputs asked for. A failure after decoding
// leaves the tree and the arrays already delivered with the caller.
VemoStatus ReadCptRecord(FileInfo& record, uint32_t recordOffset, uint16_t* entryNumber,
                         TypeTreeHandle* tree, const CptOutputs& out) {
    if (AnyValueAsked(out) && out.size == nullptr) return VEMO_ERR_PARAMETER;
    // Cleared before decoding, so that after a failure each output is either null or an array the
    // caller must free.
    for (uint8_t** value : out.values) {
        if (value != nullptr) *value = nullptr;
    }
    TypeTree* decoded = nullptr;
    VemoStatus status = DecodeTypeDefinition(record, PrefixOf(record, TypeIndex::kCpt),
                                             recordOffset, entryNumber, &decoded);
    if (status != VEMO_OK) return status;
    *tree = HandleOf(decoded);
    // With nothing but the tree wanted, the bytes after the definition are not touched, so a fault
    // in them cannot fail the call.
    if (out.cpFlag == nullptr && out.size == nullptr && !AnyValueAsked(out)) return VEMO_OK;
    uint16_t size = 0;
    // The walk is started for the root's size, which is the length of each value array. It also
    // leaves the tree in the walking state, before its first node.
    status = StartWalk(*decoded, &size, nullptr);
    if (status != VEMO_OK) return status;
    // Delivered before the arrays are read, so the size is set even if one of them fails.
    if (out.size != nullptr) *out.size = size;
    return ReadCptValues(record, size, out);
}

// Finds a record through a name index: the key is the name from its fifth character on.
VemoStatus FindByName(FileInfo& record, TypeIndex which, const char* name, uint32_t* offset) {
    TypeFileExtension& types = TypeFileOf(record);
    // A file holds either user or standard types, so a name of the other kind is turned down
    // without a search. Only the first character of the prefix is compared.
    if (name[0] != (record.userSet ? 'U' : 'S')) return VEMO_ERR_NOT_FOUND;
    const OffsetTable& index = which == TypeIndex::kNvt ? types.nvtNameIndex : types.cptNameIndex;
    // Entries missing from the name index must not be counted: 200 entries with 3 unindexed leave
    // 197 to search.
    uint32_t indexed = which == TypeIndex::kNvt ? types.nvtCount - types.nvtUnindexed
                                                : types.cptCount - types.cptUnindexed;
    std::string key(name + kNamePrefixLength);
    std::string stored;  // one buffer for the name of every record compared
    // Compares the key with the text at the start of a record's definition. Each call moves the
    // read position of the file, so the decoding that follows has to start from the offset found,
    // not from the current position.
    auto compareStoredName = [&](uint32_t recordOffset, int32_t* order) {
        VemoStatus status = SeekInRecord(record, recordOffset, DefinitionOffset(record));
        if (status == VEMO_OK) status = CodecReadText(record, &stored);
        if (status == VEMO_OK) *order = CompareBytes(key, stored);
        return status;
    };
    uint32_t found = 0;
    VemoStatus status =
        SearchKeyChain(index.empty() ? nullptr : &index, indexed, &found, compareStoredName);
    // found is a slot of the name index, and the value in that slot is the record's offset.
    if (status == VEMO_OK) *offset = index[found];
    return status;
}

// Requires at least one character after the prefix, so "SNVT" alone is refused. FindByName depends
// on this when it reads name[0] and skips four characters.
bool UsableName(const char* name) {
    return name != nullptr && std::strlen(name) > kNamePrefixLength;
}

}  // namespace

int32_t CompareBytes(const std::string& key, const std::string& stored) {
    size_t common = std::min(key.size(), stored.size());
    // memcmp promises only the sign of its result, so it is reduced to -1 or 1 below. When the
    // common part is equal the shorter text comes first: "temp" against "temp_f" gives -1.
    int result = common == 0 ? 0 : std::memcmp(key.data(), stored.data(), common);
    if (result != 0) return result < 0 ? -1 : 1;
    if (key.size() == stored.size()) return 0;
    return key.size() < stored.size() ? -1 : 1;
}

VemoStatus GetNvt(FileInfo& record, uint32_t index, TypeTreeHandle* tree) {
    TypeFileExtension& types = TypeFileOf(record);
    VemoStatus status = ValidateEntry(types, TypeIndex::kNvt, index);
    // An empty entry is let through here because it may still be answered with a placeholder. The
    // tree check comes after this one, so a bad index is reported ahead of a null tree.
    if (status != VEMO_OK && status != VEMO_ERR_EMPTY_RECORD) return status;
    if (tree == nullptr) return VEMO_ERR_PARAMETER;
    uint16_t entry = static_cast<uint16_t>(index);
    if (status == VEMO_ERR_EMPTY_RECORD) {
        if (record.emptyEntriesEnabled) return status;
        return BuildPlaceholder(PrefixOf(record, TypeIndex::kNvt), entry, tree);
    }
    return DecodeNvt(record, types.nvtOffsets[entry], nullptr, tree);
}

// The offset comes straight from the name index, so there is no ValidateEntry step and no
// placeholder on this path.
VemoStatus GetNvtByName(FileInfo& record, const char* name, uint16_t* entryNumber,
                        TypeTreeHandle* tree) {
    if (tree == nullptr || !UsableName(name)) return VEMO_ERR_PARAMETER;
    uint32_t offset = 0;
    VemoStatus status = FindByName(record, TypeIndex::kNvt, name, &offset);
    if (status != VEMO_OK) return status;
    return DecodeNvt(record, offset, entryNumber, tree);
}

VemoStatus GetCpt(FileInfo& record, uint32_t index, TypeTreeHandle* tree, const CptOutputs& out) {
    TypeFileExtension& types = TypeFileOf(record);
    VemoStatus status = ValidateEntry(types, TypeIndex::kCpt, index);
    if (status != VEMO_OK && status != VEMO_ERR_EMPTY_RECORD) return status;
    if (tree == nullptr) return VEMO_ERR_PARAMETER;
    uint16_t entry = static_cast<uint16_t>(index);
    if (status == VEMO_ERR_EMPTY_RECORD) {
        if (record.emptyEntriesEnabled) return status;
        // The placeholder path does not go through ReadCptRecord, so the rule that arrays need a
        // size output is applied here as well.
        if (AnyValueAsked(out) && out.size == nullptr) return VEMO_ERR_PARAMETER;
        return DeliverPlaceholderCpt(record, entry, tree, out);
    }
    return ReadCptRecord(record, types.cptOffsets[entry], nullptr, tree, out);
}

VemoStatus GetCptByName(FileInfo& record, const char* name, uint16_t* entryNumber,
                        TypeTreeHandle* tree, const CptOutputs& out) {
    if (tree == nullptr || !UsableName(name)) return VEMO_ERR_PARAMETER;
    // ReadCptRecord tests this too, but checking it here refuses the call before the file is
    // searched.
    if (AnyValueAsked(out) && out.size == nullptr) return VEMO_ERR_PARAMETER;
    uint32_t offset = 0;
    VemoStatus status = FindByName(record, TypeIndex::kCpt, name, &offset);
    if (status != VEMO_OK) return status;
    return ReadCptRecord(record, offset, entryNumber, tree, out);
}
