#include "container/header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "core/file_registry.h"
#include "fileio/codec.h"
#include "fileio/field_reader.h"
#include "fileio/field_writer.h"

namespace {

constexpr uint32_t kHeaderLengthOffset = 788;
constexpr uint16_t kSmallHeaderLength = 800;  // the fixed fields of the small form
constexpr uint32_t kLargeHeaderLength = 802;  // and of the large form
constexpr size_t kVersionBlock = 252;
constexpr size_t kTextBlock = 256;
constexpr uint32_t kCrcPiece = 2048;
constexpr uint32_t kCrcLargePiece = 256 * 1024;

// Checks the magic against the kind's and sets userSet.
VemoStatus CheckMagic(FileInfo& record, const FileKindFacts& facts,
                      const std::array<char, 4>& magic) {
    if (!IsMagicOf(facts, std::string_view(magic.data(), magic.size()))) return facts.wrongKind;
    record.userSet = magic[0] == 'U';
    return VEMO_OK;
}

VemoStatus ReadTextBlock(FileInfo& record, char* buffer, size_t block) {
    const VemoStatus status = CodecRead(record, buffer, static_cast<uint32_t>(block));
    buffer[block] = '\0';
    return status;
}

// The fields from offset 768 to 787, in file order.
FieldReader& ReadHeaderFields(FieldReader& in, FileInfo& record) {
    in.U8(&record.infoByteA).U24(&record.infoValueA).U8(&record.infoByteB);
    in.U24(&record.infoValueB).U16(&record.dataVersionMajor).U16(&record.stampYear);
    for (uint8_t* field : {&record.stampMonth, &record.stampDay, &record.stampHour,
                           &record.stampMinute, &record.stampSecond, &record.dataVersionMinor,
                           &record.formatVersion, &record.formatRevision}) {
        in.U8(field);
    }
    return in;
}

FieldWriter& WriteHeaderFields(FieldWriter& out, const FileInfo& record) {
    out.U8(record.infoByteA).U24(record.infoValueA).U8(record.infoByteB);
    out.U24(record.infoValueB).U16(record.dataVersionMajor).U16(record.stampYear);
    for (uint8_t field : {record.stampMonth, record.stampDay, record.stampHour, record.stampMinute,
                          record.stampSecond, record.dataVersionMinor, record.formatVersion,
                          record.formatRevision}) {
        out.U8(field);
    }
    return out;
}

// The header length (32 bits in the large header, 16 in the small one), the header CRC and
// where the data region lies.
FieldReader& ReadLengthAndRegions(FieldReader& in, FileInfo& record) {
    if (HasLargeHeader(record)) {
        in.U32(&record.headerLength);
    } else {
        uint16_t shortLength = 0;
        in.U16(&shortLength);
        record.headerLength = shortLength;
    }
    return in.U16(&record.headerCrc).U32(&record.dataStart).U32(&record.dataLength);
}

uint32_t HeaderCrcOffset(const FileInfo& record) {
    return HasLargeHeader(record) ? 792 : 790;
}

// The buffer the file's bytes pass through on their way to the CRC: a range longer than the
// window is read straight from the file in large pieces, few system calls for a whole file;
// a short range, or a long one when memory is short, passes through the window in small ones.
class CrcPieces {
  public:
    CrcPieces(uint64_t range, uint32_t windowCapacity) {
        if (range > windowCapacity) {
            size_ = static_cast<uint32_t>(std::min<uint64_t>(range, kCrcLargePiece));
            large_.reset(new (std::nothrow) uint8_t[size_]);
        }
        if (!large_) size_ = std::min<uint32_t>(kCrcPiece, windowCapacity);
    }
    uint8_t* Data() { return large_ ? large_.get() : small_.data(); }
    uint32_t Size() const { return size_; }

