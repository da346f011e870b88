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

}  // namespace

Zone::Zone() noexcept : Zone(make_zone(builtin_zone_rule)) {}

Zone make_zone(const ZoneRule& rule) noexcept {
    return {rule, daylight_flag_of(rule), offset_seconds_of(rule.minutes_west)};
}

Zone zone_from_tz(const char* tz_value) noexcept { return make_zone(zone_rule_from_tz(tz_value)); }

}  // namespace tickdate
