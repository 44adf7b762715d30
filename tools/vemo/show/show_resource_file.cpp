// The binary resource files (type, FPT and language files): their header and body.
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

void ShowResourceFile(ShowJob& job, FileInfoHandle file, uint32_t kind) {
    PrintHeader(job, file, kind);
    DumpBody(job, file, kind);
}

}  // namespace vemo
