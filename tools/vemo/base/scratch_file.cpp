/*
 * Writes bytes to a uniquely named file in TMPDIR, or in /tmp when that is unset or empty, and
 * unlinks it on destruction. An empty path_ means there is no file, whether creation or writing
 * failed.
 */
#include "scratch_file.h"

#include <unistd.h>

#include <cstdlib>

namespace vemo {

ScratchFile::ScratchFile(const vemo_writer::Bytes& bytes) {
    const char* directory = std::getenv("TMPDIR");
    path_ = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
            "/vemo-build-XXXXXX";
    const int descriptor = ::mkstemp(path_.data());
    if (descriptor < 0) {
        path_.clear();
        return;
    }
    ::close(descriptor);
    if (!vemo_writer::WriteFileBytes(path_, bytes)) Remove();
}

ScratchFile::~ScratchFile() {
    Remove();
}

void ScratchFile::Remove() {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

}  // namespace vemo
