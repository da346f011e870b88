// Both conversions under a zone rule read from the input. Every value that
// converts gives fields in range whose wall-clock seconds are the value's
// local standard time plus the shift where it applies; under ordinary
// rules every reading up to 2037 converts back to its value. The C
// interface's batches, over the input's values and readings repeated to the
// size from which they build their tables, give what the single calls give.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "reference_calendar.h"
#include "round_trip.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_c.h"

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
    const bool shifted = tickdate::is_daylight(static_cast<tickdate::DstClass>(t.tm_isdst));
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

// Enough elements that a batch builds its tables.
constexpr std::size_t batch_size = 128;

void check_batches(const tickdate::ZoneRule& rule, const std::vector<TimeValue>& values,
                   const std::vector<tickdate_broken_down_time>& readings) {
    tickdate_zone_rule c_rule;
    std::memcpy(&c_rule, &rule, sizeof c_rule);
    tickdate_zone zone;
    tickdate_make_zone(&zone, &c_rule);
    std::vector<std::int64_t> walls(values.size());
    std::vector<std::int8_t> classes(values.size());
    std::vector<tickdate_broken_down_time> records(values.size());
    tickdate_wall_seconds_of(&zone, values.data(), values.size(), walls.data(), classes.data());
    tickdate_local_times_of(&zone, values.data(), values.size(), records.data(), nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
        tickdate_broken_down_time local{};
        if (tickdate_local_time_of(&zone, values[i], &local) != 0) {
            BrokenDownTime fields;
            std::memcpy(&fields, &local, sizeof fields);
            fuzz::require(
                walls[i] == reference::wall_seconds(fields) && classes[i] == local.tm_isdst,
                "the batch's wall-clock seconds and class are the single call's");
        } else {
            fuzz::require(
                walls[i] == TICKDATE_NO_WALL_SECONDS && classes[i] == TICKDATE_DST_NO_LOCAL_TIME,
                "the batch marks a value with no local time");
        }
        fuzz::require(std::memcmp(&records[i], &local, sizeof local) == 0,
                      "the batch's record is the single call's, zero where none");
    }
    std::vector<std::int32_t> times(readings.size());
    tickdate_times_of_local(&zone, readings.data(), readings.size(), times.data());
    for (std::size_t i = 0; i < readings.size(); ++i) {
        tickdate_broken_down_time copy = readings[i];
        fuzz::require(times[i] == tickdate_time_of_local(&zone, &copy),
                      "the batch's time value is the single call's");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* end_of_tz = static_cast<const std::uint8_t*>(std::memchr(data, '\n', size));
    const std::size_t tz_size =
        end_of_tz != nullptr ? static_cast<std::size_t>(end_of_tz - data) : size;
    const auto tz = fuzz::exact_string(data, tz_size);
    const fuzz::ZoneState zone = fuzz::use_zone_rule(tz.get());
    const bool round_trip = ordinary(zone.rule);

    std::vector<TimeValue> values;
    std::vector<tickdate_broken_down_time> readings;
    std::size_t at = tz_size + (end_of_tz != nullptr ? 1 : 0);
    for (; at + 4 <= size; at += 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data + at, 4);
        const auto value = static_cast<TimeValue>(bits);
        check_value(value, zone, round_trip);
        // Fields far outside their ranges never overflow and give a value or -1.
        BrokenDownTime wild{};
        std::memcpy(&wild, data + at, std::min<std::size_t>(sizeof wild, size - at));
        tickdate_broken_down_time c_wild;
        std::memcpy(&c_wild, &wild, sizeof c_wild);
        fuzz::require(tickdate::time_of_local(wild) >= -1, "a value or -1");
        values.push_back(value);
        readings.push_back(c_wild);
    }
    if (!values.empty()) {
        for (std::size_t i = 0; values.size() < batch_size; ++i) {
            values.push_back(values[i]);
            readings.push_back(readings[i]);
        }
        check_batches(zone.rule, values, readings);
    }
    return 0;
}
