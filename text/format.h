// The two result lines, formatted into a caller's buffer.
#ifndef TICKDATE_FORMAT_H
#define TICKDATE_FORMAT_H

#include <cstddef>
#include <cstdint>

#include "tickdate/timemodel.h"
#include "time_stamp.h"

namespace tickdate {

// Room for the longest line either function writes.
inline constexpr std::size_t result_line_size = 72;

// "%ld\n" of `value`. Returns the number of bytes written.
std::size_t format_time_value(char* line, TimeValue value);

// "%u/%u/%u %u:%02u:%02u\n" of month, day, year, hours, minutes and seconds
// (each field as its unsigned 32 bits). Returns the number of bytes written.
std::size_t format_local_time(char* line, const BrokenDownTime& local);

// "." and the first `digits` (1 to 9) digits of the fraction of a second
// that `nanoseconds` make, or nothing for 0 digits: what follows a local
// time, written over the "\n" of its result line. Returns the number of
// bytes written.
//
// Example:
//   std::size_t length = format_local_time(line, local) - 1;  // 9/8/2001 21:46:40
//   length += format_fraction(line + length, 123456789, 3);   // 9/8/2001 21:46:40.123
std::size_t format_fraction(char* out, std::uint32_t nanoseconds, int digits);

// Room for the longest text format_time_stamp() writes.
inline constexpr std::size_t time_stamp_size = 32;

// `stamp` as a decimal value in `unit`, then, when the stamp lies between
// two values of the unit, "." and the digits of its fraction of the unit
// without trailing zeros; no "\n". scan_time_stamp() reads it back as
// `stamp`. Returns the number of bytes written.
//
// Example:
//   format_time_stamp(out, {1700000000, 123000000}, TimeUnit::Milliseconds)  // 1700000000123
//   format_time_stamp(out, {-2, 750000000}, TimeUnit::Seconds)               // -1.25
std::size_t format_time_stamp(char* out, TimeStamp stamp, TimeUnit unit);

}  // namespace tickdate

#endif  // TICKDATE_FORMAT_H
