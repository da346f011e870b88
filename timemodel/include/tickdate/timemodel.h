// The tickdate time model: a zone rule read from a `TZ` text, its yearly
// daylight-saving window, and the two conversions between time values and
// local calendar fields.
//
// The header needs C++20 or later (-std=c++20); C programs use
// tickdate/timemodel_c.h.
//
// All arithmetic is signed 32-bit. Nothing here allocates, throws, locks or
// reads the host's own time-zone settings.
//
// Two layers:
//
//   * the explicit one: a Zone, built from a ZoneRule by make_zone(), is
//     handed to every conversion, which writes only the caller's record.
//     Any number of threads may convert at once, each under its own rule or
//     all under one shared Zone;
//   * the process-wide one that the tickdate command uses: one active zone,
//     loaded once from the process environment by load_zone_rule(), and a
//     local_time_of() that returns one record it owns. One thread only.
//
// Local time and daylight saving
// ------------------------------
// Local standard time is UTC minus the zone's offset. Daylight time is
// `shift` seconds ahead of it between two days of each year that the rule
// describes. Two stretches of wall-clock time are special:
//
//   * the skipped hour: when daylight saving starts the clock jumps forward
//     by `shift`, so the wall-clock readings in between never occur
//     (DstClass::StartHour, LocalKind::Skipped);
//   * the repeated hour: when it ends the clock falls back by `shift`, so the
//     readings in between occur twice, first as daylight time and then as
//     standard time (DstClass::EndHour, LocalKind::Repeated). time_of_local()
//     needs a hint to say which of the two moments is meant.
//
// Example:
//
//   const tickdate::Zone zone = tickdate::zone_from_tz("CET-1CES,3,-1,0,7200,10,-1,0,10800,3600");
//   tickdate::BrokenDownTime local;
//   if (tickdate::local_time_of(zone, 1000000000, local)) {
//       // local: 9/9/2001 3:46:40, tm_isdst 2 (DstClass::Daylight)
//   }
#ifndef TICKDATE_TIMEMODEL_H
#define TICKDATE_TIMEMODEL_H

#if __cplusplus < 202002L
#error "tickdate/timemodel.h needs C++20 or later: compile with -std=c++20"
#endif

#include <tickdate/version.h>

#include <cstddef>
#include <cstdint>

