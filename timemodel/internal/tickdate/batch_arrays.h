// The conversions of arrays of values and readings that the C interface
// hands on.
#ifndef TICKDATE_BATCH_ARRAYS_H
#define TICKDATE_BATCH_ARRAYS_H

#include <cstddef>
#include <cstdint>
#include <limits>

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

// time_of_local() of a copy of each of the records at `readings` into
// values[0..count); returns how many are not -1.
std::size_t times_of_local_readings(const Zone& zone, const void* readings, std::size_t count,
                                    TimeValue* values) noexcept;

// look_up_local() of each of the records at `readings` into the
// LocalLookup records at `lookups`; returns how many are not of kind None.
std::size_t look_up_readings(const Zone& zone, const void* readings, std::size_t count,
                             void* lookups) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_BATCH_ARRAYS_H
