// The C interface: each function copies the caller's plain structs to the
// C++ records and back. The records share their layout with the structs,
// which the assertions below hold to.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "tickdate/batch_arrays.h"
#include "tickdate/break_down.h"
#include "tickdate/c_arguments.h"
#include "tickdate/environment.h"
#include "tickdate/process_zone.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_c.h"

namespace tickdate {

namespace {

// std::bit_cast compiles only when both types have the same size and are trivially copyable, so a
// record that grows on one side alone stops the build at its copies. The result is a new object,
// which means that the caller's struct is never read through a pointer to the C++ type.
template <typename To, typename From>
To copied(const From& from) {
    return std::bit_cast<To>(from);
}

// Equal offsets show that the fields stand in the same order with the same padding, but say
// nothing of their types: an int32_t that became a uint32_t would still pass. A field added to
// both records needs its own line below.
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

// Arrays of these records cross the interface as well as single ones, so their layout matters even
// though tickdate_look_up_local() fills its result field by field.
TICKDATE_SAME_FIELD(tickdate_local_lookup, LocalLookup, kind);
TICKDATE_SAME_FIELD(tickdate_local_lookup, LocalLookup, value);
TICKDATE_SAME_FIELD(tickdate_local_lookup, LocalLookup, first_pass);
TICKDATE_SAME_FIELD(tickdate_local_lookup, LocalLookup, second_pass);
TICKDATE_SAME_FIELD(tickdate_local_lookup, LocalLookup, transition);
TICKDATE_SAME_FIELD(tickdate_clock_change, ClockChange, value);
TICKDATE_SAME_FIELD(tickdate_clock_change, ClockChange, before);
TICKDATE_SAME_FIELD(tickdate_clock_change, ClockChange, after);

TICKDATE_SAME_FIELD(tickdate_tz_finding, TzFinding, kind);
TICKDATE_SAME_FIELD(tickdate_tz_finding, TzFinding, field);
TICKDATE_SAME_FIELD(tickdate_tz_finding, TzFinding, at);
TICKDATE_SAME_FIELD(tickdate_tz_finding, TzFinding, length);
TICKDATE_SAME_FIELD(tickdate_tz_finding, TzFinding, number);

#undef TICKDATE_SAME_FIELD

// The batches copy records as bytes.
static_assert(sizeof(tickdate_broken_down_time) == sizeof(BrokenDownTime));
static_assert(sizeof(tickdate_clock_change) == sizeof(ClockChange));
static_assert(sizeof(tickdate_local_lookup) == sizeof(LocalLookup));
// A C caller sizes its arrays by the macros while the C++ code fills up to its own constants, so
// the two must be equal. tickdate_check_tz_value() also runs its loop to the macro while it reads
// the C++ record's findings.
static_assert(TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR == max_clock_changes_per_year);
static_assert(TICKDATE_TZ_MAX_FINDINGS == max_tz_findings &&
              TICKDATE_TZ_SUGGESTION_SIZE == tz_suggestion_size);
// tickdate_foreign_kind_name() casts the caller's number straight to a ForeignKind, without a
// table between them, so the numbers of the two lists must be the same.
static_assert(static_cast<int>(ForeignKind::WrappedNumber) == TICKDATE_FOREIGN_WRAPPED_NUMBER &&
              static_cast<int>(ForeignKind::UtcOffsetSign) == TICKDATE_FOREIGN_UTC_OFFSET_SIGN &&
              static_cast<int>(ForeignKind::AreaLocation) == TICKDATE_FOREIGN_AREA_LOCATION);

static_assert(static_cast<int>(LocalKind::Unique) == TICKDATE_LOCAL_UNIQUE &&
              static_cast<int>(LocalKind::Skipped) == TICKDATE_LOCAL_SKIPPED &&
              static_cast<int>(LocalKind::Repeated) == TICKDATE_LOCAL_REPEATED &&
              static_cast<int>(LocalKind::None) == TICKDATE_LOCAL_NONE);
// tickdate_read_tz_value() hands both enumerations out by a plain cast. One enumerator of each is
// compared here, so a change to the numbering of the others has to be carried to the C header by
// hand.
static_assert(static_cast<int>(ReadingStop::RuleRejected) == TICKDATE_READING_RULE_REJECTED &&
              static_cast<int>(RuleFailure::TextAfterShift) ==
                  TICKDATE_RULE_FAILURE_TEXT_AFTER_SHIFT);
static_assert(static_cast<int>(DstClass::EndHour) == TICKDATE_DST_END_HOUR);

// The caller's tickdate_zone holds a Zone's bytes.
static_assert(std::is_trivially_copyable_v<Zone>);
// A Zone may be smaller than the bytes kept for it, and can grow up to that size without changing
// the struct that C callers were compiled with.
static_assert(sizeof(Zone) <= sizeof(tickdate_zone::opaque.bytes));
static_assert(alignof(Zone) <= alignof(tickdate_zone));

// store_zone() copied a Zone into these bytes, which gives them a Zone object
// to read in place; a C caller's copy of the struct copies that object.
const Zone& zone_of(const tickdate_zone* zone) {
    // The pointer at hand is one to bytes, and the cast alone would not make it point to the Zone
    // that lies in them; std::launder does. The zone must have been filled by tickdate_make_zone()
    // or tickdate_zone_from_tz(), or be a copy of one that was.
    return *std::launder(reinterpret_cast<const Zone*>(zone->opaque.bytes));
}

// Only sizeof(Zone) bytes are written. What follows them in the struct keeps its old content, so
// comparing two tickdate_zone structs with memcmp can find a difference between equal zones.
void store_zone(tickdate_zone* to, const Zone& zone) {
    std::memcpy(to->opaque.bytes, &zone, sizeof zone);
}

tickdate_clock_change c_change(const ClockChange& change) {
    return {change.value, copied<tickdate_broken_down_time>(change.before),
            copied<tickdate_broken_down_time>(change.after)};
}

}  // namespace

}  // namespace tickdate

