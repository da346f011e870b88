#include "tickdate/timemodel.h"

#include "wrapping.h"

namespace tickdate {

namespace {

// Weekday (0 = Sunday) of day `yday` of a year whose 1 January falls on
// `jan1_weekday`. Both are non-negative, so the remainder is taken unsigned.
std::int32_t weekday_of(std::int32_t jan1_weekday, std::int32_t yday) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(jan1_weekday + yday) % 7u);
}

// The day of the year of one end of the window.
std::int32_t window_day(std::int32_t month, std::int32_t week, std::int32_t day, std::int32_t leap,
                        std::int32_t jan1_weekday) {
    if (week == 0) {
        return days_before_month[month - 1] + (month >= 3 ? leap : 0) + day - 1;
    }
    if (week > 0) {
        const std::int32_t first = days_before_month[month - 1] + (month >= 3 ? leap : 0);
        const std::int32_t weekday_of_first = weekday_of(jan1_weekday, first);
        const std::int32_t first_sunday =
            first + (weekday_of_first == 0 ? 0 : 7 - weekday_of_first);
        return first_sunday + 7 * (week - 1) + day;
    }
    const std::int32_t last = days_before_month[month] + (month >= 2 ? leap : 0) - 1;
    const std::int32_t last_sunday = last - weekday_of(jan1_weekday, last);
    return last_sunday + 7 * (week + 1) + day;
}

}  // namespace

DstWindow dst_window(std::int32_t leap, std::int32_t jan1_weekday) {
    const ZoneRule& rule = active_zone_rule;
    return {
        window_day(rule.start_month, rule.start_week, rule.start_day, leap, jan1_weekday),
        window_day(rule.end_month, rule.end_week, rule.end_day, leap, jan1_weekday),
    };
}

// The six tests in their order of precedence, evaluated without branches:
// the day and second of a converted value are as good as random.
DstClass classify_dst(DstWindow window, std::int32_t yday, std::int32_t second_of_day,
                      bool report_end_hour) {
    const ZoneRule& rule = active_zone_rule;
    const bool after_start = yday > window.start_yday;
    const bool before_end = yday < window.end_yday;
    const bool inside =
        window.start_yday <= window.end_yday ? after_start & before_end : after_start | before_end;
    const bool start_day = yday == window.start_yday;
    const bool end_day = yday == window.end_yday;
    const std::int32_t start_hour_end = wrapping_add(rule.start_time, rule.shift);
    const std::int32_t end_hour_start = wrapping_sub(rule.end_time, rule.shift);
    const bool daylight = inside | (start_day & (second_of_day >= start_hour_end)) |
                          (end_day & (second_of_day < end_hour_start));
    const bool start_hour =
        start_day & (second_of_day >= rule.start_time) & (second_of_day < start_hour_end);
    const bool end_hour = report_end_hour & end_day & (second_of_day >= end_hour_start) &
                          (second_of_day < rule.end_time);
    const DstClass transition = start_hour ? DstClass::StartHour
                                : end_hour ? DstClass::EndHour
                                           : DstClass::Standard;
    return daylight ? DstClass::Daylight : transition;
}

}  // namespace tickdate
