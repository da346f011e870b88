// The daylight-saving window of a year: its days, the classes of its
// seconds and the moments where a class can change.
#ifndef TICKDATE_DST_WINDOW_H
#define TICKDATE_DST_WINDOW_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

// The days of the year (0-based) on which daylight saving starts and ends.
// They are not reduced to the year: a day past its end never matches.
struct DstWindow {
    std::int32_t start_yday;
    std::int32_t end_yday;
};

// The window of `rule` for a year with the given leap flag (1 when it has a
// 29 February) and weekday of 1 January (0 = Sunday).
[[nodiscard]] DstWindow dst_window(const ZoneRule& rule, std::int32_t leap,
                                   std::int32_t jan1_weekday) noexcept;

// What make_zone() derives from a zone's rule, and the conversions read.
struct ZoneTables {
    // Fills the tables of a zone under construction from its rule.
    static void fill(Zone& zone) noexcept;
    // dst_window() of the zone's rule, as make_zone() stored it.
    [[nodiscard]] static DstWindow window(const Zone& zone, std::int32_t leap,
                                          std::int32_t jan1_weekday) noexcept {
        const Zone::WindowDays& days = zone.windows_[leap][jan1_weekday];
        return {days[0], days[1]};
    }
    // start_time + shift and end_time - shift, wrapped to 32 bits.
    [[nodiscard]] static std::int32_t start_hour_end(const Zone& zone) noexcept {
        return zone.start_hour_end_;
    }
    [[nodiscard]] static std::int32_t end_hour_start(const Zone& zone) noexcept {
        return zone.end_hour_start_;
    }
};

// Classifies second `second_of_day` of day `yday` under `window` and the
// times and shift of `zone`'s rule. With `report_end_hour` false the
// repeated hour is reported as Standard. A window whose start lies after its
// end spans the turn of the year.
[[nodiscard]] DstClass classify_dst(const Zone& zone, DstWindow window, std::int32_t yday,
                                    std::int32_t second_of_day, bool report_end_hour) noexcept;

// A year of local standard time under a zone: where it starts, its kind
// (leap flag and weekday of 1 January) and its window.
struct StandardYear {
    std::int64_t first_second;  // of 1 January 00:00:00, since 1970
    std::int32_t leap;          // 1 when it has a 29 February
    std::int32_t jan1_weekday;  // 0 = Sunday
    DstWindow window;
};
[[nodiscard]] StandardYear standard_year(const Zone& zone, std::int32_t year) noexcept;

// The seconds from 1 January of standard year `year`, after its first and
// within it, at which classify_dst() under its window can change its
// class: the midnights that start and end each window day, and on the
// start day the start time and the end of the skipped hour, on the end day
// the start of the repeated hour and the end time (those within the day).
// In increasing order: a day of two midnights and two thresholds at each
// end of the window, or one day of both ends' four. What the batches'
// tables and the clock's changes are both built from.
struct WindowMoments {
    static constexpr int max_count = 8;
    int count;
    std::uint32_t seconds[max_count];
};
[[nodiscard]] WindowMoments window_moments(const Zone& zone, const StandardYear& year) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_DST_WINDOW_H
