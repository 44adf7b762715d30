/*
 * Collects a file body in a growing byte buffer and turns it into a finished file in one pass at
 * the end. Body writers append after zero-filled header room, and the region marks only record the
 * buffer size at the moment of the call, so they belong in file order. Build() works on a copy: it
 * writes the header, lays the patches over it, computes the CRCs from the lengths then stored, and
 * cuts the file last. The image itself stays unchanged, so it can be adjusted and built again.
 */
#include "writer/file_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "vemo32r.h"

namespace vemo_writer {

namespace {

// Serves appending and patching alike: an offset equal to the size appends, a larger one leaves
// zeros in the gap. Bytes are filled from the last to the first, so 0x0102 at width 2 gives 01 02,
// and bits above the width are dropped.
void StoreBigEndian(Bytes& bytes, size_t offset, uint32_t value, size_t width) {
    if (bytes.size() < offset + width) bytes.resize(offset + width, 0);
    for (size_t i = width; i-- > 0; value >>= 8) bytes[offset + i] = static_cast<uint8_t>(value);
}

void StoreLittleEndian(Bytes& bytes, size_t offset, uint32_t value) {
    if (bytes.size() < offset + 4) bytes.resize(offset + 4, 0);
    for (size_t i = 0; i < 4; ++i, value >>= 8) bytes[offset + i] = static_cast<uint8_t>(value);
}

// CRC over bytes first to end (exclusive) of the image, clipped to its size.
uint16_t CrcOfRange(const Bytes& bytes, uint64_t first, uint64_t end, uint16_t crc) {
    end = std::min<uint64_t>(end, bytes.size());
    // Without this, end - first would wrap for a range that starts past the clipped end. Returning
    // crc unchanged lets ranges be chained.
    if (first >= end) return crc;
    return Crc16Arc(std::span(bytes).subspan(first, end - first), crc);
}

// Decides both the room BodyStart() reserves and whether WriteHeaderFields() stores the nine bytes
// of program ID and scope; the two must agree, or the header would run into the body.
bool IsResourceKind(uint32_t kind) {
    return kind == VEMO_FILE_LANGUAGE || kind == VEMO_FILE_TYPE || kind == VEMO_FILE_FPT;
}

}  // namespace

ByteWriter& ByteWriter::U8(uint32_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
}

ByteWriter& ByteWriter::U16(uint32_t value) {
    StoreBigEndian(bytes_, bytes_.size(), value, 2);
    return *this;
}

ByteWriter& ByteWriter::U24(uint32_t value) {
    StoreBigEndian(bytes_, bytes_.size(), value, 3);
    return *this;
}

ByteWriter& ByteWriter::U32(uint32_t value) {
    StoreBigEndian(bytes_, bytes_.size(), value, 4);
    return *this;
}

ByteWriter& ByteWriter::U32LE(uint32_t value) {
    StoreLittleEndian(bytes_, bytes_.size(), value);
    return *this;
}

ByteWriter& ByteWriter::CountedText(std::string_view text) {
    // Checked before anything is appended, so the buffer is unchanged when this throws.
    if (text.size() > 255) throw std::invalid_argument("counted text longer than 255");
    U8(static_cast<uint32_t>(text.size()));
    return Raw(text);
}

ByteWriter& ByteWriter::FixedText(std::string_view text, size_t width) {
    if (width == 0) return *this;
    // At width 5, "AB" becomes A, B, two spaces and a NUL, while "ABCDEF" becomes ABCD and a NUL.
    // Width 0 has returned already because width - 1 would wrap.
    const size_t kept = std::min(text.size(), width - 1);
    Raw(text.substr(0, kept));
    Fill(width - 1 - kept, ' ');
    return U8(0);
}

ByteWriter& ByteWriter::Raw(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Raw(std::string_view bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Fill(size_t count, uint8_t value) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
}

void ByteWriter::PatchU8(size_t offset, uint32_t value) {
    StoreBigEndian(bytes_, offset, value, 1);
}

void ByteWriter::PatchU16(size_t offset, uint32_t value) {
    StoreBigEndian(bytes_, offset, value, 2);
}

void ByteWriter::PatchU24(size_t offset, uint32_t value) {
    StoreBigEndian(bytes_, offset, value, 3);
}

void ByteWriter::PatchU32(size_t offset, uint32_t value) {
    StoreBigEndian(bytes_, offset, value, 4);
}

void ByteWriter::PatchU32LE(size_t offset, uint32_t value) {
    StoreLittleEndian(bytes_, offset, value);
}

void ByteWriter::PatchRaw(size_t offset, std::span<const uint8_t> bytes) {
    // The copy below cannot extend the vector, so it must grow first. Growing may move the buffer,
    // so the source must not be a view into it.
    if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<ptrdiff_t>(offset));
}

uint16_t Crc16Arc(std::span<const uint8_t> bytes, uint16_t crc) {
    // Bit by bit, independent of the library's CRC methods.
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The low bit is tested before the shift drops it. Starting from crc 0, the single
            // byte 0x01 ends as 0xC0C1 after eight rounds.
            crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

bool HasLargeHeaderForm(uint32_t kind, uint8_t formatVersion) {
    return kind == VEMO_FILE_TYPE ? formatVersion >= 3 : formatVersion >= 2;
}

std::string KindMagic(uint32_t kind, bool userSet) {
    const std::string set = userSet ? "U" : "S";
    switch (kind) {
        case VEMO_FILE_CATALOG:
            return set + "CAT";
        case VEMO_FILE_LANGUAGE:
            return set + "RES";
        case VEMO_FILE_TYPE:
            return set + "TYP";
        case VEMO_FILE_FPT:
            return set + "FPT";
        default:
            // Still four characters, so the fields after the magic keep their offsets.
            return set + "???";
    }
}

FileImage::FileImage(uint32_t kind, uint8_t formatVersion) : kind_(kind) {
    // Must come before BodyStart(), which derives the header size from it. Room is reserved only
    // once, so a later change through Header() must not switch between the small and the large
    // form.
    header_.formatVersion = formatVersion;
    bytes_.Fill(BodyStart());
}

size_t FileImage::BodyStart() const {
    // A language file at version 2 starts its body at 802 + 9 = 811, a catalog at version 1 at
    // 800.
    return HeaderEnd() + (IsResourceKind(kind_) ? 9 : 0);
}

size_t FileImage::OffsetTable(std::span<const uint32_t> entries) {
    const size_t offset = ReserveOffsetTable(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        PatchOffsetEntry(offset, static_cast<uint32_t>(i + 1), entries[i]);
    }
    return offset;
}

size_t FileImage::ReserveOffsetTable(size_t count) {
    const size_t offset = bytes_.Size();
    bytes_.Fill(count * 4);
    return offset;
}

void FileImage::PatchOffsetEntry(size_t tableOffset, uint32_t entryNumber, uint32_t value) {
    // Entry 1 is the table's first four bytes and entry 3 starts 8 bytes in. Entry 0 is not valid:
    // it would land four bytes before the table.
    const size_t at = tableOffset + (size_t{entryNumber} - 1) * 4;
    if (LargeHeader()) {
        bytes_.PatchU32(at, value);
    } else {
        bytes_.PatchU32LE(at, value);
    }
}

void FileImage::EndHeaderRegion() {
    // Offsets patched into the tables later are still covered, since the header CRC is computed
    // only in Build().
    headerEnd_ = bytes_.Size();
}

void FileImage::BeginData() {
    // Taken before the CRC bytes are appended, so dataStart points at the CRC itself and the first
    // record lies at dataStart + 2.
    dataStart_ = bytes_.Size();
    bytes_.U16(0);
}

void FileImage::EndData() {
    // Bytes appended after this stay in the file but count neither in dataLength nor in the data
    // CRC.
    dataEnd_ = bytes_.Size();
}

FileImage& FileImage::CorruptHeaderCrc() {
    corruptHeaderCrc_ = true;
    return *this;
}

FileImage& FileImage::CorruptDataCrc() {
    corruptDataCrc_ = true;
    return *this;
}

FileImage& FileImage::StoreHeaderCrc(uint16_t crc) {
    storedHeaderCrc_ = crc;
    return *this;
}

FileImage& FileImage::StoreDataCrc(uint16_t crc) {
    storedDataCrc_ = crc;
    return *this;
}

FileImage& FileImage::OverrideHeaderLength(uint32_t value) {
    headerLengthOverride_ = value;
    return *this;
}

FileImage& FileImage::OverrideDataStart(uint32_t value) {
    dataStartOverride_ = value;
    return *this;
}

FileImage& FileImage::OverrideDataLength(uint32_t value) {
    dataLengthOverride_ = value;
    return *this;
}

FileImage& FileImage::PatchAfterHeader(size_t offset, std::span<const uint8_t> bytes) {
    patches_.push_back({offset, Bytes(bytes.begin(), bytes.end())});
    return *this;
}

FileImage& FileImage::TruncateTo(size_t size) {
    truncateTo_ = size;
    return *this;
}

void FileImage::WriteHeaderFields(ByteWriter& out, uint32_t headerLength, uint32_t dataStart,
                                  uint32_t dataLength) const {
    const HeaderFields& h = header_;
    ByteWriter fields;
    const std::string magic = h.magic.empty() ? KindMagic(kind_, h.userSet) : h.magic;
    // A longer magic is cut to four bytes, a shorter one filled up with zeros.
    fields.Raw(std::string_view(magic).substr(0, 4)).Fill(4 - std::min<size_t>(magic.size(), 4));
    fields.FixedText(h.versionText, 252).FixedText(h.creatorText, 256);
    fields.FixedText(h.descriptionText, 256);
    fields.U8(h.infoByteA).U24(h.infoValueA).U8(h.infoByteB).U24(h.infoValueB);
    fields.U16(h.dataVersionMajor).U16(h.stampYear).U8(h.stampMonth).U8(h.stampDay);
    fields.U8(h.stampHour).U8(h.stampMinute).U8(h.stampSecond).U8(h.dataVersionMinor);
    fields.U8(h.formatVersion).U8(h.formatRevision);
    // The magic and texts take 768 bytes and the numbers so far 20, which puts this field at
    // offset 788. Its width moves the CRC behind it to 790 or 792, as HeaderCrcOffset() expects.
    if (LargeHeader()) {
        fields.U32(headerLength);
    } else {
        fields.U16(headerLength);
    }
    fields.U16(0).U32(dataStart).U32(dataLength);
    if (IsResourceKind(kind_)) fields.Raw(h.programId).U8(h.scope);
    out.PatchRaw(0, fields.Data());
}

Bytes FileImage::Build() const {
    ByteWriter out = bytes_;
    const size_t size = out.Size();
    const uint32_t dataStart = dataStartOverride_.value_or(dataStart_.value_or(0));
    const size_t dataEnd = dataEnd_.value_or(size);
    // Measured from the marked start even if dataStart is overridden, and including the two CRC
    // bytes: marks at 900 and 1000 give 100. Without BeginData() both start and length are 0.
    const uint32_t dataLength =
        dataLengthOverride_.value_or(dataStart_ ? static_cast<uint32_t>(dataEnd - *dataStart_) : 0);
    const uint32_t headerLength = headerLengthOverride_.value_or(
        static_cast<uint32_t>(headerEnd_.value_or(dataStart_.value_or(size))));
    WriteHeaderFields(out, headerLength, dataStart, dataLength);
    // Applied in call order, so a later patch wins where two overlap. One that grows the file does
    // not change the lengths worked out above.
    for (const Patch& patch : patches_) out.PatchRaw(patch.offset, patch.bytes);
    WriteCrcs(out);
    Bytes& bytes = out.Data();
    // Cutting after the CRCs leaves them as computed for the whole file. A size beyond the end
    // changes nothing.
    if (truncateTo_ && *truncateTo_ < bytes.size()) bytes.resize(*truncateTo_);
    return bytes;
}

// Both CRCs over the regions the stored length fields describe.
void FileImage::WriteCrcs(ByteWriter& out) const {
    const Bytes& bytes = out.Data();
    const size_t crcField = HeaderCrcOffset();
    // Reads the lengths back from the image rather than taking them from Build(), so that patched
    // length fields count as well.
    const auto field = [&](size_t at, size_t width) {
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
        return value;
    };
    const uint32_t headerLength = LargeHeader() ? field(788, 4) : field(788, 2);
    const uint32_t dataStart = field(crcField + 2, 4);
    const uint32_t dataLength = field(crcField + 6, 4);
    // The CRC field must lie wholly inside the file, otherwise patching it would make the file
    // grow.
    if (dataStart != 0 && uint64_t{dataStart} + 2 <= bytes.size()) {
        // The sums are 64-bit so that a huge overridden length is clipped instead of wrapping. A
        // dataLength of 2 or less leaves an empty range and a CRC of 0.
        uint16_t crc =
            CrcOfRange(bytes, uint64_t{dataStart} + 2, uint64_t{dataStart} + dataLength, 0);
        if (corruptDataCrc_) crc ^= 0x5A5A;
        // Stored before the header CRC is computed, because a header length reaching past
        // dataStart covers these two bytes too. A CRC given as is wins over the corrupted one.
        out.PatchU16(dataStart, storedDataCrc_.value_or(crc));
    }
    // Runs in two parts around the CRC's own bytes: with the small form and a header length of
    // 850, over 0 to 789 and then 792 to 849.
    uint16_t crc = CrcOfRange(bytes, 0, std::min<uint64_t>(crcField, headerLength), 0);
    crc = CrcOfRange(bytes, crcField + 2, headerLength, crc);
    if (corruptHeaderCrc_) crc ^= 0xA5A5;
    out.PatchU16(crcField, storedHeaderCrc_.value_or(crc));
}

size_t PlaceRecord(ByteWriter& out, size_t start, std::optional<uint32_t> at) {
    if (!at || *at == start) return start;
    Bytes& bytes = out.Data();
    // Copied out first, since the resize below drops the record. A 20-byte record moved from 1000
    // to 1100 leaves zeros between and a size of 1120; one moved below start overwrites what is
    // there.
    const Bytes record(bytes.begin() + static_cast<ptrdiff_t>(start), bytes.end());
    bytes.resize(start);
    out.PatchRaw(*at, record);
    return *at;
}

bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out errors of buffered writes; a failed open also ends up
    // false here.
    return static_cast<bool>(file.flush());
}

Bytes ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // An empty file and one that cannot be opened both give an empty result.
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace vemo_writer
