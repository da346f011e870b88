// What tickdate-lines reads and writes beyond tickdate's own items, as
// --unit and --format ask: time values in a unit or with a fraction of a
// second, local times written as ISO 8601, and ISO 8601 date-times read
// back as time values, an offset written with one deciding its pass.
#ifndef TICKDATE_LINES_TIME_STAMPS_H
#define TICKDATE_LINES_TIME_STAMPS_H

#include <cstddef>
#include <cstdint>

#include "item_reading.h"
#include "line_filter.h"
#include "line_group.h"
#include "tickdate/timemodel.h"
#include "time_stamp.h"

namespace tickdate::lines {

// Whether the results are tickdate's own, local times as it writes them
// and values in seconds: the only ones that the plain ways give.
bool tickdate_results(const Options& options);

// Whether the `length` bytes at `text` begin as an ISO 8601 date does:
// four digits and "-".
bool looks_like_iso(const char* text, std::size_t length);

// The ISO 8601 date-time that is the whole of the `length` bytes at
// `text`, white space around it aside, converted into its time value in
// the filter's unit, into `result`, which holds result_line_size +
// zone_name_size bytes. Without an offset the reading converts as a date
// and its time do; with one, the value at which that offset is in force.
//
// Example (the built-in rule, 10/26/2003 1:30:00 repeated):
//   2003-10-26T01:30:00-04:00  -> 1067146200, the first pass
//   2003-10-26T01:30:00-05:00  -> 1067149800, the second
//   2003-10-26T01:30:00-06:00  -> OffsetNotInForce, offset -21600
ItemResult convert_iso_item(const Filter& filter, const char* text, std::size_t length,
                            char* result);

// A time value in the filter's unit, with or without a fraction, read
// from the NUL-terminated word `text` (decimal only) and converted into
// its local time in the filter's format.
ItemResult convert_stamp_value(const Filter& filter, const char* text, char* result);

// Lines that are each a time value alone, as convert_plain_stamp() takes
// them, read and converted a group at a time.
using StampGroup = LineGroup<TimeStamp>;

// The plain stamp lines from `cursor` on, up to group_size of them, read;
// the end of the line after them in ends[count] when it is in the group.
void gather_stamps(const Filter& filter, char* cursor, char* end, StampGroup& group);

// The group's lines converted and written from `lines.cursor` on, those
// without a local time by convert_line(), which reports them, as long as
// the messages have room for one more.
void convert_stamp_group(const Filter& filter, StampGroup& group, Lines& lines, Block& out,
                         Block& messages);

// A line or field that is a time value alone, its digits first (a CR
// after it aside), converted as convert_stamp_value() converts it, into
// `result`, without the general reading's steps; 0 for any other, or one
// that is reported.
std::size_t convert_plain_stamp(const Filter& filter, const char* text, std::size_t length,
                                char* result);

// The local time `local` of `value` and `nanoseconds` after it written in
// the filter's format, with the fraction's digits that the unit shows or
// as many as it holds, and with --name the zone name, then "\n"; the
// length. `result` holds result_line_size + zone_name_size bytes.
std::size_t format_local_result(const Filter& filter, const BrokenDownTime& local, TimeValue value,
                                std::uint32_t nanoseconds, char* result);

// The result line of a date's value (format_time_value()'s "%ld\n", of
// `length` bytes) written again in the filter's unit; -1, no value, stays.
std::size_t value_line_in_unit(const Filter& filter, char* result, std::size_t length);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_TIME_STAMPS_H
