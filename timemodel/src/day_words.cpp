/*
 * Builds a table with one entry for each day in a row, holding the day's calendar fields packed in
 * pairs. One index runs on through the years, months and days, so an entry's position is its
 * distance in days from the first entry.
 */
#include <cstdint>

#include "tickdate/batch_loops.h"
#include "tickdate/calendar.h"

namespace tickdate {

namespace {

constexpr DayWords words_of_day(std::int32_t year, std::int32_t month, std::int32_t mday,
                                std::int32_t yday, std::uint32_t day_number) {
    return {field_pair(0, mday), field_pair(month, year - 1900),
            field_pair(weekday_of_day_number(day_number), yday)};
}

}  // namespace

// Made month by month at compile time, into read-only data: nothing runs
// at start-up and nothing searches for a month.
constexpr DayWordTable day_words = [] {
    DayWordTable table{};
    std::uint32_t at = 0;
    // Entry 0 is the 31 December before the first convertible year, so 1 January of that year is
    // entry 1.
    table.days[at++] =
        words_of_day(first_convertible_year - 1, 11, 31, 364, day_number_of_1970 - 1);
    for (std::int32_t year = first_convertible_year; at < DayWordTable::count; ++year) {
        // Dividing by 4 is enough between 1901 and 2099, since 2000 is a leap year.
        const std::int32_t leap = year % 4 == 0 ? 1 : 0;
        const std::uint32_t first_day =
            day_number_of_1970 + static_cast<std::uint32_t>(days_before_year(year));
        for (std::int32_t month = 0; month < 12 && at < DayWordTable::count; ++month) {
            const std::int32_t start = month_start_yday(month, leap);
            const std::int32_t length = month_start_yday(month + 1, leap) - start;
            for (std::int32_t mday = 1; mday <= length && at < DayWordTable::count; ++mday) {
                const std::int32_t yday = start + mday - 1;
                table.days[at++] = words_of_day(year, month, mday, yday,
                                                first_day + static_cast<std::uint32_t>(yday));
            }
        }
    }
    return table;
}();

}  // namespace tickdate
