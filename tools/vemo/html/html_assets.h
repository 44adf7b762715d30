// The two files every site of vemo html carries beside its pages: the style sheet and the
// script of the search box.
#pragma once

namespace vemo {

extern const char kHtmlStyleSheet[];
extern const char kHtmlSearchScript[];

}  // namespace vemo
