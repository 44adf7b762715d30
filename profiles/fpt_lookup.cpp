// Profile lookups by entry number, name and key.
#include "profiles/fpt_lookup.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "fileio/field_reader.h"
#include "fileio/index_entries.h"
#include "profiles/fpt_file.h"

namespace {

// Does no range check: the caller must know that entry lies inside the table, as ReadProfileFlag
// checks just before.
bool EntryIsEmpty(const FptExtension& fpt, uint16_t entry) {
    return fpt.fptOffsets[entry] == 0;
}

// Copies the placeholder name: as much as fits before the NUL, reported with its length
// without the NUL and never as truncated.
void CopyPlaceholderName(const std::string& text, char* buffer, uint16_t* length) {
    // On entry *length is the buffer's capacity including the NUL. A capacity of 0 has no room
    // even for the NUL, and *length - 1u would wrap to a huge count.
    if (buffer == nullptr || length == nullptr || *length == 0) return;
    // A capacity of 8 cuts a 12-character name to 7 characters, and *length becomes 7.
    const size_t count = std::min<size_t>(text.size(), *length - 1u);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    *length = static_cast<uint16_t>(count);
}

// Leaves out.entryNumber alone, just as GetProfileByEntry drops it when it reads a real record.
void DeliverPlaceholder(const FileInfo& record, uint16_t entry, const ProfileOutputs& out) {
    Put(out.key, 0xFFFF);
    CopyPlaceholderName(EmptyProfileName(record, entry), out.nameBuffer, out.nameLength);
    DeliverInfoPairs(InfoPairs{}, out.info);
    for (uint8_t* count : {out.nvCount1, out.nvCount2, out.cpCount1, out.cpCount2, out.tailByte}) {
        Put(count, 0);
    }
}

// ReadFptBody leaves the ordered tables unallocated when no entry is indexed; the search then gets
// null together with a count of 0.
const OffsetTable* TableOrNull(const OffsetTable& table) {
    return table.empty() ? nullptr : &table;
}

// Searches an ordered index and reads the record found.
VemoStatus ReadFromIndex(FileInfo& record, const OffsetTable& table, const CompareEntry& compare,
                         const ProfileOutputs& out) {
    const uint32_t count = FptOf(record).IndexedCount();
    uint32_t found = 0;
    if (VemoStatus status = SearchKeyChain(TableOrNull(table), count, &found, compare)) {
        return status;
    }
    // found is a 1-based slot of the ordered index, and the slot holds the record's offset itself,
    // so fptOffsets is not consulted.
    return ReadProfileRecord(record, table[found], out);
}

}  // namespace

VemoStatus ValidateFptEntry(FileInfo& record, uint32_t index) {
    const FptExtension& fpt = FptOf(record);
    // The cast keeps the low 16 bits: index 65537 is checked as entry 1.
    return CheckIndexEntry(fpt.fptOffsets, fpt.fptCount, static_cast<uint16_t>(index));
}

VemoStatus FindEmptyFptEntry(FileInfo& record, uint16_t* index) {
    const FptExtension& fpt = FptOf(record);
    const uint32_t found = FirstFreeIndexEntry(fpt.fptOffsets, fpt.fptCount);
    // The search result is wider than the output because the number after a full table of 65535
    // entries does not fit 16 bits. That case gives VEMO_ERR_NOT_FOUND, a result of 0 gives
    // VEMO_ERR_INTERNAL, and both store 0 in index.
    const bool fits = found != 0 && found <= 0xFFFF;
    Put(index, fits ? found : 0);
    if (found == 0) return VEMO_ERR_INTERNAL;
    return fits ? VEMO_OK : VEMO_ERR_NOT_FOUND;
}

