// The calendar rules that every part of the time model shares: where a
// month starts, which weekday a day is, and the lengths of days and hours.
#ifndef TICKDATE_CALENDAR_H
#define TICKDATE_CALENDAR_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

inline constexpr std::int32_t minutes_per_hour = 60;
inline constexpr std::int32_t seconds_per_minute = 60;
inline constexpr std::int32_t seconds_per_hour = 3600;
inline constexpr std::int32_t seconds_per_day = 86400;

// The day of the year (0-based) on which month `month` (0-based, 0..12;
// 12 gives the year's length) starts; `leap` is 1 in a year with a
// 29 February, which moves every month from March on by a day.
constexpr std::int32_t month_start_yday(std::int32_t month, std::int32_t leap) {
    return days_before_month[month] + (month >= 2 ? leap : 0);
}

// The weekday (0 = Sunday) `days` days after a day of weekday `weekday`.
// Both are non-negative, so the remainder is taken unsigned.
constexpr std::int32_t weekday_after(std::int32_t weekday, std::int32_t days) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(weekday + days) % 7u);
}

}  // namespace tickdate

#endif  // TICKDATE_CALENDAR_H
