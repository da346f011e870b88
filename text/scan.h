// Reading the values of one word: a command-line argument or an item of a
// line. The rules are lenient in a fixed way: white space before a number,
// one sign, leading zeros and trailing text are accepted, and no value is
// compared with any limit but the 32-bit one. Character classes are fixed
// ASCII; bytes 128-255 belong to none.
#ifndef TICKDATE_TEXT_SCAN_H
#define TICKDATE_TEXT_SCAN_H

#include <cstddef>
#include <cstdint>

#include "tickdate/timemodel.h"
#include "time_stamp.h"

namespace tickdate {

// What a scanner read: its value, the range error (0, or scan_range_error
// when a number did not fit in 32 bits), and where the reading stopped. The
// scanners touch nothing but their arguments, so any number of threads may
// call them at once.
template <typename Value>
struct Scanned {
    Value value;
    std::int32_t error;
    const char* end;
};
inline constexpr std::int32_t scan_range_error = 2;
// A time value's fraction holds a digit other than 0 past the nanosecond.
inline constexpr std::int32_t scan_precision_error = 3;

// Reads "month/day/year" into tm_mon, tm_mday and tm_year, storing each
// field as written as soon as it is read. The value is the number of fields
// stored (0-3), or -1 for an empty or all-white-space text. A field is
// optional white space, an optional sign and decimal digits; a negative
// field is stored as its two's complement. A field out of range is stored
// as -1 and still counts. `end` is right after the digits of the last field
// stored, or the text's start when none was.
Scanned<int> scan_date(const char* text, BrokenDownTime& date);

// The same for "hours:minutes:seconds" into tm_hour, tm_min and tm_sec.
Scanned<int> scan_time(const char* text, BrokenDownTime& time);

// Reads an unsigned 32-bit number after optional white space and one sign.
// Base 0: a "0x" prefix before a hexadecimal digit means hexadecimal, any
// other leading "0" octal, anything else decimal. Base 16: the prefix is
// optional. Reading stops at the first byte that is not a digit of the base;
// no digit at all reads 0. Out of range: 4294967295 and the range error.
// `end` is after the last digit read, or where the digits would have begun.
Scanned<std::uint32_t> scan_number(const char* text, int base);

// The dates and times that nearly all texts hold, read faster: fields of
// one to nine decimal digits each, without white space or sign, the first
// at the text's start and each other right after its separator. Stores the
// fields read, in the order of scan_date() and scan_time(), and returns how
// many, never with a range error; the fields not read may be stored as
// anything. `end` is right after the digits of the last field read (the
// text's start when none was). When they read all three fields, or one or
// two and the byte at `end` is not the separator, scan_date() and
// scan_time() read the same fields to the same end, without a range error.
Scanned<int> scan_plain_date(const char* text, BrokenDownTime& date);
Scanned<int> scan_plain_time(const char* text, BrokenDownTime& time);

// The time values that nearly all texts hold, read faster: true when the
// `length` bytes at `text` are one to ten decimal digits, the first not
// "0", and their value fits in 32 bits; `value` is then what scan_number()
// reads of the text with base 0, reading it to its end.
bool scan_plain_number(const char* text, std::size_t length, std::uint32_t& value);

// Reads a time value in `unit` from the `length` bytes at `text`: an
// optional sign, decimal digits (decimal whatever their leading zeros),
// then optionally "." and the digits of a fraction of the unit. No white
// space is skipped. The value is the moment to the nanosecond; one before
// 1970 with a fraction lies in the second before its whole seconds, so
// "-1.25" in seconds is second -2 and 750000000 nanoseconds. A second
// outside TimeValue's range is the range error, never wrapped, and a digit
// other than 0 past the nanosecond the precision error; the value is then
// {0, 0}. `end` is after the last digit read, or `text` when no digit
// follows the sign.
//
// Example:
//   scan_time_stamp("1700000000123", 13, TimeUnit::Milliseconds)
//       // {1700000000, 123000000}, error 0, end at the text's end
//   scan_time_stamp("-1.25", 5, TimeUnit::Seconds)  // {-2, 750000000}
//   scan_time_stamp("2147483648", 10, TimeUnit::Seconds)  // range error
//   scan_time_stamp("1.5", 3, TimeUnit::Nanoseconds)  // precision error
Scanned<TimeStamp> scan_time_stamp(const char* text, std::size_t length, TimeUnit unit);

// 16 when the text holds a letter that is a hexadecimal digit (a-f, A-F),
// otherwise 0.
int choose_base(const char* text);

}  // namespace tickdate

#endif  // TICKDATE_TEXT_SCAN_H
