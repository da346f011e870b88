// The tickdate time model: one zone rule per process, its yearly
// daylight-saving window, and the two conversions between time values and
// local calendar fields.
//
// All arithmetic is signed 32-bit. Nothing here allocates, throws, locks or
// reads the host's own time-zone settings; the only outside input is the
// `TZ` entry of the process environment, read once by load_zone_rule().
//
// Local time and daylight saving
// ------------------------------
// Local standard time is UTC minus the zone's offset. Daylight time is
// `shift` seconds ahead of it between two days of each year that the rule
// describes. Two stretches of wall-clock time are special:
//
//   * the skipped hour: when daylight saving starts the clock jumps forward
//     by `shift`, so the wall-clock readings in between never occur
//     (DstClass::StartHour);
//   * the repeated hour: when it ends the clock falls back by `shift`, so the
//     readings in between occur twice, first as daylight time and then as
//     standard time (DstClass::EndHour). time_of_local() needs a hint to say
//     which of the two moments is meant.
#ifndef TICKDATE_TIMEMODEL_H
#define TICKDATE_TIMEMODEL_H

#include <tickdate/version.h>

#include <cstdint>

namespace tickdate {

// Seconds since 1970-01-01 00:00:00 UTC. -1 is the failure value of
// time_of_local() and is never converted by local_time_of().
using TimeValue = std::int32_t;

// Calendar fields of a local moment, in the classic field order.
struct BrokenDownTime {
    std::int32_t tm_sec;   // 0-59
    std::int32_t tm_min;   // 0-59
    std::int32_t tm_hour;  // 0-23
    std::int32_t tm_mday;  // day of the month, 1-based
    std::int32_t tm_mon;   // month, 0-based
    std::int32_t tm_year;  // years since 1900
    std::int32_t tm_wday;  // 0 = Sunday
    std::int32_t tm_yday;  // day of the year, 0-based
    // On output: -1 when the zone has no daylight saving, otherwise a
    // DstClass value. On input to time_of_local(): the hint for the repeated
    // hour (non-zero: daylight time, zero: standard time).
    std::int32_t tm_isdst;
};

// Where a local moment lies relative to daylight saving. The numbers are
// stored as they are in BrokenDownTime::tm_isdst.
enum class DstClass : std::int32_t {
    Standard = 0,   // standard time
    StartHour = 1,  // the `shift` seconds the clock skips when daylight saving starts
    Daylight = 2,   // daylight saving is in force
    EndHour = 3,    // the `shift` seconds the clock shows twice when it ends;
                    // only reported when asked for, otherwise Standard
};

// Size of a zone name: at most three bytes and a terminating zero byte.
inline constexpr int zone_name_size = 4;

// A zone rule. Each end of the daylight-saving window is a month, a week
// form, a day and a second:
//   week 0:       `day` is the day of the month, 1-31 (not checked against
//                 the month's length);
//   week 1 to 4:  `day` (0-6) days after the week-th Sunday of the month;
//   week -1 to -4: `day` (0-6) days after the week-th last Sunday.
// The months, weeks, days and shift always lie in the ranges given here:
// read_zone_rule() changes the nine window fields only all together, after
// checking each, and the conversions rely on it. The times take any value.
struct ZoneRule {
    std::int32_t minutes_west;      // local standard time = UTC - minutes_west minutes
    char std_name[zone_name_size];  // stored only, never read back
    char dst_name[zone_name_size];  // empty: the zone has no daylight saving
    std::int32_t start_month;       // 1-12
    std::int32_t end_month;         // 1-12
    std::int32_t start_week;        // -4..4
    std::int32_t end_week;          // -4..4
    std::int32_t start_day;
    std::int32_t end_day;
    std::int32_t start_time;  // second of the start day, in standard time
    std::int32_t end_time;    // second of the end day, in daylight time
    std::int32_t shift;       // daylight time minus standard time, -86399..86399
};

// Five hours west of UTC, daylight saving from 01:00 standard time on the
// first Sunday in April to 02:00 daylight time on the last Sunday in
// October, one hour ahead: the rule that TZ=EST5EDT,4,1,0,3600,10,-1,0,7200,3600 sets.
inline constexpr ZoneRule builtin_zone_rule = {
    .minutes_west = 300,
    .std_name = "EST",
    .dst_name = "EDT",
    .start_month = 4,
    .end_month = 10,
    .start_week = 1,
    .end_week = -1,
    .start_day = 0,
    .end_day = 0,
    .start_time = 3600,
    .end_time = 7200,
    .shift = 3600,
};

// The active zone rule and whether it has daylight saving (1 exactly when
// dst_name is non-empty). They start as the built-in rule with the flag 1;
// load_zone_rule() is the only writer in the command.
extern ZoneRule active_zone_rule;
extern std::int32_t daylight_flag;

// Days before each month of a common year; index 12 is the year's length.
// Users add one day from index 2 (March) on in a leap year.
inline constexpr std::int32_t days_before_month[13] = {
    0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365,
};

// --- Zone rule -------------------------------------------------------------

// The value of the first `TZ` entry of `environment` (a null-terminated list
// of "NAME=value" strings, in order), its name matched in any letter case;
// null when there is none.
const char* find_tz_value(const char* const* environment);

// Applies a `TZ` value to `rule` and `flag`: "NNN[offset[DDD[,9 numbers]]]"
// with offset hours[:minutes[:seconds]] west of UTC and the window as
// start month, week, day, time, end month, week, day, time, shift. Malformed
// text is applied as far as it goes; a rule that fails any check leaves the
// nine window fields as they were. A null or empty value restores the
// built-in names and offset. Never fails and reports nothing.
void read_zone_rule(const char* tz_value, ZoneRule& rule, std::int32_t& flag);

// Reads `TZ` from the process environment into the active rule and flag.
// Called once at start-up, before any conversion.
void load_zone_rule();

// The standard-time offset that both conversions use, in seconds west of
// UTC: minutes_west * 60 when minutes_west lies within -1440..1440, and
// otherwise 18000 (five hours west).
std::int32_t zone_offset_seconds();

// --- Daylight-saving window ------------------------------------------------

// The days of the year (0-based) on which daylight saving starts and ends.
// They are not reduced to the year: a day past its end never matches.
struct DstWindow {
    std::int32_t start_yday;
    std::int32_t end_yday;
};

// The window of the active rule for a year with the given leap flag (1 when
// it has a 29 February) and weekday of 1 January (0 = Sunday).
DstWindow dst_window(std::int32_t leap, std::int32_t jan1_weekday);

// Classifies second `second_of_day` of day `yday` under `window` and the
// active rule's times and shift. With `report_end_hour` false the repeated
// hour is reported as Standard. A window whose start lies after its end
// spans the turn of the year.
DstClass classify_dst(DstWindow window, std::int32_t yday, std::int32_t second_of_day,
                      bool report_end_hour);

// --- Conversions -----------------------------------------------------------

// How break_down_time() reads and shows a moment.
enum class BreakDownMode {
    // The clock as it shows on the wall: the shift applies in StartHour and
    // Daylight, and the repeated hour is reported as Standard.
    Display,
    // Reads the seconds as a wall-clock sum taken as standard time: only
    // StartHour takes the shift, and the repeated hour is reported as EndHour.
    Classify,
};

// Fills `record` with the local calendar fields of `*value` under the zone
// offset `offset` (seconds west of UTC) and the active rule. Returns
// `&record`, or null, leaving `record` untouched, when `value` is null, is
// -1, or lies before 1970-01-01 00:00:00 local standard time.
BrokenDownTime* break_down_time(const TimeValue* value, BrokenDownTime& record, std::int32_t offset,
                                BreakDownMode mode);

// The local wall-clock reading of `value`, or null when it has none. The
// result is one record owned by this function and overwritten by the next
// call; a failed call leaves it as it was. Not reentrant.
const BrokenDownTime* local_time_of(const TimeValue& value);

// The time value of the wall-clock reading in `local` (fields may lie
// outside their ranges and carry over), or -1 when it lies outside
// 1970..2037 or outside 0..2147483647. The reading is rewritten: the month
// is normalised into the year at once, and when the reading can be placed
// the fields are normalised, tm_wday and tm_yday filled in, and tm_isdst set
// to its DstClass (-1 without daylight saving). A reading in the skipped
// hour is taken as standard time, so it comes back moved forward by the
// shift; a reading in the repeated hour is daylight time when the entry
// tm_isdst is non-zero (tm_isdst stays EndHour) and standard time when it is
// zero (tm_isdst becomes Standard).
TimeValue time_of_local(BrokenDownTime& local);

}  // namespace tickdate

#endif  // TICKDATE_TIMEMODEL_H
