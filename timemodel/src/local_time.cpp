#include "tickdate/timemodel.h"

#include "wrapping.h"

namespace tickdate {

namespace {

constexpr std::int32_t seconds_per_day = 86400;

// Days are numbered from 1904-01-01, a Friday and the first day of a leap
// year, so that the plain 1461-day cycle gives every year from 1904 to 2099.
constexpr std::int32_t day_number_of_1970 = 24107;
constexpr std::int32_t weekday_of_day_zero = 5;

struct YearOfDay {
    std::int32_t index;       // years since 1904
    std::int32_t leap;        // 1 in a leap year
    std::int32_t day_before;  // day number of 31 December of the year before
    std::int32_t yday;        // 0-based day of the year
};

YearOfDay year_of_day(std::int32_t day_number) {
    const std::int32_t index = 4 * day_number / 1461;
    const std::int32_t day_before = 365 * index + (index - 1) / 4;
    return {index, index % 4 == 0 ? 1 : 0, day_before, day_number - day_before - 1};
}

// The month (1-12) holding day `yday` of the year: the first whose end lies
// after it.
constexpr std::int32_t month_of_yday(std::int32_t yday, std::int32_t leap) {
    std::int32_t month = 1;
    while (month < 12 && yday >= days_before_month[month] + (month >= 2 ? leap : 0)) {
        ++month;
    }
    return month;
}

struct MonthDay {
    std::uint8_t month;  // 1-12
    std::uint8_t mday;   // 1-based
};

constexpr std::int32_t mday_of_yday(std::int32_t yday, std::int32_t month, std::int32_t leap) {
    return yday - (days_before_month[month - 1] + (month - 1 >= 2 ? leap : 0)) + 1;
}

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
                static_cast<std::uint8_t>(mday_of_yday(yday, month, leap))};
        }
    }
    return table;
}();

BrokenDownTime local_time_result;

}  // namespace

BrokenDownTime* break_down_time(const TimeValue* value, BrokenDownTime& record, std::int32_t offset,
                                BreakDownMode mode) {
    if (value == nullptr || *value == -1) {
        return nullptr;
    }
    const std::int32_t local_seconds = wrapping_sub(*value, offset);
    if (local_seconds < 0) {
        return nullptr;
    }
    std::int32_t day_number = local_seconds / seconds_per_day + day_number_of_1970;
    std::int32_t second_of_day = local_seconds % seconds_per_day;
    YearOfDay year = year_of_day(day_number);

    std::int32_t isdst = -1;
    const ZoneRule& rule = active_zone_rule;
    if (rule.dst_name[0] != '\0') {
        const DstWindow window = dst_window(year.leap, (year.day_before + 6) % 7);
        const DstClass found =
            classify_dst(window, year.yday, second_of_day, mode == BreakDownMode::Classify);
        isdst = static_cast<std::int32_t>(found);
        const bool shifted = found == DstClass::StartHour ||
                             (found == DstClass::Daylight && mode == BreakDownMode::Display);
        const std::int64_t shown = std::int64_t{second_of_day} + (shifted ? rule.shift : 0);
        if (shown >= seconds_per_day || shown < 0) {
            // The shift carries the clock into the next day or, when it is
            // negative, back into the previous one.
            std::int64_t carry = shown / seconds_per_day;
            if (shown < 0 && shown % seconds_per_day != 0) {
                --carry;
            }
            second_of_day = static_cast<std::int32_t>(shown - carry * seconds_per_day);
            day_number += static_cast<std::int32_t>(carry);
            year = year_of_day(day_number);
        } else {
            second_of_day = static_cast<std::int32_t>(shown);
        }
    }

    std::int32_t month = 0;
    std::int32_t mday = 0;
    if (year.yday >= 0 && year.yday < days_in_table) {
        const MonthDay& entry = month_day_table.entries[year.leap][year.yday];
        month = entry.month;
        mday = entry.mday;
    } else {
        month = month_of_yday(year.yday, year.leap);
        mday = mday_of_yday(year.yday, month, year.leap);
    }
    record.tm_sec = second_of_day % 60;
    record.tm_min = second_of_day / 60 % 60;
    record.tm_hour = second_of_day / 3600;
    record.tm_mday = mday;
    record.tm_mon = month - 1;
    record.tm_year = year.index + 4;
    record.tm_wday = (day_number + weekday_of_day_zero) % 7;
    record.tm_yday = year.yday;
    record.tm_isdst = isdst;
    return &record;
}

const BrokenDownTime* local_time_of(const TimeValue& value) {
    return break_down_time(&value, local_time_result, zone_offset_seconds(),
                           BreakDownMode::Display);
}

}  // namespace tickdate
