/*
 * Moves typed fields between memory and a record's window, turning short transfers into statuses:
 * VEMO_ERR_SYSTEM for reads, VEMO_ERR_WRITE for writes. Integer and text operations go through
 * CodecRead and CodecWrite, which advance the window position, so the order of calls defines the
 * file layout. On top of these sit offset tables and length-framed records, whose routines also
 * keep the record's data start, length and dirty flags in step. CodecTell must run before a step
 * that relies on lastPosition, because reading and writing do not update it.
 */
#include "fileio/codec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Big-endian integers of 1 to 4 bytes.
uint32_t DecodeBigEndian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

void EncodeBigEndian(uint32_t value, uint8_t* bytes, size_t count) {
    // Fills from the last byte backwards, so 0x1234 in two bytes becomes 12 34, and bits beyond
    // count bytes are dropped.
    for (size_t i = count; i-- > 0; value >>= 8) bytes[i] = static_cast<uint8_t>(value);
}

uint32_t DecodeLittleEndian(const uint8_t* bytes) {
    // The bytes are widened before shifting, since a promoted int shifted by 24 could run into its
    // sign bit.
    return bytes[0] | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
           (uint32_t{bytes[3]} << 24);
}

void EncodeLittleEndian(uint32_t value, uint8_t* bytes) {
    for (size_t i = 0; i < 4; ++i, value >>= 8) bytes[i] = static_cast<uint8_t>(value);
}

VemoStatus ReadBigEndian(FileInfo& record, uint32_t* value, size_t count) {
    if (value == nullptr) return VEMO_ERR_PARAMETER;
    // Four bytes is the largest count the callers may ask for. The output is set only after a
    // complete read.
    std::array<uint8_t, 4> bytes{};
    const VemoStatus status = CodecRead(record, bytes.data(), static_cast<uint32_t>(count));
    if (status != VEMO_OK) return status;
    *value = DecodeBigEndian(bytes.data(), count);
    return VEMO_OK;
}

VemoStatus WriteBigEndian(FileInfo& record, uint32_t value, size_t count) {
    std::array<uint8_t, 4> bytes{};
    EncodeBigEndian(value, bytes.data(), count);
    return CodecWrite(record, bytes.data(), static_cast<uint32_t>(count));
}

// The bytes from the position to the logical end of the file.
uint64_t BytesLeft(const FileInfo& record) {
    const WindowFile& window = *record.window;
    // A position beyond the end gives 0 instead of wrapping to a huge remainder.
    return window.position < window.length ? window.length - window.position : 0;
}

}  // namespace

FileInfo::FileInfo() = default;
FileInfo::~FileInfo() = default;  // closes a window the record still holds

VemoStatus CodecSeek(FileInfo& record, uint32_t offset) {
    if (!record.window) return VEMO_ERR_SYSTEM;
    WindowSeek(*record.window, offset);
    return record.window->error != 0 ? VEMO_ERR_SYSTEM : VEMO_OK;
}

VemoStatus CodecTell(FileInfo& record) {
    if (!record.window) return VEMO_ERR_SYSTEM;
    record.lastPosition = WindowTell(*record.window);
    return VEMO_OK;
}

VemoStatus CodecRead(FileInfo& record, void* data, uint32_t count) {
    if (data == nullptr) return VEMO_ERR_PARAMETER;
    // An empty read succeeds even without a window, but a null data pointer is refused first.
    if (count == 0) return VEMO_OK;
    if (!record.window) return VEMO_ERR_SYSTEM;
    return WindowRead(*record.window, data, count) == count ? VEMO_OK : VEMO_ERR_SYSTEM;
}

VemoStatus CodecReadU8(FileInfo& record, uint8_t* value) {
    if (value == nullptr) return VEMO_ERR_PARAMETER;
    return CodecRead(record, value, 1);
}

VemoStatus CodecReadU16(FileInfo& record, uint16_t* value) {
    if (value == nullptr) return VEMO_ERR_PARAMETER;
    uint32_t wide = 0;
    const VemoStatus status = ReadBigEndian(record, &wide, 2);
    if (status == VEMO_OK) *value = static_cast<uint16_t>(wide);
    return status;
}

VemoStatus CodecReadU24(FileInfo& record, uint32_t* value) {
    return ReadBigEndian(record, value, 3);
}

VemoStatus CodecReadU32(FileInfo& record, uint32_t* value) {
    return ReadBigEndian(record, value, 4);
}

VemoStatus CodecReadReversed(FileInfo& record, void* data, uint32_t count) {
    if (data == nullptr || count == 0) return VEMO_ERR_PARAMETER;
    // Read in place and reverse: the same result as through a copy, with no allocation that
    // a damaged count could inflate.
    const VemoStatus status = CodecRead(record, data, count);
    if (status != VEMO_OK) return status;
    // Bytes 01 02 03 in the file end up as 03 02 01 in memory. After a failed read the buffer may
    // hold part of the data in file order.
    std::reverse(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + count);
    return VEMO_OK;
}

