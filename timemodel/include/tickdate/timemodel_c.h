/* The tickdate time model for C and for other languages' foreign-function
 * interfaces: the explicit, reentrant conversions of tickdate/timemodel.h
 * over plain structs. Nothing here allocates: the caller owns every struct,
 * the zone included, and may keep it anywhere, copy it with memcpy or
 * assignment, and share it between threads.
 *
 * Example:
 *
 *   tickdate_zone zone;
 *   tickdate_broken_down_time local;
 *   tickdate_zone_from_tz(&zone, "EST5EDT");
 *   if (tickdate_local_time_of(&zone, 1000000000, &local)) {
 *       // local: 9/8/2001 21:46:40 (tm_mon 8, tm_year 101), tm_isdst 2
 *   }
 *
 * Each name is that of tickdate/timemodel.h with the tickdate_ prefix, and
 * means the same; this header says what it means too, so that it can be
 * read on its own.
 *
 * Local standard time is UTC minus the zone's offset; daylight time is
 * `shift` seconds ahead of it between two days of each year. When daylight
 * saving starts the clock jumps forward by the shift (the readings in
 * between are skipped); when it ends the clock falls back (the readings in
 * between occur twice, first as daylight time).
 *
 * Time values are signed int32_t seconds since 1970-01-01 00:00:00 UTC, 0
 * to 2147483647 (2038-01-19 03:14:07 UTC). A negative value lies before
 * 1970 and has no local time in any call here, int32_t or int64_t alike
 * (-2147483648, a common mark of a missing value, included). A 64-bit
 * time_t passed to a single call is narrowed, so check its range first, or
 * use the int64_t batch calls. -1 is the failure value of
 * tickdate_time_of_local() and is never converted.
 *
 * Pointers
 * --------
 * Each call says which of its pointers may be null. Every pointer must be
 * aligned for its type: alignof(tickdate_zone) for a zone, 4 for the
 * records and int32_t arrays, alignof(int64_t) for int64_t arrays, 1 for
 * the byte arrays. A call given a null pointer where it needs one, or a
 * misaligned one, writes nothing and returns its failure: 0 or -1, or
 * TICKDATE_LOCAL_NONE with -1 values, as each call says;
 * TICKDATE_BATCH_REFUSED from a batch call.
 *
 * On ELF hosts these functions are also the whole of the shared library
 * libtickdate.so.2 (link with -ltickdate, or load it at run time); the
 * static archive libtickdate_timemodel.a holds them too, with the C++ API.
 *
 * Batch calls
 * -----------
 * Each conversion has a batch form that converts `count` elements of
 * arrays in one call, element for element as the single call does, and
 * returns a size_t:
 *
 *   - TICKDATE_BATCH_REFUSED, writing nothing, when the zone is null or
 *     misaligned, when `count` is not 0 and an array that the call reads
 *     or must write is null, when an array is misaligned (see Pointers),
 *     when an array's bytes would pass the end of the address space (or
 *     their size a size_t), or when an array that the call writes overlaps
 *     the zone or any other array of the call (converting in place is
 *     refused, not half done);
 *   - otherwise how many elements converted (see each call), having
 *     written every element of every output array. A count of 0 writes
 *     nothing and returns 0; the arrays may then be null.
 *
 * An element that does not convert does not stop the batch. A batch of 128
 * elements or more builds tables for the zone on the stack, some 21 KiB
 * (42 KiB for the lookups); like every call here it allocates nothing and
 * keeps nothing. */
#ifndef TICKDATE_TIMEMODEL_C_H
#define TICKDATE_TIMEMODEL_C_H

/* This is C: C++'s own headers and aliases are not to be had here.
 * NOLINTBEGIN(modernize-deprecated-headers,modernize-use-using) */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Marks the functions that the shared library exports. */
#if defined(TICKDATE_C_BUILDING_SHARED) && defined(__GNUC__)
#define TICKDATE_C_API __attribute__((visibility("default")))
#else
#define TICKDATE_C_API
#endif

/* Calendar fields of a local moment. On output tm_isdst is -1 when the zone
 * has no daylight saving and otherwise a TICKDATE_DST_ class; on input to
 * tickdate_time_of_local() it is the hint for the repeated hour (non-zero:
 * daylight time, zero: standard time). */