VemoStatus ReadProfileFlag(FileInfo& record, uint32_t index, ProfileFlag flag, uint8_t* value) {
    const FptExtension& fpt = FptOf(record);
    const uint16_t entry = static_cast<uint16_t>(index);
    if (entry == 0 || entry > fpt.fptCount || value == nullptr) return VEMO_ERR_PARAMETER;
    const uint8_t firstVersion = flag == ProfileFlag::kObsolete ? 2 : 3;
    // Tested before the entry itself, so in a format without the byte even an empty entry gives 0
    // and not 1 or VEMO_ERR_EMPTY_RECORD.
    if (record.formatVersion < firstVersion) {
        *value = 0;
        return VEMO_OK;
    }
    // Entry n sits in slot n, so the table needs entry + 1 slots; a shorter one must not be
    // indexed.
    if (fpt.fptOffsets.size() <= entry) return VEMO_ERR_INTERNAL;
    if (EntryIsEmpty(fpt, entry)) {
        if (record.emptyEntriesEnabled) return VEMO_ERR_EMPTY_RECORD;
        *value = 1;
        return VEMO_OK;
    }
    // The key fills bytes 4 and 5 of a record and the two flag bytes follow it: for a record at
    // offset 1000 they are read at 1006 and 1007.
    const uint32_t distance = flag == ProfileFlag::kObsolete ? 6 : 7;
    FieldReader in(record);
    in.Then([&] { return SeekPast(record, fpt.fptOffsets[entry], distance); });
    return in.U8(value).status();
}

std::string EmptyProfileName(const FileInfo& record, uint16_t index) {
    return EmptyEntryName(record.scope == 0 ? "SFPT" : "UFPT", index);
}

VemoStatus GetProfileByEntry(FileInfo& record, uint32_t index, const ProfileOutputs& out) {
    const uint16_t entry = static_cast<uint16_t>(index);
    const VemoStatus status = ValidateFptEntry(record, entry);
    // Only the empty-entry status can turn into a placeholder; entry 0 and entries above the count
    // still fail below.
    if (status == VEMO_ERR_EMPTY_RECORD && !record.emptyEntriesEnabled) {
        DeliverPlaceholder(record, entry, out);
        return VEMO_OK;
    }
    if (status != VEMO_OK) return status;
    ProfileOutputs withoutEntryNumber = out;
    withoutEntryNumber.entryNumber = nullptr;
    return ReadProfileRecord(record, FptOf(record).fptOffsets[entry], withoutEntryNumber);
}

VemoStatus GetProfileByName(FileInfo& record, const char* name, const ProfileOutputs& out) {
    // Works on a copy with the name outputs cleared, so the caller's buffer and *nameLength stay
    // as they were.
    ProfileOutputs withoutName = out;
    withoutName.nameBuffer = nullptr;
    withoutName.nameLength = nullptr;
    auto compare = [&](uint32_t recordOffset, int32_t* order) {
        return CompareProfileName(record, name, recordOffset, order);
    };
    return ReadFromIndex(record, FptOf(record).fptNameIndex, compare, withoutName);
}

VemoStatus GetProfileByKey(FileInfo& record, uint32_t key, const ProfileOutputs& out) {
    ProfileOutputs withoutKey = out;
    withoutKey.key = nullptr;
    auto compare = [&](uint32_t recordOffset, int32_t* order) {
        return CompareProfileKey(record, static_cast<uint16_t>(key), recordOffset, order);
    };
    return ReadFromIndex(record, FptOf(record).fptKeyIndex, compare, withoutKey);
}

// Reads the stored name from the file for each comparison, which moves the read position. name
// must be a NUL-terminated text. On a failed read order is not written.
VemoStatus CompareProfileName(FileInfo& record, const char* name, uint32_t recordOffset,
                              int32_t* order) {
    std::string stored;
    FieldReader in(record);
    in.Then(
        [&] { return SeekPast(record, recordOffset, ProfileNameOffset(record.formatVersion)); });
    if (in.Text(&stored).status() != VEMO_OK) return in.status();
    // char_traits<char> compares as unsigned bytes; a text that ends first sorts first.
    const int compared = std::string_view(name).compare(stored);
    *order = compared < 0 ? -1 : (compared > 0 ? 1 : 0);
    return VEMO_OK;
}

// Both keys are widened to 32 bits before the subtraction, so the sign is right over the full
// range: key 1 against a stored 65535 gives -65534, where 16-bit arithmetic would give 2.
VemoStatus CompareProfileKey(FileInfo& record, uint16_t key, uint32_t recordOffset,
                             int32_t* order) {
    uint16_t stored = 0;
    FieldReader in(record);
    in.Then([&] { return SeekPast(record, recordOffset, 4); }).U16(&stored);
    if (in.status() != VEMO_OK) return in.status();
    *order = int32_t{key} - int32_t{stored};
    return VEMO_OK;
}
