// The C interface: each function copies the caller's plain structs to the
// C++ records and back. The records share their layout with the structs,
// which the assertions below hold to.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "tickdate/batch_arrays.h"
#include "tickdate/break_down.h"
#include "tickdate/environment.h"
#include "tickdate/process_zone.h"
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
static_assert(TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR == max_clock_changes_per_year);
static_assert(TICKDATE_TZ_MAX_FINDINGS == max_tz_findings &&
              TICKDATE_TZ_SUGGESTION_SIZE == tz_suggestion_size);
static_assert(static_cast<int>(ForeignKind::WrappedNumber) == TICKDATE_FOREIGN_WRAPPED_NUMBER &&
              static_cast<int>(ForeignKind::UtcOffsetSign) == TICKDATE_FOREIGN_UTC_OFFSET_SIGN &&
              static_cast<int>(ForeignKind::AreaLocation) == TICKDATE_FOREIGN_AREA_LOCATION);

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

// Whether the caller's pointer may be read or written as a T: not null, and
// aligned for T, as the header asks of every pointer. A misaligned one is
// refused as a null one is: the records are read and written in place.
template <typename T>
bool usable(const T* pointer) {
    return pointer != nullptr && reinterpret_cast<std::uintptr_t>(pointer) % alignof(T) == 0;
}

// store_zone() copied a Zone into these bytes, which gives them a Zone object
// to read in place; a C caller's copy of the struct copies that object.
const Zone& zone_of(const tickdate_zone* zone) {
    return *std::launder(reinterpret_cast<const Zone*>(zone->opaque.bytes));
}

void store_zone(tickdate_zone* to, const Zone& zone) {
    std::memcpy(to->opaque.bytes, &zone, sizeof zone);
}

// The bytes of one array of a batch call.
struct Span {
    std::uintptr_t first;
    std::size_t bytes;
};

// `count` elements at `array`; false when the array is null and not empty,
// misaligned, or would pass the end of the address space (or its size in
// bytes that of a size_t). The end is checked in integers: a pointer past
// the array would itself be undefined.
template <typename T>
bool span_of(const T* array, std::size_t count, Span& span) {
    const auto first = reinterpret_cast<std::uintptr_t>(array);
    if ((array == nullptr && count != 0) || first % alignof(T) != 0 ||
        count > std::numeric_limits<std::size_t>::max() / sizeof(T) ||
        count > (std::numeric_limits<std::uintptr_t>::max() - first) / sizeof(T)) {
        return false;
    }
    span = {first, count * sizeof(T)};
    return true;
}

bool overlap(const Span& a, const Span& b) {
    return a.bytes != 0 && b.bytes != 0 && a.first < b.first + b.bytes &&
           b.first < a.first + a.bytes;
}

// Whether a batch may run: a zone, and arrays that exist and of which no
// output (the first `outputs` spans) overlaps the zone or any other array.
template <std::size_t n>
bool batch_accepted(const tickdate_zone* zone, const Span (&spans)[n], std::size_t outputs) {
    if (!usable(zone)) {
        return false;
    }
    const Span zone_span{reinterpret_cast<std::uintptr_t>(zone), sizeof *zone};
    for (std::size_t i = 0; i < outputs; ++i) {
        if (overlap(spans[i], zone_span)) {
            return false;
        }
        for (std::size_t j = 0; j < n; ++j) {
            if (i != j && overlap(spans[i], spans[j])) {
                return false;
            }
        }
    }
    return true;
}

// Whether a batch of one output array and one input array of `count`
// elements each may run.
template <typename Out, typename In>
bool one_to_one_accepted(const tickdate_zone* zone, const Out* out, const In* in,
                         std::size_t count) {
    Span spans[2];
    return span_of(out, count, spans[0]) && span_of(in, count, spans[1]) &&
           batch_accepted(zone, spans, 1);
}

// The bytes from the first element of a column of `count` elements of
// `width` bytes, `stride` apart, to the end of its last; false when they
// would pass the end of the address space, or a column's elements overlap
// one another.
bool column_span(const void* column, std::size_t count, std::size_t stride, std::size_t width,
                 Span& span) {
    const auto first = reinterpret_cast<std::uintptr_t>(column);
    if (count == 0) {
        span = {first, 0};
        return true;
    }
    if ((count > 1 && stride < width) ||
        (count - 1) >
            (std::numeric_limits<std::size_t>::max() - width) / (stride == 0 ? 1 : stride)) {
        return false;
    }
    const std::size_t bytes = (count - 1) * stride + width;
    if (bytes > std::numeric_limits<std::uintptr_t>::max() - first) {
        return false;
    }
    span = {first, bytes};
    return true;
}

