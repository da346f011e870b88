// Both conversions under a zone rule read from the input. Every value that
// converts gives fields in range whose wall-clock seconds are the value's
// local standard time plus the shift where it applies; under ordinary
// rules every reading up to 2037 converts back to its value.
#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "reference_calendar.h"
#include "round_trip.h"
#include "tickdate/timemodel.h"

namespace {

using tickdate::BrokenDownTime;
using tickdate::TimeValue;

// Rules whose window lies well inside the year, with its ends months apart,
// and whose shift and transition times fall within their days: the skipped
// and repeated intervals are then real stretches of one day each.
bool ordinary(const tickdate::ZoneRule& rule) {
    const auto inside = [](std::int32_t month) { return month >= 2 && month <= 11; };
    const std::int32_t months_apart = rule.start_month - rule.end_month;
    return rule.dst_name[0] != '\0' && rule.shift >= 0 && rule.shift <= 10800 &&
           rule.start_time >= 0 && rule.start_time <= 86400 - rule.shift &&
           rule.end_time >= rule.shift && rule.end_time <= 86400 && inside(rule.start_month) &&
           inside(rule.end_month) && (months_apart >= 2 || months_apart <= -2);
}

void check_value(TimeValue value, const fuzz::ZoneState& zone, bool round_trip) {
    const std::int32_t offset = tickdate::zone_offset_seconds();
    const std::int64_t standard = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) -
                                                            static_cast<std::uint32_t>(offset));
    const BrokenDownTime* shown = tickdate::local_time_of(value);
    BrokenDownTime explicit_result;
    const bool explicit_converted =
        tickdate::local_time_of(tickdate::active_zone(), value, explicit_result);
    fuzz::require(explicit_converted == (shown != nullptr) &&
                      (!explicit_converted ||
                       std::memcmp(&explicit_result, shown, sizeof explicit_result) == 0),
                  "the explicit conversion gives the process-wide one's result");
    if (shown == nullptr) {
        fuzz::require(value == -1 || standard < 0, "converts exactly when after 1970 locally");
        return;
    }
    fuzz::require(value != -1 && standard >= 0, "-1 and earlier values fail");
    const BrokenDownTime t = *shown;
    fuzz::require(t.tm_sec >= 0 && t.tm_sec <= 59 && t.tm_min >= 0 && t.tm_min <= 59 &&
                      t.tm_hour >= 0 && t.tm_hour <= 23 && t.tm_mon >= 0 && t.tm_mon <= 11 &&
                      t.tm_mday >= 1 && t.tm_mday <= 31 && t.tm_wday >= 0 && t.tm_wday <= 6 &&
                      t.tm_yday >= 0 && t.tm_yday <= 365 && t.tm_year >= 69 && t.tm_year <= 138,
                  "fields in range");
    const bool shifted = t.tm_isdst == 1 || t.tm_isdst == 2;
    fuzz::require(t.tm_isdst >= (zone.flag ? 0 : -1) && t.tm_isdst <= (zone.flag ? 2 : -1),
                  "daylight class of the rule");
    const std::int64_t wall = reference::wall_seconds(t);
    fuzz::require(wall == standard + (shifted ? zone.rule.shift : 0),
                  "wall clock is standard time plus the applied shift");
    const std::int64_t days = wall >= 0 ? wall / 86400 : (wall - 86399) / 86400;
    fuzz::require(t.tm_wday == ((days + 4) % 7 + 7) % 7, "weekday of the date");

    // time_of_local() yields only values from 0 on.
    if (!round_trip || t.tm_year > 137 || value < 0) {
        return;
    }
    fuzz::require(converts_back(value, t, zone.rule.shift),
                  "the reading converts back, the second pass with the hint 0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* end_of_tz = static_cast<const std::uint8_t*>(std::memchr(data, '\n', size));
    const std::size_t tz_size =
        end_of_tz != nullptr ? static_cast<std::size_t>(end_of_tz - data) : size;
    const auto tz = fuzz::exact_string(data, tz_size);
    const fuzz::ZoneState zone = fuzz::use_zone_rule(tz.get());
    const bool round_trip = ordinary(zone.rule);

    std::size_t at = tz_size + (end_of_tz != nullptr ? 1 : 0);
    for (; at + 4 <= size; at += 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data + at, 4);
        const auto value = static_cast<TimeValue>(bits);
        check_value(value, zone, round_trip);
        // Fields far outside their ranges never overflow and give a value or -1.
        BrokenDownTime wild{};
        std::memcpy(&wild, data + at, std::min<std::size_t>(sizeof wild, size - at));
        fuzz::require(tickdate::time_of_local(wild) >= -1, "a value or -1");
    }
    return 0;
}
