// An independent proleptic Gregorian calendar, used as the oracle that the
// time model's own 1904-based day arithmetic is checked against.
#ifndef TICKDATE_TESTS_REFERENCE_CALENDAR_H
#define TICKDATE_TESTS_REFERENCE_CALENDAR_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace reference {

struct CivilDate {
    std::int64_t year;
    int month;  // 1-12
    int day;    // 1-31
};

// Days since 1970-01-01 of a civil date.
constexpr std::int64_t days_from_civil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

constexpr CivilDate civil_from_days(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
    const int day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    const int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 0 = Sunday.
constexpr int weekday(std::int64_t days) { return static_cast<int>(((days + 4) % 7 + 7) % 7); }

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The civil day of the n-th (n > 0) or n-th last (n < 0) Sunday of a month.
constexpr std::int64_t nth_sunday(std::int64_t year, int month, int n) {
    if (n > 0) {
        const std::int64_t first = days_from_civil(year, month, 1);
        return first + (7 - weekday(first)) % 7 + std::int64_t{7} * (n - 1);
    }
    const std::int64_t last = days_from_civil(month == 12 ? year + 1 : year, month % 12 + 1, 1) - 1;
    return last - weekday(last) + std::int64_t{7} * (n + 1);
}

// Seconds since 1970-01-01 00:00:00 of the wall-clock reading in `t`'s
// calendar and clock fields (in their ranges), any year.
constexpr std::int64_t wall_seconds(const tickdate::BrokenDownTime& t) {
    return days_from_civil(std::int64_t{t.tm_year} + 1900, t.tm_mon + 1, t.tm_mday) * 86400 +
           std::int64_t{t.tm_hour} * 3600 + std::int64_t{t.tm_min} * 60 + t.tm_sec;
}

}  // namespace reference

#endif  // TICKDATE_TESTS_REFERENCE_CALENDAR_H
