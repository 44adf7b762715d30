// Language files: their locale and every string they hold.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "show.h"
#include "show_text.h"

namespace vemo {

namespace {

void ShowString(ShowJob& job, FileInfoHandle file, uint32_t index, std::vector<char>& text) {
    uint16_t length = UINT16_MAX;
    VemoStatus status = VemoGetResourceString(file, index, text.data(), &length);
    if (status == VEMO_ERR_EMPTY_RECORD) {
        Print("  %6" PRIu32 "  (empty)\n", index);
        return;
    }
    if (status != VEMO_OK) {
        job.Undecoded(Format("string %" PRIu32, index), status);
        return;
    }
    // A stored text brings its own NUL, which a damaged file may lack.
    std::string_view stored(text.data(), strnlen(text.data(), length));
    const std::string shown = job.Settings().output.raw ? std::string(stored) : Escaped(stored);
    Print("  %6" PRIu32 "  %s\n", index, shown.c_str());
}

}  // namespace

// Every entry is listed, an empty one as "(empty)", so the lines add up to the count.
void ShowLanguageFile(ShowJob& job, FileInfoHandle file) {
    uint32_t locale = 0, count = 0;
    VemoStatus status = VemoGetLangFileInfo(file, &locale, &count);
    if (status != VEMO_OK) {
        job.Fail("language file info", status);
        return;
    }
    ShowField("locale:", LocaleText(locale));
    ShowField("contents:", Counted(count, "string entry", "string entries"));
    std::vector<char> text(UINT16_MAX);
    const EntryChoice& choice = job.Settings().entry;
    if (choice.kind == EntryChoice::kNone) {
        for (uint32_t index = 1; index <= count; ++index) ShowString(job, file, index, text);
    } else if (choice.kind != EntryChoice::kString) {
        job.Fail("a language file has only strings");
    } else if (*choice.number > count) {
        job.Fail(Format("string %" PRIu32 " (the file has %" PRIu32 ")", *choice.number, count),
                 VEMO_ERR_NOT_FOUND);
    } else {
        ShowString(job, file, *choice.number, text);
    }
}

}  // namespace vemo
