// The common header that every file kind starts with: its texts, versions and time stamp.
#include <cinttypes>

#include "show.h"
#include "show_text.h"

namespace vemo {

namespace {

// Prints the header block that stands before a file's body: first the texts, then the versions and
// time stamp, each group read by a single library call. PrintHeader runs the two steps in that
// order. Neither step needs the other's results, so when the first read fails, the failure is
// recorded on the job and the second step still runs. Fields are printed only after the status
// check, so a failed read shows no half-filled values.
void PrintHeaderTexts(ShowJob& job, FileInfoHandle file, uint32_t kind) {
    uint32_t userSet = 0;
    char version[260], creator[260], description[260];
    uint16_t versionLength = sizeof version, creatorLength = sizeof creator;
    uint16_t descriptionLength = sizeof description;
    uint8_t infoByteA = 0, infoByteB = 0;
    uint32_t infoValueA = 0, infoValueB = 0;
    // Terminated before the call, so each buffer holds a valid empty text even if the library
    // leaves it untouched.
    version[0] = creator[0] = description[0] = '\0';
    VemoStatus status = VemoGetFileHdrInfo(file, &userSet, version, &versionLength, creator,
                                           &creatorLength, description, &descriptionLength,
                                           &infoByteA, &infoValueA, &infoByteB, &infoValueB);
    if (status != VEMO_OK) {
        job.Fail("header texts", status);
        return;
    }
    // Kind 3 in a standard set reads "type file (STYP, standard set)"; in a user set the letters
    // become UTYP.
    ShowField("kind:", Format("%s (%c%s, %s set)", KindTitle(kind), userSet != 0 ? 'U' : 'S',
                              KindLetters(kind), userSet != 0 ? "user" : "standard"));
    ShowTextField("version text:", version);
    ShowTextField("creator:", creator);
    ShowTextField("description:", description);
    ShowField("header info:", Format("A %u/0x%06" PRIX32 ", B %u/0x%06" PRIX32, infoByteA,
                                     infoValueA, infoByteB, infoValueB));
}

void PrintHeaderVersions(ShowJob& job, FileInfoHandle file, uint32_t kind) {
    uint8_t formatVersion = 0, formatRevision = 0, minor = 0, month = 0, day = 0, hour = 0;
    uint8_t minute = 0, second = 0, scope = 0;
    uint16_t major = 0, year = 0;
    uint8_t* programId = nullptr;
    VemoStatus status =
        VemoGetFileVersion(file, &formatVersion, &formatRevision, &major, &minor, &year, &month,
                           &day, &hour, &minute, &second, &scope, &programId);
    // Taken before the status check, so an ID array delivered along with a failure is still
    // released.
    std::string programIdText = TakeProgramId(programId);
    if (status != VEMO_OK) {
        job.Fail("file version", status);
        return;
    }
    ShowField("format version:", Format("%u (revision %u)", formatVersion, formatRevision));
    ShowField("data version:", DataVersionText(major, minor));
    ShowField("time stamp:",
              Format("%04u-%02u-%02u %02u:%02u:%02u UTC", year, month, day, hour, minute, second));
    if (kind != VEMO_FILE_CATALOG) {
        ShowField("program ID:", programIdText.empty() ? "(none)" : programIdText);
        ShowField("scope:", ScopeText(scope));
    }
}

}  // namespace

void PrintHeader(ShowJob& job, FileInfoHandle file, uint32_t kind) {
    PrintHeaderTexts(job, file, kind);
    PrintHeaderVersions(job, file, kind);
}

}  // namespace vemo
