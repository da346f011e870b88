// The calendar rules that every part of the time model shares: where a
// month starts, which weekday a day is, and the lengths of days and hours.
#ifndef TICKDATE_CALENDAR_H
#define TICKDATE_CALENDAR_H

#include <cstdint>

#include "tickdate/timemodel.h"
#include "tickdate/wrapping.h"

namespace tickdate {

inline constexpr std::int32_t minutes_per_hour = 60;
inline constexpr std::int32_t seconds_per_minute = 60;
inline constexpr std::int32_t seconds_per_hour = 3600;
inline constexpr std::int32_t seconds_per_day = 86400;

// Days from 1970-01-01 to 1 January of `year` (1970..2038). Every fourth
// year from 1972 on has 366 days, so the count is the Euclidean affine
// function (1461 n + 1) / 4 of the years n since 1970, all non-negative.
constexpr std::int64_t days_before_year(std::int64_t year) {
    const auto years = static_cast<std::uint32_t>(year - first_convertible_year);
    return (1461 * years + 1) / 4;
}

// The year (1970..2038) holding day `day` (0..25201) counted from
// 1970-01-01: the inverse of days_before_year(), since 4 day + 2 lies in
// [1461 n, 1461 n + 1461) exactly for the days of year n after 1970.
constexpr std::int32_t year_of_day_since_1970(std::int64_t day) {
    return first_convertible_year + static_cast<std::int32_t>((4 * day + 2) / 1461);
}
static_assert([] {
    for (std::int32_t year = first_convertible_year; year <= last_convertible_year + 1; ++year) {
        const std::int64_t first = days_before_year(year);
        const std::int64_t length = days_before_year(year + 1) - first;
        if (length != (year % 4 == 0 ? 366 : 365) || year_of_day_since_1970(first) != year ||
            year_of_day_since_1970(first + length - 1) != year) {
            return false;
        }
    }
    return true;
}());

// The day of the year (0-based) on which month `month` (0-based, 0..12;
// 12 gives the year's length) starts; `leap` is 1 in a year with a
// 29 February, which moves every month from March on by a day.
constexpr std::int32_t month_start_yday(std::int32_t month, std::int32_t leap) {
    return days_before_month[month] + (month >= 2 ? leap : 0);
}

// The month (1-12) holding day `yday` (0-365) of the year: the first whose
// end lies after it.
constexpr std::int32_t month_of_yday(std::int32_t yday, std::int32_t leap) {
    std::int32_t month = 1;
    while (month < 12 && yday >= month_start_yday(month, leap)) {
        ++month;
    }
    return month;
}

static_assert([] {
    for (std::int32_t leap = 0; leap <= 1; ++leap) {
        for (std::int32_t yday = 0; yday < month_start_yday(12, leap); ++yday) {
            const std::int32_t month = month_of_yday(yday, leap);
            if (yday < month_start_yday(month - 1, leap) || yday >= month_start_yday(month, leap)) {
                return false;
            }
        }
    }
    return true;
}());

// The weekday (0 = Sunday) `days` days after a day of weekday `weekday`.
// Both are non-negative, so the remainder is taken unsigned.
constexpr std::int32_t weekday_after(std::int32_t weekday, std::int32_t days) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(weekday + days) % 7u);
}

// Days are numbered from 1904-01-01, a Friday and the first day of a leap
// year, so that the plain 1461-day cycle gives every year from 1904 to 2099.
inline constexpr std::uint32_t day_number_of_1970 = 24107;
inline constexpr std::int32_t weekday_of_day_zero = 5;

// The weekday (0 = Sunday) of day number `day_number`.
constexpr std::int32_t weekday_of_day_number(std::uint32_t day_number) {
    return static_cast<std::int32_t>((day_number + weekday_of_day_zero) % 7u);
}

constexpr std::int32_t floor_div(std::int32_t numerator, std::int32_t denominator) {
    const std::int32_t quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

// Carries a month outside 0..11 into the year.
constexpr void normalise_month(BrokenDownTime& local) {
    if (local.tm_mon < 0 || local.tm_mon > 11) {
        const std::int32_t years = floor_div(local.tm_mon, 12);
        local.tm_year = wrapping_add(local.tm_year, years);
        local.tm_mon = static_cast<std::int32_t>(local.tm_mon - std::int64_t{12} * years);
    }
}

// Days from 1970-01-01 to the first of each month of 1970..2037, from
// days_before_year() and month_start_yday(): one load where the reading of
// a date would otherwise work out its year's length and leap day.
struct MonthStarts {
    static constexpr std::int32_t years = last_convertible_year - first_convertible_year + 1;
    std::int32_t days[years][12];
};
inline constexpr MonthStarts month_starts = [] {
    MonthStarts table{};
    for (std::int32_t index = 0; index < MonthStarts::years; ++index) {
        const std::int32_t year = first_convertible_year + index;
        for (std::int32_t month = 0; month < 12; ++month) {
            table.days[index][month] = static_cast<std::int32_t>(days_before_year(year)) +
                                       month_start_yday(month, year % 4 == 0 ? 1 : 0);
        }
    }
    return table;
}();

// wall_seconds_of(), here for the batches to inline.
constexpr bool wall_seconds_of_reading(BrokenDownTime local, std::int64_t& wall) {
    normalise_month(local);
    const std::int64_t year = std::int64_t{local.tm_year} + 1900;
    if (year < first_convertible_year || year > last_convertible_year) {
        return false;
    }
    const std::int64_t days =
        std::int64_t{month_starts.days[year - first_convertible_year][local.tm_mon]} +
        local.tm_mday - 1;
    wall = days * seconds_per_day + std::int64_t{local.tm_hour} * seconds_per_hour +
           std::int64_t{local.tm_min} * seconds_per_minute + local.tm_sec;
    return true;
}

// The seconds of the local clock since 1970 of a reading of 1969..2038 in
// its normal ranges, as local_time_of() gives them, from its year and day
// of the year: the readings of 2038 too, which wall_seconds_of_reading()
// refuses as time_of_local() does.
constexpr std::int64_t wall_seconds_of_record(const BrokenDownTime& local) {
    const std::int64_t years = std::int64_t{local.tm_year} + 1900 - first_convertible_year;
    const std::int64_t days = 365 * years + (years + 1) / 4 + local.tm_yday;
    return days * seconds_per_day + std::int64_t{local.tm_hour} * seconds_per_hour +
           std::int64_t{local.tm_min} * seconds_per_minute + local.tm_sec;
}

}  // namespace tickdate

#endif  // TICKDATE_CALENDAR_H