typedef struct tickdate_broken_down_time {
    int32_t tm_sec;
    int32_t tm_min;
    int32_t tm_hour;
    int32_t tm_mday; /* 1-based */
    int32_t tm_mon;  /* 0-based */
    int32_t tm_year; /* years since 1900 */
    int32_t tm_wday; /* 0 = Sunday */
    int32_t tm_yday; /* 0-based */
    int32_t tm_isdst;
} tickdate_broken_down_time;

/* tm_isdst on output, when the zone has daylight saving: standard time, the
 * first `shift` seconds of daylight time (the skipped stretch), daylight
 * time, and the repeated stretch (reported by tickdate_time_of_local()
 * only; tickdate_local_time_of() reports it as standard time). */
enum {
    TICKDATE_DST_STANDARD = 0,
    TICKDATE_DST_START_HOUR = 1,
    TICKDATE_DST_DAYLIGHT = 2,
    TICKDATE_DST_END_HOUR = 3
};

/* A zone rule. Local standard time is UTC minus minutes_west minutes. The
 * names are up to three bytes; an empty dst_name means no daylight saving.
 * Each end of the daylight-saving window is a month (1-12), a week form, a
 * day and a second of that day:
 *   week 0:        `day` is the day of the month, 1-31;
 *   week 1 to 4:   `day` (0-6) days after the week-th Sunday of the month;
 *   week -1 to -4: `day` (0-6) days after the week-th last Sunday;
 * start_time counts in standard time and end_time in daylight time; shift
 * is daylight minus standard time, -86399 to 86399 seconds. The times take
 * any value. tickdate_make_zone() gives a rule whose window breaks these
 * ranges the built-in window. */
typedef struct tickdate_zone_rule {
    int32_t minutes_west;
    char std_name[4];
    char dst_name[4]; /* empty: no daylight saving */
    int32_t start_month;
    int32_t end_month;
    int32_t start_week;
    int32_t end_week;
    int32_t start_day;
    int32_t end_day;
    int32_t start_time;
    int32_t end_time;
    int32_t shift;
} tickdate_zone_rule;

/* How far tickdate_read_tz_value() went: no text (the built-in rule); one
 * or two bytes (ignored); a name at UTC; a name and an offset; a daylight
 * name too (the built-in window); a window stored; a window that failed
 * (the built-in window). */
enum {
    TICKDATE_READING_ABSENT = 0,
    TICKDATE_READING_TOO_SHORT = 1,
    TICKDATE_READING_NAME_ONLY = 2,
    TICKDATE_READING_NAME_AND_OFFSET = 3,
    TICKDATE_READING_DAYLIGHT_NAME = 4,
    TICKDATE_READING_RULE_STORED = 5,
    TICKDATE_READING_RULE_REJECTED = 6
};

/* Why a window failed: a number without its comma, a month, week or day
 * out of its range, a shift out of its range, text after the shift. */
enum {
    TICKDATE_RULE_FAILURE_NONE = 0,
    TICKDATE_RULE_FAILURE_MISSING_COMMA = 1,
    TICKDATE_RULE_FAILURE_OUT_OF_RANGE = 2,
    TICKDATE_RULE_FAILURE_SHIFT_OUT_OF_RANGE = 3,
    TICKDATE_RULE_FAILURE_TEXT_AFTER_SHIFT = 4
};

/* What tickdate_read_tz_value() read. rejected_at is the byte offset of
 * the failing number, of its missing comma, or of the text after the
 * shift; offset_end where the offset ended (where the daylight name
 * starts). */
typedef struct tickdate_zone_reading {
    tickdate_zone_rule rule;
    int32_t stop;           /* TICKDATE_READING_... */
    int32_t rejected_field; /* 0, or 1 (start month) to 9 (shift) */
    int32_t failure;        /* TICKDATE_RULE_FAILURE_... */
    size_t rejected_at;
    size_t offset_end;
} tickdate_zone_reading;

/* A Zone, held by the caller. Its bytes are the library's; fill it with
 * tickdate_make_zone() or tickdate_zone_from_tz() before any other use. */
