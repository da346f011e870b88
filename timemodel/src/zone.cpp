/*
 * Turns a zone rule, or the TZ text it is read from, into a Zone ready for conversions.
 * make_zone() first replaces an unusable window, then derives the daylight flag and offset, and
 * the constructor fills the tables from the stored rule.
 */
#include <cstring>

#include "tickdate/calendar.h"
#include "tickdate/dst_window.h"
#include "tickdate/process_zone.h"
#include "tickdate/timemodel.h"
#include "tickdate/wrapping.h"
#include "tickdate/zone_rule_reading.h"

namespace tickdate {

namespace {

// Both limits are included: 300 minutes west gives 18000 seconds.
std::int32_t offset_seconds_of(std::int32_t minutes_west) {
    if (minutes_west >= -max_offset_minutes && minutes_west <= max_offset_minutes) {
        return minutes_west * seconds_per_minute;
    }
    return fallback_offset_seconds;
}

// The conversions index tables by the months and carry the shift by at most
// a day, so a window outside its ranges never reaches them.
ZoneRule with_usable_window(const ZoneRule& rule) {
    if (window_in_range(rule)) {
        return rule;
    }
    // Only the window and shift fall back; names and offset stay the rule's own.
    ZoneRule usable = builtin_zone_rule;
    usable.minutes_west = rule.minutes_west;
    std::memcpy(usable.std_name, rule.std_name, sizeof usable.std_name);
    std::memcpy(usable.dst_name, rule.dst_name, sizeof usable.dst_name);
    return usable;
}

}  // namespace

void ZoneTables::fill(Zone& zone) noexcept {
    const ZoneRule& rule = zone.rule_;
    // window_in_range() leaves the times unchecked, so these sums may wrap. With times of 7200 and
    // shift 3600 they are 10800 and 3600.
    zone.start_hour_end_ = wrapping_add(rule.start_time, rule.shift);
    zone.end_hour_start_ = wrapping_sub(rule.end_time, rule.shift);
    // Leap status and the weekday of January 1 fix a year's window, so 14 entries suffice.
    for (std::int32_t leap = 0; leap <= 1; ++leap) {
        for (std::int32_t jan1_weekday = 0; jan1_weekday < 7; ++jan1_weekday) {
            const DstWindow window = dst_window(rule, leap, jan1_weekday);
            zone.windows_[leap][jan1_weekday][0] = window.start_yday;
            zone.windows_[leap][jan1_weekday][1] = window.end_yday;
        }
    }
}

Zone::Zone() noexcept : Zone(make_zone(builtin_zone_rule)) {}

Zone::Zone(const ZoneRule& rule, std::int32_t daylight_flag, std::int32_t offset_seconds) noexcept
    : rule_(rule),
      daylight_flag_(daylight_flag),
      offset_seconds_(offset_seconds),
      start_hour_end_(0),
      end_hour_start_(0),
      windows_{} {
    ZoneTables::fill(*this);
}

Zone make_zone(const ZoneRule& rule) noexcept {
    const ZoneRule usable = with_usable_window(rule);
    // An offset beyond the limits stays in the rule's minutes_west; only the seconds fall back.
    return {usable, daylight_flag_of(usable), offset_seconds_of(usable.minutes_west)};
}

Zone zone_from_tz(const char* tz_value) noexcept { return make_zone(zone_rule_from_tz(tz_value)); }

}  // namespace tickdate
