// The binary resource files (type, FPT and language files): opened as the kind their magic
// names, then their header and body.
#include "report.h"
#include "show.h"
#include "show_text.h"

namespace vemo {

namespace {

void DumpBody(ShowJob& job, FileInfoHandle file, uint32_t kind) {
    switch (kind) {
        case VEMO_FILE_TYPE:
            ShowTypeFile(job, file);
            break;
        case VEMO_FILE_FPT:
            ShowFptFile(job, file);
            break;
        case VEMO_FILE_LANGUAGE:
            ShowLanguageFile(job, file);
            break;
        default:
            break;
    }
}

}  // namespace

// The CRCs were checked before, so the library opens the file without checking them again.
void ShowResourceFile(ShowJob& job, uint32_t kind) {
    FileInfoHandle file = nullptr;
    VemoStatus status = VemoOpenFile(job.Path().c_str(), kind, 0, 0, &file);
    if (status != VEMO_OK) {
        job.Fail(FailureText(status, job.Path()));
        return;
    }
    VemoEnableEmptyEntries(file);
    PrintHeader(job, file, kind);
    DumpBody(job, file, kind);
    status = VemoCloseFile(file);
    if (status != VEMO_OK) job.Fail("closing", status);
}

}  // namespace vemo
