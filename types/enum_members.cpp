// Member queries on the selected enumeration set; they read the selection, never the file.
#include <cstring>

#include "core/status_text.h"
#include "types/enum_set.h"
#include "types/type_file.h"

namespace {

// Null means nothing is selected, which every query below reports as VEMO_ERR_SEQUENCE. The
// extension keeps ownership, so the pointer is good only until the selection is released or
// replaced.
const EnumSelection* Selection(FileInfo& record) {
    return TypeFileOf(record).selectedEnumSet.get();
}

// Either info pointer may be null. Both info fields are written before the name is copied, so they
// are already set even when the copy's status, which becomes the result, is an error.
VemoStatus DeliverMember(const EnumMember& member, char* nameBuffer, uint16_t* nameLength,
                         uint8_t* infoByte, uint32_t* infoValue) {
    if (infoByte != nullptr) *infoByte = member.infoByte;
    if (infoValue != nullptr) *infoValue = member.infoValue;
    return CopyTextOut(nameBuffer, nameLength, member.name.c_str());
}

}  // namespace

VemoStatus GetEnumMemberCount(FileInfo& record, uint16_t* count) {
    const EnumSelection* selection = Selection(record);
    if (selection == nullptr) return VEMO_ERR_SEQUENCE;
    // A placeholder for an empty entry counts as a selection and gives 0 here.
    if (count != nullptr) *count = selection->memberCount;
    return VEMO_OK;
}

VemoStatus GetEnumMember(FileInfo& record, uint32_t value, char* nameBuffer, uint16_t* nameLength,
                         uint8_t* infoByte, uint32_t* infoValue) {
    const EnumSelection* selection = Selection(record);
    if (selection == nullptr) return VEMO_ERR_SEQUENCE;
    for (const EnumMember& member : selection->members) {
        // Only the low 8 bits of value count: 0x102 finds the member with value 2. If two members
        // share a value, the first in stored order wins.
        if (member.value == static_cast<uint8_t>(value)) {
            return DeliverMember(member, nameBuffer, nameLength, infoByte, infoValue);
        }
    }
    return VEMO_ERR_NOT_FOUND;
}

VemoStatus GetEnumValue(FileInfo& record, const char* name, uint8_t* value) {
    const EnumSelection* selection = Selection(record);
    if (selection == nullptr) return VEMO_ERR_SEQUENCE;
    if (name == nullptr) return VEMO_ERR_PARAMETER;
    for (const EnumMember& member : selection->members) {
        // The match is exact, including case; when no name matches, value is left unwritten.
        if (std::strcmp(member.name.c_str(), name) == 0) {
            if (value != nullptr) *value = member.value;
            return VEMO_OK;
        }
    }
    return VEMO_ERR_NOT_FOUND;
}

VemoStatus GetEnumMemberByIndex(FileInfo& record, uint32_t position, uint8_t* value,
                                char* nameBuffer, uint16_t* nameLength, uint8_t* infoByte,
                                uint32_t* infoValue) {
    const EnumSelection* selection = Selection(record);
    if (selection == nullptr) return VEMO_ERR_SEQUENCE;
    // Positions count from 1 and only the low 16 bits are used: 65537 gives the first member,
    // while 65536 becomes 0 and is refused.
    uint16_t at = static_cast<uint16_t>(position);
    if (at == 0) return VEMO_ERR_PARAMETER;
    if (at > selection->members.size()) return VEMO_ERR_NOT_FOUND;
    const EnumMember& member = selection->members[at - 1];
    if (value != nullptr) *value = member.value;
    return DeliverMember(member, nameBuffer, nameLength, infoByte, infoValue);
}
