#include <cstdint>

#include "calendar.h"
#include "tickdate/timemodel_internal.h"
#include "wrapping.h"

namespace tickdate {

namespace {

// Days are numbered from 1904-01-01, a Friday and the first day of a leap
// year, so that the plain 1461-day cycle gives every year from 1904 to 2099.
constexpr std::int32_t day_number_of_1970 = 24107;
constexpr std::int32_t weekday_of_day_zero = 5;
constexpr std::int32_t first_year_of_days = 1904;

// A local moment: day number and second of that day (0-86399).
struct LocalMoment {
    std::int32_t day_number;
    std::int32_t second_of_day;
};

struct YearOfDay {
    std::int32_t years_since_1904;
    std::int32_t leap;  // 1 in a leap year
    std::int32_t day_number_of_jan1;
    std::int32_t yday;  // 0-based day of the year
};

// Day numbers 1461 (1908-01-01) to 71000 give years_since_1904 4..194, and
// day_number_of_jan1 is exact from the year 1905 on.
YearOfDay year_of_day(std::int32_t day_number) {
    const std::int32_t years = 4 * day_number / 1461;
    const std::int32_t day_number_of_jan1 = 365 * years + (years - 1) / 4 + 1;
    return {years, years % 4 == 0 ? 1 : 0, day_number_of_jan1, day_number - day_number_of_jan1};
}

// The month (1-12) holding day `yday` of the year: the first whose end lies
// after it.
constexpr std::int32_t month_of_yday(std::int32_t yday, std::int32_t leap) {
    std::int32_t month = 1;
    while (month < 12 && yday >= month_start_yday(month, leap)) {
        ++month;
    }
    return month;
}

struct MonthDay {
    std::uint8_t month;  // 1-12
    std::uint8_t mday;   // 1-based
};

// The month search above, done once at compile time for every day of a
// common and of a leap year.
constexpr std::int32_t days_in_table = 366;
struct MonthDayTable {
    MonthDay entries[2][days_in_table];
};
constexpr MonthDayTable month_day_table = [] {
    MonthDayTable table{};
    for (std::int32_t leap = 0; leap <= 1; ++leap) {
        for (std::int32_t yday = 0; yday < days_in_table; ++yday) {
            const std::int32_t month = month_of_yday(yday, leap);
            table.entries[leap][yday] = {
                static_cast<std::uint8_t>(month),
                static_cast<std::uint8_t>(yday - month_start_yday(month - 1, leap) + 1)};
        }
    }
    return table;
}();

// The moment of local standard time of `value`; false when `value` is -1
// or lies before 1970-01-01 00:00:00 local standard time.
bool standard_moment(TimeValue value, std::int32_t offset, LocalMoment& moment) {
    if (value == -1) {
        return false;
    }
    const std::int32_t local_seconds = wrapping_sub(value, offset);
    if (local_seconds < 0) {
        return false;
    }
    moment = {local_seconds / seconds_per_day + day_number_of_1970,
              local_seconds % seconds_per_day};
    return true;
}

// Classifies a moment of standard time, in `year`, under the rule and moves
// it by the shift where the mode shows daylight time; returns the class.
DstClass apply_daylight_saving(const Zone& zone, BreakDownMode mode, const YearOfDay& year,
                               LocalMoment& moment) {
    const ZoneRule& rule = zone.rule();
    const DstWindow window =
        dst_window(rule, year.leap, weekday_after(weekday_of_day_zero, year.day_number_of_jan1));
    const DstClass found = classify_dst(rule, window, year.yday, moment.second_of_day,
                                        mode == BreakDownMode::Classify);
    const bool shifted = found == DstClass::StartHour ||
                         (found == DstClass::Daylight && mode == BreakDownMode::Display);
    if (shifted) {
        // The shift (less than a day either way) can carry the clock into
        // the next or the previous day.
        std::int32_t second = moment.second_of_day + rule.shift;
        std::int32_t carry = 0;
        if (second >= seconds_per_day) {
            carry = 1;
        } else if (second < 0) {
            carry = -1;
        }
        moment.second_of_day = second - carry * seconds_per_day;
        moment.day_number += carry;
    }
    return found;
}

void store_fields(const LocalMoment& moment, const YearOfDay& year, std::int32_t isdst,
                  BrokenDownTime& record) {
    const MonthDay& month_day = month_day_table.entries[year.leap][year.yday];
    const std::int32_t second = moment.second_of_day;
    record.tm_sec = second % seconds_per_minute;
    record.tm_min = second / seconds_per_minute % minutes_per_hour;
    record.tm_hour = second / seconds_per_hour;
    record.tm_mday = month_day.mday;
    record.tm_mon = month_day.month - 1;
    record.tm_year = year.years_since_1904 + (first_year_of_days - 1900);
    record.tm_wday = weekday_after(weekday_of_day_zero, moment.day_number);
    record.tm_yday = year.yday;
    record.tm_isdst = isdst;
}

}  // namespace

BrokenDownTime* break_down_time(const Zone& zone, const TimeValue* value, BrokenDownTime& record,
                                std::int32_t offset, BreakDownMode mode) noexcept {
    LocalMoment moment{};
    if (value == nullptr || !standard_moment(*value, offset, moment)) {
        return nullptr;
    }
    YearOfDay year = year_of_day(moment.day_number);
    std::int32_t isdst = -1;
    if (zone.daylight_flag() != 0) {
        const std::int32_t standard_day = moment.day_number;
        isdst = static_cast<std::int32_t>(apply_daylight_saving(zone, mode, year, moment));
        if (moment.day_number != standard_day) {
            year = year_of_day(moment.day_number);
        }
    }
    store_fields(moment, year, isdst, record);
    return &record;
}

bool local_time_of(const Zone& zone, TimeValue value, BrokenDownTime& result) noexcept {
    return break_down_time(zone, &value, result, zone.offset_seconds(), BreakDownMode::Display) !=
           nullptr;
}

}  // namespace tickdate
