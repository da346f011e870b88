// The tickdate command as a function, so that it runs the same in the
// executable and in process under a fuzzer.
#ifndef TICKDATE_DRIVER_H
#define TICKDATE_DRIVER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform.h"
#include "tickdate/timemodel.h"

namespace tickdate {

// True when `text` is a date argument: scan_date() reads all three fields
// of it into `date`. Leaves scan_error alone: a date's range error is not
// reported.
bool is_date_argument(const char* text, BrokenDownTime& date);

// Completes the date that is_date_argument() read with its time argument
// (null for midnight), converts it under the active zone and writes the
// result line ("%ld\n") into `line`, which holds result_line_size bytes.
// Returns the line's length.
std::size_t convert_date_argument(BrokenDownTime& date, const char* time_text, char* line);

// The same under `zone`; touches nothing but its arguments.
std::size_t convert_date_argument(const Zone& zone, BrokenDownTime& date, const char* time_text,
                                  char* line);

// The second half of convert_date_argument(): the date and clock fields
// as scan_date() and scan_time() stored them into `date` (the clock fields
// zero where the time left them out), converted under `zone` into `line`.
std::size_t convert_reading(const Zone& zone, BrokenDownTime& date, char* line);

struct BatchTables;

// The same from `tables`, filled for `zone` with the repeated hour (see
// tickdate/batch.h), for callers that convert many readings.
std::size_t convert_reading(const Zone& zone, const BatchTables& tables, BrokenDownTime& date,
                            char* line);

// How a number argument fared.
enum class NumberOutcome {
    Converted,    // `line` holds its result line
    OutOfRange,   // it does not fit in 32 bits; scan_error says so
    NoLocalTime,  // `value` has no local date
};

struct NumberConversion {
    NumberOutcome outcome;
    TimeValue value;     // the number read
    std::size_t length;  // of the result line, when Converted
};

// Converts a number argument under the active zone and writes the result
// line into `line`; scan_error tells a range error.
NumberConversion convert_number_argument(const char* text, char* line);

// The same under `zone`, with the range error in `error` (0 or
// scan_range_error) and, when Converted, the local fields in `local`;
// touches nothing but its arguments.
NumberConversion convert_number_argument(const Zone& zone, const char* text, char* line,
                                         BrokenDownTime& local, std::int32_t& error);

// The same from `tables`, filled for `zone` without the repeated hour, for
// callers that convert many values.
NumberConversion convert_number_argument(const Zone& zone, const BatchTables& tables,
                                         const char* text, char* line, BrokenDownTime& local,
                                         std::int32_t& error);

// Converts argv[1..argc-1] in order, writing result lines to `out` and the
// usage text and diagnostics to `err`, and returns the exit status: 0 after
// the last argument, 255 once the usage text has been written (the help
// switch, no arguments, or the first argument that cannot be converted) or
// when `out` could not be written. Loads the zone rule from TZ first, unless
// there are no arguments. Buffering is the caller's.
int run_tickdate(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                 OutputBuffering buffering);

// run_tickdate() with OutputBuffering::Lines.
int run_tickdate(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace tickdate

#endif  // TICKDATE_DRIVER_H
