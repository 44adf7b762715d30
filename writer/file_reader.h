// Reading stored files back into the writer's records: the second, independent reading of the
// file format (it uses nothing of the library but the constants of vemo32r.h). Each kind has its
// reader beside its writer (<kind>_reader.h); they share what is here:
// - ByteReader: big-endian fields, counted texts and fixed text blocks, bounds-checked; reading
//   past the end throws ReadError with the offset.
// - ReadHeaderFields: the common header into HeaderFields, with the stored lengths the writer
//   works out itself (StoredFrame).
// - ReadOffsetTable: an offset table in the byte order of the header form.
//
// A reader carries every field it knows into the records; what the records cannot carry (bytes
// in gaps, damaged tables, wrong CRCs) is made up afterwards by the stored remainder
// (stored_remainder.h), so that a read file always builds again byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "writer/file_writer.h"

namespace vemo_writer {

// A stored file that cannot be read into records; `Offset()` is where reading stopped.
class ReadError : public std::runtime_error {
  public:
    ReadError(size_t offset, const std::string& what)
        : std::runtime_error("offset " + std::to_string(offset) + ": " + what), offset_(offset) {}
    size_t Offset() const { return offset_; }

  private:
    size_t offset_;
};

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes, size_t at = 0) : bytes_(bytes), at_(at) {}

    size_t At() const { return at_; }
    size_t Size() const { return bytes_.size(); }
    // Whether count bytes can be read from here.
    bool Fits(size_t count) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= count; }
    uint32_t Take(size_t width);  // big-endian, up to 4 bytes
    uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
    uint32_t U24() { return Take(3); }
    uint32_t U32() { return Take(4); }
    uint32_t U32LE();
    Bytes Raw(size_t count);
    std::string Text(size_t count);
    std::string Counted();  // length byte, then the characters
    // A fixed text block (width > 0): the text before its first NUL and its last byte, blanks
    // at its end dropped.
    std::string Block(size_t width);

    [[noreturn]] static void Fail(size_t at, const std::string& what) { throw ReadError(at, what); }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_;
};

// The stored lengths of the common header, which the writer works out itself.
struct StoredFrame {
    uint32_t headerLength = 0;
    uint32_t dataStart = 0;
    uint32_t dataLength = 0;
    size_t bodyStart = 0;  // after the header and, for the resource kinds, program ID and scope
    size_t dataEnd() const { return size_t{dataStart} + dataLength; }
};

// Reads the common header of a file of `kind`; a magic other than the kind's goes into
// header.magic.
StoredFrame ReadHeaderFields(std::span<const uint8_t> bytes, uint32_t kind, HeaderFields& header);

// An offset table of count entries: big-endian with the large header, least significant byte
// first with the small one.
std::vector<uint32_t> ReadOffsetTable(ByteReader& in, size_t count, bool largeHeader);

// Where a record at `offset` ends at the latest: at the next record start above it, else at
// `end`.
size_t NextStart(const std::set<uint32_t>& starts, uint32_t offset, size_t end);

// Whether entry i (0-based) is empty or its offset lies outside the file (such an entry is read
// as empty; the stored remainder keeps its offset).
bool Unreadable(uint32_t offset, size_t fileSize);

// The writer's places for records it writes one after another. Place() takes the offset and
// length of the next record in the writer's order and returns the offset to store as the
// record's own place (`at`), or nothing when the writer puts it there anyway.
class RecordPlaces {
  public:
    explicit RecordPlaces(size_t start) : next_(start) {}
    std::optional<uint32_t> Place(uint32_t offset, size_t length);
    size_t Next() const { return next_; }

  private:
    size_t next_;
};

}  // namespace vemo_writer
