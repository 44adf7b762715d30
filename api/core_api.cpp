// Exported functions of the library core: status texts and the library version.
#include "api/guard.h"
#include "core/output.h"
#include "core/status_text.h"

extern "C" {

VEMO_API VemoStatus VemoGetZOTAPIErrorString(int32_t code, char* buffer, uint16_t* length) {
    return Guarded([&] { return RenderStatusText(code, buffer, length); });
}

VEMO_API VemoStatus VemoGetZOTAPIVersion(uint16_t* major, uint16_t* minor, uint16_t* build) {
    return Guarded([&] {
        Put(major, 2);
        Put(minor, 31);
        Put(build, 33);
        return VEMO_OK;
    });
}

}  // extern "C"
