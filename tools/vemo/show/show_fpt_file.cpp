// FPT files: their functional profiles with the NV and CP members of each.
#include <cinttypes>
#include <cstdio>

#include "tools/vemo/base/library.h"
#include "show.h"
#include "show_text.h"

namespace vemo {

namespace {

// Prints the body of an FPT file: its info words and entry count, then every profile, or just the
// one chosen by number, name or key. ShowFptFile turns the choice into a 1-based entry number, and
// ShowProfile prints that entry's line followed by its NV members and its CP members. PrintProfile
// must run first, because it fills the ProfileCounts that bound both member loops. Failures are
// recorded in the job, and a member or profile that fails does not stop the ones after it.
struct ProfileCounts {
    uint32_t nvMembers = 0;
    uint32_t cpMembers = 0;
};

// The member's value arrays, numbered from first, one line each; they are released.
std::string MemberValues(std::span<uint8_t*> values, int first, uint16_t length) {
    std::string shown =
        length == 0 ? ", no values" : ", values of " + Counted(length, "byte", "bytes");
    // A null slot is skipped but keeps its number: with first = 1 and only the middle of three
    // arrays null, the lines read "value 1" and "value 3".
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] != nullptr) {
            shown += Format("\n        value %d: ", first + static_cast<int>(i)) +
                     TakeBytes(values[i], length);
        }
    }
    return shown;
}

void DumpNvMember(ShowJob& job, FileInfoHandle file, uint32_t index, uint32_t member) {
    std::string what = Format("profile %" PRIu32 ", NV member %" PRIu32, index, member);
    char name[300];
    uint16_t nameLength = sizeof name;
    uint32_t leadByte = 0, infoValue1 = 0, infoValue2 = 0;
    uint8_t infoByte1 = 0, infoByte2 = 0, attributeByte = 0, flags = 0;
    uint16_t attributeValue = 0, valueLength = 0, number = 0;
    ByteArrays<3> arrays;
    // A reference to the array inside arrays, not a copy: the library call fills the slots through
    // it, and its type keeps the extent of 3 that the span taken by MemberValues needs.
    uint8_t*(&values)[3] = arrays.values;
    VemoStatus status =
        VemoGetFPTNVEx(file, index, member, name, &nameLength, &leadByte, &infoByte1, &infoValue1,
                       &infoByte2, &infoValue2, &attributeByte, &attributeValue, &flags,
                       &valueLength, &values[0], &values[1], &values[2]);
    if (status != VEMO_OK) {
        // Gives the member its own line in the view and marks the job failed; the loop in
        // ShowProfile then goes on with the next member.
        job.Undecoded(what, status);
        return;
    }
    // A number that cannot be read is shown as 0, and the member is still printed without failing
    // the job.
    if (VemoGetFPTNVMemberNumber(file, index, member, &number) != VEMO_OK) number = 0;
    // The strings behind the c_str() pointers are temporaries that live until the end of this
    // statement, so they must be built inside the call. NV values are numbered from 1, CP values
    // from 0.
    Print("      NV %" PRIu32 " (number %u): %s, lead %" PRIu32
          ", attribute %u/%u, flags 0x%02X%s%s\n",
          member, number, Escaped(name).c_str(), leadByte, attributeByte, attributeValue, flags,
          InfoText(infoByte1, infoValue1, infoByte2, infoValue2).c_str(),
          MemberValues(values, 1, valueLength).c_str());
}

