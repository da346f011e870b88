// The two result lines, formatted into a caller's buffer.
#ifndef TICKDATE_FORMAT_H
#define TICKDATE_FORMAT_H

#include <cstddef>

#include "tickdate/timemodel.h"

namespace tickdate {

// Room for the longest line either function writes.
inline constexpr std::size_t result_line_size = 72;

// "%ld\n" of `value`. Returns the number of bytes written.
std::size_t format_time_value(char* line, TimeValue value);

// "%u/%u/%u %u:%02u:%02u\n" of month, day, year, hours, minutes and seconds
// (each field as its unsigned 32 bits). Returns the number of bytes written.
std::size_t format_local_time(char* line, const BrokenDownTime& local);

}  // namespace tickdate

#endif  // TICKDATE_FORMAT_H
