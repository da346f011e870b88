// Local times as ISO 8601 writes them: "2001-09-08T21:46:40-04:00" with
// the UTC offset in force, so that the two passes of a repeated hour
// differ and any ISO 8601 reader gets the moment back, or
// "2001-09-08T21:46:40" without it; either with a fraction of the second.
// And the same read back, an offset deciding the pass it names.
#ifndef TICKDATE_TEXT_ISO_H
#define TICKDATE_TEXT_ISO_H

#include <cstddef>
#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

// --- Writing ------------------------------------------------------------------

// Room for the longest text the writers below give.
inline constexpr std::size_t iso_time_size = 48;

// The UTC offset in force at `value`, in seconds east of UTC, from its
// reading `local` as local_time_of() gives it: -14400 for the built-in
// rule's daylight time.
std::int32_t utc_offset_of(const BrokenDownTime& local, TimeValue value);

// The offset as ISO 8601 writes it: "+HH:MM", or "+HH:MM:SS" when it is no
// whole number of minutes. An offset of zero is "+00:00", as
// `date -Iseconds` writes it; "Z" is read but never written, since that
// mark means UTC itself rather than a local time whose offset is zero.
// Returns the number of bytes written.
std::size_t format_utc_offset(char* out, std::int32_t offset_east);

// The texts of a zone's two UTC offsets, in standard and in daylight time,
// worked out once for the many local times that a run writes under it.
struct OffsetTexts {
    std::int32_t offsets[2];
    char texts[2][16];
    std::uint8_t lengths[2];
};
OffsetTexts offset_texts(std::int32_t standard_east, std::int32_t daylight_east);

// format_utc_offset() of `offset_east`, copied from `texts` when it is one
// of their two; `out` has room for 16 bytes.
std::size_t put_utc_offset(char* out, std::int32_t offset_east, const OffsetTexts& texts);

// "YYYY-MM-DDTHH:MM:SS" of `local` (its years 0 to 9999), then, for
// `digits` from 1 to 9, "." and that many digits of `nanoseconds`' fraction
// of the second; no "\n". Returns the number of bytes written.
std::size_t format_iso_local_time(char* out, const BrokenDownTime& local, std::uint32_t nanoseconds,
                                  int digits);

// The same followed by the offset `offset_east` (format_utc_offset()).
//
// Example (the built-in rule, 1000000000 and 1067149800):
//   format_iso_time(out, local, 0, 0, utc_offset_of(local, value))
//       // 2001-09-08T21:46:40-04:00
//       // 2003-10-26T01:30:00-05:00 (the repeated hour's second pass)
std::size_t format_iso_time(char* out, const BrokenDownTime& local, std::uint32_t nanoseconds,
                            int digits, std::int32_t offset_east);

// --- Reading ------------------------------------------------------------------

// Why a text is no ISO 8601 local time.
enum class IsoError : std::int32_t {
    None,
    MissingPart,       // the text ends, or holds something else, before the seconds
    TextAfter,         // bytes after the time and its offset
    MonthOutOfRange,   // not 01-12
    DayOutOfRange,     // not a day of its month (29 February in leap years only)
    HourOutOfRange,    // not 00-23
    MinuteOutOfRange,  // not 00-59
    SecondOutOfRange,  // not 00-59
    OffsetOutOfRange,  // hours not 00-23, minutes or seconds not 00-59
    FractionTooFine,   // a digit other than 0 past the nanosecond
};

struct IsoTime {
    // tm_year (since 1900), tm_mon (0-based), tm_mday, tm_hour, tm_min and
    // tm_sec as written; tm_wday, tm_yday and tm_isdst 0.
    BrokenDownTime reading;
    std::uint32_t nanoseconds;
    bool has_offset;
    std::int32_t offset_seconds;  // east of UTC, when has_offset; "Z" is 0
};

struct IsoRead {
    IsoTime time;
    IsoError error;
    const char* end;  // after the last byte read
};

// Reads the `length` bytes at `text`, all of them, as
//   date-time = date ("T" | " ") time [fraction] [offset]
//   date      = 4digit "-" 2digit "-" 2digit
//   time      = 2digit ":" 2digit ":" 2digit
//   fraction  = "." 1*digit
//   offset    = "Z" | ("+" | "-") 2digit [[":"] 2digit [":" 2digit]]
// No white space is skipped; a date alone, or a time without its seconds,
// is a missing part. Fields are checked left to right, the first out of
// range named.
//
// Example:
//   read_iso_time("2001-09-08T21:46:40-04:00", 25)  // offset -14400
//   read_iso_time("2001-09-08 21:46:40.5", 21)      // 500000000 ns, no offset
//   read_iso_time("2001-02-29T00:00:00", 19)        // DayOutOfRange
IsoRead read_iso_time(const char* text, std::size_t length);

// What an offset written with a reading makes of it.
enum class OffsetMatch : std::int32_t {
    InForce,      // `value` shows the reading with that offset
    NotInForce,   // no value shows the reading with that offset, skipped readings included
    NoLocalTime,  // no value shows the reading at all
};

struct OffsetPass {
    OffsetMatch match;
    TimeValue value;  // when InForce
};

// Of the values that show `reading` (read_iso_time()'s, in its normal
// ranges) under a zone, as look_up_local() gave them in `lookup`, the one
// at which the UTC offset in force is `offset_east`.
//
// Example (the built-in rule, 10/26/2003 1:30:00, which is repeated):
//   offset -14400 -> InForce, 1067146200 (daylight time, the first pass)
//   offset -18000 -> InForce, 1067149800 (standard time, the second pass)
//   offset -21600 -> NotInForce
OffsetPass pass_with_offset(const LocalLookup& lookup, const BrokenDownTime& reading,
                            std::int32_t offset_east);

// Room for the message of format_offset_not_in_force().
inline constexpr std::size_t offset_message_size = 64;

// "offset -05:00 is not in force at that reading" for `offset_east`
// (format_utc_offset()); no "\n". Returns the number of bytes written.
std::size_t format_offset_not_in_force(char* out, std::int32_t offset_east);

}  // namespace tickdate

#endif  // TICKDATE_TEXT_ISO_H
