/*
 * Reads, builds, writes and checks the binary header that starts a catalog or resource file,
 * together with the CRC over the header and the one over the data region. The form of the header,
 * small or large, follows from the record's kind and formatVersion, so those two must be set
 * before anything that depends on the form. Reading fills the record front to back and then
 * optionally verifies both CRCs. Writing takes two passes: WriteHeader puts down placeholders, and
 * FinishHeader patches length and CRC once the end of the header region is known. The CRC
 * functions move the shared file position and put it back.
 */
#include "container/header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "core/file_registry.h"
#include "fileio/codec.h"

namespace {

// The sum of what precedes the length field: 4 bytes of magic, 252 + 256 + 256 of text and 20 of
// numeric fields. The offset is the same in both forms, which differ from here on.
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
    // The magic is not NUL-terminated, so the view gets its size explicitly. A mismatch yields the
    // kind's own error, and userSet then keeps its old value.
    if (!IsMagicOf(facts, std::string_view(magic.data(), magic.size()))) return facts.wrongKind;
    record.userSet = magic[0] == 'U';
    return VEMO_OK;
}

VemoStatus ReadTextBlock(FileInfo& record, char* buffer, size_t block) {
    const VemoStatus status = CodecRead(record, buffer, static_cast<uint32_t>(block));
    // The buffer needs block + 1 bytes. The terminator goes in even when the read fails, so the
    // text stays bounded for string functions.
    buffer[block] = '\0';
    return status;
}

// The fields from offset 768 to 787, in file order.
VemoStatus ReadHeaderFields(FileInfo& record) {
    VemoStatus status = CodecReadU8(record, &record.infoByteA);
    if (status == VEMO_OK) status = CodecReadU24(record, &record.infoValueA);
    if (status == VEMO_OK) status = CodecReadU8(record, &record.infoByteB);
    if (status == VEMO_OK) status = CodecReadU24(record, &record.infoValueB);
    if (status == VEMO_OK) status = CodecReadU16(record, &record.dataVersionMajor);
    if (status == VEMO_OK) status = CodecReadU16(record, &record.stampYear);
    // The order of this list is the file order, one byte each from offset 780 to 787;
    // formatVersion sits at 786. After a failed read the remaining fields keep their old values.
    for (uint8_t* field : {&record.stampMonth, &record.stampDay, &record.stampHour,
                           &record.stampMinute, &record.stampSecond, &record.dataVersionMinor,
                           &record.formatVersion, &record.formatRevision}) {
        if (status == VEMO_OK) status = CodecReadU8(record, field);
    }
    return status;
}

// Has to mirror ReadHeaderFields field for field, since the layout exists only as the order of
// these calls.
VemoStatus WriteHeaderFields(FileInfo& record) {
    VemoStatus status = CodecWriteU8(record, record.infoByteA);
    if (status == VEMO_OK) status = CodecWriteU24(record, &record.infoValueA);
    if (status == VEMO_OK) status = CodecWriteU8(record, record.infoByteB);
    if (status == VEMO_OK) status = CodecWriteU24(record, &record.infoValueB);
    if (status == VEMO_OK) status = CodecWriteU16(record, &record.dataVersionMajor);
    if (status == VEMO_OK) status = CodecWriteU16(record, &record.stampYear);
    for (uint8_t field : {record.stampMonth, record.stampDay, record.stampHour, record.stampMinute,
                          record.stampSecond, record.dataVersionMinor, record.formatVersion,
                          record.formatRevision}) {
        if (status == VEMO_OK) status = CodecWriteU8(record, field);
    }
    return status;
}

VemoStatus ReadLengthAndRegions(FileInfo& record) {
    VemoStatus status = VEMO_OK;
    // Depends on formatVersion having been read already. The wrong form would shift the CRC and
    // both region fields by two bytes.
    if (HasLargeHeader(record)) {
        status = CodecReadU32(record, &record.headerLength);
    } else {
        uint16_t shortLength = 0;
        status = CodecReadU16(record, &shortLength);
        record.headerLength = shortLength;
    }
    if (status == VEMO_OK) status = CodecReadU16(record, &record.headerCrc);
    if (status == VEMO_OK) status = CodecReadU32(record, &record.dataStart);
    if (status == VEMO_OK) status = CodecReadU32(record, &record.dataLength);
    return status;
}