typedef struct tickdate_zone {
    union {
        unsigned char bytes[256];
        int64_t align;
    } opaque;
} tickdate_zone;

/* What a wall-clock reading is: shown once; skipped when the clock jumps
 * forward; shown twice when it falls back; no time value (outside
 * 1970..2037 or 0..2147483647, or before the clock's first reading or after
 * its last). */
enum {
    TICKDATE_LOCAL_UNIQUE = 0,
    TICKDATE_LOCAL_SKIPPED = 1,
    TICKDATE_LOCAL_REPEATED = 2,
    TICKDATE_LOCAL_NONE = 3
};

/* A lookup: `value` is what tickdate_time_of_local() gives with a non-zero
 * hint (-1 for none). first_pass and second_pass are the values that show
 * the reading, earlier first (both the one value when it is shown once);
 * `transition` is where the clock falls back between them (repeated) or
 * jumps over the reading (skipped). */
typedef struct tickdate_local_lookup {
    int32_t kind; /* TICKDATE_LOCAL_... */
    int32_t value;
    int32_t first_pass;
    int32_t second_pass;
    int32_t transition;
} tickdate_local_lookup;

/* The built-in rule: five hours west of UTC, "EST" and "EDT", daylight
 * saving from 01:00 on the first Sunday in April to 02:00 on the last
 * Sunday in October, one hour: EST5EDT,4,1,0,3600,10,-1,0,7200,3600. */
TICKDATE_C_API tickdate_zone_rule tickdate_builtin_zone_rule(void);

/* Reads a TZ text, "NNN[offset[DDD[,9 numbers]]]", over the built-in rule:
 * three bytes of standard name, an offset hours[:minutes[:seconds]] WEST
 * of UTC (each part with its own sign), up to three bytes of daylight name,
 * and the window as nine comma-led numbers (start month, week, day, time,
 * end month, week, day, time, shift). Never fails: a window that fails any
 * check leaves the built-in one. tz_value may be null: no text, as when TZ
 * is unset (TICKDATE_READING_ABSENT, the built-in rule). */
TICKDATE_C_API tickdate_zone_reading tickdate_read_tz_value(const char* tz_value);

/* The zone of *rule into *zone, the tables that the conversions use
 * derived. A null zone: nothing is written. A null rule gives the built-in
 * rule, as a null TZ text does. */
TICKDATE_C_API void tickdate_make_zone(tickdate_zone* zone, const tickdate_zone_rule* rule);

/* The zone of a TZ text (as tickdate_read_tz_value() reads it) into *zone.
 * tz_value may be null or empty: the built-in rule, as when TZ is unset. A
 * null zone: nothing is written. */
TICKDATE_C_API void tickdate_zone_from_tz(tickdate_zone* zone, const char* tz_value);

/* The zone's rule; 1 exactly when it has daylight saving; its offset in
 * seconds west of UTC (minutes_west * 60 within a day either way, otherwise
 * 18000). For a null zone: a rule of all zero bytes, -1 and INT32_MIN. */
TICKDATE_C_API tickdate_zone_rule tickdate_zone_rule_of(const tickdate_zone* zone);
TICKDATE_C_API int32_t tickdate_zone_daylight_flag(const tickdate_zone* zone);
TICKDATE_C_API int32_t tickdate_zone_offset_seconds(const tickdate_zone* zone);

/* The local wall-clock reading of `value`: 1 with *result filled, or 0 with
 * *result untouched when `value` is negative (-1 among them) or its local
 * standard time lies before 1970-01-01 00:00:00 or past 32 bits: west of
 * UTC the first values after 0 have no reading, east of UTC the last before
 * 2^31. 0 for a null zone or result. */
TICKDATE_C_API int tickdate_local_time_of(const tickdate_zone* zone, int32_t value,
                                          tickdate_broken_down_time* result);

/* The time value of the reading in *local (fields may lie outside their
 * ranges and carry over), or -1 outside 1970..2037 or 0..2147483647. *local
 * is rewritten: normalised, tm_wday and tm_yday filled in, tm_isdst set to
 * its class. A reading in the skipped stretch is taken as standard time;
 * one in the repeated stretch as daylight time when the entry tm_isdst is
 * non-zero. -1, writing nothing, for a null zone or local. */
