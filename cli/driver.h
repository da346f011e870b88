// The tickdate command as a function, so that it runs the same in the
// executable and in process under a fuzzer.
#ifndef TICKDATE_DRIVER_H
#define TICKDATE_DRIVER_H

#include <cstddef>
#include <cstdio>

#include "tickdate/timemodel.h"

namespace tickdate {

// True when `text` is a date argument: scan_date() reads all three fields
// of it into `date`.
bool is_date_argument(const char* text, BrokenDownTime& date);

// Completes the date that is_date_argument() read with its time argument
// (null for midnight), converts it and writes the result line ("%ld\n") into
// `line`, which holds result_line_size bytes. Returns the line's length.
std::size_t convert_date_argument(BrokenDownTime& date, const char* time_text, char* line);

// Converts a number argument and writes the result line into `line`.
// Returns the line's length, or 0 when the number does not fit in 32 bits
// (scan_error is then set) or has no local date; `value` holds the number.
std::size_t convert_number_argument(const char* text, TimeValue& value, char* line);

// Converts argv[1..argc-1] in order, writing result lines to `out` and the
// usage text and diagnostics to `err`, and returns the exit status: 0 after
// the last argument, 255 once the usage text has been written (the help
// switch, no arguments, or the first argument that cannot be converted) or
// when `out` could not be written. Loads the zone rule from TZ first, unless
// there are no arguments. Buffering is the caller's.
int run_tickdate(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace tickdate

#endif  // TICKDATE_DRIVER_H
