/*
 * Places a zone's daylight rule in a particular year, classifies a day and second against it, and
 * lists the seconds at which the class can change. standard_year() gathers a year's calendar facts
 * and window once, and window_moments() works from that record. The thresholds of classify_dst()
 * and window_moments() must stay in step, because the side tables sample the class just at those
 * moments. Days are 0-based from 1 January.
 */
#include <utility>

#include "tickdate/calendar.h"
#include "tickdate/dst_window.h"

namespace tickdate {

namespace {

// The day of the year of one end of the window, `month` 1-based.
std::int32_t window_day(std::int32_t month, std::int32_t week, std::int32_t day, std::int32_t leap,
                        std::int32_t jan1_weekday) {
    const std::int32_t first = month_start_yday(month - 1, leap);
    if (week == 0) {
        // Here `day` is a 1-based day of the month; in the week forms it is an offset from a
        // Sunday, 0 being the Sunday itself.
        return first + day - 1;
    }
    if (week > 0) {
        const std::int32_t weekday_of_first = weekday_after(jan1_weekday, first);
        // Weekday 0 is Sunday. In a common year starting on a Thursday, 1 April is day 90, a
        // Wednesday (3), so the first Sunday is day 94.
        const std::int32_t first_sunday =
            first + (weekday_of_first == 0 ? 0 : 7 - weekday_of_first);
        return first_sunday + 7 * (week - 1) + day;
    }
    const std::int32_t last = month_start_yday(month, leap) - 1;
    const std::int32_t last_sunday = last - weekday_after(jan1_weekday, last);
    // Week -1 is the last Sunday and -2 the one before it, hence the + 1.
    return last_sunday + 7 * (week + 1) + day;
}

}  // namespace

DstWindow dst_window(const ZoneRule& rule, std::int32_t leap, std::int32_t jan1_weekday) noexcept {
    return {
        window_day(rule.start_month, rule.start_week, rule.start_day, leap, jan1_weekday),
        window_day(rule.end_month, rule.end_week, rule.end_day, leap, jan1_weekday),
    };
}

// The tests in their order: on a day that is both the start and the end day,
// the order settles the overlapping hours.
DstClass classify_dst(const Zone& zone, DstWindow window, std::int32_t yday,
                      std::int32_t second_of_day, bool report_end_hour) noexcept {
    const ZoneRule& rule = zone.rule();
    const std::int32_t start_hour_end = ZoneTables::start_hour_end(zone);
    const std::int32_t end_hour_start = ZoneTables::end_hour_start(zone);
    const bool start_day = yday == window.start_yday;
    const bool end_day = yday == window.end_yday;
    // 1. Strictly inside the window.
    if (window.start_yday <= window.end_yday ? yday > window.start_yday && yday < window.end_yday
                                             : yday > window.start_yday || yday < window.end_yday) {
        // A start day after the end day wraps over New Year: with start 300 and end 60, days 310
        // and 20 both come here.
        return DstClass::Daylight;
    }
    // 2. The start day, from the end of the skipped hour on.
    if (start_day && second_of_day >= start_hour_end) {
        return DstClass::Daylight;
    }
    // 3. The end day, before the repeated hour.
    if (end_day && second_of_day < end_hour_start) {
        return DstClass::Daylight;
    }
    // 4. The start day, in the skipped hour.
    if (start_day && second_of_day >= rule.start_time && second_of_day < start_hour_end) {
        return DstClass::StartHour;
    }
    // 5. The end day, in the repeated hour.
    if (report_end_hour && end_day && second_of_day >= end_hour_start &&
        second_of_day < rule.end_time) {
        // Without `report_end_hour` this hour falls through to Standard.
        return DstClass::EndHour;
    }
    // 6. Otherwise.
    return DstClass::Standard;
}

StandardYear standard_year(const Zone& zone, std::int32_t year) noexcept {
    const std::int64_t first_day = days_before_year(year);
    // The four-year rule holds from 1901 to 2099, so `year` must lie there.
    const std::int32_t leap = year % 4 == 0 ? 1 : 0;
    const std::int32_t jan1_weekday =
        weekday_of_day_number(day_number_of_1970 + static_cast<std::uint32_t>(first_day));
    return {first_day * seconds_per_day, leap, jan1_weekday,
            ZoneTables::window(zone, leap, jan1_weekday)};
}

WindowMoments window_moments(const Zone& zone, const StandardYear& year) noexcept {
    const ZoneRule& rule = zone.rule();
    const DstWindow window = year.window;
    const std::int32_t length = 365 + year.leap;
    const std::int32_t day_thresholds[2][2] = {{rule.start_time, ZoneTables::start_hour_end(zone)},
                                               {ZoneTables::end_hour_start(zone), rule.end_time}};
    const std::int32_t days[2] = {window.start_yday, window.end_yday};
    WindowMoments moments{};
    for (int end = 0; end < 2; ++end) {
        const std::int32_t day = days[end];
        // No day of this year can equal such an end, so it adds no moments.
        if (day < 0 || day >= length) {
            continue;
        }
        const auto midnight = static_cast<std::uint32_t>(day) * seconds_per_day;
        // Second 0 opens the year and is no change within it.
        if (day > 0) {
            moments.seconds[moments.count++] = midnight;
        }
        for (const std::int32_t threshold : day_thresholds[end]) {
            // A threshold outside the day never divides it, and 0 would repeat midnight.
            if (threshold > 0 && threshold < seconds_per_day) {
                moments.seconds[moments.count++] = midnight + static_cast<std::uint32_t>(threshold);
            }
        }
        // After the last day, the next midnight belongs to the following year.
        if (day + 1 < length) {
            moments.seconds[moments.count++] = midnight + seconds_per_day;
        }
    }
    // Eight at most: an insertion sort.
    for (int i = 1; i < moments.count; ++i) {
        // Equal moments may remain; kind_sides() finds the same class at both and adds no second
        // bound.
        for (int j = i; j > 0 && moments.seconds[j] < moments.seconds[j - 1]; --j) {
            std::swap(moments.seconds[j], moments.seconds[j - 1]);
        }
    }
    return moments;
}

}  // namespace tickdate