TICKDATE_C_API int32_t tickdate_time_of_local(const tickdate_zone* zone,
                                              tickdate_broken_down_time* local);

/* Whether the reading in *reading (its tm_isdst, tm_wday and tm_yday
 * ignored) is shown once, skipped, shown twice or has no value, with the
 * values that show it, as the clock itself decides. A reading that its
 * fields carry from 2037 into 2038 (12/32/2037 0:00:00) is what the clock
 * shows there, up to 2147483647; TICKDATE_LOCAL_NONE is for a reading that
 * tickdate_time_of_local() gives -1 (one written in 2038, say) or that no
 * value from 0 to 2147483647 shows. TICKDATE_LOCAL_NONE with every value -1
 * for a null zone or reading. */
TICKDATE_C_API tickdate_local_lookup
tickdate_look_up_local(const tickdate_zone* zone, const tickdate_broken_down_time* reading);

/* A change of the clock between standard and daylight time: the value at
 * which it changes, and the readings of value - 1 and of value, on the two
 * sides of daylight saving (tm_isdst 1 or 2 on one side, 0 on the other).
 * Both values have local times, so `value` is 1 at least. A change of side
 * is one also where the clock does not move: under a rule with a shift of
 * 0 the two readings are one second apart, and the changes are listed all
 * the same. */
typedef struct tickdate_clock_change {
    int32_t value;
    tickdate_broken_down_time before;
    tickdate_broken_down_time after;
} tickdate_clock_change;

/* Room for every change of one year. */
enum { TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR = 16 };

/* The first change of the clock after `after`: 1 with *change filled, or 0
 * with *change untouched when none follows up to 2147483647, and for a null
 * zone or change. */
TICKDATE_C_API int tickdate_next_clock_change(const tickdate_zone* zone, int32_t after,
                                              tickdate_clock_change* change);

/* --- Values written for other programs ---------------------------------- */

/* A mark of another program's TZ syntax, or a number that tickdate does not
 * read as written (see tickdate_tz_finding for where each one stands):
 *   AREA_LOCATION      "America/New_York", "Etc/UTC", ":/etc/localtime", "EST"
 *   WINDOW_FORM        ",M3.2.0,M11.1.0" or ",J60,J300": M/J window ends
 *   QUOTED_NAME        "<+0530>-5:30"
 *   LONG_NAME          "CEST", "AEST": more than three letters
 *   OFFSET_BEYOND_DAY  more than 24 hours either way: converts as 18000 west
 *   MIXED_SIGN_OFFSET  "-5:30": the hours count east and the minutes west
 *   DAYLIGHT_OFFSET    "EST5EDT4": an offset after the daylight name
 *   UTC_OFFSET_SIGN    "UTC-5", "GMT+1": read as counting west
 *   WRAPPED_NUMBER     "EST4294967296": a number read modulo 2^32 */
enum {
    TICKDATE_FOREIGN_AREA_LOCATION = 0,
    TICKDATE_FOREIGN_WINDOW_FORM = 1,
    TICKDATE_FOREIGN_QUOTED_NAME = 2,
    TICKDATE_FOREIGN_LONG_NAME = 3,
    TICKDATE_FOREIGN_OFFSET_BEYOND_DAY = 4,
    TICKDATE_FOREIGN_MIXED_SIGN_OFFSET = 5,
    TICKDATE_FOREIGN_DAYLIGHT_OFFSET = 6,
    TICKDATE_FOREIGN_UTC_OFFSET_SIGN = 7,
    TICKDATE_FOREIGN_WRAPPED_NUMBER = 8
};

/* Room for every finding of one value, and for the suggestion with its
 * terminating zero byte. */
enum { TICKDATE_TZ_MAX_FINDINGS = 24, TICKDATE_TZ_SUGGESTION_SIZE = 256 };

