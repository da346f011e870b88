#include <cstring>

#include "calendar.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_internal.h"

namespace tickdate {

namespace {

// Offsets of more than a day either way convert as the built-in offset.
constexpr std::int32_t max_minutes_west_magnitude = 1440;

std::int32_t offset_seconds_of(std::int32_t minutes_west) {
    if (minutes_west >= -max_minutes_west_magnitude && minutes_west <= max_minutes_west_magnitude) {
        return minutes_west * seconds_per_minute;
    }
    return builtin_zone_rule.minutes_west * seconds_per_minute;
}

// The conversions index tables by the months and carry the shift by at most
// a day, so a window outside its ranges never reaches them.
ZoneRule with_usable_window(const ZoneRule& rule) {
    if (window_in_range(rule)) {
        return rule;
    }
    ZoneRule usable = builtin_zone_rule;
    usable.minutes_west = rule.minutes_west;
    std::memcpy(usable.std_name, rule.std_name, sizeof usable.std_name);
    std::memcpy(usable.dst_name, rule.dst_name, sizeof usable.dst_name);
    return usable;
}

}  // namespace

Zone::Zone() noexcept : Zone(make_zone(builtin_zone_rule)) {}

Zone make_zone(const ZoneRule& rule) noexcept {
    const ZoneRule usable = with_usable_window(rule);
    return {usable, daylight_flag_of(usable), offset_seconds_of(usable.minutes_west)};
}

Zone zone_from_tz(const char* tz_value) noexcept { return make_zone(zone_rule_from_tz(tz_value)); }

}  // namespace tickdate