namespace tickdate {

// Seconds since 1970-01-01 00:00:00 UTC. -1 is the failure value of
// time_of_local() and is never converted by local_time_of().
//
// Thirty-two bits: a 64-bit time_t (std::time(), a file's st_mtime) passed
// where a TimeValue is taken is narrowed silently, and a moment after
// 2038-01-19 03:14:07 UTC becomes another one, before 1970 or in it. Check
// that the value lies from 0 to 2147483647 before converting it.
using TimeValue = std::int32_t;

// Calendar fields of a local moment, in the classic field order.
struct BrokenDownTime {
    std::int32_t tm_sec = 0;   // 0-59
    std::int32_t tm_min = 0;   // 0-59
    std::int32_t tm_hour = 0;  // 0-23
    std::int32_t tm_mday = 0;  // day of the month, 1-based
    std::int32_t tm_mon = 0;   // month, 0-based
    std::int32_t tm_year = 0;  // years since 1900
    std::int32_t tm_wday = 0;  // 0 = Sunday
    std::int32_t tm_yday = 0;  // day of the year, 0-based
    // On output: -1 when the zone has no daylight saving, otherwise a
    // DstClass value. On input to time_of_local(): the hint for the repeated
    // hour (non-zero: daylight time, zero: standard time).
    std::int32_t tm_isdst = 0;
};

// Where a local moment lies relative to daylight saving. The numbers are
// stored as they are in BrokenDownTime::tm_isdst.
enum class DstClass : std::int32_t {
    Standard = 0,   // standard time
    StartHour = 1,  // the `shift` seconds the clock skips when daylight saving starts
    Daylight = 2,   // daylight saving is in force
    EndHour = 3,    // the `shift` seconds the clock shows twice when it ends;
                    // only reported by time_of_local(), otherwise Standard
};

// Whether a moment of class `found` shows daylight time on the clock: the
// skipped stretch and daylight saving. A reading's tm_isdst of -1 (no
// daylight saving), Standard or EndHour is standard time.
[[nodiscard]] constexpr bool is_daylight(DstClass found) noexcept {
    return found == DstClass::StartHour || found == DstClass::Daylight;
}

// --- Limits ----------------------------------------------------------------

// Size of a zone name: at most three bytes and a terminating zero byte.
inline constexpr int zone_name_size = 4;

// A shift lies within -max_shift_seconds..max_shift_seconds, less than a day
// either way; a window with any other shift is rejected.
inline constexpr std::int32_t max_shift_seconds = 86399;

// An offset of minutes_west within -max_offset_minutes..max_offset_minutes
// (a day either way) is applied; any other converts as
// fallback_offset_seconds, five hours west.
inline constexpr std::int32_t max_offset_minutes = 1440;
inline constexpr std::int32_t fallback_offset_seconds = 18000;

// The years of the readings that time_of_local() converts.
inline constexpr std::int32_t first_convertible_year = 1970;
inline constexpr std::int32_t last_convertible_year = 2037;

// A zone rule; a default-constructed one is the built-in rule. Each end of
// the daylight-saving window is a month, a week form, a day and a second:
//   week 0:        `day` is the day of the month, 1-31 (not checked against
//                  the month's length);
//   week 1 to 4:   `day` (0-6) days after the week-th Sunday of the month;
//   week -1 to -4: `day` (0-6) days after the week-th last Sunday.
// The conversions rely on the months, weeks, days and shift lying in the
// ranges given here: read_tz_value() only ever gives such rules, and
// make_zone() gives a rule built by hand that breaks them the built-in
// window. The times take any value.
struct ZoneRule {
    std::int32_t minutes_west = 300;  // local standard time = UTC - minutes_west minutes
    char std_name[zone_name_size] = {'E', 'S', 'T'};  // stored only, never read back
    char dst_name[zone_name_size] = {'E', 'D', 'T'};  // empty: the zone has no daylight saving
    std::int32_t start_month = 4;                     // 1-12
    std::int32_t end_month = 10;                      // 1-12
    std::int32_t start_week = 1;                      // -4..4
    std::int32_t end_week = -1;                       // -4..4
    std::int32_t start_day = 0;
    std::int32_t end_day = 0;
    std::int32_t start_time = 3600;  // second of the start day, in standard time
    std::int32_t end_time = 7200;    // second of the end day, in daylight time
    std::int32_t shift = 3600;       // daylight time minus standard time, within max_shift_seconds
};

// Five hours west of UTC, daylight saving from 01:00 standard time on the
// first Sunday in April to 02:00 daylight time on the last Sunday in
// October, one hour ahead: the rule that TZ=EST5EDT,4,1,0,3600,10,-1,0,7200,3600 sets.
inline constexpr ZoneRule builtin_zone_rule{};

// Days before each month of a common year; index 12 is the year's length.
// Users add one day from index 2 (March) on in a leap year.
inline constexpr std::int32_t days_before_month[13] = {
    0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365,
};

// --- Reading a TZ text -----------------------------------------------------
//
// The text is "NNN[offset[DDD[,9 numbers]]]": three bytes of standard name,
// an offset hours[:minutes[:seconds]] west of UTC (each part with its own
// sign, seconds rounded to the minute), up to three bytes of daylight name,
// and the window as nine comma-led numbers: start month, week, day, time,
// end month, week, day, time, shift. White space may follow a comma of the
// window and nothing else. The names are taken by position, whatever the
// bytes are. Malformed text is applied as far as it goes: a window that
// fails any check leaves the built-in window in place.

// How far a reading went.
enum class ReadingStop : std::int32_t {
    Absent,         // null or empty text: the built-in rule
    TooShort,       // one or two bytes: ignored, the built-in rule
    NameOnly,       // three bytes: that name at UTC, no daylight saving
    NameAndOffset,  // name and offset, no daylight saving
    DaylightName,   // and a daylight name, nothing after it: the built-in window
    RuleStored,     // and a window, stored
    RuleRejected,   // and a window text that failed: the built-in window
};

// Why a window text failed.
enum class RuleFailure : std::int32_t {
    None,
    MissingComma,     // a number has no comma before it
    OutOfRange,       // a month, week or day outside its range
    ShiftOutOfRange,  // a shift outside -86399..86399
    TextAfterShift,   // anything, white space included, after the shift
};

// What read_tz_value() read, for callers that explain a rule to a person.
// Byte offsets count from the start of the text.
struct ZoneReading {
    ZoneRule rule;
    ReadingStop stop = ReadingStop::Absent;
    // Which of the nine numbers failed: 1 start month, 2 start week, 3 start
    // day, 4 start time, 5 end month, 6 end week, 7 end day, 8 end time,
    // 9 shift; 0 unless the stop is RuleRejected.
    std::int32_t rejected_field = 0;
    RuleFailure failure = RuleFailure::None;
    // Where the failing number starts, where its comma was expected
    // (MissingComma), or where the text after the shift starts
    // (TextAfterShift); 0 unless the stop is RuleRejected.
    std::size_t rejected_at = 0;
    // Where the offset ended, which is where the daylight name starts; 0 for
    // Absent and TooShort, 3 for NameOnly.
    std::size_t offset_end = 0;
};

// Reads a `TZ` text over the built-in rule. Never fails.
//
// Example:
//
//   read_tz_value("CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600")
//   // rule: CET, minutes_west -60, dst_name CES, the built-in window;
//   // stop RuleRejected, rejected_field 1, failure MissingComma,
//   // rejected_at 8 (the "T"), offset_end 5
//
//   read_tz_value("EST5EDT,4,1,0,3600,10,-1,0,7200,90000")
//   // stop RuleRejected, rejected_field 9, failure ShiftOutOfRange,
//   // rejected_at 32; the built-in window stays
[[nodiscard]] ZoneReading read_tz_value(const char* tz_value) noexcept;

// read_tz_value(tz_value).rule.
[[nodiscard]] ZoneRule zone_rule_from_tz(const char* tz_value) noexcept;

// --- Values written for other programs -------------------------------------
//
// Most TZ values in the wild are written for programs that read TZ as a zone
// name or in POSIX syntax. read_tz_value() reads them all the same, into a
// rule that is plausible and wrong. check_tz_value() names what in a value
// tickdate reads differently from what its writer meant, and the value
// that was probably meant.

// A mark of another program's TZ syntax, or a number that tickdate does not
// read as written.
enum class ForeignKind : std::int32_t {
    AreaLocation,     // "America/New_York", "Etc/UTC", ":/etc/localtime", "EST": a zone name
    WindowForm,       // ",M3.2.0,M11.1.0" or ",J60,J300": window ends in the M/J form
    QuotedName,       // "<+0530>-5:30": a name between < and >
    LongName,         // "CEST", "AEST": more than three letters
    OffsetBeyondDay,  // more than 24 hours either way: fallback_offset_seconds applies
    MixedSignOffset,  // "-5:30": the minutes count west while the hours count east
    DaylightOffset,   // "EST5EDT4": an offset after the daylight name
    UtcOffsetSign,    // "UTC-5", "GMT+1": an offset read as counting west
    WrappedNumber,    // "EST4294967296": a number beyond 32 bits, read modulo 2^32
};

// The name of a kind in lower case with underscores: "area_location".
[[nodiscard]] const char* foreign_kind_name(ForeignKind kind) noexcept;

// What check_tz_value() found, at a span of the text:
//   AreaLocation:    the whole text; `number` 1 when the zone has a common
//                    rule (see TzCheck::common_first_year), else 0
//   WindowForm:      from the first comma of the M/J window to the end
//   QuotedName:      from "<" to ">" (three bytes when there is no ">");
//                    `number` 0 for the standard name, 1 for the daylight name
//   LongName:        the name's letters; `number` as for QuotedName
//   OffsetBeyondDay: the offset; `number` the rule's minutes_west
//   MixedSignOffset: the offset; `number` its seconds west as tickdate reads
//                    them, each part with its own sign
//   DaylightOffset:  the offset after the daylight name
//   UtcOffsetSign:   the name and the offset ("UTC-5"); `number` the
//                    zone's seconds west of UTC
//   WrappedNumber:   the number as written; `field` 0 for the offset, whose
//                    `number` is the minutes_west read, or 1 (start month) to
//                    9 (shift) for a number of a stored window, whose
//                    `number` is the value stored
struct TzFinding {
    ForeignKind kind = ForeignKind::AreaLocation;
    std::int32_t field = 0;
    std::size_t at = 0;
    std::size_t length = 0;
    std::int64_t number = 0;
};

// Room for every finding that one value can give.
inline constexpr int max_tz_findings = 24;

// Room for the suggested value and its terminating zero byte.
inline constexpr std::size_t tz_suggestion_size = 256;

struct TzCheck {
    // The value as read_tz_value() reads it, which is what the conversions
    // apply whatever was found.
    ZoneReading reading;
    // The bytes of the text that the reading ignored: the whole of a value
    // shorter than three bytes, or the window that failed (from the byte
    // after the daylight name to the end). ignored_length 0: none.
    std::size_t ignored_at = 0;
    std::size_t ignored_length = 0;
    // The findings: a zone name's alone, or those of a rule in the order
    // quoted and long names, the UTC sign, an offset beyond a day, mixed
    // signs, a daylight offset, the window form, wrapped numbers; count 0
    // for a value in tickdate's own syntax that reads as written.
    std::int32_t count = 0;
    TzFinding findings[max_tz_findings];
    // For a zone name with a common rule (a row of data/common_rules.tsv):
    // the years in which the suggestion gives that zone's local time; 0
    // otherwise.
    std::int32_t common_first_year = 0;
    std::int32_t common_last_year = 0;
    // The value in tickdate's syntax that was probably meant, printable
    // ASCII ending in a zero byte; empty when there are no findings or no
    // spelling follows. suggestion_length is its length in bytes: when it
    // is tz_suggestion_size or more the suggestion did not fit and
    // `suggestion` is empty.
    std::size_t suggestion_length = 0;
    char suggestion[tz_suggestion_size] = {};
};

// Checks `tz_value` (null: TZ not set) for the marks of other programs'
// TZ syntax and for numbers that do not read as written. Never fails;
// allocates nothing.
//
// Example:
//
//   check_tz_value("Europe/Berlin")
//   // count 1: AreaLocation; suggestion "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600",
//   // common_first_year 1996, common_last_year 2037; reading: "Eur" at UTC
//   // with daylight time "ope" in the built-in window
//
//   check_tz_value("EST4294967296")
//   // count 1: WrappedNumber, field 0, at 3, length 10, number 0 (read as UTC)
//
//   check_tz_value("CET-1CES,3,-1,0,7200,10,-1,0,10800,3600")
//   // count 0, suggestion empty: tickdate's syntax, read as written
[[nodiscard]] TzCheck check_tz_value(const char* tz_value) noexcept;

// --- The zone --------------------------------------------------------------

struct ZoneTables;

// A zone rule with what the conversions derive from it, built only by
// make_zone(), so that nothing derived can disagree with its rule. A
// default-constructed Zone is the built-in rule. Small (under 256 bytes),
// trivially copyable, and safe to share between threads.
class Zone {
public:
    Zone() noexcept;