/* One finding: its kind, and the bytes text[at..at+length) it stands at.
 *   AREA_LOCATION:      the whole text; number 1 when the zone has a
 *                       common rule, else 0
 *   WINDOW_FORM:        from the M/J window's first comma to the end
 *   QUOTED_NAME:        from "<" to ">"; number 0 for the standard name,
 *                       1 for the daylight name
 *   LONG_NAME:          the name's letters; number as for QUOTED_NAME
 *   OFFSET_BEYOND_DAY:  the offset; number its minutes_west
 *   MIXED_SIGN_OFFSET:  the offset; number its seconds west as read
 *   DAYLIGHT_OFFSET:    the offset after the daylight name
 *   UTC_OFFSET_SIGN:    name and offset ("UTC-5"); number the zone's
 *                       seconds west of UTC
 *   WRAPPED_NUMBER:     the number as written; field 0 for the offset,
 *                       whose number is the minutes_west read, or 1 (start
 *                       month) to 9 (shift) for a number of a stored window,
 *                       whose number is the value stored */
typedef struct tickdate_tz_finding {
    int32_t kind; /* TICKDATE_FOREIGN_... */
    int32_t field;
    size_t at;
    size_t length;
    int64_t number;
} tickdate_tz_finding;

/* What tickdate_check_tz_value() found. `reading` is what
 * tickdate_read_tz_value() reads, which the conversions apply whatever was
 * found. text[ignored_at..ignored_at+ignored_length) is what the reading
 * ignored: the whole of a value shorter than three bytes, or a window that
 * failed (length 0: nothing). findings[0..count) are the findings; count 0
 * for a value in tickdate's own syntax that reads as written. For a zone
 * name with a common rule, common_first_year..common_last_year are the
 * years in which the suggestion gives that zone's local time (else 0).
 * `suggestion` is the value in tickdate's syntax that was probably meant,
 * printable ASCII ending in a zero byte, empty when there are no findings
 * or none follows; suggestion_length is its length: when it is
 * TICKDATE_TZ_SUGGESTION_SIZE or more, the suggestion did not fit and
 * `suggestion` is empty, never cut. */
typedef struct tickdate_tz_report {
    tickdate_zone_reading reading;
    size_t ignored_at;
    size_t ignored_length;
    int32_t count;
    tickdate_tz_finding findings[TICKDATE_TZ_MAX_FINDINGS];
    int32_t common_first_year;
    int32_t common_last_year;
    size_t suggestion_length;
    char suggestion[TICKDATE_TZ_SUGGESTION_SIZE];
} tickdate_tz_report;

/* Checks a TZ text (null: TZ not set) for the marks of other programs' TZ
 * syntax and for numbers that do not read as written, into *report. Returns
 * report->count, or -1, writing nothing, when report is null.
 *
 * Example:
 *
 *   tickdate_tz_report report;
 *   if (tickdate_check_tz_value("Europe/Berlin", &report) > 0) {
 *       // report.findings[0].kind: TICKDATE_FOREIGN_AREA_LOCATION
 *       // report.suggestion: "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"
 *   }
 *   tickdate_check_tz_value("EST4294967296", &report);
 *   // count 1: TICKDATE_FOREIGN_WRAPPED_NUMBER, field 0, at 3, length 10,
 *   // number 0 (read as UTC) */
TICKDATE_C_API int32_t tickdate_check_tz_value(const char* tz_value, tickdate_tz_report* report);

/* The name of a TICKDATE_FOREIGN_ kind in lower case with underscores,
 * "area_location"; "" for any other number. */
TICKDATE_C_API const char* tickdate_foreign_kind_name(int32_t kind);

/* The library's version, "2.1.0": that of the library loaded, which may be
 * newer than the headers' TICKDATE_VERSION_STRING. */
TICKDATE_C_API const char* tickdate_version(void);

/* --- Batch calls (see the top of this header) --------------------------- */

/* The result of a batch call that refused its arguments. */
#define TICKDATE_BATCH_REFUSED SIZE_MAX

/* The class of a value with no local time, in tickdate_wall_seconds_of(). */
enum { TICKDATE_DST_NO_LOCAL_TIME = -2 };

/* The wall-clock seconds of a value with no local time: INT64_MIN, which a
 * datetime64 column reads as "not a time". */
#define TICKDATE_NO_WALL_SECONDS INT64_MIN