VemoStatus CodecReadText(FileInfo& record, std::string* text) {
    if (text == nullptr) return VEMO_ERR_PARAMETER;
    uint8_t length = 0;
    VemoStatus status = CodecReadU8(record, &length);
    if (status != VEMO_OK) return status;
    // The string is sized first and filled in place, so a failed read leaves it with the new
    // length and not its old content. The length byte limits it to 255 characters.
    text->assign(length, '\0');
    return CodecRead(record, text->data(), length);
}

VemoStatus ReadOffsetTable(FileInfo& record, uint32_t reserveCount, uint32_t count,
                           OffsetTable* table) {
    if (reserveCount == 0 && count == 0) return VEMO_OK;
    if (table == nullptr || !table->empty()) return VEMO_ERR_INTERNAL;
    // The product is taken in 64 bits, because a count of 0x40000000 times 4 would wrap to 0 in 32
    // bits and pass the check.
    if (!record.window || uint64_t{count} * 4 > BytesLeft(record)) return VEMO_ERR_SYSTEM;
    std::vector<uint8_t> bytes(size_t{count} * 4);
    if (count > 0) {
        const VemoStatus status =
            CodecRead(record, bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (status != VEMO_OK) return status;
    }
    // The header form decides the byte order of the entries, unlike the other integers, which are
    // big-endian throughout. WriteOffsetTable makes the same choice, and the two must stay in
    // agreement.
    const bool bigEndian = HasLargeHeader(record);
    // With reserveCount 10 and count 3 there are 11 slots: the entries fill 1 to 3, and slots 4 to
    // 10 stay 0 as room for additions.
    OffsetTable entries(size_t{std::max(reserveCount, count)} + 1, 0);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes.data() + size_t{i} * 4;
        entries[i + 1] = bigEndian ? DecodeBigEndian(entry, 4) : DecodeLittleEndian(entry);
    }
    *table = std::move(entries);
    return VEMO_OK;
}

VemoStatus CodecWrite(FileInfo& record, const void* data, uint32_t count) {
    if (data == nullptr) return VEMO_ERR_PARAMETER;
    if (count == 0) return VEMO_OK;
    if (!record.window) return VEMO_ERR_WRITE;
    return WindowWrite(*record.window, data, count) == count ? VEMO_OK : VEMO_ERR_WRITE;
}

VemoStatus CodecWriteU8(FileInfo& record, uint8_t value) {
    return CodecWrite(record, &value, 1);
}

VemoStatus CodecWriteU16(FileInfo& record, const uint16_t* value) {
    if (value == nullptr) return VEMO_ERR_PARAMETER;
    return WriteBigEndian(record, *value, 2);
}

VemoStatus CodecWriteU24(FileInfo& record, const uint32_t* value) {
    if (value == nullptr) return VEMO_ERR_PARAMETER;
    return WriteBigEndian(record, *value & 0xFFFFFF, 3);
}

VemoStatus CodecWriteU32(FileInfo& record, const uint32_t* value) {
    if (value == nullptr) return VEMO_ERR_PARAMETER;
    return WriteBigEndian(record, *value, 4);
}

VemoStatus CodecWriteText(FileInfo& record, const char* text, uint8_t length) {
    if (text == nullptr) return VEMO_ERR_PARAMETER;
    const VemoStatus status = CodecWriteU8(record, length);
    // An empty text is complete after its length byte.
    if (status != VEMO_OK || length == 0) return status;
    return CodecWrite(record, text, length);
}

VemoStatus CodecWriteFixedText(FileInfo& record, const char* text, uint16_t width) {
    if (text == nullptr) return VEMO_ERR_PARAMETER;
    const size_t length = std::strlen(text);
    // Width 0 means no block: the text is written at its own length, followed by its NUL.
    if (width == 0) return CodecWrite(record, text, static_cast<uint32_t>(length + 1));
    std::string block(width, ' ');
    // The last byte is kept for the NUL. In width 8, "AB" becomes AB, five spaces and a NUL; in
    // width 4, "ABCDEF" is cut to ABC and a NUL.
    std::memcpy(block.data(), text, std::min<size_t>(length, width - 1u));
    block[width - 1u] = '\0';
    return CodecWrite(record, block.data(), width);
}

