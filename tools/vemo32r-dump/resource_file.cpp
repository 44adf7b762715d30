// The binary resource files (type, FPT and language files): opened as one kind, or as each in
// turn when the kind is not known, then their header and body.
#include "dump.h"
#include "output.h"

namespace vemodump {

namespace {

VemoStatus WrongKindStatus(uint32_t kind) {
    switch (kind) {
        case VEMO_FILE_LANGUAGE:
            return VEMO_ERR_NOT_LANGUAGE_FILE;
        case VEMO_FILE_TYPE:
            return VEMO_ERR_NOT_TYPE_FILE;
        case VEMO_FILE_FPT:
            return VEMO_ERR_NOT_FPT_FILE;
        default:
            return VEMO_ERR_FILE_TYPE;
    }
}

void DumpBody(Dump& dump, FileInfoHandle file, uint32_t kind) {
    switch (kind) {
        case VEMO_FILE_TYPE:
            DumpTypeFile(dump, file);
            break;
        case VEMO_FILE_FPT:
            DumpFptFile(dump, file);
            break;
        case VEMO_FILE_LANGUAGE:
            DumpLanguageFile(dump, file);
            break;
        default:
            break;
    }
}

}  // namespace

// A file whose magic names another kind moves on to the next kind, any other failure ends the
// attempt.
void DumpResourceFile(Dump& dump, const std::vector<uint32_t>& kinds) {
    for (uint32_t kind : kinds) {
        FileInfoHandle file = nullptr;
        VemoStatus status =
            VemoOpenFile(dump.Path().c_str(), kind, 0, dump.Settings().verifyCrc ? 1 : 0, &file);
        if (status == WrongKindStatus(kind) && kinds.size() > 1) continue;
        if (status != VEMO_OK) {
            dump.Fail(Format("opening as %s", KindName(kind)), status);
            return;
        }
        VemoEnableEmptyEntries(file);
        PrintHeader(dump, file, kind);
        DumpBody(dump, file, kind);
        status = VemoCloseFile(file);
        if (status != VEMO_OK) dump.Fail("closing", status);
        return;
    }
    dump.Fail("not a type, FPT or language file", VEMO_ERR_FILE_TYPE);
}

}  // namespace vemodump