/* tickdate_local_time_of() of values[0..count) into results[i]; converted[i] (may
 * be null: not wanted) is 1, or 0 for a value with no local time, whose
 * record is then all zero. Returns how many converted. */
TICKDATE_C_API size_t tickdate_local_times_of(const tickdate_zone* zone, const int32_t* values,
                                              size_t count, tickdate_broken_down_time* results,
                                              unsigned char* converted);

/* The local wall-clock reading of each value as seconds since 1970-01-01
 * 00:00:00 of the local clock (the reading's fields counted as if they
 * were UTC; what a datetime64 column of local times holds) into walls[i],
 * and its tm_isdst into classes[i] (may be null: not wanted). A value with
 * no local time gets TICKDATE_NO_WALL_SECONDS and
 * TICKDATE_DST_NO_LOCAL_TIME. Returns how many have a local time. */
TICKDATE_C_API size_t tickdate_wall_seconds_of(const tickdate_zone* zone, const int32_t* values,
                                               size_t count, int64_t* walls, int8_t* classes);

/* tickdate_local_times_of() and tickdate_wall_seconds_of() of 64-bit values,
 * as a numpy or pandas column holds them, read in place: a value outside
 * 0..2147483647 has no local time, as a negative 32-bit one has none; the
 * two forms agree on every 32-bit value. */
TICKDATE_C_API size_t tickdate_local_times_of_int64(const tickdate_zone* zone,
                                                    const int64_t* values, size_t count,
                                                    tickdate_broken_down_time* results,
                                                    unsigned char* converted);
TICKDATE_C_API size_t tickdate_wall_seconds_of_int64(const tickdate_zone* zone,
                                                     const int64_t* values, size_t count,
                                                     int64_t* walls, int8_t* classes);

/* tickdate_time_of_local() of each reading into values[i], each with its own
 * tm_isdst as the hint; the readings are read only (a copy is rewritten).
 * Returns how many values are not -1. */
TICKDATE_C_API size_t tickdate_times_of_local(const tickdate_zone* zone,
                                              const tickdate_broken_down_time* readings,
                                              size_t count, int32_t* values);

/* tickdate_look_up_local() of each reading into lookups[i]. Returns how many lookups
 * are not TICKDATE_LOCAL_NONE. */
TICKDATE_C_API size_t tickdate_look_up_locals(const tickdate_zone* zone,
                                              const tickdate_broken_down_time* readings,
                                              size_t count, tickdate_local_lookup* lookups);

/* --- Batches of time values in a unit, as numpy and pandas hold them ---
 *
 * These read int64_t counts of a unit since 1970-01-01 00:00:00, of which
 * `units_per_second` make a second: 1 (seconds), 1000 (milliseconds),
 * 1000000 (microseconds) or 1000000000 (nanoseconds), what a datetime64
 * column of that unit holds. Any other number is refused, as the batch
 * calls refuse their arguments. A value's second is its count rounded
 * down; a value whose second lies outside 0..2147483647 has no local time,
 * INT64_MIN (a datetime64 column's "not a time") among them. */

/* The local wall clock of each value (see tickdate_wall_seconds_of()) in
 * the values' own unit, the part of a second kept, into walls[i]:
 * TICKDATE_NO_WALL_SECONDS for a value with no local time. Returns how
 * many have a local time.
 *
 * Example:
 *
 *   tickdate_zone zone;
 *   tickdate_zone_from_tz(&zone, "EST5EDT");
 *   int64_t instants[2] = {1000000000250, INT64_MIN};  // milliseconds
 *   int64_t walls[2];
 *   tickdate_wall_times_of_units(&zone, instants, 2, 1000, walls);
 *   // 1 converted: walls[0] 999985600250 (2001-09-08 21:46:40.250),
 *   // walls[1] TICKDATE_NO_WALL_SECONDS */
TICKDATE_C_API size_t tickdate_wall_times_of_units(const tickdate_zone* zone, const int64_t* values,
                                                   size_t count, int64_t units_per_second,
                                                   int64_t* walls);

/* Where tickdate_local_fields_of_units() writes the calendar fields of
 * element i: at column + i * stride, each column in the type named (in
 * its bytes: no column need be aligned, so the fields of one packed record
 * of `stride` bytes serve). A null column is not written. */