// Whether two columns of one stride share a byte: where their spans meet,
// whether an element of one starts within `width` bytes after an element
// of the other.
bool columns_overlap(const Span& a, std::size_t a_width, const Span& b, std::size_t b_width,
                     std::size_t stride) {
    if (!overlap(a, b)) {
        return false;
    }
    const bool a_first = a.first <= b.first;
    const std::size_t apart =
        (a_first ? b.first - a.first : a.first - b.first) % (stride == 0 ? 1 : stride);
    const std::size_t lower_width = a_first ? a_width : b_width;
    const std::size_t upper_width = a_first ? b_width : a_width;
    return stride == 0 || apart < lower_width || stride - apart < upper_width;
}

// One column of a batch of fields: where the caller's record names it, the
// bytes of its type, and where the loop's record of the columns takes it.
struct FieldColumn {
    void* column;
    std::size_t width;
    unsigned char** placed;
};
constexpr std::size_t field_column_count = 12;

std::array<FieldColumn, field_column_count> field_columns(const tickdate_field_columns& columns,
                                                          FieldColumns& placed) {
    return {{
        {columns.year, sizeof(std::int16_t), &placed.year},
        {columns.month, 1, &placed.month},
        {columns.day, 1, &placed.day},
        {columns.hour, 1, &placed.hour},
        {columns.minute, 1, &placed.minute},
        {columns.second, 1, &placed.second},
        {columns.microsecond, sizeof(std::int32_t), &placed.microsecond},
        {columns.nanosecond, sizeof(std::int16_t), &placed.nanosecond},
        {columns.dayofweek, 1, &placed.dayofweek},
        {columns.dayofyear, sizeof(std::int16_t), &placed.dayofyear},
        {columns.is_dst, 1, &placed.is_dst},
        {columns.utc_offset, sizeof(std::int32_t), &placed.utc_offset},
    }};
}

// Whether any two of the columns share a byte: those of one record array
// meet everywhere.
bool any_columns_overlap(const Span* spans, const std::size_t* widths, std::size_t count,
                         std::size_t stride) {
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (columns_overlap(spans[i], widths[i], spans[j], widths[j], stride)) {
                return true;
            }
        }
    }
    return false;
}

// Whether a batch of fields may run, with its columns as the loop writes
// them into `placed`.
bool columns_accepted(const tickdate_zone* zone, const std::int64_t* values, std::size_t count,
                      const tickdate_field_columns& columns, FieldColumns& placed) {
    const std::array<FieldColumn, field_column_count> all = field_columns(columns, placed);
    Span inputs[3];
    if (!usable(zone) || !span_of(values, count, inputs[0]) || !span_of(&columns, 1, inputs[1])) {
        return false;
    }
    inputs[2] = {reinterpret_cast<std::uintptr_t>(zone), sizeof *zone};
    Span spans[field_column_count];
    std::size_t widths[field_column_count];
    std::size_t written = 0;
    for (const FieldColumn& column : all) {
        if (column.column == nullptr) {
            continue;
        }
        Span& span = spans[written];
        if (!column_span(column.column, count, columns.stride, column.width, span) ||
            overlap(span, inputs[0]) || overlap(span, inputs[1]) || overlap(span, inputs[2])) {
            return false;
        }
        widths[written++] = column.width;
    }
    if (any_columns_overlap(spans, widths, written, columns.stride)) {
        return false;
    }
    placed.stride = columns.stride;
    for (const FieldColumn& column : all) {
        *column.placed = static_cast<unsigned char*>(column.column);
    }
    return true;
}

tickdate_clock_change c_change(const ClockChange& change) {
    return {change.value, copied<tickdate_broken_down_time>(change.before),
            copied<tickdate_broken_down_time>(change.after)};
}

}  // namespace

}  // namespace tickdate

using tickdate::copied;
using tickdate::Span;
using tickdate::span_of;
using tickdate::usable;
using tickdate::zone_of;

