// Reading the body of a language file when it is opened: locale value and string index.
#include "container/file_open.h"
#include "strings/language_file.h"

LanguageExtension& LanguageOf(FileInfo& record) {
    return ExtensionOf<LanguageExtension>(record);
}

uint32_t LanguageFileLocale(FileInfo& record) {
    return LanguageOf(record).locale;
}

VemoStatus ReadLanguageBody(FileInfo& record, bool verifyCrc) {
    VemoStatus status = ReadResourcePrologue(record, verifyCrc);
    if (status != VEMO_OK) return status;
    LanguageExtension& language = LanguageOf(record);
    status = CodecReadU32(record, &language.locale);
    if (status == VEMO_OK) status = CodecReadU24(record, &language.stringCount);
    if (status == VEMO_OK && record.formatVersion >= 3) {
        uint32_t unused = 0;  // not interpreted by this library
        status = CodecReadU24(record, &unused);
    }
    if (status != VEMO_OK) return status;
    // The table reader refuses a count that would run past the end of the file before it
    // allocates anything, so a damaged count cannot make a huge allocation.
    return ReadOffsetTable(record, language.stringCount, language.stringCount,
                           &language.stringOffsets);
}
