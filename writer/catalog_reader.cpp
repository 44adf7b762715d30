/*
 * Turns the bytes of a catalog file into a CatalogDescription that notes where the file departs
 * from what the writer would store by itself. The header and the index come first, because the
 * counts in the index size the five offset tables, and the tables lead to the records. One
 * RecordPlaces object runs through the directories and then the four file lists; the records must
 * be visited in that order, which is the writer's, for the expected places to match.
 */
#include "writer/catalog_reader.h"

#include <algorithm>

#include "vemo32r.h"

namespace vemo_writer {

namespace {

// The number and length of a record, where they differ from the writer's.
CatalogRecordFrame ReadFrame(ByteReader& in, size_t position, size_t length) {
    // Fields equal to the expected ones stay unset, so the writer derives them again from position
    // and content.
    CatalogRecordFrame frame;
    const uint16_t number = in.U16();
    const uint16_t stored = in.U16();
    if (number != position) frame.number = number;
    if (stored != length) frame.length = stored;
    return frame;
}

// A record that lies beyond the file is read as an empty one; the remainder keeps the bytes.
template <typename Read>
bool ReadRecord(const Bytes& bytes, uint32_t offset, Read read) {
    // The callback may fail halfway, so callers build into locals and hand over the result as
    // their last step.
    if (Unreadable(offset, bytes.size())) return false;
    try {
        ByteReader in(bytes, offset);
        read(in);
        return true;
    } catch (const ReadError&) {
        return false;
    }
}

// The file record at offset, with its place when the writer would put it elsewhere.
CatalogFileEntry ReadFileRecord(const Bytes& bytes, uint32_t offset, size_t position,
                                RecordPlaces& places) {
    CatalogFileEntry entry;
    const bool read = ReadRecord(bytes, offset, [&](ByteReader& in) {
        CatalogFileEntry read;
        // The body is read through a second reader, four bytes on, because the length check in
        // ReadFrame needs the path size first; in still stands on the number and length.
        ByteReader body(bytes, size_t{offset} + 4);
        read.kind = body.U8();
        read.scope = body.U8();
        const Bytes id = body.Raw(8);
        std::copy(id.begin(), id.end(), read.programIdTemplate.begin());
        read.directoryNumber = body.U16();
        read.dataVersionMajor = body.U16();
        read.dataVersionMinor = body.U8();
        read.locale = body.U32();
        read.path = body.Counted();
        // The 20 bytes are kind, scope, program ID (8), directory number, major version (2 each),
        // minor version, locale (4) and the path's count byte. The 24 below adds the number and
        // length fields.
        read.frame = ReadFrame(in, position, 20 + read.path.size());
        entry = std::move(read);
    });
    if (read) entry.frame.at = places.Place(offset, 24 + entry.path.size());
    return entry;
}

// Where the records begin: at the lowest record offset inside the data region and the file.
size_t FirstRecord(const std::vector<uint32_t> (&tables)[5], const StoredFrame& frame,
                   size_t fileSize) {
    // Without a usable offset this end stands, and what lies before it counts as filler. Offsets
    // below dataStart + 2 are ignored, as records begin no earlier than two bytes into the data
    // region.
    size_t first = std::min(frame.dataEnd(), fileSize);
    for (const auto& table : tables)
        for (uint32_t offset : table)
            if (offset >= size_t{frame.dataStart} + 2) first = std::min<size_t>(first, offset);
    return first;
}

}  // namespace

CatalogDescription ReadCatalog(const Bytes& bytes, HeaderFields& header) {
    const StoredFrame frame = ReadHeaderFields(bytes, VEMO_FILE_CATALOG, header);
    CatalogDescription c;
    c.formatVersion = header.formatVersion;
    ByteReader in(bytes, frame.bodyStart);
    c.stale = in.U8() != 0;
    size_t counts[5];
    for (size_t& count : counts) count = in.U16();
    const bool large = HasLargeHeaderForm(VEMO_FILE_CATALOG, c.formatVersion);
    std::vector<uint32_t> tables[5];
    for (size_t list = 0; list < 5; ++list) tables[list] = ReadOffsetTable(in, counts[list], large);
    // Both fillers only as far as the file reaches: a data region beyond it is the remainder's.
    if (frame.dataStart > in.At() && frame.dataStart <= bytes.size())
        c.freeSpace = static_cast<uint32_t>(frame.dataStart - in.At());
    const size_t first = FirstRecord(tables, frame, bytes.size());
    if (first > size_t{frame.dataStart} + 2)
        c.unreferencedBytes = static_cast<uint32_t>(first - frame.dataStart - 2);

    // The first record is expected right behind the filler. With dataStart 100 and 6 filler bytes
    // that is offset 108.
    RecordPlaces places(size_t{frame.dataStart} + 2 + c.unreferencedBytes);
    for (size_t i = 0; i < counts[0]; ++i) {
        std::string path;
        CatalogRecordFrame record;
        const bool read = ReadRecord(bytes, tables[0][i], [&](ByteReader& frameIn) {
            ByteReader body(bytes, size_t{tables[0][i]} + 4);
            std::string stored = body.Counted();
            record = ReadFrame(frameIn, i + 1, 1 + stored.size());
            path = std::move(stored);
        });
        // Five bytes precede the path text: number, length and count byte. An unreadable record
        // claims no place, but its empty path is still stored, so later directories keep their
        // numbers.
        if (read) record.at = places.Place(tables[0][i], 5 + path.size());
        c.directories.push_back(std::move(path));
        c.directoryFrames.push_back(record);
    }
    for (size_t list = 1; list < 5; ++list) {
        for (size_t i = 0; i < counts[list]; ++i) {
            CatalogFileEntry entry = ReadFileRecord(bytes, tables[list][i], i + 1, places);
            // An unreadable record has the default kind 3, which belongs to list 2; in another
            // list it therefore gets an explicit list number and stays where it was.
            if (CatalogListOf(entry.kind) != list) entry.list = static_cast<uint8_t>(list);
            c.files.push_back(std::move(entry));
        }
    }
    const bool anyFrame =
        std::any_of(c.directoryFrames.begin(), c.directoryFrames.end(),
                    [](const CatalogRecordFrame& f) { return f.number || f.length || f.at; });
    // Missing frames count as default in the writer, so a list without any deviation can be
    // dropped.
    if (!anyFrame) c.directoryFrames.clear();
    return c;
}

}  // namespace vemo_writer
