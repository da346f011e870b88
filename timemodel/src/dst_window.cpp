#include "tickdate/timemodel.h"

#include "wrapping.h"

namespace tickdate {

namespace {

// The day of the year of one end of the window. Every operand of % is
// non-negative, so each weekday comes out as 0..6.
std::int32_t window_day(std::int32_t month, std::int32_t week, std::int32_t day, std::int32_t leap,
                        std::int32_t jan1_weekday) {
    const std::int32_t first = days_before_month[month - 1] + (month >= 3 ? leap : 0);
    if (week == 0) {
        return first + day - 1;
    }
    if (week > 0) {
        const std::int32_t weekday_of_first = (jan1_weekday + first) % 7;
        const std::int32_t first_sunday = first + (7 - weekday_of_first) % 7;
        return first_sunday + 7 * (week - 1) + day;
    }
    const std::int32_t last = days_before_month[month] + (month >= 2 ? leap : 0) - 1;
    const std::int32_t last_sunday = last - (jan1_weekday + last) % 7;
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

DstClass classify_dst(DstWindow window, std::int32_t yday, std::int32_t second_of_day,
                      bool report_end_hour) {
    const ZoneRule& rule = active_zone_rule;
    const bool inside = window.start_yday <= window.end_yday
                            ? window.start_yday < yday && yday < window.end_yday
                            : yday > window.start_yday || yday < window.end_yday;
    if (inside) {
        return DstClass::Daylight;
    }
    const bool start_day = yday == window.start_yday;
    const bool end_day = yday == window.end_yday;
    const std::int32_t start_hour_end = wrapping_add(rule.start_time, rule.shift);
    const std::int32_t end_hour_start = wrapping_sub(rule.end_time, rule.shift);
    if (start_day && second_of_day >= start_hour_end) {
        return DstClass::Daylight;
    }
    if (end_day && second_of_day < end_hour_start) {
        return DstClass::Daylight;
    }
    if (start_day && second_of_day >= rule.start_time && second_of_day < start_hour_end) {
        return DstClass::StartHour;
    }
    if (end_day && second_of_day >= end_hour_start && second_of_day < rule.end_time) {
        return report_end_hour ? DstClass::EndHour : DstClass::Standard;
    }
    return DstClass::Standard;
}

}  // namespace tickdate
