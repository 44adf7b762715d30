// Reading profiles and their members.
#include "profiles.h"

#include "tools/vemo/base/library.h"

namespace vemo {

namespace {

// Both pairs end up in one flat array, so a reader of the JSON finds them by position: bytes at 0
// and 2, 32-bit values at 1 and 3.
Json Info(uint8_t byte1, uint32_t value1, uint8_t byte2, uint32_t value2) {
    return Json::array({byte1, value1, byte2, value2});
}

// Value arrays handed out by the library, as hex (null for one that is absent), released.
Json Values(uint8_t** arrays, size_t count, uint16_t length) {
    Json values = Json::array();
    // An absent array still takes its place, so the position in the list tells which array it was:
    // with the second of three missing the result is [hex, null, hex].
    for (size_t i = 0; i < count; ++i) {
        // The owner is made before the pointer is looked at, so the array is released at the end
        // of this pass on either branch.
        ByteArray owned(arrays[i]);
        values.push_back(owned ? Json(Hex(owned.get(), length)) : Json(nullptr));
    }
    return values;
}

// `position` counts from 1, as ReadMembers hands it out. `member` is assigned at the very end, so
// a failure leaves it as the caller passed it.
VemoStatus ReadNvMember(FileInfoHandle file, uint32_t index, uint32_t position, Json& member) {
    std::string name;
    uint32_t lead = 0, value1 = 0, value2 = 0;
    uint8_t byte1 = 0, byte2 = 0, attributeByte = 0, flags = 0;
    uint16_t attributeValue = 0, valueLength = 0, number = 0;
    uint8_t* arrays[3] = {};
    VemoStatus status = ReadText(name, [&](char* buffer, uint16_t* length) {
        return VemoGetFPTNVEx(file, index, position, buffer, length, &lead, &byte1, &value1, &byte2,
                              &value2, &attributeByte, &attributeValue, &flags, &valueLength,
                              &arrays[0], &arrays[1], &arrays[2]);
    });
    // This comes before the status check on purpose: Values takes over the arrays, so those set by
    // a call that then failed are released too. They start as null, so a call that set none just
    // gives three nulls.
    Json values = Values(arrays, 3, valueLength);
    if (status != VEMO_OK) return status;
    // The member number comes from a query of its own and can differ from the position, so both
    // are kept in the JSON.
    status = VemoGetFPTNVMemberNumber(file, index, position, &number);
    if (status != VEMO_OK) return status;
    member = {{"position", position},
              {"member_number", number},
              {"name", Latin1ToUtf8(name)},
              {"lead_byte", lead},
              {"info", Info(byte1, value1, byte2, value2)},
              {"attribute_byte", attributeByte},
              {"attribute_value", attributeValue},
              {"flags", flags},
              {"value_length", valueLength},
              {"values", values}};
    return VEMO_OK;
}

// Works like ReadNvMember, with its own library call, a fourth value array and an attribute word;
// `member` is likewise left alone on failure.
VemoStatus ReadCpMember(FileInfoHandle file, uint32_t index, uint32_t position, Json& member) {
    std::string name;
    uint32_t lead = 0, value1 = 0, value2 = 0;
    uint8_t byte1 = 0, byte2 = 0, attributeByte = 0, memberByte = 0;
    uint16_t attributeWord = 0, attributeValue = 0, valueLength = 0, number = 0;
    uint8_t* arrays[4] = {};
    VemoStatus status = ReadText(name, [&](char* buffer, uint16_t* length) {
        return VemoGetFPTCPEx(file, index, position, &attributeWord, buffer, length, &lead, &byte1,
                              &value1, &byte2, &value2, &attributeByte, &attributeValue,
                              &memberByte, &valueLength, &arrays[0], &arrays[1], &arrays[2],
                              &arrays[3]);
    });
    // As for NV members, the arrays must be taken over before the status can end the function.
    Json values = Values(arrays, 4, valueLength);
    if (status != VEMO_OK) return status;
    status = VemoGetFPTCPMemberNumber(file, index, position, &number);
    if (status != VEMO_OK) return status;
    member = {{"position", position},
              {"member_number", number},
              {"name", Latin1ToUtf8(name)},
              {"attribute_word", attributeWord},
              {"lead_byte", lead},
              {"info", Info(byte1, value1, byte2, value2)},
              {"attribute_byte", attributeByte},
              {"attribute_value", attributeValue},
              {"member_byte", memberByte},
              {"value_length", valueLength},
              {"values", values}};
    return VEMO_OK;
}

// The loop shared by NV and CP members; `read` gets the position and fills one member. A count of
// 0 gives an empty array rather than null, so the list can be iterated and its size taken.
template <typename ReadMember>
VemoStatus ReadMembers(uint32_t count, const char* label, ReadMember read, Json& members,
                       std::string& what) {
    members = Json::array();
    for (uint32_t position = 1; position <= count; ++position) {
        Json member;
        VemoStatus status = read(position, member);
        if (status != VEMO_OK) {
            // The first failure ends the loop. `members` then holds those read before it, which
            // ReadProfileJson does not pass on.
            what = Format("%s member %u", label, position);
            return status;
        }
        members.push_back(member);
    }
    return VEMO_OK;
}

}  // namespace

// Reads the profile's own fields first, then the NV and then the CP members. After a member fails,
// `profile` already holds its own fields but neither list, so the status has to be checked before
// it is used.
VemoStatus ReadProfileJson(FileInfoHandle file, uint32_t index, Json& profile, std::string& what) {
    std::string name;
    uint16_t key = 0;
    uint8_t byte1 = 0, byte2 = 0, nv1 = 0, nv2 = 0, cp1 = 0, cp2 = 0, tail = 0;
    uint8_t obsolete = 0, inherit = 0;
    uint32_t value1 = 0, value2 = 0;
    // Cleared first so that a failure in the profile's own fields leaves it empty; ReadMembers
    // fills it when a member fails.
    what = "";
    VemoStatus status = ReadText(name, [&](char* buffer, uint16_t* length) {
        return VemoGetFPT(file, index, &key, buffer, length, &byte1, &value1, &byte2, &value2, &nv1,
                          &nv2, &cp1, &cp2, &tail);
    });
    // Each query runs if the one before succeeded, so the status returned is that of the first
    // failure.
    if (status == VEMO_OK) status = VemoGetFPTObsolete(file, index, &obsolete);
    if (status == VEMO_OK) status = VemoGetFPTInherit(file, index, &inherit);
    if (status != VEMO_OK) return status;
    profile = {{"index", index},
               {"key", key},
               {"name", Latin1ToUtf8(name)},
               {"obsolete", obsolete != 0},
               {"inherit", inherit != 0},
               {"info", Info(byte1, value1, byte2, value2)},
               {"nv_counts", Json::array({nv1, nv2})},
               {"cp_counts", Json::array({cp1, cp2})},
               {"tail_byte", tail}};
    Json nv, cp;
    // The two NV counts form one run of positions: counts of 2 and 3 read positions 1 to 5. The
    // bytes are added as int, so even 255 + 255 gives 510 and does not wrap.
    status = ReadMembers(
        nv1 + nv2, "NV",
        [&](uint32_t position, Json& member) {
            return ReadNvMember(file, index, position, member);
        },
        nv, what);
    if (status != VEMO_OK) return status;
    // CP positions start again at 1 and do not continue the NV run.
    status = ReadMembers(
        cp1 + cp2, "CP",
        [&](uint32_t position, Json& member) {
            return ReadCpMember(file, index, position, member);
        },
        cp, what);
    if (status != VEMO_OK) return status;
    // The lists are attached once both are complete, so a profile never carries one without the
    // other.
    profile["nv_members"] = nv;
    profile["cp_members"] = cp;
    return VEMO_OK;
}

// Expects a profile as ReadProfileJson leaves it on success: the keys are read without a check
// that they exist.
void PrintProfileText(const Json& profile, int indent, const OutputOptions& output) {
    // "%*s" with an empty string writes `indent` spaces.
    OutLine(Format("%*sprofile %u %s (key %u)%s: %zu NV, %zu CP members", indent, "",
                   profile["index"].get<unsigned>(),
                   ShownJsonText(profile["name"].get<std::string>(), output).c_str(),
                   profile["key"].get<unsigned>(),
                   profile["obsolete"].get<bool>() ? " obsolete" : "", profile["nv_members"].size(),
                   profile["cp_members"].size()));
    for (const char* list : {"nv_members", "cp_members"}) {
        // The label is told from the key's first letter, so a further list added to this loop
        // would be shown as CP unless its key begins with n.
        const char* label = list[0] == 'n' ? "NV" : "CP";
        for (const Json& member : profile[list]) {
            OutLine(Format("%*s%s %u %s (member %u)", indent + 2, "", label,
                           member["position"].get<unsigned>(),
                           ShownJsonText(member["name"].get<std::string>(), output).c_str(),
                           member["member_number"].get<unsigned>()));
        }
    }
}

}  // namespace vemo
