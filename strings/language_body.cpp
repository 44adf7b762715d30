// Reading the body of a language file when it is opened: locale value and string index.
#include "container/file_open.h"
#include "fileio/field_reader.h"
#include "strings/language_file.h"

VemoStatus ReadLanguageBody(FileInfo& record, bool verifyCrc) {
    VemoStatus status = ReadResourcePrologue(record, verifyCrc);
    if (status != VEMO_OK) return status;
    LanguageExtension& language = LanguageOf(record);
    FieldReader in(record);
    in.U32(&language.locale).U24(&language.stringCount);
    uint32_t unused = 0;  // not interpreted by this library
    if (record.formatVersion >= 3) in.U24(&unused);
    // The table reader refuses a count that would run past the end of the file before it
    // allocates anything, so a damaged count cannot make a huge allocation.
    return in.Table(language.stringCount, language.stringCount, &language.stringOffsets).status();
}
