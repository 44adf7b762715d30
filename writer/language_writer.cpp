/*
 * Builds a language file from its strings: header fields first, then locale, count and offset
 * table, then one record per string that is not empty. Each table entry is patched as soon as its
 * record is placed. The build and write functions only wrap LanguageImage.
 */
#include "writer/language_writer.h"

#include "vemo32r.h"

namespace vemo_writer {

LanguageString Text(std::string_view text, uint8_t textForm) {
    LanguageString entry;
    entry.text = text;
    entry.textForm = textForm;
    return entry;
}

LanguageString EmptyString() {
    LanguageString entry;
    entry.empty = true;
    return entry;
}

FileImage LanguageImage(const LanguageFile& file) {
    FileImage image(VEMO_FILE_LANGUAGE, file.formatVersion);
    HeaderFields& header = image.Header();
    header.userSet = file.userSet;
    header.programId = file.programId;
    header.scope = file.scope;
    header.dataVersionMajor = file.dataVersionMajor;
    header.dataVersionMinor = file.dataVersionMinor;

    ByteWriter& out = image.Out();
    const uint32_t count = static_cast<uint32_t>(file.strings.size());
    // Only the stored number changes with storedCount; the table and the loop below still follow
    // strings.size().
    out.U32(file.locale).U24(file.storedCount.value_or(count));
    if (file.formatVersion >= 3) out.U24(file.extraField);
    const size_t table = image.ReserveOffsetTable(count);
    image.EndHeaderRegion();
    image.BeginData();
    for (uint32_t entry = 1; entry <= count; ++entry) {
        const LanguageString& string = file.strings[entry - 1];
        uint32_t offset = 0;
        if (!string.empty) {
            const size_t start = out.Size();
            // Counts the reserved word, the form byte, the text and its NUL: "Lamp" gives 3 + 4 +
            // 1 = 8.
            const uint16_t length = static_cast<uint16_t>(3 + string.text.size() + 1);
            out.U24(string.leadField.value_or(entry)).U16(string.recordLength.value_or(length));
            out.U16(string.reserved).U8(string.textForm).Raw(string.text).U8(0);
            offset = static_cast<uint32_t>(PlaceRecord(out, start, string.at));
        }
        // An explicit offset wins even for an empty entry, which otherwise stores 0.
        image.PatchOffsetEntry(table, entry, string.offset.value_or(offset));
    }
    return image;
}

Bytes BuildLanguageFile(const LanguageFile& file) {
    return LanguageImage(file).Build();
}

bool WriteLanguageFile(const std::string& path, const LanguageFile& file) {
    return WriteFileBytes(path, BuildLanguageFile(file));
}

}  // namespace vemo_writer
