/*
 * Builds a catalog file in one forward pass and then goes back to fill in the offsets. Entries are
 * sorted into their lists first, because the index stores the list counts ahead of tables and
 * records. The tables are reserved, the records are appended behind them while their offsets are
 * collected in the layout, and a last loop patches those offsets into the tables. Frame values
 * that are set replace the number, length or place that would otherwise follow from position and
 * content.
 */
#include "writer/catalog_writer.h"

namespace vemo_writer {

namespace {

constexpr uint32_t kCatalogKind = 1;

uint32_t WriteDirectoryRecord(ByteWriter& out, uint16_t number, const std::string& path,
                              const CatalogRecordFrame& frame) {
    const size_t start = out.Size();
    // The length leaves out the number and length fields themselves: a path of 10 characters gives
    // 11, the count byte included.
    out.U16(frame.number.value_or(number)).U16(frame.length.value_or(1 + path.size()));
    out.CountedText(path);
    return static_cast<uint32_t>(PlaceRecord(out, start, frame.at));
}

uint32_t WriteFileRecord(ByteWriter& out, uint16_t number, const CatalogFileEntry& entry) {
    const size_t start = out.Size();
    out.U16(entry.frame.number.value_or(number));
    out.U16(entry.frame.length.value_or(20 + entry.path.size()));
    out.U8(entry.kind).U8(entry.scope).Raw(entry.programIdTemplate);
    out.U16(entry.directoryNumber).U16(entry.dataVersionMajor).U8(entry.dataVersionMinor);
    out.U32(entry.locale).CountedText(entry.path);
    return static_cast<uint32_t>(PlaceRecord(out, start, entry.frame.at));
}

}  // namespace

size_t CatalogListOf(uint8_t kind) {
    // Kinds 2 to 5 map to lists 1 to 4, so kind 3 goes to list 2. List 0 is never returned, as it
    // stands for the directories.
    return kind >= 2 && kind <= 5 ? kind - 1 : 1;
}

std::string CatalogPathIn(const std::string& directory) {
    return directory + "/VEMO.CAT";
}

FileImage CatalogImage(const CatalogDescription& description, CatalogLayout* layout) {
    CatalogLayout local;
    // The patch loop needs the collected offsets even when the caller wants no layout. Records are
    // appended to it, so a layout passed in must start with empty record lists.
    CatalogLayout& places = layout != nullptr ? *layout : local;
    std::array<std::vector<const CatalogFileEntry*>, 5> lists;
    for (const CatalogFileEntry& entry : description.files)
        lists[entry.list && *entry.list >= 1 && *entry.list <= 4 ? *entry.list
                                                                 : CatalogListOf(entry.kind)]
            .push_back(&entry);

    FileImage image(kCatalogKind, description.formatVersion);
    HeaderFields& header = image.Header();
    header.versionText = "\r\nCatalog of Device Resource Files (CAT) file, Data version 1.00.";
    header.creatorText = "Test catalog";
    header.descriptionText = "Written by the test file writer";
    ByteWriter& out = image.Out();
    places.countsOffset = out.Size();
    out.U8(description.stale ? 1 : 0).U16(description.directories.size());
    for (size_t list = 1; list < 5; ++list) out.U16(lists[list].size());
    places.tableOffsets[0] = image.ReserveOffsetTable(description.directories.size());
    for (size_t list = 1; list < 5; ++list) {
        places.tableOffsets[list] = image.ReserveOffsetTable(lists[list].size());
    }
    image.EndHeaderRegion();
    // The free space must be filled before BeginData and the unreferenced bytes after it, since
    // the first lies outside the data region and the second inside.
    out.Fill(description.freeSpace, 0xEE);
    image.BeginData();
    out.Fill(description.unreferencedBytes, 0xDD);
    const std::vector<CatalogRecordFrame>& frames = description.directoryFrames;
    for (size_t i = 0; i < description.directories.size(); ++i) {
        // The frame list may be shorter than the directory list; the rest get default frames.
        const CatalogRecordFrame frame = i < frames.size() ? frames[i] : CatalogRecordFrame{};
        places.records[0].push_back(
            WriteDirectoryRecord(out, i + 1, description.directories[i], frame));
    }
    for (size_t list = 1; list < 5; ++list) {
        for (size_t i = 0; i < lists[list].size(); ++i)
            places.records[list].push_back(WriteFileRecord(out, i + 1, *lists[list][i]));
    }
    image.EndData();
    for (size_t list = 0; list < 5; ++list) {
        for (size_t i = 0; i < places.records[list].size(); ++i) {
            // Table entries are numbered from 1, like the records.
            image.PatchOffsetEntry(places.tableOffsets[list], i + 1, places.records[list][i]);
        }
    }
    return image;
}

bool WriteCatalog(const std::string& directory, const CatalogDescription& description) {
    return WriteFileBytes(CatalogPathIn(directory), CatalogImage(description).Build());
}

}  // namespace vemo_writer