void DumpCpMember(ShowJob& job, FileInfoHandle file, uint32_t index, uint32_t member) {
    std::string what = Format("profile %" PRIu32 ", CP member %" PRIu32, index, member);
    char name[300];
    uint16_t nameLength = sizeof name;
    // detailsAbsent starts at 1 because the status of the array details call is not checked: if
    // that call fails without writing its results, the line simply carries no array details.
    uint32_t leadByte = 0, infoValue1 = 0, infoValue2 = 0, detailsAbsent = 1;
    uint8_t infoByte1 = 0, infoByte2 = 0, attributeByte = 0, memberByte = 0;
    uint16_t attributeWord = 0, attributeValue = 0, valueLength = 0, number = 0;
    uint16_t detail1 = 0, detail2 = 0;
    ByteArrays<4> arrays;
    uint8_t*(&values)[4] = arrays.values;
    VemoStatus status = VemoGetFPTCPEx(file, index, member, &attributeWord, name, &nameLength,
                                       &leadByte, &infoByte1, &infoValue1, &infoByte2, &infoValue2,
                                       &attributeByte, &attributeValue, &memberByte, &valueLength,
                                       &values[0], &values[1], &values[2], &values[3]);
    if (status != VEMO_OK) {
        job.Undecoded(what, status);
        return;
    }
    if (VemoGetFPTCPMemberNumber(file, index, member, &number) != VEMO_OK) number = 0;
    VemoGetFPTCPArrayDetails(file, index, member, &detail1, &detail2, &detailsAbsent);
    std::string array = detailsAbsent == 0 ? Format(", array details %u %u", detail1, detail2) : "";
    Print("      CP %" PRIu32 " (number %u): %s, lead %" PRIu32
          ", attributes %u/%u/%u, member byte 0x%02X%s%s%s\n",
          member, number, Escaped(name).c_str(), leadByte, attributeWord, attributeByte,
          attributeValue, memberByte, array.c_str(),
          InfoText(infoByte1, infoValue1, infoByte2, infoValue2).c_str(),
          MemberValues(values, 0, valueLength).c_str());
}

bool PrintProfile(ShowJob& job, FileInfoHandle file, uint32_t index, ProfileCounts& counts) {
    std::string what = Format("profile %" PRIu32, index);
    uint16_t key = 0;
    char name[300];
    uint16_t nameLength = sizeof name;
    uint8_t infoByte1 = 0, infoByte2 = 0, nv1 = 0, nv2 = 0, cp1 = 0, cp2 = 0, tail = 0;
    uint32_t infoValue1 = 0, infoValue2 = 0;
    VemoStatus status = VemoGetFPT(file, index, &key, name, &nameLength, &infoByte1, &infoValue1,
                                   &infoByte2, &infoValue2, &nv1, &nv2, &cp1, &cp2, &tail);
    // For an entry the file holds as empty, Delivered has already printed its line. False is
    // returned before counts is filled, so the caller must not go on to the members.
    if (!job.Delivered(what, status)) return false;
    uint8_t obsolete = 0, inherit = 0;
    VemoStatus obsoleteStatus = VemoGetFPTObsolete(file, index, &obsolete);
    VemoStatus inheritStatus = VemoGetFPTInherit(file, index, &inherit);
    // Each pair of byte counts is summed in 32 bits, so 200 and 100 give 300 and not the 44 that
    // would fit a byte. The members are then numbered 1 to that sum across both parts, while the
    // line printed below also shows the two parts.
    counts.nvMembers = uint32_t{nv1} + nv2;
    counts.cpMembers = uint32_t{cp1} + cp2;
    Print("  %s: %s, key %u%s%s, %s (%u+%u), %s (%u+%u), tail byte %u%s\n", what.c_str(),
          Escaped(name).c_str(), key, ObsoleteMark(obsoleteStatus, obsolete).c_str(),
          inheritStatus == VEMO_OK && inherit != 0 ? " (inherits)" : "",
          Counted(counts.nvMembers, "NV member", "NV members").c_str(), nv1, nv2,
          Counted(counts.cpMembers, "CP member", "CP members").c_str(), cp1, cp2, tail,
          InfoText(infoByte1, infoValue1, infoByte2, infoValue2).c_str());
    return true;
}

