// The conversions of arrays of values and readings that the C interface
// hands on.
#ifndef TICKDATE_BATCH_ARRAYS_H
#define TICKDATE_BATCH_ARRAYS_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "tickdate/timemodel.h"

namespace tickdate {

// The record arrays of the batches are the bytes of `count` records, each
// copied in and out with memcpy, so that a C caller's array of structs of
// the same layout serves.

// An element of a batch of time values, which are signed: a negative one
// lies before 1970 and one of 64 bits past the 32 after 2038, so neither
// has a local time, as -1 has none, and each is taken as -1. (Only the
// command reads its unsigned numbers past 2^31 as negative values.)
constexpr TimeValue batch_time_value(std::int32_t value) noexcept { return value < 0 ? -1 : value; }
constexpr TimeValue batch_time_value(std::int64_t value) noexcept {
    return value >= 0 && value <= std::numeric_limits<TimeValue>::max()
               ? static_cast<TimeValue>(value)
               : -1;
}

// The counts of a unit that the batches of units read: seconds,
// milliseconds, microseconds or nanoseconds, as numpy and pandas count
// them, by how many make a second.
constexpr bool is_batch_unit(std::int64_t per_second) noexcept {
    return per_second == 1 || per_second == 1000 || per_second == 1000000 ||
           per_second == 1000000000;
}

// The second holding a count of units, rounded down: the second of a value
// before 1970 too, and never past the int64 range.
constexpr std::int64_t floor_units(std::int64_t units, std::int64_t per_second) noexcept {
    const std::int64_t quotient = units / per_second;
    return units % per_second < 0 ? quotient - 1 : quotient;
}

// batch_time_value() of the second of a count of units: a negative count
// lies before 1970, whatever its second, and a count from 0 on is divided
// unsigned, which a constant unit makes a multiplication without the
// corrections for a sign.
template <std::int64_t per_second>
constexpr TimeValue time_value_of_units(std::int64_t units) noexcept {
    if (units < 0) {
        return -1;
    }
    const std::uint64_t second = static_cast<std::uint64_t>(units) / per_second;
    return second <= std::uint64_t{std::numeric_limits<TimeValue>::max()}
               ? static_cast<TimeValue>(second)
               : -1;
}

// `convert` called with the unit as a constant, so that its divisions by
// it become multiplications; 0 for a unit that is_batch_unit() refuses.
template <typename Convert>
std::size_t with_unit(std::int64_t per_second, Convert convert) {
    switch (per_second) {
        case 1:
            return convert(std::integral_constant<std::int64_t, 1>{});
        case 1000:
            return convert(std::integral_constant<std::int64_t, 1000>{});
        case 1000000:
            return convert(std::integral_constant<std::int64_t, 1000000>{});
        case 1000000000:
            return convert(std::integral_constant<std::int64_t, 1000000000>{});
        default:
            return 0;
    }
}

// What a batch of units writes for a value with no local time: INT64_MIN,
// which a datetime64 column reads as "not a time".
inline constexpr std::int64_t no_wall_time = std::numeric_limits<std::int64_t>::min();

// local_time_of() of values[0..count) into the records at `records`
// (zero-filled where a value has no local time), and 1 or 0 into
// converted[i] when `converted` is not null; returns how many converted.
std::size_t local_times_of_values(const Zone& zone, const TimeValue* values, std::size_t count,
                                  void* records, unsigned char* converted) noexcept;
std::size_t local_times_of_values(const Zone& zone, const std::int64_t* values, std::size_t count,
                                  void* records, unsigned char* converted) noexcept;

// The wall clock of values[0..count) as seconds since 1970 of the local
// clock, with their tm_isdst into classes[i] when `classes` is not null;
// no_wall and no_class where a value has no local time. Returns how many
// have one.
std::size_t wall_seconds_of_values(const Zone& zone, const TimeValue* values, std::size_t count,
                                   std::int64_t* walls, std::int8_t* classes, std::int64_t no_wall,
                                   std::int8_t no_class) noexcept;
std::size_t wall_seconds_of_values(const Zone& zone, const std::int64_t* values, std::size_t count,
                                   std::int64_t* walls, std::int8_t* classes, std::int64_t no_wall,
                                   std::int8_t no_class) noexcept;

// The local wall clock of values[0..count), counts of units of which
// `per_second` (is_batch_unit()) make a second, as counts of the same unit
// since 1970-01-01 00:00:00 of the local clock, the part of a second kept,
// into walls[i]: no_wall_time for a value whose second has no local time.
// Returns how many have one.
std::size_t wall_times_of_units(const Zone& zone, const std::int64_t* values, std::size_t count,
                                std::int64_t per_second, std::int64_t* walls) noexcept;

// The calendar fields of a local reading as a pandas user counts them: the
// year in full, months and days of the year from 1, days of the week from
// Monday, daylight time as a flag and the offset in seconds east of UTC.
struct LocalFields {
    std::int16_t year;
    std::int8_t month;
    std::int8_t day;
    std::int8_t hour;
    std::int8_t minute;
    std::int8_t second;
    std::int8_t dayofweek;
    std::int16_t dayofyear;
    std::uint8_t is_dst;
    std::int32_t utc_offset;
};

// Where local_fields_of_units() writes each field: element i of a column at
// column + i * stride, in the field's type (any of them may be null: not
// wanted; none need be aligned). `microsecond` (int32, 0-999999) and
// `nanosecond` (int16, 0-999) hold the part of a second.
struct FieldColumns {
    std::size_t stride;
    unsigned char* year;         // int16
    unsigned char* month;        // int8
    unsigned char* day;          // int8
    unsigned char* hour;         // int8
    unsigned char* minute;       // int8
    unsigned char* second;       // int8
    unsigned char* microsecond;  // int32
    unsigned char* nanosecond;   // int16
    unsigned char* dayofweek;    // int8
    unsigned char* dayofyear;    // int16
    unsigned char* is_dst;       // uint8, 0 or 1
    unsigned char* utc_offset;   // int32
};

// The LocalFields of the local readings of values[0..count), counts of
// units as for wall_times_of_units(), with their parts of a second, into
// `columns`; every field 0 for a value with no local time. Returns how many
// have one.
std::size_t local_fields_of_units(const Zone& zone, const std::int64_t* values, std::size_t count,
                                  std::int64_t per_second, const FieldColumns& columns) noexcept;

// time_of_local() of a copy of each of the records at `readings` into
// values[0..count); returns how many are not -1.
std::size_t times_of_local_readings(const Zone& zone, const void* readings, std::size_t count,
                                    TimeValue* values) noexcept;

// look_up_local() of each of the records at `readings` into the
// LocalLookup records at `lookups`; returns how many are not of kind None.
std::size_t look_up_readings(const Zone& zone, const void* readings, std::size_t count,
                             void* lookups) noexcept;

// look_up_readings() of readings given as counts of units (as for
// wall_times_of_units()) since 1970-01-01 00:00:00 of the local clock, as a
// naive datetime64 holds them: the reading of each is its whole second, of
// no time value outside 1970..2037.
std::size_t look_up_wall_times(const Zone& zone, const std::int64_t* walls, std::size_t count,
                               std::int64_t per_second, void* lookups) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_BATCH_ARRAYS_H
