// Small files of every kind for the container tests, made with the test file writer.
#pragma once

#include <array>
#include <string>

#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"

namespace container_test {

using vemo_writer::Bytes;
using vemo_writer::FileImage;

constexpr std::array<uint8_t, 8> kProgramId = {0x9F, 0xFF, 0xFF, 0x05, 0x00, 0x01, 0x04, 0x02};

// The bytes SmallFile puts after the program ID and scope: for a type file an empty index
// (14 info words and the counts, no tables), for the other kinds two bytes.
inline size_t SmallBodySize(uint32_t kind, uint8_t formatVersion) {
    if (kind != VEMO_FILE_TYPE) return 2;
    return formatVersion >= 4 ? 40 : 34;
}

// A file of the kind with a few body bytes in its header region and a data region of
// dataSize bytes after the data CRC.
inline FileImage SmallFile(uint32_t kind, uint8_t formatVersion, size_t dataSize = 6) {
    FileImage image(kind, formatVersion);
    image.Header().programId = kProgramId;
    image.Header().scope = 3;
    image.Header().userSet = kind != VEMO_FILE_CATALOG;  // a user set, except the catalog
    if (kind == VEMO_FILE_TYPE) {
        image.Out().Fill(SmallBodySize(kind, formatVersion));
    } else {
        image.Out().U16(0xBEEF);
    }
    image.EndHeaderRegion();
    image.BeginData();
    for (size_t i = 0; i < dataSize; ++i) image.Out().U8(static_cast<uint32_t>(i * 7));
    return image;
}

// The description of a file for a kind's writer, with the program ID and scope of SmallFile.
template <typename Description>
Description UserSetDescription(uint8_t formatVersion) {
    Description file;
    file.formatVersion = formatVersion;
    file.userSet = true;
    file.scope = 3;
    file.programId = kProgramId;
    return file;
}

// A file that the body reader of its kind accepts: SmallFile, except that an FPT file has an
// empty profile index and a language file an empty string index in place of the two body
// bytes.
inline FileImage OpenableFile(uint32_t kind, uint8_t formatVersion) {
    if (kind != VEMO_FILE_LANGUAGE && kind != VEMO_FILE_FPT) return SmallFile(kind, formatVersion);
    FileImage image =
        kind == VEMO_FILE_LANGUAGE
            ? vemo_writer::LanguageImage(
                  UserSetDescription<vemo_writer::LanguageFile>(formatVersion))
            : vemo_writer::BuildFptImage(UserSetDescription<vemo_writer::FptFile>(formatVersion));
    for (size_t i = 0; i < 6; ++i) image.Out().U8(static_cast<uint32_t>(i * 7));
    return image;
}

}  // namespace container_test