typedef struct tickdate_field_columns {
    size_t stride;
    void* year;        /* int16_t, in full */
    void* month;       /* int8_t, 1-12 */
    void* day;         /* int8_t, 1-31 */
    void* hour;        /* int8_t */
    void* minute;      /* int8_t */
    void* second;      /* int8_t */
    void* microsecond; /* int32_t, 0-999999: of the part of a second */
    void* nanosecond;  /* int16_t, 0-999: below the microsecond */
    void* dayofweek;   /* int8_t, Monday 0 to Sunday 6 */
    void* dayofyear;   /* int16_t, 1-366 */
    void* is_dst;      /* uint8_t, 1 in daylight time, else 0 */
    void* utc_offset;  /* int32_t, seconds east of UTC */
} tickdate_field_columns;

/* The calendar fields of each value's local reading, as pandas counts them,
 * into the columns of *columns; every field 0 for a value with no local
 * time (day 0, which no date has). Returns how many have a local time.
 * Refused, besides as every batch call: a null columns; a stride smaller
 * than a column's type when count exceeds 1; columns whose elements
 * overlap one another, the zone, the values or *columns, or would pass
 * the end of the address space.
 *
 * Example:
 *
 *   struct fields { int16_t year; int8_t month, day, hour; int32_t offset; };
 *   struct fields out[1];
 *   int64_t instants[1] = {1000000000};  // seconds
 *   tickdate_field_columns columns = {sizeof out[0]};
 *   columns.year = &out[0].year;
 *   columns.month = &out[0].month;
 *   columns.day = &out[0].day;
 *   columns.hour = &out[0].hour;
 *   columns.utc_offset = &out[0].offset;
 *   tickdate_local_fields_of_units(&zone, instants, 1, 1, &columns);  // EST5EDT
 *   // 1 converted: 2001, 9, 8, 21, offset -14400 */
TICKDATE_C_API size_t tickdate_local_fields_of_units(const tickdate_zone* zone,
                                                     const int64_t* values, size_t count,
                                                     int64_t units_per_second,
                                                     const tickdate_field_columns* columns);

/* tickdate_look_up_locals() of readings given as counts of the unit since
 * 1970-01-01 00:00:00 of the local clock (the reading's fields counted as
 * if they were UTC: what a naive datetime64 column holds), into
 * lookups[i]; the reading of each is its whole second, rounded down, and
 * one outside 1970..2037 (INT64_MIN included) is TICKDATE_LOCAL_NONE.
 * Returns how many lookups are not TICKDATE_LOCAL_NONE.
 *
 * Example:
 *
 *   int64_t readings[1] = {1067131800};  // 2003-10-26 01:30:00, seconds
 *   tickdate_local_lookup lookups[1];
 *   tickdate_look_up_wall_times(&zone, readings, 1, 1, lookups);  // EST5EDT
 *   // lookups[0].kind TICKDATE_LOCAL_REPEATED, first_pass 1067146200,
 *   // second_pass 1067149800 */
TICKDATE_C_API size_t tickdate_look_up_wall_times(const tickdate_zone* zone, const int64_t* walls,
                                                  size_t count, int64_t units_per_second,
                                                  tickdate_local_lookup* lookups);

/* The changes of the clock whose `after` reading lies in `year` (1970..2037;
 * no change for any other year), in increasing order, the first `capacity`
 * of them into changes[0..capacity) (TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR
 * always holds them all). Returns how many the year has, which may exceed
 * `capacity`; TICKDATE_BATCH_REFUSED, writing nothing, as for every batch
 * call: for a null zone, for null changes with a non-zero capacity, and for
 * changes[0..capacity) that overlap the zone, are misaligned or would pass
 * the end of the address space. changes may be null when capacity is 0. */
TICKDATE_C_API size_t tickdate_clock_changes(const tickdate_zone* zone, int32_t year,
                                             tickdate_clock_change* changes, size_t capacity);

#ifdef __cplusplus
}
#endif

/* NOLINTEND(modernize-deprecated-headers,modernize-use-using) */

#endif /* TICKDATE_TIMEMODEL_C_H */
