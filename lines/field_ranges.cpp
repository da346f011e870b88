#include "field_ranges.h"

#include <cstdint>

#include "tickdate/calendar.h"

namespace tickdate::lines {

// A negative field, as unsigned, is out of range too.
Reason clock_in_range(const BrokenDownTime& time, int fields) {
    if (static_cast<std::uint32_t>(time.tm_hour) > 23) {
        return Reason::Hour;
    }
    if (fields >= 2 && static_cast<std::uint32_t>(time.tm_min) > 59) {
        return Reason::Minute;
    }
    if (fields == 3 && static_cast<std::uint32_t>(time.tm_sec) > 59) {
        return Reason::Second;
    }
    return Reason::None;
}

Reason date_in_range(const BrokenDownTime& date) {
    const auto month = static_cast<std::uint32_t>(date.tm_mon);
    if (month - 1 >= 12) {
        return Reason::Month;
    }
    // The year as the conversion windows it; only its leap flag counts
    // here, which the low bits of its two's complement give.
    const std::int32_t leap = (static_cast<std::uint32_t>(date.tm_year) & 3) == 0 ? 1 : 0;
    const auto m = static_cast<std::int32_t>(month);
    const auto days =
        static_cast<std::uint32_t>(month_start_yday(m, leap) - month_start_yday(m - 1, leap));
    if (static_cast<std::uint32_t>(date.tm_mday) - 1 >= days) {
        return Reason::Day;
    }
    return Reason::None;
}

}  // namespace tickdate::lines
