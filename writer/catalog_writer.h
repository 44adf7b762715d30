// Catalog files in either format version: directory and file records behind
// the index, as the library lays them out, with the record places reported so that a test can
// damage any field on purpose (FileImage::PatchAfterHeader keeps the CRCs right, its CRC
// switches break them).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "writer/file_writer.h"

namespace vemo_writer {

// The frame of a directory or file record, where it differs from what the writer stores: the
// number (default: the position in its list), the length of the rest (default: the true one),
// the record's place (default: after the record before).
struct CatalogRecordFrame {
    std::optional<uint16_t> number;
    std::optional<uint16_t> length;
    std::optional<uint32_t> at;
};

struct CatalogFileEntry {
    uint8_t kind = 3;  // 2 language, 3 type, 4 FPT, 5 format file
    uint8_t scope = 0;
    std::array<uint8_t, 8> programIdTemplate{};
    uint16_t directoryNumber = 1;
    uint16_t dataVersionMajor = 1;
    uint8_t dataVersionMinor = 0;
    uint32_t locale = 0;
    std::string path;
    CatalogRecordFrame frame{};
    std::optional<uint8_t> list{};  // the list it is in (1 to 4), when not its kind's
};

struct CatalogDescription {
    uint8_t formatVersion = 2;  // 1: small header, offset tables least significant byte first
    bool stale = false;
    std::vector<std::string> directories;             // stored as given
    std::vector<CatalogRecordFrame> directoryFrames;  // by directory; missing ones are default
    std::vector<CatalogFileEntry> files;              // each in its kind's list, in this order
    uint32_t freeSpace = 0;                           // bytes between the index and the data region
    uint32_t unreferencedBytes = 0;                   // filler in front of the first record
};

// Where the parts of a built catalog lie (absolute file offsets).
struct CatalogLayout {
    size_t countsOffset = 0;                       // the stale byte; the five counts follow
    std::array<size_t, 5> tableOffsets{};          // offset table of each list
    std::array<std::vector<uint32_t>, 5> records;  // record offsets per list (0: directories)
};

// Lays the catalog out in a file image; the image may still be damaged before Build().
FileImage CatalogImage(const CatalogDescription& description, CatalogLayout* layout = nullptr);

// Builds the catalog and writes it as directory + "/VEMO.CAT"; false on failure.
bool WriteCatalog(const std::string& directory, const CatalogDescription& description);

// The list (1 languages, 2 types, 3 FPTs, 4 format files) of a file kind; other kinds go to 1.
size_t CatalogListOf(uint8_t kind);

// The path of the catalog file in a directory.
std::string CatalogPathIn(const std::string& directory);

}  // namespace vemo_writer
