// The current time as UTC calendar fields.
#pragma once

#include <cstdint>

namespace platform {

struct UtcCalendar {
    uint16_t year = 0;   // full year, e.g. 2024
    uint8_t month = 0;   // 1 to 12
    uint8_t day = 0;     // 1 to 31
    uint8_t hour = 0;    // 0 to 23
    uint8_t minute = 0;  // 0 to 59
    uint8_t second = 0;  // 0 to 60 (a leap second)
};

// Takes the current time and converts it to UTC; false when the clock cannot be read or the
// time does not convert.
bool CurrentUtcCalendar(UtcCalendar* calendar);

}  // namespace platform