uint32_t HeaderCrcOffset(const FileInfo& record) {
    // The CRC follows the length field at 788, which takes four bytes in the large form and two in
    // the small one.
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
            // A failed allocation leaves large_ null instead of throwing, and the small buffer
            // takes over below. A range of 100,000 bytes that exceeds the window gets one piece of
            // exactly that size; a range of 1 MiB gets four pieces of 256 KiB.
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
    // An empty range succeeds and leaves the CRC as it was. HeaderCrc and DataCrc rely on this
    // when nothing follows their CRC field.
    if (first >= end) return VEMO_OK;
    if (end > record.window->length) return VEMO_ERR_SYSTEM;
    VemoStatus status = CodecSeek(record, static_cast<uint32_t>(first));
    CrcPieces pieces(end - first, record.window->capacity);
    for (uint64_t at = first; status == VEMO_OK && at < end;) {
        const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(pieces.Size(), end - at));
        status = CodecRead(record, pieces.Data(), count);
        // The running value goes back in with the next piece, so the caller can also join separate
        // ranges into one CRC.
        if (status == VEMO_OK) *crc = ContinueCrc(*crc, std::span(pieces.Data(), count));
        at += count;
    }
    return status;
}

// Runs body and puts the position back where it was.
template <typename Body>
VemoStatus KeepingPosition(FileInfo& record, Body&& body) {
    // A closed record has no window and is refused here, before body can use it.
    if (!record.window) return VEMO_ERR_SYSTEM;
    const uint32_t position = WindowTell(*record.window);
    const VemoStatus status = body();
    // Runs after a failed body too. The position is taken from the window rather than through
    // CodecTell, so the record's lastPosition is not involved.
    WindowSeek(*record.window, position);
    return status;
}

}  // namespace

bool SupportedFormatRange(uint32_t kind, uint8_t* lowest, uint8_t* highest) {
    const FileKindFacts* facts = BinaryFactsOf(kind);
    // Either output may be null. A kind without a binary header, the text format kind included,
    // reports 0 to 0 and false.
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
    VemoStatus status = CodecSeek(record, 0);
    if (status == VEMO_OK) status = CodecRead(record, magic.data(), 4);
    if (status != VEMO_OK) return status;
    status = CheckMagic(record, *facts, magic);
    if (status == VEMO_OK) status = ReadTextBlock(record, record.versionText.data(), kVersionBlock);
    if (status == VEMO_OK) status = ReadTextBlock(record, record.creatorText.data(), kTextBlock);
    if (status == VEMO_OK) {
        status = ReadTextBlock(record, record.descriptionText.data(), kTextBlock);
    }
    if (status == VEMO_OK) status = ReadHeaderFields(record);
    if (status != VEMO_OK) return status;
    // Must come before ReadLengthAndRegions, which picks the width of the length field by this
    // version. A type file of version 1, for example, is rejected here because its range is 2 to
    // 5.
    if (record.formatVersion < facts->lowestFormat || record.formatVersion > facts->highestFormat) {
        return VEMO_ERR_FORMAT_VERSION;
    }
    status = ReadLengthAndRegions(record);
    // The header CRC comes first because it covers dataStart and dataLength, which the data check
    // then uses to find its range. Both checks restore the position, so it stays just after the
    // fixed fields.
    if (status == VEMO_OK && verifyCrc) status = CheckHeaderCrc(record);
    if (status == VEMO_OK && verifyCrc) status = CheckDataCrc(record);
    return status;
}

VemoStatus InitHeader(FileInfo& record, uint8_t formatVersion) {
    auto blank = [](auto& text) {
        // The last byte of the block and the extra terminator byte become NUL, the rest spaces:
        // versionText with its 253 characters gets 251 spaces and two NULs.
        std::fill(text.begin(), text.end() - 2, ' ');
        text[text.size() - 2] = '\0';
        text[text.size() - 1] = '\0';
    };
    blank(record.versionText);
    blank(record.creatorText);
    blank(record.descriptionText);
    record.userSet = true;
    record.formatVersion = formatVersion;
    // These two flags make WriteHeader refuse the record until the header texts and the version
    // have been set.
    record.headerInfoPending = true;
    record.versionPending = true;
    record.headerDirty = true;
    // Needs formatVersion assigned above: a catalog of version 1 gets 800, one of version 2 gets
    // 802.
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
    status = CodecWrite(record, magic.data(), 4);
    if (status == VEMO_OK) {
        status = CodecWriteFixedText(record, record.versionText.data(), kVersionBlock);
    }
    if (status == VEMO_OK)
        status = CodecWriteFixedText(record, record.creatorText.data(), kTextBlock);
    if (status == VEMO_OK) {
        status = CodecWriteFixedText(record, record.descriptionText.data(), kTextBlock);
    }
    if (status == VEMO_OK) status = WriteHeaderFields(record);
    if (status != VEMO_OK) return status;
    if (HasLargeHeader(record)) {
        // Reserves the field at its final width, so that FinishHeader can overwrite it in place
        // without moving what follows.
        const uint32_t placeholder = kLargeHeaderLength;
        status = CodecWriteU32(record, &placeholder);
    } else {
        const uint16_t placeholder = kSmallHeaderLength;
        status = CodecWriteU16(record, &placeholder);
    }
    // The value has no effect on the result, since HeaderCrc leaves out these two bytes.
    const uint16_t crcPlaceholder = 0x1234;
    if (status == VEMO_OK) status = CodecWriteU16(record, &crcPlaceholder);
    // FinishHeader does not revisit the two region fields, so the record must hold their final
    // values before WriteHeader is called.
    if (status == VEMO_OK) status = CodecWriteU32(record, &record.dataStart);
    if (status == VEMO_OK) status = CodecWriteU32(record, &record.dataLength);
    return status;
}