bool PrintFptFileInfo(ShowJob& job, FileInfoHandle file, uint16_t& count) {
    uint16_t words[14] = {};
    // count is the number of profile entries, and ShowFptFile uses it both as the end of its loop
    // and as the limit for a chosen number, so nothing may be shown when this call fails.
    VemoStatus status = VemoGetFPTFileInfo(
        file, &words[0], &words[1], &words[2], &words[3], &words[4], &words[5], &words[6],
        &words[7], &words[8], &words[9], &words[10], &words[11], &words[12], &words[13], &count);
    if (status != VEMO_OK) {
        job.Fail("FPT file info", status);
        return false;
    }
    ShowField("info words:", WordsText(words));
    ShowField("contents:", Counted(count, "profile entry", "profile entries"));
    return true;
}

void ShowProfile(ShowJob& job, FileInfoHandle file, uint32_t index) {
    ProfileCounts counts;
    if (!PrintProfile(job, file, index, counts)) return;
    for (uint32_t m = 1; m <= counts.nvMembers; ++m) DumpNvMember(job, file, index, m);
    for (uint32_t m = 1; m <= counts.cpMembers; ++m) DumpCpMember(job, file, index, m);
}

// The entry number of the profile chosen by name or key; 0 when not found.
uint32_t ChosenProfile(ShowJob& job, FileInfoHandle file, const EntryChoice& choice) {
    // 0 can stand for "not found" because entries are numbered from 1 and ParseEntry rejects
    // --profile 0.
    uint16_t entry = 0, key = 0;
    uint8_t infoByte1 = 0, infoByte2 = 0, nv1 = 0, nv2 = 0, cp1 = 0, cp2 = 0, tail = 0;
    uint32_t infoValue1 = 0, infoValue2 = 0;
    VemoStatus status = VEMO_OK;
    // Keys are tested before plain numbers, since a --key choice also has its number set: in the
    // other order, --key 5 would show entry 5 instead of the profile whose key is 5. The number
    // can be dereferenced because ParseEntry refuses a --key that is not numeric.
    if (choice.kind == EntryChoice::kKey) {
        char name[300];
        uint16_t nameLength = sizeof name;
        status =
            VemoGetFPTByKey(file, *choice.number, &entry, name, &nameLength, &infoByte1,
                            &infoValue1, &infoByte2, &infoValue2, &nv1, &nv2, &cp1, &cp2, &tail);
    } else if (choice.number) {
        // Returned without a look at the file; ShowFptFile compares it with the entry count.
        return *choice.number;
    } else {
        // Only the entry number is used from either lookup. The other results fill the call's
        // parameters, and PrintProfile reads the profile again by its number.
        status = VemoGetFPTByName(file, choice.text.c_str(), &entry, &key, &infoByte1, &infoValue1,
                                  &infoByte2, &infoValue2, &nv1, &nv2, &cp1, &cp2, &tail);
    }
    if (status != VEMO_OK) {
        job.Fail(choice.kind == EntryChoice::kKey ? "key " + choice.text : choice.text, status);
        return 0;
    }
    return entry;
}

}  // namespace

void ShowFptFile(ShowJob& job, FileInfoHandle file) {
    uint16_t count = 0;
    if (!PrintFptFileInfo(job, file, count)) return;
    const EntryChoice& choice = job.Settings().entry;
    if (choice.kind == EntryChoice::kNone) {
        for (uint32_t index = 1; index <= count; ++index) ShowProfile(job, file, index);
        return;
    }
    // --nvt, --cpt, --enum and --string end here, after the info words and the entry count have
    // been printed.
    if (choice.kind != EntryChoice::kProfile && choice.kind != EntryChoice::kKey) {
        job.Fail("an FPT file has no types, enumeration sets or strings");
        return;
    }
    const uint32_t index = ChosenProfile(job, file, choice);
    // Catches a number typed by the user that is past the end: --profile 9 in a file of 5 reports
    // "profile 9 (the file has 5)". An index of 0 needs no message here, as ChosenProfile has
    // already reported the failed lookup.
    if (index > count) {
        job.Fail(Format("profile %" PRIu32 " (the file has %u)", index, count), VEMO_ERR_NOT_FOUND);
    } else if (index != 0) {
        ShowProfile(job, file, index);
    }
}

}  // namespace vemo