using tickdate::array_argument;
using tickdate::copied;
using tickdate::usable;
using tickdate::zone_of;

namespace {

// One body serves both widths of value. The arguments are checked before zone_of() reads the zone,
// and a refused batch never reaches the loop.
template <typename Value>
size_t local_times_batch(const tickdate_zone* zone, const Value* values, size_t count,
                         tickdate_broken_down_time* results, unsigned char* converted) {
    if (!tickdate::values_batch_accepted(zone, values, count, results, converted)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::local_times_of_values(zone_of(zone), values, count, results, converted);
}

// The loop is given the C header's two marks as arguments, so the C++ side does not depend on the
// C constants.
template <typename Value>
size_t wall_seconds_batch(const tickdate_zone* zone, const Value* values, size_t count,
                          int64_t* walls, int8_t* classes) {
    if (!tickdate::values_batch_accepted(zone, values, count, walls, classes)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::wall_seconds_of_values(zone_of(zone), values, count, walls, classes,
                                            TICKDATE_NO_WALL_SECONDS, TICKDATE_DST_NO_LOCAL_TIME);
}

}  // namespace

extern "C" {

tickdate_zone_rule tickdate_builtin_zone_rule(void) {
    return copied<tickdate_zone_rule>(tickdate::builtin_zone_rule);
}

// The record is built field by field because the stop and the failure are enumerations in C++ and
// 32-bit integers in C. The initializers go by position, so their order must follow the
// declaration of tickdate_zone_reading.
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

// The rule is copied and the Zone fully made before the first byte of `zone` is written. An
// unusable zone is left as it was, and the caller gets no sign of it.
void tickdate_make_zone(tickdate_zone* zone, const tickdate_zone_rule* rule) {
    if (!usable(zone)) {
        return;
    }
    // No rule is the built-in one, as no TZ text is.
    const tickdate::ZoneRule made =
        usable(rule) ? copied<tickdate::ZoneRule>(*rule) : tickdate::builtin_zone_rule;
    tickdate::store_zone(zone, tickdate::make_zone(made));
}

// Nothing tells the caller whether the text was accepted. One who needs to know where a reading
// stopped passes the same text to tickdate_read_tz_value().
void tickdate_zone_from_tz(tickdate_zone* zone, const char* tz_value) {
    if (usable(zone)) {
        tickdate::store_zone(zone, tickdate::zone_from_tz(tz_value));
    }
}

tickdate_zone_rule tickdate_zone_rule_of(const tickdate_zone* zone) {
    return usable(zone) ? copied<tickdate_zone_rule>(zone_of(zone).rule()) : tickdate_zone_rule{};
}

// 0 is a real answer, that of a zone which never shows daylight time. The -1 for an unusable zone
// counts as true in C, so a caller has to test for it before using the flag as a condition.
int32_t tickdate_zone_daylight_flag(const tickdate_zone* zone) {
    return usable(zone) ? zone_of(zone).daylight_flag() : -1;
}

// The offset is what is subtracted from a value to get standard time: with 18000, value 18000 is
// standard second 0. It is less than a day either way, so INT32_MIN cannot be mistaken for one.
int32_t tickdate_zone_offset_seconds(const tickdate_zone* zone) {
    return usable(zone) ? zone_of(zone).offset_seconds() : INT32_MIN;
}

int tickdate_local_time_of(const tickdate_zone* zone, int32_t value,
                           tickdate_broken_down_time* result) {
    // Signed here: a negative value lies before 1970, where the C++ call
    // reads the command's unsigned numbers past 2^31.
    tickdate::BrokenDownTime local;
    // The tests run from left to right, so zone_of() is reached only with a usable zone. The
    // conversion goes to `local`, which leaves the caller's result untouched when 0 is returned.
    if (!usable(zone) || !usable(result) || value < 0 ||
        !tickdate::local_time_of(zone_of(zone), value, local)) {
        return 0;
    }
    *result = copied<tickdate_broken_down_time>(local);
    return 1;
}

int32_t tickdate_time_of_local(const tickdate_zone* zone, tickdate_broken_down_time* local) {
    if (!usable(zone) || !usable(local)) {
        return -1;
    }
    // time_of_local() works on this copy, and whatever it leaves there goes back to the caller,
    // whichever value it returns. A caller who needs the fields as entered must keep a copy.
    auto reading = copied<tickdate::BrokenDownTime>(*local);
    const tickdate::TimeValue value = tickdate::time_of_local(zone_of(zone), reading);
    *local = copied<tickdate_broken_down_time>(reading);
    return value;
}

tickdate_local_lookup tickdate_look_up_local(const tickdate_zone* zone,
                                             const tickdate_broken_down_time* reading) {
    // The refusal has the kind of a reading without a value, with -1 in every other field, so it
    // cannot be told from such a lookup by its kind.
    if (!usable(zone) || !usable(reading)) {
        return {TICKDATE_LOCAL_NONE, -1, -1, -1, -1};
    }
    const tickdate::LocalLookup lookup =
        tickdate::look_up_local(zone_of(zone), copied<tickdate::BrokenDownTime>(*reading));
    return {static_cast<std::int32_t>(lookup.kind), lookup.value, lookup.first_pass,
            lookup.second_pass, lookup.transition};
}

int tickdate_next_clock_change(const tickdate_zone* zone, int32_t after,
                               tickdate_clock_change* change) {
    // A change is one only where both its values have local times here,
    // from 1 on.
    tickdate::ClockChange found{};
    // The search finds changes strictly later than `after`, so passing the last change's value
    // back in steps through them all until 0 is returned. A negative `after` becomes 0, which
    // makes 1 the earliest value that can be found.
    if (!usable(zone) || !usable(change) ||
        !tickdate::next_clock_change(zone_of(zone), after < 0 ? 0 : after, found)) {
        return 0;
    }
    *change = tickdate::c_change(found);
    return 1;
}

const char* tickdate_version(void) { return TICKDATE_VERSION_STRING; }

size_t tickdate_local_times_of(const tickdate_zone* zone, const int32_t* values, size_t count,
                               tickdate_broken_down_time* results, unsigned char* converted) {
    return local_times_batch(zone, values, count, results, converted);
}

size_t tickdate_local_times_of_int64(const tickdate_zone* zone, const int64_t* values, size_t count,
                                     tickdate_broken_down_time* results, unsigned char* converted) {
    return local_times_batch(zone, values, count, results, converted);
}

size_t tickdate_wall_seconds_of(const tickdate_zone* zone, const int32_t* values, size_t count,
                                int64_t* walls, int8_t* classes) {
    return wall_seconds_batch(zone, values, count, walls, classes);
}

size_t tickdate_wall_seconds_of_int64(const tickdate_zone* zone, const int64_t* values,
                                      size_t count, int64_t* walls, int8_t* classes) {
    return wall_seconds_batch(zone, values, count, walls, classes);
}

size_t tickdate_times_of_local(const tickdate_zone* zone, const tickdate_broken_down_time* readings,
                               size_t count, int32_t* values) {
    // The written array is named before the read one, the reverse of their order in the loop's
    // call below. Unlike tickdate_time_of_local(), this call takes its readings as const and gives
    // no fields back.
    if (!tickdate::one_to_one_accepted(zone, values, readings, count)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::times_of_local_readings(zone_of(zone), readings, count, values);
}

size_t tickdate_look_up_locals(const tickdate_zone* zone, const tickdate_broken_down_time* readings,
                               size_t count, tickdate_local_lookup* lookups) {
    if (!tickdate::one_to_one_accepted(zone, lookups, readings, count)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::look_up_readings(zone_of(zone), readings, count, lookups);
}

size_t tickdate_wall_times_of_units(const tickdate_zone* zone, const int64_t* values, size_t count,
                                    int64_t units_per_second, int64_t* walls) {
    if (!tickdate::units_batch_accepted(zone, values, count, units_per_second, walls)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::wall_times_of_units(zone_of(zone), values, count, units_per_second, walls);
}

size_t tickdate_local_fields_of_units(const tickdate_zone* zone, const int64_t* values,
                                      size_t count, int64_t units_per_second,
                                      const tickdate_field_columns* columns) {
    tickdate::FieldColumns placed{};
    // The loop sees only `placed`, which is filled once every column has passed. Columns may
    // interleave in one record array: with stride 24, a two-byte year at 0 and a month at 2 share
    // no byte, while a month at 1 would lie inside the year and the batch is refused.
    if (!tickdate::units_batch_accepted(zone, values, count, units_per_second, columns, placed)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::local_fields_of_units(zone_of(zone), values, count, units_per_second, placed);
}

size_t tickdate_look_up_wall_times(const tickdate_zone* zone, const int64_t* walls, size_t count,
                                   int64_t units_per_second, tickdate_local_lookup* lookups) {
    if (!tickdate::units_batch_accepted(zone, walls, count, units_per_second, lookups)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::look_up_wall_times(zone_of(zone), walls, count, units_per_second, lookups);
}

size_t tickdate_clock_changes(const tickdate_zone* zone, int32_t year,
                              tickdate_clock_change* changes, size_t capacity) {
    // A null array with capacity 0 is accepted, so a caller can ask for the count alone before
    // providing room.
    const tickdate::ArrayArgument arrays[] = {array_argument(changes, capacity)};
    if (!tickdate::batch_accepted(zone, arrays, 1)) {
        return TICKDATE_BATCH_REFUSED;
    }
    const tickdate::YearClockChanges found = tickdate::clock_changes(zone_of(zone), year);
    size_t count = 0;
    for (std::int32_t i = 0; i < found.count; ++i) {
        // As in tickdate_next_clock_change().
        if (found.changes[i].value < 1) {
            continue;
        }
        // Counting goes on when the array is full: with two changes and capacity 1, the first is
        // stored and 2 is returned. A result above `capacity` thus tells the caller that some are
        // missing.
        if (count < capacity) {
            changes[count] = tickdate::c_change(found.changes[i]);
        }
        ++count;
    }
    return count;
}

// --- Values written for other programs ---

int32_t tickdate_check_tz_value(const char* tz_value, tickdate_tz_report* report) {
    // -1 keeps a missing report apart from 0, which means that the text was checked and gave no
    // findings.
    if (report == nullptr) {
        return -1;
    }
    const tickdate::TzCheck check = tickdate::check_tz_value(tz_value);
    report->reading = tickdate_read_tz_value(tz_value);
    report->ignored_at = check.ignored_at;
    report->ignored_length = check.ignored_length;
    report->count = check.count;
    // Every slot is copied, not just the first check.count, so no slot keeps what the caller's
    // memory held before.
    for (int i = 0; i < TICKDATE_TZ_MAX_FINDINGS; ++i) {
        report->findings[i] = copied<tickdate_tz_finding>(check.findings[i]);
    }
    report->common_first_year = check.common_first_year;
    report->common_last_year = check.common_last_year;
    report->suggestion_length = check.suggestion_length;
    // The size is that of the destination; the assertion on TICKDATE_TZ_SUGGESTION_SIZE ties it to
    // the C++ constant.
    std::memcpy(report->suggestion, check.suggestion, sizeof report->suggestion);
    return check.count;
}

const char* tickdate_foreign_kind_name(int32_t kind) {
    return tickdate::foreign_kind_name(static_cast<tickdate::ForeignKind>(kind));
}

}  // extern "C"
