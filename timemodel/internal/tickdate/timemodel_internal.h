// The time model's inner operations and the process-wide zone's writer,
// for the tickdate command, the tests, the fuzz targets and the benchmarks.
// Not installed: users of the library have tickdate/timemodel.h.
#ifndef TICKDATE_TIMEMODEL_INTERNAL_H
#define TICKDATE_TIMEMODEL_INTERNAL_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

// --- The process-wide zone -------------------------------------------------

// Makes `rule` the active zone, derived data and all. load_zone_rule() and
// the tests' and fuzz targets' set-up are its callers.
void install_zone_rule(const ZoneRule& rule) noexcept;

// The active rule, and 1 exactly when it has daylight saving: what the
// command passes as the hint of every date argument.
inline const ZoneRule& active_zone_rule() noexcept { return active_zone().rule(); }
inline std::int32_t daylight_flag() noexcept { return active_zone().daylight_flag(); }

// --- Zone rule -------------------------------------------------------------

// 1 exactly when `rule` has daylight saving: a non-empty daylight name.
constexpr std::int32_t daylight_flag_of(const ZoneRule& rule) noexcept {
    return rule.dst_name[0] != '\0' ? 1 : 0;
}

// Whether the nine window fields keep the ranges that ZoneRule states.
[[nodiscard]] bool window_in_range(const ZoneRule& rule) noexcept;

// The process environment, a null-terminated list of "NAME=value" strings
// in the host's order; null when the host gives none. The time model's one
// host-specific call, in environment.cpp.
[[nodiscard]] const char* const* process_environment() noexcept;

// The value of the first `TZ` entry of `environment` (a null-terminated list
// of "NAME=value" strings, in order), its name matched in any letter case;
// null when there is none.
[[nodiscard]] const char* find_tz_value(const char* const* environment) noexcept;

// read_tz_value() over `base` instead of the built-in rule: what the text
// does not set keeps `base`'s value.
[[nodiscard]] ZoneReading read_tz_value_over(const char* tz_value, const ZoneRule& base) noexcept;

// --- Daylight-saving window ------------------------------------------------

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

// Whether the clock shows standard second `standard_second` (a value minus
// the zone's offset, 0 or more) moved by the shift: daylight time or the
// skipped stretch.
[[nodiscard]] bool shows_daylight(const Zone& zone, std::int64_t standard_second) noexcept;

// The first standard second after `standard_second`, and at most `limit`,
// at which shows_daylight() differs from the second before; -1 when none.
[[nodiscard]] std::int64_t next_side_change(const Zone& zone, std::int64_t standard_second,
                                            std::int64_t limit) noexcept;

// --- Conversions -----------------------------------------------------------

// The wall-clock reading `local` as seconds of the local clock since
// 1970-01-01 00:00:00, its month first carried into the year and every other
// field taken as it is; false when the year lies outside 1970..2037.
[[nodiscard]] bool wall_seconds_of(BrokenDownTime local, std::int64_t& wall) noexcept;

// How break_down_time() reads and shows a moment.
enum class BreakDownMode {
    // The clock as it shows on the wall: the shift applies in StartHour and
    // Daylight, and the repeated hour is reported as Standard.
    Display,
    // Reads the seconds as a wall-clock sum taken as standard time: only
    // StartHour takes the shift, and the repeated hour is reported as EndHour.
    Classify,
};

// Fills `record` with the local calendar fields of `*value` under `zone`.
// Returns `&record`, or null, leaving `record` untouched, when `value` is
// null, is -1, or lies before 1970-01-01 00:00:00 local standard time.
BrokenDownTime* break_down_time(const Zone& zone, const TimeValue* value, BrokenDownTime& record,
                                BreakDownMode mode) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_TIMEMODEL_INTERNAL_H
