// The body reader of a language resource file. For now it reads what every resource file begins
// with: the common header, the program ID and the scope.
#include "container/file_open.h"

VemoStatus ReadLanguageBody(FileInfo& record, bool verifyCrc) {
    return ReadResourcePrologue(record, verifyCrc);
}