    [[nodiscard]] const ZoneRule& rule() const noexcept { return rule_; }
    // 1 exactly when the rule has daylight saving (a non-empty dst_name).
    [[nodiscard]] std::int32_t daylight_flag() const noexcept { return daylight_flag_; }
    // The standard-time offset that both conversions use, in seconds west of
    // UTC: minutes_west * 60 when minutes_west lies within
    // -max_offset_minutes..max_offset_minutes, and otherwise
    // fallback_offset_seconds.
    [[nodiscard]] std::int32_t offset_seconds() const noexcept { return offset_seconds_; }

private:
    friend Zone make_zone(const ZoneRule& rule) noexcept;
    friend struct ZoneTables;
    Zone(const ZoneRule& rule, std::int32_t daylight_flag, std::int32_t offset_seconds) noexcept;

    // The daylight-saving window depends only on the rule, the leap flag and
    // the weekday of 1 January, so there are 14 of them: the days on which
    // daylight saving starts and ends, by leap flag and weekday.
    using WindowDays = std::int32_t[2];

    ZoneRule rule_;
    std::int32_t daylight_flag_;
    std::int32_t offset_seconds_;
    // The seconds of the start day from which daylight time is in force,
    // and of the end day from which the repeated hour runs.
    std::int32_t start_hour_end_;
    std::int32_t end_hour_start_;
    WindowDays windows_[2][7];
};

// The zone of `rule`. When a month, week, day or the shift lies outside the
// range that ZoneRule states, the nine window fields are the built-in
// rule's instead, as when read_tz_value() rejects a window.
[[nodiscard]] Zone make_zone(const ZoneRule& rule) noexcept;

// make_zone(zone_rule_from_tz(tz_value)).
[[nodiscard]] Zone zone_from_tz(const char* tz_value) noexcept;

// --- Conversions under a zone ----------------------------------------------

// Fills `result` with the local wall-clock reading of `value` under `zone`;
// tm_isdst is -1 without daylight saving, else Standard, StartHour (the
// first `shift` seconds of daylight saving) or Daylight. False, leaving
// `result` untouched, when `value` is -1, lies before 1970-01-01 00:00:00
// local standard time, or has a local reading after 2038-01-19 03:14:07, as
// the last hours before 2^31 have east of UTC (under CET-1 the values from
// 2147480048 on).
//
// Example (the built-in rule; clocks go forward at 4/6/2003 1:00:00 and
// back at 10/26/2003 2:00:00):
//
//   1049608799 -> 4/6/2003 0:59:59, tm_isdst 0
//   1049608800 -> 4/6/2003 2:00:00, tm_isdst 1
//   1067147999 -> 10/26/2003 1:59:59, tm_isdst 2
//   1067148000 -> 10/26/2003 1:00:00, tm_isdst 0
[[nodiscard]] bool local_time_of(const Zone& zone, TimeValue value,
                                 BrokenDownTime& result) noexcept;

// The time value of the wall-clock reading in `local` under `zone` (fields
// may lie outside their ranges and carry over), or -1 when it lies outside
// 1970..2037 or outside 0..2147483647. The reading is rewritten: the month
// is normalised into the year at once, and when the reading can be placed
// the fields are normalised, tm_wday and tm_yday filled in, and tm_isdst set
// to its DstClass (-1 without daylight saving). A reading in the skipped
// hour is taken as standard time, so it comes back moved forward by the
// shift; a reading in the repeated hour is daylight time when the entry
// tm_isdst is non-zero (tm_isdst stays EndHour) and standard time when it is
// zero (tm_isdst becomes Standard).
//
// Example (the built-in rule):
//
//   4/6/2003 1:30:00 (skipped)           -> 1049610600, reading 4/6/2003 2:30:00, tm_isdst 1
//   10/26/2003 1:30:00, tm_isdst 1       -> 1067146200, tm_isdst 3
//   10/26/2003 1:30:00, tm_isdst 0       -> 1067149800, tm_isdst 0
[[nodiscard]] TimeValue time_of_local(const Zone& zone, BrokenDownTime& local) noexcept;

// What a wall-clock reading is under a zone.
enum class LocalKind : std::int32_t {
    Unique,    // it occurs once
    Skipped,   // the clock jumps over it when daylight saving starts
    Repeated,  // the clock shows it twice when daylight saving ends
    None,      // it has no time value (outside 1970..2037 or 0..2147483647), or
               // lies before the first reading that the clock shows or after
               // its last
};

// The clock under a zone is a function of the time value: local standard
// time, moved forward by the shift wherever the value lies on the daylight
// side. A reading can therefore be shown by at most two values, the one
// that shows it as standard time and the one that shows it as daylight
// time, `shift` seconds apart; the lookup tries both against
// local_time_of(), so its answer is the clock's own also under rules whose
// skipped and repeated stretches cross midnight or the turn of the year,
// meet, or overlap, and whatever time_of_local() makes of the reading.
struct LocalLookup {
    LocalKind kind = LocalKind::None;
    // What time_of_local() gives with a non-zero hint: what the tickdate
    // command prints for the reading. -1 for None, except for a reading
    // before the clock's first one or, east of UTC, after its last, which
    // time_of_local() still places.
    TimeValue value = -1;
    // The values that show the reading, earlier first. Repeated: the two
    // passes, `shift` seconds apart (with a positive shift the first is
    // daylight time). Unique: both are the one value that shows it, which
    // is `value` except where time_of_local() misplaces a reading under a
    // rule whose stretches cross midnight or each other. Skipped: both are
    // `value`.
    TimeValue first_pass = -1;
    TimeValue second_pass = -1;
    // Repeated: the first value after the first pass at which the clock goes
    // back over the reading. Skipped: the first value at which the clock
    // jumps over it (the value that shows the first reading after the gap).
    // Unique: first_pass. -1 for None, and so are both passes.
    TimeValue transition = -1;
};

// Looks up the wall-clock reading `reading` (as time_of_local() reads it;
// its tm_isdst, tm_wday and tm_yday are ignored) under `zone`.
//
// Example (the built-in rule):
//
//   7/4/2003 12:00:00   -> Unique,   value 1057334400
//   4/6/2003 1:30:00    -> Skipped,  value 1049610600 (shown as 2:30:00 daylight time),
//                          transition 1049608800 (0:59:59 standard becomes 2:00:00)
//   10/26/2003 1:30:00  -> Repeated, value 1067146200, first_pass 1067146200,
//                          second_pass 1067149800,
//                          transition 1067148000 (1:59:59 daylight becomes 1:00:00)
//   1/1/2038 0:00:00    -> None,     value -1
//   12/32/2037 0:00:00  -> Unique,   value 2145934800 (the fields carry it into
//                          1/1/2038, which the clock shows; so up to the last
//                          value, 2147483647 at 12/49/2037 22:14:07)
//
// Example (a window past the end of the year:
// EST5EDT,4,1,0,3600,12,-1,6,7200,3600 ends daylight saving at 2:00:00 on
// the day after the last Saturday of December, which in 2003 is 1/1/2004;
// its window table for 2004 puts that day outside daylight saving, so the
// clock falls back at midnight instead):
//
//   1/1/2004 0:30:00    -> Repeated, first_pass 1072931400 (daylight time),
//                          second_pass 1072935000 (standard time),
//                          transition 1072933200 (0:59:59 daylight becomes 0:00:00)
[[nodiscard]] LocalLookup look_up_local(const Zone& zone, const BrokenDownTime& reading) noexcept;

// --- Changes of the clock --------------------------------------------------

// A value at which the clock passes between standard and daylight time:
// `before` is the reading of value - 1 and `after` that of value, on the
// other side of daylight saving (tm_isdst 1 or 2 on one side, 0 on the
// other).
struct ClockChange {
    TimeValue value;
    BrokenDownTime before;
    BrokenDownTime after;
};

// The most changes that a year's readings can hold: seven moments of its
// own standard year and three of each standard day next to it.
inline constexpr int max_clock_changes_per_year = 16;

struct YearClockChanges {
    std::int32_t count;
    ClockChange changes[max_clock_changes_per_year];
};

// The first change of the clock after `after` under `zone`, computed from
// the zone's window tables; false when none follows up to 2147483647.
//
// Example (the built-in rule):
//
//   next_clock_change(zone, 1000000000, change)
//   // change.value 1004248800: 10/28/2001 1:59:59 daylight time becomes 1:00:00
[[nodiscard]] bool next_clock_change(const Zone& zone, TimeValue after,
                                     ClockChange& change) noexcept;

// Every change of the clock whose `after` reading lies in `year`
// (1970..2037; no change for any other year), in increasing order.
//
// Example (the built-in rule, 2003):
//
//   count 2: 1049608800 (4/6/2003 0:59:59 becomes 2:00:00) and
//            1067148000 (10/26/2003 1:59:59 becomes 1:00:00)
[[nodiscard]] YearClockChanges clock_changes(const Zone& zone, std::int32_t year) noexcept;

// --- The process-wide zone of the tickdate command -------------------------
//
// One active zone per process, the built-in rule until load_zone_rule()
// replaces it: local_time_of(value) and time_of_local(reading) called before
// it follow the built-in rule, whatever TZ says. Not for use from more than
// one thread.

// Reads `TZ` from the process environment (the first entry whose name is
// "TZ" in any letter case) into the active zone. Called once at start-up,
// before any conversion.
void load_zone_rule() noexcept;

// The active zone.
[[nodiscard]] const Zone& active_zone() noexcept;

// active_zone().offset_seconds().
[[nodiscard]] std::int32_t zone_offset_seconds() noexcept;

// local_time_of() under the active zone, into one record owned by this
// function and overwritten by the next call; null when `value` has no local
// time, and then the record stays as it was. Not reentrant.
[[nodiscard]] const BrokenDownTime* local_time_of(const TimeValue& value) noexcept;

// time_of_local() under the active zone. Its result may be dropped by a
// caller that only wants the reading normalised.
TimeValue time_of_local(BrokenDownTime& local) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_TIMEMODEL_H
