/*
 * Writes a test's bytes into the object's own directory, opens the file through the C interface
 * and keeps the handle. The overloads that take a description build the bytes first and then go
 * through the raw-bytes Open, with the CRC checks on.
 */
#include "testing/open_file.h"

#include <gtest/gtest.h>

namespace vemo_testing {

namespace {

const char* FileName(uint32_t kind) {
    switch (kind) {
        case VEMO_FILE_TYPE:
            return "types.typ";
        case VEMO_FILE_FPT:
            return "profiles.fpt";
        default:
            return "strings.eng";
    }
}

}  // namespace

OpenedFile::~OpenedFile() {
    if (handle_ != nullptr) {
        EXPECT_EQ(VemoCloseFile(handle_), VEMO_OK);
    }
}

VemoStatus OpenedFile::Open(uint32_t kind, const vemo_writer::Bytes& bytes, bool verifyCrc) {
    const std::string path = dir_.File(FileName(kind));
    const bool written = vemo_writer::WriteFileBytes(path, bytes);
    // EXPECT records the failure but does not leave the function, so the return below is needed to
    // keep an unwritten file from being opened.
    EXPECT_TRUE(written) << path;
    if (!written) return VEMO_ERR_SYSTEM;
    return VemoOpenFile(path.c_str(), kind, 0, verifyCrc ? 1 : 0, &handle_);
}

VemoStatus OpenedFile::Open(const vemo_writer::TypeFileContent& content) {
    return Open(VEMO_FILE_TYPE, vemo_writer::TypeFileWriter(content).Build());
}

VemoStatus OpenedFile::Open(const vemo_writer::FptFile& file) {
    return Open(VEMO_FILE_FPT, vemo_writer::BuildFptImage(file).Build());
}

VemoStatus OpenedFile::Open(const vemo_writer::LanguageFile& file) {
    return Open(VEMO_FILE_LANGUAGE, vemo_writer::BuildLanguageFile(file));
}

VemoStatus OpenedFile::Close() {
    const VemoStatus status = VemoCloseFile(handle_);
    // Cleared even when the close fails, so that the destructor does not close the same handle
    // twice.
    handle_ = nullptr;
    return status;
}

}  // namespace vemo_testing