namespace {

template <typename Value>
size_t local_times_batch(const tickdate_zone* zone, const Value* values, size_t count,
                         tickdate_broken_down_time* results, unsigned char* converted) {
    Span spans[3];
    if (!span_of(results, count, spans[0]) ||
        !span_of(converted, converted == nullptr ? 0 : count, spans[1]) ||
        !span_of(values, count, spans[2]) || !tickdate::batch_accepted(zone, spans, 2)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::local_times_of_values(zone_of(zone), values, count, results, converted);
}

template <typename Value>
size_t wall_seconds_batch(const tickdate_zone* zone, const Value* values, size_t count,
                          int64_t* walls, int8_t* classes) {
    Span spans[3];
    if (!span_of(walls, count, spans[0]) ||
        !span_of(classes, classes == nullptr ? 0 : count, spans[1]) ||
        !span_of(values, count, spans[2]) || !tickdate::batch_accepted(zone, spans, 2)) {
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
    if (!usable(zone)) {
        return;
    }
    // No rule is the built-in one, as no TZ text is.
    const tickdate::ZoneRule made =
        usable(rule) ? copied<tickdate::ZoneRule>(*rule) : tickdate::builtin_zone_rule;
    tickdate::store_zone(zone, tickdate::make_zone(made));
}

void tickdate_zone_from_tz(tickdate_zone* zone, const char* tz_value) {
    if (usable(zone)) {
        tickdate::store_zone(zone, tickdate::zone_from_tz(tz_value));
    }
}

tickdate_zone_rule tickdate_zone_rule_of(const tickdate_zone* zone) {
    return usable(zone) ? copied<tickdate_zone_rule>(zone_of(zone).rule()) : tickdate_zone_rule{};
}

int32_t tickdate_zone_daylight_flag(const tickdate_zone* zone) {
    return usable(zone) ? zone_of(zone).daylight_flag() : -1;
}

int32_t tickdate_zone_offset_seconds(const tickdate_zone* zone) {
    return usable(zone) ? zone_of(zone).offset_seconds() : INT32_MIN;
}

int tickdate_local_time_of(const tickdate_zone* zone, int32_t value,
                           tickdate_broken_down_time* result) {
    // Signed here: a negative value lies before 1970, where the C++ call
    // reads the command's unsigned numbers past 2^31.
    tickdate::BrokenDownTime local;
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
    auto reading = copied<tickdate::BrokenDownTime>(*local);
    const tickdate::TimeValue value = tickdate::time_of_local(zone_of(zone), reading);
    *local = copied<tickdate_broken_down_time>(reading);
    return value;
}

tickdate_local_lookup tickdate_look_up_local(const tickdate_zone* zone,
                                             const tickdate_broken_down_time* reading) {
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
    if (!tickdate::is_batch_unit(units_per_second) ||
        !tickdate::one_to_one_accepted(zone, walls, values, count)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::wall_times_of_units(zone_of(zone), values, count, units_per_second, walls);
}

size_t tickdate_local_fields_of_units(const tickdate_zone* zone, const int64_t* values,
                                      size_t count, int64_t units_per_second,
                                      const tickdate_field_columns* columns) {
    tickdate::FieldColumns placed{};
    if (!tickdate::is_batch_unit(units_per_second) || columns == nullptr ||
        !tickdate::columns_accepted(zone, values, count, *columns, placed)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::local_fields_of_units(zone_of(zone), values, count, units_per_second, placed);
}

size_t tickdate_look_up_wall_times(const tickdate_zone* zone, const int64_t* walls, size_t count,
                                   int64_t units_per_second, tickdate_local_lookup* lookups) {
    if (!tickdate::is_batch_unit(units_per_second) ||
        !tickdate::one_to_one_accepted(zone, lookups, walls, count)) {
        return TICKDATE_BATCH_REFUSED;
    }
    return tickdate::look_up_wall_times(zone_of(zone), walls, count, units_per_second, lookups);
}

size_t tickdate_clock_changes(const tickdate_zone* zone, int32_t year,
                              tickdate_clock_change* changes, size_t capacity) {
    Span spans[1];
    if (!span_of(changes, capacity, spans[0]) || !tickdate::batch_accepted(zone, spans, 1)) {
        return TICKDATE_BATCH_REFUSED;
    }
    const tickdate::YearClockChanges found = tickdate::clock_changes(zone_of(zone), year);
    size_t count = 0;
    for (std::int32_t i = 0; i < found.count; ++i) {
        // As in tickdate_next_clock_change().
        if (found.changes[i].value < 1) {
            continue;
        }
        if (count < capacity) {
            changes[count] = tickdate::c_change(found.changes[i]);
        }
        ++count;
    }
    return count;
}

// --- Values written for other programs ---

int32_t tickdate_check_tz_value(const char* tz_value, tickdate_tz_report* report) {
    if (report == nullptr) {
        return -1;
    }
    const tickdate::TzCheck check = tickdate::check_tz_value(tz_value);
    report->reading = tickdate_read_tz_value(tz_value);
    report->ignored_at = check.ignored_at;
    report->ignored_length = check.ignored_length;
    report->count = check.count;
    for (int i = 0; i < TICKDATE_TZ_MAX_FINDINGS; ++i) {
        report->findings[i] = copied<tickdate_tz_finding>(check.findings[i]);
    }
    report->common_first_year = check.common_first_year;
    report->common_last_year = check.common_last_year;
    report->suggestion_length = check.suggestion_length;
    std::memcpy(report->suggestion, check.suggestion, sizeof report->suggestion);
    return check.count;
}

const char* tickdate_foreign_kind_name(int32_t kind) {
    return tickdate::foreign_kind_name(static_cast<tickdate::ForeignKind>(kind));
}

}  // extern "C"