VemoStatus WriteOffsetTable(FileInfo& record, uint32_t count, const OffsetTable* table) {
    if (count == 0) return VEMO_OK;
    // Slot 0 is not written, so count entries need at least count + 1 slots.
    if (table == nullptr || table->size() <= count) return VEMO_ERR_INTERNAL;
    const bool bigEndian = HasLargeHeader(record);
    std::vector<uint8_t> bytes(size_t{count} * 4);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* entry = bytes.data() + size_t{i} * 4;
        if (bigEndian) {
            EncodeBigEndian((*table)[i + 1], entry, 4);
        } else {
            EncodeLittleEndian((*table)[i + 1], entry);
        }
    }
    return CodecWrite(record, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

VemoStatus NoteDataWritten(FileInfo& record) {
    const VemoStatus status = CodecTell(record);
    // With dataStart 100 and dataLength 50, a position of 170 raises the length to 70, while 120
    // lies inside the region and changes nothing. The first comparison keeps the unsigned
    // subtraction from wrapping.
    if (status == VEMO_OK && record.lastPosition >= record.dataStart &&
        record.lastPosition - record.dataStart > record.dataLength) {
        record.dataLength = record.lastPosition - record.dataStart;
        record.headerDirty = true;
    }
    // Set even when the position could not be read, since data may already have been written.
    record.dataDirty = true;
    return status;
}

VemoStatus PatchRecordLength(FileInfo& record, uint32_t recordStart, uint16_t prefixSize) {
    // A record is its prefix, a two-byte length and the body. With recordStart 100, prefix 1 and
    // lastPosition 113 the body is 10 bytes, and that number goes to offset 101. Signed 64-bit
    // arithmetic makes an end before the body show up as negative.
    const int64_t bodyLength = int64_t{record.lastPosition} - prefixSize - int64_t{recordStart} - 2;
    if (bodyLength < 0 || bodyLength > 0xFFFF) return VEMO_ERR_INTERNAL;
    // This moves the window, which afterwards stands just behind the length field and not at the
    // record's end.
    const VemoStatus status = CodecSeek(record, recordStart + prefixSize);
    if (status != VEMO_OK) return status;
    const uint16_t length = static_cast<uint16_t>(bodyLength);
    return CodecWriteU16(record, &length);
}

VemoStatus MoveRecord(FileInfo& record, uint32_t from, uint32_t to, uint16_t prefixSize) {
    // The prefix buffer below holds three bytes.
    if (prefixSize > 3) return VEMO_ERR_INTERNAL;
    VemoStatus status = CodecSeek(record, from);
    std::array<uint8_t, 3> prefix{};
    uint16_t bodyLength = 0;
    if (status == VEMO_OK) status = CodecRead(record, prefix.data(), prefixSize);
    if (status == VEMO_OK) status = CodecReadU16(record, &bodyLength);
    if (status != VEMO_OK) return status;
    // An empty body counts as damage, and so does one reaching past the end of the file; both are
    // refused before anything is written.
    if (bodyLength == 0 || bodyLength > BytesLeft(record)) return VEMO_ERR_SYSTEM;
    std::vector<uint8_t> body(bodyLength);
    status = CodecRead(record, body.data(), bodyLength);
    // Writing starts only once the whole record is in memory, so the source and target ranges may
    // overlap.
    if (status == VEMO_OK) status = CodecSeek(record, to);
    if (status == VEMO_OK) status = CodecWrite(record, prefix.data(), prefixSize);
    if (status == VEMO_OK) status = CodecWriteU16(record, &bodyLength);
    if (status == VEMO_OK) status = CodecWrite(record, body.data(), bodyLength);
    if (status != VEMO_OK) return status;
    // True for the first record of the data region, which begins behind the two CRC bytes.
    if (uint64_t{from} == uint64_t{record.dataStart} + 2) {
        // The data region now starts where the moved record ended (its last two bytes become
        // the data CRC); its end stays, so its length shrinks by the advance.
        const uint32_t newStart = from + prefixSize + bodyLength;
        // With dataStart 100, from 102, prefix 1 and body 10, the record ends at 115, so newStart
        // is 113 and the advance 13. A dataLength of 200 becomes 187, and the region still ends at
        // 300.
        const uint32_t advance = newStart - record.dataStart;
        record.dataLength = record.dataLength > advance ? record.dataLength - advance : 0;
        record.dataStart = newStart;
        record.headerDirty = true;
    }
    // Must follow the change of dataStart, because the growth is measured from the new start. The
    // window now stands at the end of the copy, so a copy placed past the old end extends the
    // region.
    return NoteDataWritten(record);
}

VemoStatus SearchKeyChain(const OffsetTable* table, uint32_t count, uint32_t* index,
                          const CompareEntry& compareEntry) {
    if (count == 0) return VEMO_ERR_NOT_FOUND;
    // The empty test comes before size() - 1, which would wrap for an empty table.
    if (table == nullptr || !compareEntry || table->empty() || count > table->size() - 1) {
        return VEMO_ERR_INTERNAL;
    }
    for (uint32_t i = 1; i <= count; ++i) {
        int32_t order = 0;
        const VemoStatus status = compareEntry((*table)[i], &order);
        if (status != VEMO_OK) return status;
        // The ascending order allows an early end: seeking E among B, D and F passes B and D and
        // stops at F. In an unsorted table a later match would be missed.
        if (order < 0) return VEMO_ERR_NOT_FOUND;
        if (order == 0) {
            if (index != nullptr) *index = i;
            return VEMO_OK;
        }
    }
    return VEMO_ERR_NOT_FOUND;
}