VemoStatus FinishHeader(FileInfo& record) {
    VemoStatus status = CodecTell(record);
    if (status != VEMO_OK) return status;
    // CodecTell delivers the position through lastPosition. It is the end of the header region,
    // including whatever the caller wrote after the fixed fields.
    record.headerLength = record.lastPosition;
    status = CodecSeek(record, kHeaderLengthOffset);
    if (status != VEMO_OK) return status;
    if (HasLargeHeader(record)) {
        // The length lies inside the range of the CRC, so it has to be in the file before the CRC
        // is computed.
        status = CodecWriteU32(record, &record.headerLength);
    } else if (record.headerLength > 0xFFFF) {
        return VEMO_ERR_INTERNAL;
    } else {
        const uint16_t shortLength = static_cast<uint16_t>(record.headerLength);
        status = CodecWriteU16(record, &shortLength);
    }
    // The length write ended exactly at the CRC field, 790 or 792, and HeaderCrc restores that
    // position. The CRC write after it therefore needs no seek.
    if (status == VEMO_OK) status = HeaderCrc(record, &record.headerCrc);
    if (status == VEMO_OK) status = CodecWriteU16(record, &record.headerCrc);
    if (status == VEMO_OK) status = CodecSeek(record, record.headerLength);
    return status;
}

VemoStatus HeaderCrc(FileInfo& record, uint16_t* crc) {
    return KeepingPosition(record, [&] {
        // The CRC cannot cover its own two bytes, so the header is taken in two ranges. A small
        // header of length 1000 covers bytes 0 to 789 and 792 to 999. The minimum keeps the first
        // range within a header that claims to be shorter than that.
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
        // Added in 64 bits so that a large start and length cannot wrap: 0xFFFFFFF0 + 0x20 gives
        // 0x100000010, not 0x10, and ContinueFileCrc can compare it with the file length.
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
    return KeepingPosition(record, [&] {
        // Storing the CRC does not invalidate it, because DataCrc excludes this field.
        VemoStatus written = CodecSeek(record, record.dataStart);
        if (written == VEMO_OK) written = CodecWriteU16(record, &crc);
        return written;
    });
}

VemoStatus CheckHeaderCrc(FileInfo& record) {
    uint16_t crc = 0;
    const VemoStatus status = HeaderCrc(record, &crc);
    if (status != VEMO_OK) return status;
    // Compares with the value held in the record, so ReadLengthAndRegions or FinishHeader must
    // have set headerCrc before.
    return crc == record.headerCrc ? VEMO_OK : VEMO_ERR_CRC;
}

VemoStatus CheckDataCrc(FileInfo& record) {
    // Without a data region, or with one no longer than the CRC field itself, there is nothing to
    // verify and the check passes.
    if (record.dataStart == 0 || record.dataLength <= 2) return VEMO_OK;
    uint16_t stored = 0;
    const VemoStatus status = KeepingPosition(record, [&] {
        VemoStatus read = CodecSeek(record, record.dataStart);
        if (read == VEMO_OK) read = CodecReadU16(record, &stored);
        return read;
    });
    if (status != VEMO_OK) return status;
    uint16_t crc = 0;
    const VemoStatus computed = DataCrc(record, &crc);
    if (computed != VEMO_OK) return computed;
    return crc == stored ? VEMO_OK : VEMO_ERR_CRC;
}
