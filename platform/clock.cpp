/*
 * Reads the system clock and writes the caller's struct only after the checks pass, so failure
 * leaves it untouched.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

bool CurrentUtcCalendar(UtcCalendar* calendar) {
    std::time_t now = std::time(nullptr);
    if (now == static_cast<std::time_t>(-1)) return false;
    std::tm fields{};
    if (gmtime_r(&now, &fields) == nullptr) return false;
    // tm_year counts from 1900: 124 gives 2024.
    int year = fields.tm_year + 1900;
    // Without this bound, the cast below would turn 65536 into 0.
    if (year < 0 || year > 0xFFFF) return false;
    calendar->year = static_cast<uint16_t>(year);
    // tm_mon starts at 0 for January.
    calendar->month = static_cast<uint8_t>(fields.tm_mon + 1);
    calendar->day = static_cast<uint8_t>(fields.tm_mday);
    calendar->hour = static_cast<uint8_t>(fields.tm_hour);
    calendar->minute = static_cast<uint8_t>(fields.tm_min);
    calendar->second = static_cast<uint8_t>(fields.tm_sec);
    return true;
}

}  // namespace platform
