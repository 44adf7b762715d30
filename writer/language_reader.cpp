#include "writer/language_reader.h"

#include "vemo32r.h"

namespace vemo_writer {

namespace {

// The record of string `entry` at offset: L counts the word after it, the text form, the text
// and its NUL, so the text is L - 4 bytes (a shorter L is kept as stored).
LanguageString ReadStringRecord(const Bytes& bytes, uint32_t offset, uint32_t entry) {
    ByteReader in(bytes, offset);
    const uint32_t lead = in.U24();
    const uint16_t length = in.U16();
    const uint16_t reserved = in.U16();
    const uint8_t form = in.U8();
    LanguageString string = Text(in.Text(length >= 4 ? length - 4 : 0), form);
    if (length < 4) string.recordLength = length;
    if (lead != entry) string.leadField = lead;
    string.reserved = reserved;
    return string;
}

}  // namespace

LanguageFile ReadLanguageFile(const Bytes& bytes, HeaderFields& header) {
    const StoredFrame frame = ReadHeaderFields(bytes, VEMO_FILE_LANGUAGE, header);
    LanguageFile l;
    CopyHeaderIdentity(header, l);
    l.dataVersionMajor = header.dataVersionMajor;
    l.dataVersionMinor = header.dataVersionMinor;
    ByteReader in(bytes, frame.bodyStart);
    l.locale = in.U32();
    const uint32_t count = in.U24();
    if (l.formatVersion >= 3) l.extraField = in.U24();
    const bool large = HasLargeHeaderForm(VEMO_FILE_LANGUAGE, l.formatVersion);
    const std::vector<uint32_t> table = ReadOffsetTable(in, count, large);
    RecordPlaces places(size_t{frame.dataStart} + 2);
    for (uint32_t entry = 1; entry <= count; ++entry) {
        const uint32_t offset = table[entry - 1];
        LanguageString string = EmptyString();
        if (!Unreadable(offset, bytes.size())) {
            try {
                string = ReadStringRecord(bytes, offset, entry);
                string.at = places.Place(offset, 8 + string.text.size() + 1);
            } catch (const ReadError&) {
                string = EmptyString();
            }
        }
        l.strings.push_back(std::move(string));
    }
    return l;
}

}  // namespace vemo_writer