  private:
    std::unique_ptr<uint8_t[]> large_;
    std::array<uint8_t, kCrcPiece> small_;  // written before every read of it
    uint32_t size_ = 0;
};

// Continues the CRC over the file bytes first to end (exclusive). A range that runs past the
// end of the file fails before anything is read.
VemoStatus ContinueFileCrc(FileInfo& record, uint64_t first, uint64_t end, uint16_t* crc) {
    if (first >= end) return VEMO_OK;
    if (end > record.window->length) return VEMO_ERR_SYSTEM;
    VemoStatus status = CodecSeek(record, static_cast<uint32_t>(first));
    CrcPieces pieces(end - first, record.window->capacity);
    for (uint64_t at = first; status == VEMO_OK && at < end;) {
        const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(pieces.Size(), end - at));
        status = CodecRead(record, pieces.Data(), count);
        if (status == VEMO_OK) *crc = ContinueCrc(*crc, std::span(pieces.Data(), count));
        at += count;
    }
    return status;
}

// Runs body and puts the position back where it was.
template <typename Body>
VemoStatus KeepingPosition(FileInfo& record, Body&& body) {
    if (!record.window) return VEMO_ERR_SYSTEM;
    const uint32_t position = WindowTell(*record.window);
    const VemoStatus status = body();
    WindowSeek(*record.window, position);
    return status;
}

}  // namespace

bool SupportedFormatRange(uint32_t kind, uint8_t* lowest, uint8_t* highest) {
    const FileKindFacts* facts = BinaryFactsOf(kind);
    if (lowest != nullptr) *lowest = facts != nullptr ? facts->lowestFormat : 0;
    if (highest != nullptr) *highest = facts != nullptr ? facts->highestFormat : 0;
    return facts != nullptr;
}

uint32_t FixedHeaderLength(const FileInfo& record) {
    return HasLargeHeader(record) ? kLargeHeaderLength : kSmallHeaderLength;
}

VemoStatus ReadHeader(FileInfo& record, bool verifyCrc) {
    const FileKindFacts* facts = BinaryFactsOf(record.kind);
    if (facts == nullptr) return VEMO_ERR_FILE_TYPE;
    std::array<char, 4> magic{};
    FieldReader in(record);
    if (in.Seek(0).Bytes(magic.data(), 4).status() != VEMO_OK) return in.status();
    in.Then([&] { return CheckMagic(record, *facts, magic); });
    in.Then([&] { return ReadTextBlock(record, record.versionText.data(), kVersionBlock); });
    in.Then([&] { return ReadTextBlock(record, record.creatorText.data(), kTextBlock); });
    in.Then([&] { return ReadTextBlock(record, record.descriptionText.data(), kTextBlock); });
    if (ReadHeaderFields(in, record).status() != VEMO_OK) return in.status();
    if (record.formatVersion < facts->lowestFormat || record.formatVersion > facts->highestFormat) {
        return VEMO_ERR_FORMAT_VERSION;
    }
    ReadLengthAndRegions(in, record);
    if (verifyCrc) {
        in.Then([&] { return CheckHeaderCrc(record); }).Then([&] { return CheckDataCrc(record); });
    }
    return in.status();
}

VemoStatus InitHeader(FileInfo& record, uint8_t formatVersion) {
    auto blank = [](auto& text) {
        std::fill(text.begin(), text.end() - 2, ' ');
        text[text.size() - 2] = '\0';
        text[text.size() - 1] = '\0';
    };
    blank(record.versionText);
    blank(record.creatorText);
    blank(record.descriptionText);
    record.userSet = true;
    record.formatVersion = formatVersion;
    record.headerInfoPending = true;
    record.versionPending = true;
    record.headerDirty = true;
    record.headerLength = FixedHeaderLength(record);
    return VEMO_OK;
}

