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
 * The meaning of every field and result is that of the C++ header, named
 * there without the tickdate_ prefix. */
#ifndef TICKDATE_TIMEMODEL_C_H
#define TICKDATE_TIMEMODEL_C_H

/* This is C: C++'s own headers and aliases are not to be had here.
 * NOLINTBEGIN(modernize-deprecated-headers,modernize-use-using) */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Calendar fields of a local moment; see BrokenDownTime. */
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

/* tm_isdst on output, when the zone has daylight saving. */
enum {
    TICKDATE_DST_STANDARD = 0,
    TICKDATE_DST_START_HOUR = 1,
    TICKDATE_DST_DAYLIGHT = 2,
    TICKDATE_DST_END_HOUR = 3
};

/* A zone rule; see ZoneRule. tickdate_make_zone() gives a rule whose window
 * breaks ZoneRule's ranges the built-in window. */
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

/* ReadingStop. */
enum {
    TICKDATE_READING_ABSENT = 0,
    TICKDATE_READING_TOO_SHORT = 1,
    TICKDATE_READING_NAME_ONLY = 2,
    TICKDATE_READING_NAME_AND_OFFSET = 3,
    TICKDATE_READING_DAYLIGHT_NAME = 4,
    TICKDATE_READING_RULE_STORED = 5,
    TICKDATE_READING_RULE_REJECTED = 6
};

/* RuleFailure. */
enum {
    TICKDATE_RULE_FAILURE_NONE = 0,
    TICKDATE_RULE_FAILURE_MISSING_COMMA = 1,
    TICKDATE_RULE_FAILURE_OUT_OF_RANGE = 2,
    TICKDATE_RULE_FAILURE_SHIFT_OUT_OF_RANGE = 3,
    TICKDATE_RULE_FAILURE_TEXT_AFTER_SHIFT = 4
};

/* ZoneReading. */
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

/* LocalKind. */
enum {
    TICKDATE_LOCAL_UNIQUE = 0,
    TICKDATE_LOCAL_SKIPPED = 1,
    TICKDATE_LOCAL_REPEATED = 2,
    TICKDATE_LOCAL_NONE = 3
};

/* LocalLookup. */
typedef struct tickdate_local_lookup {
    int32_t kind; /* TICKDATE_LOCAL_... */
    int32_t value;
    int32_t first_pass;
    int32_t second_pass;
    int32_t transition;
} tickdate_local_lookup;

/* The built-in rule. */
tickdate_zone_rule tickdate_builtin_zone_rule(void);

/* read_tz_value(); tz_value may be null. */
tickdate_zone_reading tickdate_read_tz_value(const char* tz_value);

/* make_zone() into *zone. */
void tickdate_make_zone(tickdate_zone* zone, const tickdate_zone_rule* rule);

/* zone_from_tz() into *zone; tz_value may be null. */
void tickdate_zone_from_tz(tickdate_zone* zone, const char* tz_value);

/* Zone::rule(), Zone::daylight_flag(), Zone::offset_seconds(). */
tickdate_zone_rule tickdate_zone_rule_of(const tickdate_zone* zone);
int32_t tickdate_zone_daylight_flag(const tickdate_zone* zone);
int32_t tickdate_zone_offset_seconds(const tickdate_zone* zone);

/* local_time_of(): 1 with *result filled, or 0 with *result untouched. */
int tickdate_local_time_of(const tickdate_zone* zone, int32_t value,
                           tickdate_broken_down_time* result);

/* time_of_local(): the time value or -1; *local is rewritten. */
int32_t tickdate_time_of_local(const tickdate_zone* zone, tickdate_broken_down_time* local);

/* look_up_local(). */
tickdate_local_lookup tickdate_look_up_local(const tickdate_zone* zone,
                                             const tickdate_broken_down_time* reading);

#ifdef __cplusplus
}
#endif

/* NOLINTEND(modernize-deprecated-headers,modernize-use-using) */

#endif /* TICKDATE_TIMEMODEL_C_H */
