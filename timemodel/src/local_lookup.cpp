#include "calendar.h"
#include "tickdate/timemodel_internal.h"
#include "wrapping.h"

namespace tickdate {

namespace {

// A non-zero hint, so the daylight pass, that no DstClass shares: a reading
// that the conversion cannot place keeps it and is told apart from one in
// the skipped hour.
constexpr std::int32_t unplaced_hint = -2;

// The time value at which the clock shows `second_of_day` (standard time)
// on the day of `standard_value`, a moment of that day in standard time.
TimeValue moment_of_day(const Zone& zone, TimeValue standard_value, std::int32_t second_of_day) {
    const std::int32_t local_seconds = wrapping_sub(standard_value, zone.offset_seconds());
    const std::int32_t midnight = wrapping_sub(standard_value, local_seconds % seconds_per_day);
    return wrapping_add(midnight, second_of_day);
}

}  // namespace

LocalLookup look_up_local(const Zone& zone, const BrokenDownTime& reading) noexcept {
    BrokenDownTime first = reading;
    first.tm_isdst = unplaced_hint;
    const TimeValue value = time_of_local(zone, first);
    if (value == -1) {
        return {};
    }
    LocalLookup lookup{LocalKind::Unique, value, value, value, value};
    const ZoneRule& rule = zone.rule();
    if (first.tm_isdst == static_cast<std::int32_t>(DstClass::StartHour)) {
        // The reading was taken as standard time, so `value` is of that day.
        lookup.kind = LocalKind::Skipped;
        lookup.transition = moment_of_day(zone, value, rule.start_time);
    } else if (first.tm_isdst == static_cast<std::int32_t>(DstClass::EndHour)) {
        BrokenDownTime second = reading;
        second.tm_isdst = 0;
        lookup.kind = LocalKind::Repeated;
        lookup.second_pass = time_of_local(zone, second);
        lookup.transition =
            moment_of_day(zone, lookup.second_pass, wrapping_sub(rule.end_time, rule.shift));
    }
    return lookup;
}

}  // namespace tickdate
