// Language files: their locale and every string they hold.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "dump.h"
#include "output.h"

namespace vemodump {

void DumpLanguageFile(Dump& dump, FileInfoHandle file) {
    uint32_t locale = 0, count = 0;
    VemoStatus status = VemoGetLangFileInfo(file, &locale, &count);
    if (status != VEMO_OK) {
        dump.Fail("language file info", status);
        return;
    }
    Field("locale:", LocaleText(locale));
    Field("contents:", Counted(count, "string entry", "string entries"));
    std::vector<char> text(UINT16_MAX);
    for (uint32_t index = 1; index <= count; ++index) {
        uint16_t length = UINT16_MAX;
        status = VemoGetResourceString(file, index, text.data(), &length);
        if (status == VEMO_ERR_EMPTY_RECORD) continue;
        if (status != VEMO_OK) {
            dump.Fail(Format("string %" PRIu32, index), status);
            continue;
        }
        // A stored text brings its own NUL, which a damaged file may lack.
        std::string_view shown(text.data(), strnlen(text.data(), length));
        std::printf("  %6" PRIu32 "  %s\n", index, Escaped(shown).c_str());
    }
}

}  // namespace vemodump