VemoStatus WriteHeader(FileInfo& record) {
    if (record.headerInfoPending || record.versionPending) return VEMO_ERR_INCOMPLETE;
    VemoStatus status = CodecSeek(record, 0);
    if (status != VEMO_OK) return status;
    const FileKindFacts* facts = BinaryFactsOf(record.kind);
    if (facts == nullptr || !facts->headerWritten) return VEMO_ERR_INTERNAL;
    const std::array<char, 4> magic = {record.userSet ? 'U' : 'S', facts->magic[0], facts->magic[1],
                                       facts->magic[2]};
    FieldWriter out(record);
    out.Bytes(magic.data(), 4);
    out.FixedText(record.versionText.data(), kVersionBlock);
    out.FixedText(record.creatorText.data(), kTextBlock);
    out.FixedText(record.descriptionText.data(), kTextBlock);
    WriteHeaderFields(out, record);
    // The header length and CRC hold their places until FinishHeader knows them.
    if (HasLargeHeader(record)) {
        out.U32(kLargeHeaderLength);
    } else {
        out.U16(kSmallHeaderLength);
    }
    return out.U16(0x1234).U32(record.dataStart).U32(record.dataLength).status();
}

VemoStatus FinishHeader(FileInfo& record) {
    VemoStatus status = CodecTell(record);
    if (status != VEMO_OK) return status;
    record.headerLength = record.lastPosition;
    status = CodecSeek(record, kHeaderLengthOffset);
    if (status != VEMO_OK) return status;
    if (!HasLargeHeader(record) && record.headerLength > 0xFFFF) return VEMO_ERR_INTERNAL;
    FieldWriter out(record);
    if (HasLargeHeader(record)) {
        out.U32(record.headerLength);
    } else {
        out.U16(static_cast<uint16_t>(record.headerLength));
    }
    out.Then([&] { return HeaderCrc(record, &record.headerCrc); });
    return out.U16(record.headerCrc).Seek(record.headerLength).status();
}

VemoStatus HeaderCrc(FileInfo& record, uint16_t* crc) {
    return KeepingPosition(record, [&] {
        const uint32_t crcField = HeaderCrcOffset(record);
        uint16_t value = 0;
        VemoStatus status =
            ContinueFileCrc(record, 0, std::min(crcField, record.headerLength), &value);
        if (status == VEMO_OK) {
            status = ContinueFileCrc(record, crcField + 2, record.headerLength, &value);
        }
        if (status == VEMO_OK) *crc = value;
        return status;
    });
}

VemoStatus DataCrc(FileInfo& record, uint16_t* crc) {
    return KeepingPosition(record, [&] {
        const uint64_t end = uint64_t{record.dataStart} + record.dataLength;
        uint16_t value = 0;
        const VemoStatus status =
            ContinueFileCrc(record, uint64_t{record.dataStart} + 2, end, &value);
        if (status == VEMO_OK) *crc = value;
        return status;
    });
}

VemoStatus WriteDataCrc(FileInfo& record) {
    if (record.dataStart == 0 || record.dataLength == 0) return VEMO_ERR_INTERNAL;
    uint16_t crc = 0;
    VemoStatus status = DataCrc(record, &crc);
    if (status != VEMO_OK) return status;
    return KeepingPosition(
        record, [&] { return FieldWriter(record).Seek(record.dataStart).U16(crc).status(); });
}

VemoStatus CheckHeaderCrc(FileInfo& record) {
    uint16_t crc = 0;
    const VemoStatus status = HeaderCrc(record, &crc);
    if (status != VEMO_OK) return status;
    return crc == record.headerCrc ? VEMO_OK : VEMO_ERR_CRC;
}

VemoStatus CheckDataCrc(FileInfo& record) {
    if (record.dataStart == 0 || record.dataLength <= 2) return VEMO_OK;
    uint16_t stored = 0;
    const VemoStatus status = KeepingPosition(
        record, [&] { return FieldReader(record).Seek(record.dataStart).U16(&stored).status(); });
    if (status != VEMO_OK) return status;
    uint16_t crc = 0;
    const VemoStatus computed = DataCrc(record, &crc);
    if (computed != VEMO_OK) return computed;
    return crc == stored ? VEMO_OK : VEMO_ERR_CRC;
}
