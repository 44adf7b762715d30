#include "fileio/window_file.h"

WindowFile::~WindowFile() {
    if (stream != nullptr) std::fclose(stream);
}
