// A resource file for a test: written into a temporary directory of its own, opened through the
// C interface, and closed when the test is done with it.
#pragma once

#include <string>

#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

namespace vemo_testing {

// Open writes the file and opens it; the file still open when the object goes is closed, and
// that close must succeed.
class OpenedFile {
  public:
    OpenedFile() = default;
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // Writes the bytes as a file of the kind (types.typ, profiles.fpt or strings.eng) and opens
    // it, with the CRC checks or (for damaged files, so that the damage reaches the queries)
    // without; the status of the open, VEMO_ERR_SYSTEM when the file cannot be written.
    VemoStatus Open(uint32_t kind, const vemo_writer::Bytes& bytes, bool verifyCrc = true);
    // The same for a file the writer builds from a description.
    VemoStatus Open(const vemo_writer::TypeFileContent& content);
    VemoStatus Open(const vemo_writer::FptFile& file);
    VemoStatus Open(const vemo_writer::LanguageFile& file);

    // Closes the file now; the status of the close. The handle is forgotten either way.
    VemoStatus Close();

    // The handle of the open file; null before an open succeeds and after Close.
    FileInfoHandle Handle() const { return handle_; }
    const TempDir& Dir() const { return dir_; }

  private:
    TempDir dir_;
    FileInfoHandle handle_ = nullptr;
};

}  // namespace vemo_testing
