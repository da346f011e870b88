// The C interface: each function copies the caller's plain structs to the
// C++ records and back. The records share their layout with the structs,
// which the assertions below hold to.
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#include "tickdate/timemodel.h"
#include "tickdate/timemodel_c.h"

namespace tickdate {

namespace {

template <typename To, typename From>
To copied(const From& from) {
    return std::bit_cast<To>(from);
}

#define TICKDATE_SAME_FIELD(c_type, cpp_type, field) \
    static_assert(offsetof(c_type, field) == offsetof(cpp_type, field))

TICKDATE_SAME_FIELD(tickdate_broken_down_time, BrokenDownTime, tm_sec);
TICKDATE_SAME_FIELD(tickdate_broken_down_time, BrokenDownTime, tm_min);
TICKDATE_SAME_FIELD(tickdate_broken_down_time, BrokenDownTime, tm_hour);
TICKDATE_SAME_FIELD(tickdate_broken_down_time, BrokenDownTime, tm_mday);
TICKDATE_SAME_FIELD(tickdate_broken_down_time, BrokenDownTime, tm_mon);
TICKDATE_SAME_FIELD(tickdate_broken_down_time, BrokenDownTime, tm_year);
TICKDATE_SAME_FIELD(tickdate_broken_down_time, BrokenDownTime, tm_wday);
TICKDATE_SAME_FIELD(tickdate_broken_down_time, BrokenDownTime, tm_yday);
TICKDATE_SAME_FIELD(tickdate_broken_down_time, BrokenDownTime, tm_isdst);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, minutes_west);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, std_name);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, dst_name);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, start_month);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, end_month);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, start_week);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, end_week);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, start_day);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, end_day);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, start_time);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, end_time);
TICKDATE_SAME_FIELD(tickdate_zone_rule, ZoneRule, shift);

#undef TICKDATE_SAME_FIELD

static_assert(static_cast<int>(LocalKind::Unique) == TICKDATE_LOCAL_UNIQUE &&
              static_cast<int>(LocalKind::Skipped) == TICKDATE_LOCAL_SKIPPED &&
              static_cast<int>(LocalKind::Repeated) == TICKDATE_LOCAL_REPEATED &&
              static_cast<int>(LocalKind::None) == TICKDATE_LOCAL_NONE);
static_assert(static_cast<int>(ReadingStop::RuleRejected) == TICKDATE_READING_RULE_REJECTED &&
              static_cast<int>(RuleFailure::TextAfterShift) ==
                  TICKDATE_RULE_FAILURE_TEXT_AFTER_SHIFT);
static_assert(static_cast<int>(DstClass::EndHour) == TICKDATE_DST_END_HOUR);

// The caller's tickdate_zone holds a Zone's bytes.
static_assert(std::is_trivially_copyable_v<Zone>);
static_assert(sizeof(Zone) <= sizeof(tickdate_zone::opaque.bytes));
static_assert(alignof(Zone) <= alignof(tickdate_zone));

// store_zone() copied a Zone into these bytes, which gives them a Zone object
// to read in place; a C caller's copy of the struct copies that object.
const Zone& zone_of(const tickdate_zone* zone) {
    return *std::launder(reinterpret_cast<const Zone*>(zone->opaque.bytes));
}

void store_zone(tickdate_zone* to, const Zone& zone) {
    std::memcpy(to->opaque.bytes, &zone, sizeof zone);
}

}  // namespace

}  // namespace tickdate

using tickdate::copied;
using tickdate::zone_of;

extern "C" {

tickdate_zone_rule tickdate_builtin_zone_rule(void) {
    return copied<tickdate_zone_rule>(tickdate::builtin_zone_rule);
}

tickdate_zone_reading tickdate_read_tz_value(const char* tz_value) {
    const tickdate::ZoneReading reading = tickdate::read_tz_value(tz_value);
    return {
        copied<tickdate_zone_rule>(reading.rule),
        static_cast<std::int32_t>(reading.stop),
        reading.rejected_field,
        static_cast<std::int32_t>(reading.failure),
        reading.rejected_at,
        reading.offset_end,
    };
}

void tickdate_make_zone(tickdate_zone* zone, const tickdate_zone_rule* rule) {
    tickdate::store_zone(zone, tickdate::make_zone(copied<tickdate::ZoneRule>(*rule)));
}

void tickdate_zone_from_tz(tickdate_zone* zone, const char* tz_value) {
    tickdate::store_zone(zone, tickdate::zone_from_tz(tz_value));
}

tickdate_zone_rule tickdate_zone_rule_of(const tickdate_zone* zone) {
    return copied<tickdate_zone_rule>(zone_of(zone).rule());
}

int32_t tickdate_zone_daylight_flag(const tickdate_zone* zone) {
    return zone_of(zone).daylight_flag();
}

int32_t tickdate_zone_offset_seconds(const tickdate_zone* zone) {
    return zone_of(zone).offset_seconds();
}

int tickdate_local_time_of(const tickdate_zone* zone, int32_t value,
                           tickdate_broken_down_time* result) {
    tickdate::BrokenDownTime local;
    if (!tickdate::local_time_of(zone_of(zone), value, local)) {
        return 0;
    }
    *result = copied<tickdate_broken_down_time>(local);
    return 1;
}

int32_t tickdate_time_of_local(const tickdate_zone* zone, tickdate_broken_down_time* local) {
    auto reading = copied<tickdate::BrokenDownTime>(*local);
    const tickdate::TimeValue value = tickdate::time_of_local(zone_of(zone), reading);
    *local = copied<tickdate_broken_down_time>(reading);
    return value;
}

tickdate_local_lookup tickdate_look_up_local(const tickdate_zone* zone,
                                             const tickdate_broken_down_time* reading) {
    const tickdate::LocalLookup lookup =
        tickdate::look_up_local(zone_of(zone), copied<tickdate::BrokenDownTime>(*reading));
    return {static_cast<std::int32_t>(lookup.kind), lookup.value, lookup.first_pass,
            lookup.second_pass, lookup.transition};
}

}  // extern "C"
