// Loading and selecting enumeration sets.
#include "types/enum_set.h"

#include <cctype>
#include <memory>
#include <string>

#include "core/status_text.h"
#include "fileio/codec.h"
#include "fileio/field_reader.h"
#include "fileio/index_entries.h"
#include "types/type_file.h"
#include "types/type_retrieval.h"

namespace {

// The member count is little-endian in format version 2, big-endian later.
FieldReader& ReadMemberCount(FieldReader& in, uint8_t formatVersion, uint16_t* count) {
    // The swap undoes a big-endian read: stored bytes 05 00 arrive as 0x0500 and become 5. A
    // failed read is left alone.
    if (in.U16(count).status() == VEMO_OK && formatVersion == 2) {
        *count = static_cast<uint16_t>(*count >> 8 | *count << 8);
    }
    return in;
}

// Reads one member entry; its name lies elsewhere in the record, at setOffset + nameOffset.
VemoStatus ReadMember(FileInfo& record, uint32_t setOffset, EnumMember* member) {
    uint16_t nameOffset = 0;
    FieldReader in(record);
    in.U8(&member->value).U16(&nameOffset).U8(&member->infoByte).U24(&member->infoValue).Tell();
    if (in.status() != VEMO_OK) return in.status();
    // Tell has put the position just after this entry's fixed fields into lastPosition. It is
    // saved before the jump to the name moves the file position.
    const uint32_t next = record.lastPosition;
    in.Then([&] { return SeekInRecord(record, setOffset, nameOffset); }).Text(&member->name);
    // Going back behind the fixed fields lets the loop in LoadEnumSet read the next entry without
    // seeking itself.
    return in.Seek(next).status();
}

// Reads the set at selection->recordOffset. A set that declares more members than a
// selection holds is refused as damaged.
VemoStatus LoadEnumSet(FileInfo& record, EnumSelection* selection) {
    const uint32_t offset = selection->recordOffset;
    uint16_t count = 0;
    FieldReader in(record);
    in.Then([&] { return SeekInRecord(record, offset, 0); }).U16(&selection->setNumber);
    // The set number lies at offset 0 and the tag at 4; the two bytes between are not read. The
    // file name, the member count and the entries then follow one another, so this reading order
    // matters.
    in.Then([&] { return SeekInRecord(record, offset, 4); });
    in.Text(&selection->tag).Text(&selection->fileName);
    if (ReadMemberCount(in, record.formatVersion, &count).status() != VEMO_OK) return in.status();
    // The limit is checked before resize, so a damaged count cannot cause a large allocation.
    if (count > kMaxEnumMembers) return VEMO_ERR_INTERNAL;
    selection->members.resize(count);
    for (EnumMember& member : selection->members) {
        if (VemoStatus status = ReadMember(record, offset, &member)) return status;
    }
    selection->memberCount = count;
    return VEMO_OK;
}

// Replaces the selection by the set at recordOffset; on failure nothing stays selected.
VemoStatus SelectAt(FileInfo& record, uint32_t recordOffset) {
    auto selection = std::make_unique<EnumSelection>();
    selection->recordOffset = recordOffset;
    VemoStatus status = LoadEnumSet(record, selection.get());
    // The set is moved in only when fully loaded, so queries never see a partial one. A failed
    // load does not clear an older selection here; both callers release it beforehand.
    if (status == VEMO_OK) TypeFileOf(record).selectedEnumSet = std::move(selection);
    return status;
}

// It has no members and keeps recordOffset 0, so member lookups on it end in VEMO_ERR_NOT_FOUND
// instead of a sequence error.
std::unique_ptr<EnumSelection> Placeholder(uint16_t entry) {
    auto selection = std::make_unique<EnumSelection>();
    selection->tag = EmptyEntryName("", entry);
    selection->fileName = selection->tag;
    selection->setNumber = entry;
    return selection;
}

void LowerCaseInPlace(std::string& text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string LowerCase(std::string text) {
    LowerCaseInPlace(text);
    return text;
}

// Selects through the tag index (byFile false) or the file-name index (byFile true).
VemoStatus SelectByKey(FileInfo& record, const char* key, bool byFile, uint16_t* setNumber) {
    // Released before the search, so a key that is not found also leaves nothing selected.
    ReleaseEnumSelection(record);
    TypeFileExtension& types = TypeFileOf(record);
    const OffsetTable& index = byFile ? types.enumSetFileIndex : types.enumSetTagIndex;
    std::string sought = byFile ? LowerCase(key) : std::string(key);
    std::string tag;  // one buffer each for the fields of every record compared
    std::string fileName;
    auto compare = [&](uint32_t recordOffset, int32_t* order) {
        FieldReader in(record);
        // The tag is read even in a search by file name, because the file name starts where the
        // tag ends.
        in.Then([&] { return SeekInRecord(record, recordOffset, 4); }).Text(&tag);
        if (byFile) in.Text(&fileName);
        if (in.status() != VEMO_OK) return in.status();
        // The sought name was lowered once above; lowering the stored one too makes file names
        // match regardless of case, while tags must match exactly.
        if (byFile) LowerCaseInPlace(fileName);
        *order = CompareBytes(sought, byFile ? fileName : tag);
        return VEMO_OK;
    };
    uint32_t found = 0;
    // Unindexed entries have no slot in use: 10 sets with 3 unindexed leave 7 to search. The
    // difference cannot go negative, since opening the file refuses such counts.
    uint32_t indexed = types.enumSetCount - types.enumSetUnindexed;
    VemoStatus status = SearchKeyChain(index.empty() ? nullptr : &index, indexed, &found, compare);
    // found is a position in the sorted index, not an entry number; the set number handed back
    // comes from the loaded record.
    if (status == VEMO_OK) status = SelectAt(record, index[found]);
    if (status == VEMO_OK && setNumber != nullptr) {
        *setNumber = types.selectedEnumSet->setNumber;
    }
    return status;
}

}  // namespace

VemoStatus TypeFileExtension::CloseStep(FileInfo& record) {
    return ReleaseEnumSelection(record);
}

VemoStatus ReleaseEnumSelection(FileInfo& record) {
    TypeFileOf(record).selectedEnumSet.reset();
    return VEMO_OK;
}

VemoStatus SelectEnumSet(FileInfo& record, uint32_t index, char* tagBuffer, uint16_t* tagLength,
                         char* fileNameBuffer, uint16_t* fileNameLength) {
    TypeFileExtension& types = TypeFileOf(record);
    VemoStatus status = ValidateEntry(types, TypeIndex::kEnumSet, index);
    // Other errors, such as entry 0, return here with the current selection untouched, whereas a
    // number beyond the count drops it below.
    if (status != VEMO_OK && status != VEMO_ERR_NOT_FOUND && status != VEMO_ERR_EMPTY_RECORD) {
        return status;
    }
    // The same low 16 bits that ValidateEntry checks: 65538 selects entry 2.
    uint16_t entry = static_cast<uint16_t>(index);
    const EnumSelection* selected = types.selectedEnumSet.get();
    // Asking again for the set already selected skips the reload and just copies its texts out.
    bool keep = selected != nullptr && selected->setNumber == entry &&
                (status == VEMO_OK || status == VEMO_ERR_EMPTY_RECORD);
    if (keep && status == VEMO_ERR_EMPTY_RECORD) return status;
    if (!keep) {
        ReleaseEnumSelection(record);
        if (status == VEMO_ERR_NOT_FOUND) return status;
        if (status == VEMO_ERR_EMPTY_RECORD) {
            // With emptyEntriesEnabled the caller gets the empty status and no selection;
            // otherwise a placeholder is selected and its made-up name is returned as both tag and
            // file name.
            if (record.emptyEntriesEnabled) return status;
            types.selectedEnumSet = Placeholder(entry);
        } else {
            status = SelectAt(record, types.enumSetOffsets[entry]);
            if (status != VEMO_OK) return status;
        }
    }
    // A failed copy here or below returns its error but leaves the set selected.
    status = CopyTextOut(tagBuffer, tagLength, types.selectedEnumSet->tag.c_str());
    if (status != VEMO_OK) return status;
    return CopyTextOut(fileNameBuffer, fileNameLength, types.selectedEnumSet->fileName.c_str());
}

VemoStatus SelectEnumSetByTag(FileInfo& record, const char* tag, uint16_t* setNumber) {
    return SelectByKey(record, tag, false, setNumber);
}

VemoStatus SelectEnumSetByFile(FileInfo& record, const char* fileName, uint16_t* setNumber) {
    return SelectByKey(record, fileName, true, setNumber);
}
