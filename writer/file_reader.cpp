/*
 * Reads fields from a byte buffer, checking the bounds before bytes are taken, and builds the
 * header and offset table readers on top. ReadHeaderFields follows the stored order and returns a
 * frame whose bodyStart tells the caller where to read on. RecordPlaces carries its expected
 * offset from call to call, so its answers depend on the order in which records are passed.
 */
#include "writer/file_reader.h"

#include <algorithm>

#include "vemo32r.h"

namespace vemo_writer {

uint32_t ByteReader::Take(size_t width) {
    if (!Fits(width)) Fail(at_, "the file ends here");
    uint32_t value = 0;
    // The first byte ends up most significant. The 32-bit result limits width to 4.
    for (size_t i = 0; i < width; ++i) value = value << 8 | bytes_[at_++];
    return value;
}

uint32_t ByteReader::U32LE() {
    const uint32_t big = Take(4);
    // Reverses the byte order of the big-endian result: bytes 01 02 03 04 arrive as 0x01020304 and
    // leave as 0x04030201.
    return (big >> 24) | ((big >> 8) & 0xFF00) | ((big << 8) & 0xFF0000) | (big << 24);
}

Bytes ByteReader::Raw(size_t count) {
    if (!Fits(count)) Fail(at_, "the file ends here");
    Bytes raw(bytes_.begin() + static_cast<ptrdiff_t>(at_),
              bytes_.begin() + static_cast<ptrdiff_t>(at_ + count));
    at_ += count;
    return raw;
}

std::string ByteReader::Text(size_t count) {
    const Bytes raw = Raw(count);
    return std::string(raw.begin(), raw.end());
}

std::string ByteReader::Counted() {
    return Text(U8());
}

std::string ByteReader::Block(size_t width) {
    std::string text = Text(width);
    // The last byte never counts as text, and without a NUL find returns npos, so the size limit
    // wins: a 252-byte block gives at most 251 characters. The width must be at least 1.
    text.resize(std::min({text.size() - 1, text.find('\0')}));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

namespace {

bool IsResourceKind(uint32_t kind) {
    return kind == VEMO_FILE_LANGUAGE || kind == VEMO_FILE_TYPE || kind == VEMO_FILE_FPT;
}

}  // namespace

StoredFrame ReadHeaderFields(std::span<const uint8_t> bytes, uint32_t kind, HeaderFields& header) {
    ByteReader in(bytes);
    const std::string magic = in.Text(4);
    header.userSet = magic[0] == 'U';
    // An unexpected magic is kept rather than rejected. The comparison needs userSet from the line
    // before, as the expected magic depends on it.
    if (magic != KindMagic(kind, header.userSet)) header.magic = magic;
    header.versionText = in.Block(252);
    header.creatorText = in.Block(256);
    header.descriptionText = in.Block(256);
    header.infoByteA = in.U8();
    header.infoValueA = in.U24();
    header.infoByteB = in.U8();
    header.infoValueB = in.U24();
    header.dataVersionMajor = in.U16();
    header.stampYear = in.U16();
    header.stampMonth = in.U8();
    header.stampDay = in.U8();
    header.stampHour = in.U8();
    header.stampMinute = in.U8();
    header.stampSecond = in.U8();
    header.dataVersionMinor = in.U8();
    header.formatVersion = in.U8();
    header.formatRevision = in.U8();
    StoredFrame frame;
    // The width of this field depends on the format version, which must have been read by now; a
    // wrong choice would shift every later field by two bytes.
    frame.headerLength = HasLargeHeaderForm(kind, header.formatVersion) ? in.U32() : in.U16();
    in.U16();  // the header CRC, worked out again by the writer
    frame.dataStart = in.U32();
    frame.dataLength = in.U32();
    // Other kinds, the catalog among them, have no program ID or scope here, so their body starts
    // eleven bytes earlier than a reader of resource files would expect.
    if (IsResourceKind(kind)) {
        const Bytes id = in.Raw(8);
        std::copy(id.begin(), id.end(), header.programId.begin());
        header.scope = in.U8();
    }
    frame.bodyStart = in.At();
    return frame;
}

std::vector<uint32_t> ReadOffsetTable(ByteReader& in, size_t count, bool largeHeader) {
    // Checking before the reserve keeps a large stored count from allocating more than the file
    // can back.
    if (!in.Fits(count * 4)) ByteReader::Fail(in.At(), "the offset table runs past the end");
    std::vector<uint32_t> table;
    table.reserve(count);
    for (size_t i = 0; i < count; ++i) table.push_back(largeHeader ? in.U32() : in.U32LE());
    return table;
}

size_t NextStart(const std::set<uint32_t>& starts, uint32_t offset, size_t end) {
    // The search is strictly beyond offset: with starts 10 and 40, offset 10 gives 40, or end if
    // that is lower.
    const auto next = starts.upper_bound(offset);
    return next != starts.end() ? std::min<size_t>(*next, end) : end;
}

bool Unreadable(uint32_t offset, size_t fileSize) {
    return offset == 0 || offset >= fileSize;
}

std::optional<uint32_t> RecordPlaces::Place(uint32_t offset, size_t length) {
    if (offset == next_) {
        next_ += length;
        return std::nullopt;
    }
    // The expected place never moves back. With next_ at 100, a 20-byte record at 300 moves it to
    // 320; one at 50 after that is reported and leaves it at 320.
    next_ = std::max(next_, size_t{offset} + length);
    return offset;
}

}  // namespace vemo_writer
