// The resource writer: builds the binary files the library reads, byte by byte, from a
// description. `vemo build` makes resource files with it, and the tests make every fixture with
// it at run time. It depends on nothing of the library but the constants of vemo32r.h, so it
// checks the readers independently.
//
// Layers:
// - ByteWriter: appends big-endian integers (and a little-endian 32-bit one), counted texts,
//   fixed text blocks and raw bytes, and patches them at any offset afterwards.
// - FileImage: one whole file of a kind (catalog, language, type or FPT file) at a format
//   version. It starts with room for the common header (800 or 802 bytes, by the same rule as
//   the library: large header from format version 3 for type files, from 2 for the others) and,
//   for the resource kinds, the program ID and scope. A kind's body writer appends its bytes to
//   Out() after that, marks where the header region ends and where the data region begins
//   (the data region starts with its two CRC bytes) and may end, writes offset tables in the
//   byte order of the header form, and patches entries once it knows the offsets. Build() then
//   writes the header fields from Header(), fills in headerLength, dataStart and dataLength,
//   and computes the data CRC and then the header CRC. Switches damage the result on purpose:
//   a wrong CRC, any length field overridden, the file cut short.
// - WriteFileBytes, ReadFileBytes: whole files in and out.
//
// Each kind's body writer lives in its own file (type_file_writer, fpt_writer, language_writer,
// catalog_writer) and only uses the public interface below, for example:
//
//     FileImage image(VEMO_FILE_TYPE, 3);
//     image.Header().dataVersionMajor = 3;
//     ByteWriter& out = image.Out();
//     out.U16(nvtCount);                       // the kind's own counts ...
//     size_t table = image.ReserveOffsetTable(nvtCount);
//     image.EndHeaderRegion();
//     image.BeginData();                       // dataStart here, two CRC bytes reserved
//     image.PatchOffsetEntry(table, 1, static_cast<uint32_t>(out.Size()));
//     out.U16(recordLength) ...                // the records
//     WriteFileBytes(dir.File("test.typ"), image.Build());
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vemo_writer {

using Bytes = std::vector<uint8_t>;

// Appends fields to a growing byte image; Size() is the offset of the next byte.
class ByteWriter {
  public:
    ByteWriter& U8(uint32_t value);
    ByteWriter& U16(uint32_t value);  // big-endian, low 16 bits
    ByteWriter& U24(uint32_t value);  // big-endian, low 24 bits
    ByteWriter& U32(uint32_t value);  // big-endian
    ByteWriter& U32LE(uint32_t value);
    ByteWriter& CountedText(std::string_view text);  // length byte, then the characters
    // A block of width bytes: the text cut to width - 1 characters, spaces, a NUL last.
    ByteWriter& FixedText(std::string_view text, size_t width);
    ByteWriter& Raw(std::span<const uint8_t> bytes);
    ByteWriter& Raw(std::string_view bytes);
    ByteWriter& Fill(size_t count, uint8_t value = 0);

    // Overwrite bytes already written (the image grows if the patch runs past its end).
    void PatchU8(size_t offset, uint32_t value);
    void PatchU16(size_t offset, uint32_t value);
    void PatchU24(size_t offset, uint32_t value);
    void PatchU32(size_t offset, uint32_t value);
    void PatchU32LE(size_t offset, uint32_t value);
    void PatchRaw(size_t offset, std::span<const uint8_t> bytes);

    size_t Size() const { return bytes_.size(); }
    const Bytes& Data() const { return bytes_; }
    Bytes& Data() { return bytes_; }

  private:
    Bytes bytes_;
};

// CRC-16/ARC (reflected polynomial 0xA001, initial value crc, no final exclusive-or).
uint16_t Crc16Arc(std::span<const uint8_t> bytes, uint16_t crc = 0);

// The header form of a kind at a format version.
bool HasLargeHeaderForm(uint32_t kind, uint8_t formatVersion);

// The magic of a kind: "SCAT", or "S"/"U" followed by "RES", "TYP" or "FPT".
std::string KindMagic(uint32_t kind, bool userSet);

// Every field of the common header, plus the program ID and scope of the resource kinds.
struct HeaderFields {
    std::string magic;  // 4 bytes; empty means KindMagic(kind, userSet)
    bool userSet = false;
    std::string versionText;  // each written as a fixed text block of 252, 256, 256 bytes
    std::string creatorText;
    std::string descriptionText;
    uint8_t infoByteA = 0;
    uint32_t infoValueA = 0;  // 24-bit
    uint8_t infoByteB = 0;
    uint32_t infoValueB = 0;  // 24-bit
    uint16_t dataVersionMajor = 1;
    uint16_t stampYear = 2024;
    uint8_t stampMonth = 1;
    uint8_t stampDay = 1;
    uint8_t stampHour = 0;
    uint8_t stampMinute = 0;
    uint8_t stampSecond = 0;
    uint8_t dataVersionMinor = 0;
    uint8_t formatVersion = 0;  // set by the FileImage constructor
    uint8_t formatRevision = 0;
    std::array<uint8_t, 8> programId{};  // resource kinds only
    uint8_t scope = 0;                   // resource kinds only
};

// Copies the header fields that a kind's file record keeps a copy of (the format version and
// user set always, the scope and program ID where the record has them) from the header.
template <typename FileRecord>
void CopyHeaderIdentity(const HeaderFields& header, FileRecord& file) {
    file.formatVersion = header.formatVersion;
    file.userSet = header.userSet;
    if constexpr (requires { file.scope; }) file.scope = header.scope;
    if constexpr (requires { file.programId; }) file.programId = header.programId;
}

class FileImage {
  public:
    // Kinds 2 to 4 get the program ID and scope after the header; any other kind none.
    FileImage(uint32_t kind, uint8_t formatVersion);

    uint32_t Kind() const { return kind_; }
    bool LargeHeader() const { return HasLargeHeaderForm(kind_, header_.formatVersion); }
    HeaderFields& Header() { return header_; }
    ByteWriter& Out() { return bytes_; }

    // Offset of the header CRC field (790 small, 792 large) and the end of the common header.
    size_t HeaderCrcOffset() const { return LargeHeader() ? 792 : 790; }
    size_t HeaderEnd() const { return LargeHeader() ? 802 : 800; }
    // Where a body writer starts: after the header and, for resource kinds, program ID and scope.
    size_t BodyStart() const;

    // Offset tables in the byte order of the header form (big-endian with the large header,
    // least significant byte first with the small one). Entries are numbered from 1.
    size_t OffsetTable(std::span<const uint32_t> entries);  // appends; returns its offset
    size_t ReserveOffsetTable(size_t count);                // appends zeros; returns its offset
    void PatchOffsetEntry(size_t tableOffset, uint32_t entryNumber, uint32_t value);

    // The header region ends here (default: where the data region begins, else the end).
    void EndHeaderRegion();
    // The data region begins here: dataStart, then its two CRC bytes are appended.
    void BeginData();
    // The data region ends here (default: at the end of the image).
    void EndData();

    // Damage on purpose. Overridden fields are stored as given, and both CRCs are computed
    // over the regions the stored fields describe (clipped to the image; also when a patch
    // replaced a length field), so an override that stays inside the file still leaves correct
    // CRCs unless a CRC is corrupted or stored as given as well.
    FileImage& CorruptHeaderCrc();
    FileImage& CorruptDataCrc();
    FileImage& StoreHeaderCrc(uint16_t crc);  // stored as given in place of the one worked out
    FileImage& StoreDataCrc(uint16_t crc);
    FileImage& OverrideHeaderLength(uint32_t value);
    FileImage& OverrideDataStart(uint32_t value);
    FileImage& OverrideDataLength(uint32_t value);
    // Bytes that replace what Build() writes, applied after the header and before the CRCs.
    FileImage& PatchAfterHeader(size_t offset, std::span<const uint8_t> bytes);
    FileImage& TruncateTo(size_t size);  // cut the finished file to size bytes

    Bytes Build() const;

  private:
    struct Patch {
        size_t offset;
        Bytes bytes;
    };
    void WriteHeaderFields(ByteWriter& out, uint32_t headerLength, uint32_t dataStart,
                           uint32_t dataLength) const;
    void WriteCrcs(ByteWriter& out) const;

    uint32_t kind_;
    HeaderFields header_;
    ByteWriter bytes_;
    std::optional<size_t> headerEnd_;
    std::optional<size_t> dataStart_;
    std::optional<size_t> dataEnd_;
    std::optional<uint32_t> headerLengthOverride_;
    std::optional<uint32_t> dataStartOverride_;
    std::optional<uint32_t> dataLengthOverride_;
    bool corruptHeaderCrc_ = false;
    bool corruptDataCrc_ = false;
    std::optional<uint16_t> storedHeaderCrc_;
    std::optional<uint16_t> storedDataCrc_;
    std::vector<Patch> patches_;
    std::optional<size_t> truncateTo_;
};

// Moves the record written from `start` to the end of out to `at`, when given, and returns
// where it now starts. The next record follows the highest one written so far.
size_t PlaceRecord(ByteWriter& out, size_t start, std::optional<uint32_t> at);

// Writes the bytes as the whole file (created or replaced); false on failure.
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);
// The whole file, or nothing when it cannot be read.
Bytes ReadFileBytes(const std::string& path);

}  // namespace vemo_writer
