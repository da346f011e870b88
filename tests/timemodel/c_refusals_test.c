/* What the C interface refuses, called as C calls it: null pointers in every
 * single call, negative time values, and every batch call with outputs over
 * the zone and over its inputs, with counts whose bytes pass the end of the
 * address space and with misaligned arrays. Each refusal must write
 * nothing; run under the sanitizers, none may read or write out of bounds.
 * Misaligned pointers are made from integers, as a foreign-function caller
 * hands them over. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "tickdate/timemodel_c.h"

/* CHECK counts here instead of stopping, so one run reports every failed check; main turns a count
   other than 0 into exit status 1. */
static int failures = 0;

/* The condition is evaluated exactly once, so a call with effects may stand inside it. The
   do/while (0) makes the macro one statement. It names `current`, which is declared further down;
   that works because the macro is expanded only inside later functions. */
#define CHECK(condition)                                                                  \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, #condition, current); \
            ++failures;                                                                   \
        }                                                                                 \
    } while (0)

/* Printed with each failed check to tell which call or rule was under test. It goes through %s, so
   it must never be set to NULL. */
static const char* current = "";

/* The arrays of every batch call, side by side, so that one comparison of
 * the whole struct shows any write. */
typedef struct arrays {
    /* First member, so the zone starts at the struct's own address and is aligned for the other
       array types that the overlap cases lay over it. */
    tickdate_zone zone;
    int32_t values[4];
    int64_t wide_values[4];
    tickdate_broken_down_time readings[4];
    tickdate_broken_down_time records[4];
    unsigned char converted[4];
    int64_t walls[4];
    int8_t classes[4];
    int32_t times[4];
    tickdate_local_lookup lookups[4];
    tickdate_clock_change changes[4];
    /* Holds deliberately misaligned changes and zones. It follows `changes`, whose alignment is 4,
       so it starts on a multiple of 4 and the offsets 1 and 3 are misaligned for both types. Its 4
       * 76 + 16 = 320 bytes leave room for a 256-byte zone at either offset. */
    unsigned char spare[sizeof(tickdate_clock_change) * 4 + 16];
} arrays;

/* The snapshot that fill() takes. The calls under test are given only `now`, and unchanged()
   compares the two. */
static arrays before;
static arrays now;

/* The address `bytes` past the start of `object`: possibly misaligned for
 * the type it is used as. */
static void* address_in(void* object, size_t bytes) { return (unsigned char*)object + bytes; }

/* The least count of `size`-byte elements at `pointer` whose bytes pass the
 * end of the address space. */
static size_t count_past_end(const void* pointer, size_t size) {
    /* The least n with n * size > UINTPTR_MAX - pointer. With 99 addresses left after the pointer
       and 36-byte elements, 99 / 36 + 1 = 3: two elements take 72 bytes and fit, three take 108
       and do not. The + 1 cannot overflow, since no object lies at address 0. */
    return (size_t)((UINTPTR_MAX - (uintptr_t)pointer) / size + 1);
}

/* Sets `now` to a known state with a usable zone and valid inputs, then copies it to `before`.
   Call it before every group of checks that ends in unchanged(), or earlier writes would be blamed
   on the wrong call. */
static void fill(void) {
    /* This comes first because it also sets the padding and the output arrays; a stray write shows
       wherever it stores something other than 0x5a. */
    memset(&now, 0x5a, sizeof now);
    tickdate_zone_from_tz(&now.zone, "EST5EDT");
    for (int i = 0; i < 4; ++i) {
        now.values[i] = 1000000000 + i;
        now.wide_values[i] = 1000000000 + i;
        memset(&now.readings[i], 0, sizeof now.readings[i]);
        now.readings[i].tm_mday = 1 + i;
        /* Years count from 1900, so 103 is 2003. With the other fields 0, the readings are
           midnight on 1 to 4 January. */
        now.readings[i].tm_year = 103;
    }
    /* memcpy and not a struct assignment, which need not copy the padding that unchanged()
       compares. */
    memcpy(&before, &now, sizeof now);
}

/* Byte for byte, padding included: the calls must write no byte at all. */
static int same_bytes(const void* left, const void* right, size_t size) {
    return memcmp(left, right, size) == 0;
}

static int unchanged(void) { return same_bytes(&before, &now, sizeof now); }

/* --- Single calls -------------------------------------------------------- */

static void single_calls_with_null_pointers(void) {
    fill();
    tickdate_broken_down_time local;
    /* The pattern 0x33 marks a record that no call has written; the copy taken next is what the
       later comparisons use. */
    memset(&local, 0x33, sizeof local);
    const tickdate_broken_down_time untouched = local;
    tickdate_clock_change change;
    memset(&change, 0x33, sizeof change);
    const tickdate_clock_change untouched_change = change;
    const tickdate_zone_rule builtin = tickdate_builtin_zone_rule();

    current = "read_tz_value(NULL)";
    const tickdate_zone_reading reading = tickdate_read_tz_value(NULL);
    /* A missing value is not an error without a result: the reading says that it was absent and
       still carries the built-in rule. */
    CHECK(reading.stop == TICKDATE_READING_ABSENT);
    CHECK(memcmp(&reading.rule, &builtin, sizeof builtin) == 0);

    current = "zone_from_tz and make_zone into no zone";
    /* These calls return nothing, so the only thing to see here is that they come back without
       touching memory through the null pointer. */
    tickdate_zone_from_tz(NULL, "UTC0");
    tickdate_make_zone(NULL, &builtin);
    tickdate_make_zone(NULL, NULL);

    current = "zone_from_tz(zone, NULL) and make_zone(zone, NULL): the built-in rule";
    tickdate_zone absent;
    tickdate_zone empty;
    tickdate_zone no_rule;
    tickdate_zone_from_tz(&absent, NULL);
    tickdate_zone_from_tz(&empty, "");
    tickdate_make_zone(&no_rule, NULL);
    /* A null TZ value, an empty one and a null rule must all lead to the same zone: the built-in
       rule, 5 * 3600 = 18000 seconds west of UTC. Offsets west of UTC are positive. */
    const tickdate_zone* const built[] = {&absent, &empty, &no_rule};
    tickdate_zone_rule rule;
    for (size_t i = 0; i < 3; ++i) {
        rule = tickdate_zone_rule_of(built[i]);
        CHECK(memcmp(&rule, &builtin, sizeof rule) == 0);
        CHECK(tickdate_zone_offset_seconds(built[i]) == 18000);
    }

    current = "a null zone's rule, flag and offset";
    /* A null zone is not the same as a null TZ value: it yields a rule of zero bytes, not the
       built-in rule. */
    rule = tickdate_zone_rule_of(NULL);
    const tickdate_zone_rule zero_rule = {0};
    CHECK(memcmp(&rule, &zero_rule, sizeof rule) == 0);
    CHECK(tickdate_zone_daylight_flag(NULL) == -1);
    CHECK(tickdate_zone_offset_seconds(NULL) == INT32_MIN);

    current = "local_time_of";
    /* Each pointer is null in turn while the other is good, so neither check can hide behind the
       other. The return value 0 goes with a record left as it was. */
    CHECK(tickdate_local_time_of(NULL, 1000000000, &local) == 0);
    CHECK(memcmp(&local, &untouched, sizeof local) == 0);
    CHECK(tickdate_local_time_of(&now.zone, 1000000000, NULL) == 0);

    current = "time_of_local";
    CHECK(tickdate_time_of_local(NULL, &local) == -1);
    CHECK(memcmp(&local, &untouched, sizeof local) == 0);
    CHECK(tickdate_time_of_local(&now.zone, NULL) == -1);

    current = "look_up_local";
    /* Both lookups are made first, one for each null argument, and then held to the same result:
       no kind, and -1 in all four numbers. */
    const tickdate_local_lookup lookups[] = {tickdate_look_up_local(NULL, &now.readings[0]),
                                             tickdate_look_up_local(&now.zone, NULL)};
    for (size_t i = 0; i < 2; ++i) {
        CHECK(lookups[i].kind == TICKDATE_LOCAL_NONE);
        CHECK(lookups[i].value == -1 && lookups[i].first_pass == -1);
        CHECK(lookups[i].second_pass == -1 && lookups[i].transition == -1);
    }

    current = "next_clock_change";
    CHECK(tickdate_next_clock_change(NULL, 0, &change) == 0);
    CHECK(memcmp(&change, &untouched_change, sizeof change) == 0);
    CHECK(tickdate_next_clock_change(&now.zone, 0, NULL) == 0);

    current = "version";
    CHECK(tickdate_version() != NULL);

    current = "the single calls with null pointers";
    /* now.zone and now.readings were the good arguments of the calls above, so this shows that a
       refusal leaves those alone as well. */
    CHECK(unchanged());
}

/* Misaligned zones and records are refused as null ones are. */
static void single_calls_with_misaligned_pointers(void) {
    fill();
    static unsigned char buffer[2 * sizeof(tickdate_zone) + 16];
    /* Zero bytes throughout, so the loop at the end finds any nonzero byte that a refused call
       stored at the misaligned addresses. */
    memset(buffer, 0, sizeof buffer);
    tickdate_zone* zone = (tickdate_zone*)address_in(buffer, 1);
    tickdate_broken_down_time* local = (tickdate_broken_down_time*)address_in(buffer, 1);
    tickdate_local_lookup lookup;
    tickdate_clock_change change;
    current = "misaligned zone or record";
    tickdate_zone_from_tz(zone, "UTC0");
    tickdate_make_zone(zone, NULL);
    /* The same answers as for a null zone. The two calls before this return nothing, so their
       refusal shows only in the buffer staying zero. */
    CHECK(tickdate_zone_daylight_flag(zone) == -1);
    CHECK(tickdate_zone_offset_seconds(zone) == INT32_MIN);
    /* The output here is good and the zone is not; that the record stayed unwritten is checked by
       unchanged() at the end. */
    CHECK(tickdate_local_time_of(zone, 1000000000, &now.records[0]) == 0);
    CHECK(tickdate_local_time_of(&now.zone, 1000000000, local) == 0);
    CHECK(tickdate_time_of_local(&now.zone, local) == -1);
    lookup = tickdate_look_up_local(&now.zone, local);
    CHECK(lookup.kind == TICKDATE_LOCAL_NONE && lookup.value == -1);
    CHECK(tickdate_next_clock_change(zone, 0, &change) == 0);
    /* Two bytes off is enough, since a change is aligned to 4. */
    CHECK(tickdate_next_clock_change(&now.zone, 0, (tickdate_clock_change*)address_in(buffer, 2)) ==
          0);
    for (size_t i = 0; i < sizeof buffer; ++i) {
        CHECK(buffer[i] == 0);
    }
    CHECK(unchanged());
}

/* Negative values have no local time, in every form and under every offset:
 * west of UTC, where a value past 2^31 would wrap to them, at UTC, and east
 * of UTC, where they would lie in the first hour of 1970. */
static void negative_values_have_no_local_time(void) {
    /* Chosen at the edges of the offsets. Under 18000 seconds west, INT32_MIN + 17999 less 18000
       would wrap to INT32_MAX, a valid-looking time. One hour east, -3600 would become 0 and -1
       would become 3599, while -3601 would still be negative. */
    static const int32_t negatives[] = {
        INT32_MIN, INT32_MIN + 1, INT32_MIN + 17999, -18000, -3601, -3600, -2, -1};
    /* An enum constant, here 8, is a constant expression in C, which a const int is not; so the
       arrays sized by it are of fixed length. */
    enum { n = sizeof negatives / sizeof negatives[0] };
    for (int z = 0; z < 4; ++z) {
        /* In order: 5 hours west, UTC, 1 hour east with daylight time, and 14 hours east without
           it. */
        static const char* const rules[] = {NULL, "UTC0", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600",
                                            "ABC-14"};
        current = rules[z] == NULL ? "the built-in rule" : rules[z];
        tickdate_zone zone;
        tickdate_zone_from_tz(&zone, rules[z]);
        int64_t wide[n];
        for (int i = 0; i < n; ++i) {
            tickdate_broken_down_time local;
            CHECK(tickdate_local_time_of(&zone, negatives[i], &local) == 0);
            wide[i] = negatives[i];
        }
        tickdate_broken_down_time records[n];
        unsigned char converted[n];
        int64_t walls[n];
        int8_t classes[n];
        /* The batches return how many values they converted. A value without a local time is not a
           refusal: the call returns 0, not TICKDATE_BATCH_REFUSED, and marks each element in its
           outputs. */
        CHECK(tickdate_local_times_of(&zone, negatives, n, records, converted) == 0);
        CHECK(tickdate_local_times_of_int64(&zone, wide, n, records, converted) == 0);
        CHECK(tickdate_wall_seconds_of(&zone, negatives, n, walls, classes) == 0);
        CHECK(tickdate_wall_seconds_of_int64(&zone, wide, n, walls, classes) == 0);
        for (int i = 0; i < n; ++i) {
            CHECK(converted[i] == 0);
            CHECK(walls[i] == TICKDATE_NO_WALL_SECONDS);
            CHECK(classes[i] == TICKDATE_DST_NO_LOCAL_TIME);
        }
        /* The same through the batches' tables: 128 elements or more. */
        static int32_t many[4096];
        static int64_t many_wide[4096];
        static int64_t many_walls[4096];
        for (int i = 0; i < 4096; ++i) {
            /* Even places cycle through the negatives (0 takes the first, 14 the eighth, 16 the
               first again) and odd places hold valid times, so a table built for the good values
               meets bad ones throughout. */
            many[i] = i % 2 == 0 ? negatives[i / 2 % n] : 1000000000 + i;
            many_wide[i] = many[i];
        }
        /* Only the 2048 odd places convert. The classes are optional, and NULL leaves them out. */
        CHECK(tickdate_wall_seconds_of(&zone, many, 4096, many_walls, NULL) == 2048);
        CHECK(tickdate_wall_seconds_of_int64(&zone, many_wide, 4096, many_walls, NULL) == 2048);
        for (int i = 0; i < 4096; i += 2) {
            CHECK(many_walls[i] == TICKDATE_NO_WALL_SECONDS);
        }
    }
}

/* Under a rule with a shift of 0 the clock never moves, but it changes side:
 * the changes are listed, their readings a second apart. */
static void changes_of_side_without_a_shift(void) {
    current = "a shift of 0";
    tickdate_zone zone;
    tickdate_zone_from_tz(&zone, "EST5EDT,4,1,0,3600,10,-1,0,7200,0");
    tickdate_clock_change changes[TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR];
    /* The array has room for the most changes a year can have, so the result 2 is the full count
       for 2003. */
    CHECK(tickdate_clock_changes(&zone, 2003, changes, TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR) == 2);
    /* 4/6/2003 1:00:00 and 10/26/2003 2:00:00, read as standard time. */
    CHECK(changes[0].value == 1049608800 && changes[1].value == 1067148000 + 3600);
    for (int i = 0; i < 2; ++i) {
        CHECK(changes[i].before.tm_sec == 59 && changes[i].after.tm_sec == 0);
        CHECK(changes[i].after.tm_hour == changes[i].before.tm_hour + 1);
        /* True when exactly one of the two readings is in standard time, whichever way the clock
           changes side. */
        CHECK((changes[i].before.tm_isdst == TICKDATE_DST_STANDARD) ==
              (changes[i].after.tm_isdst != TICKDATE_DST_STANDARD));
    }
    tickdate_clock_change next;
    CHECK(tickdate_next_clock_change(&zone, 1000000000, &next) == 1);
    /* The search starts on 9 September 2001, so the next change is the end of daylight time on 28
       October 2001, at 2:00 instead of 1:00 for the same reason as above. */
    CHECK(next.value == 1004248800 + 3600);
}

/* --- Batch calls ----------------------------------------------------------- */

typedef struct batch_case {
    const char* name;
    /* Gets `now` freshly filled and returns the batch call's own result, which has to be
       TICKDATE_BATCH_REFUSED. */
    size_t (*call)(arrays*);
} batch_case;

/* Outputs over the zone. */
static size_t records_over_zone(arrays* a) {
    return tickdate_local_times_of(&a->zone, a->values, 4, (tickdate_broken_down_time*)&a->zone,
                                   NULL);
}
/* Only one byte is shared: the first flag falls on byte 255, the last of the zone's 256, and the
   other three fall on `values`, which this call does not read. */
static size_t flags_over_zone(arrays* a) {
    return tickdate_local_times_of_int64(&a->zone, a->wide_values, 4, a->records,
                                         a->zone.opaque.bytes + 255);
}
static size_t walls_over_zone(arrays* a) {
    return tickdate_wall_seconds_of(&a->zone, a->values, 4, (int64_t*)&a->zone, NULL);
}
static size_t classes_over_zone(arrays* a) {
    return tickdate_wall_seconds_of_int64(&a->zone, a->wide_values, 4, a->walls,
                                          (int8_t*)a->zone.opaque.bytes);
}
static size_t times_over_zone(arrays* a) {
    return tickdate_times_of_local(&a->zone, a->readings, 4, (int32_t*)&a->zone);
}
static size_t lookups_over_zone(arrays* a) {
    return tickdate_look_up_locals(&a->zone, a->readings, 4, (tickdate_local_lookup*)&a->zone);
}
static size_t changes_over_zone(arrays* a) {
    return tickdate_clock_changes(&a->zone, 2003, (tickdate_clock_change*)&a->zone, 1);
}
/* The 76-byte change starts at 256 - 76 + 4 = 184, a multiple of 4, so alignment is no reason to
   refuse it. It covers the zone from there to its end and runs 4 bytes on into `values`. */
static size_t changes_over_zones_end(arrays* a) {
    /* The first change's last bytes on the zone's last. */
    return tickdate_clock_changes(&a->zone, 2003,
                                  (tickdate_clock_change*)address_in(
                                      &a->zone, sizeof a->zone - sizeof(tickdate_clock_change) + 4),
                                  1);
}

/* Outputs over the inputs or over each other. */
static size_t records_over_values(arrays* a) {
    return tickdate_local_times_of(&a->zone, a->values, 1, (tickdate_broken_down_time*)a->values,
                                   NULL);
}
/* Here two outputs collide, with the inputs and the zone left clear: the four flags fall on the
   first bytes of the last record. */
static size_t flags_over_records(arrays* a) {
    return tickdate_local_times_of(&a->zone, a->values, 4, a->records,
                                   (unsigned char*)&a->records[3]);
}
/* Converting in place is refused too, even though input and output elements have the same size. */
static size_t walls_over_wide_values(arrays* a) {
    return tickdate_wall_seconds_of_int64(&a->zone, a->wide_values, 4, a->wide_values, NULL);
}
/* Byte 3 * 8 + 7 = 31 is the last of the walls' 32, so a single byte overlaps; the other flags
   fall on `classes`. */
static size_t classes_over_walls(arrays* a) {
    return tickdate_wall_seconds_of(&a->zone, a->values, 4, a->walls,
                                    (int8_t*)address_in(a->walls, 3 * sizeof(int64_t) + 7));
}
static size_t times_over_readings(arrays* a) {
    return tickdate_times_of_local(&a->zone, a->readings, 4, (int32_t*)&a->readings[3]);
}
static size_t lookups_over_readings(arrays* a) {
    return tickdate_look_up_locals(&a->zone, a->readings, 4, (tickdate_local_lookup*)a->readings);
}

/* Counts whose bytes pass the end of the address space: the least such for
 * each array, the counts of SIZE_MAX bytes in all, and SIZE_MAX itself. */
static size_t values_past_end(arrays* a) {
    return tickdate_local_times_of(
        &a->zone, a->values, count_past_end(a->values, sizeof a->values[0]), a->records, NULL);
}
/* A value takes a ninth of a record's bytes, so at this count the values still fit and only the
   records pass the end. */
static size_t records_past_end(arrays* a) {
    return tickdate_local_times_of(
        &a->zone, a->values, count_past_end(a->records, sizeof a->records[0]), a->records, NULL);
}
/* The product alone does not overflow: with a 64-bit size_t, SIZE_MAX / 36 * 36 is SIZE_MAX - 15.
   Only adding the array's address passes the end, so a check of the multiplication by itself would
   let this through. */
static size_t readings_by_36(arrays* a) {
    return tickdate_times_of_local(&a->zone, a->readings, SIZE_MAX / 36, a->times);
}
static size_t lookups_past_end(arrays* a) {
    return tickdate_look_up_locals(&a->zone, a->readings,
                                   count_past_end(a->lookups, sizeof a->lookups[0]), a->lookups);
}
static size_t readings_past_end(arrays* a) {
    return tickdate_look_up_locals(&a->zone, a->readings,
                                   count_past_end(a->readings, sizeof a->readings[0]), a->lookups);
}
static size_t walls_by_8(arrays* a) {
    return tickdate_wall_seconds_of(&a->zone, a->values, SIZE_MAX / 8, a->walls, NULL);
}
static size_t wide_values_by_8(arrays* a) {
    return tickdate_wall_seconds_of_int64(&a->zone, a->wide_values, SIZE_MAX / 8, a->walls,
                                          a->classes);
}
/* With one-byte elements the end of the array comes out at exactly one past the highest address,
   which wraps to 0. */
static size_t classes_past_end(arrays* a) {
    return tickdate_wall_seconds_of(&a->zone, a->values, count_past_end(a->classes, 1), a->walls,
                                    a->classes);
}
static size_t wide_records_max(arrays* a) {
    return tickdate_local_times_of_int64(&a->zone, a->wide_values, SIZE_MAX, a->records,
                                         a->converted);
}
/* 2003 has two changes, which would fit. The call is judged by the room it is told of, not by what
   it would write. */
static size_t changes_past_end(arrays* a) {
    return tickdate_clock_changes(&a->zone, 2003, a->changes,
                                  count_past_end(a->changes, sizeof a->changes[0]));
}
static size_t changes_max(arrays* a) {
    return tickdate_clock_changes(&a->zone, 2003, a->changes, SIZE_MAX);
}

/* Misaligned arrays and zones. */
static size_t misaligned_values(arrays* a) {
    return tickdate_local_times_of(&a->zone, (const int32_t*)address_in(a->values, 1), 2,
                                   a->records, NULL);
}
static size_t misaligned_records(arrays* a) {
    return tickdate_local_times_of(&a->zone, a->values, 2,
                                   (tickdate_broken_down_time*)address_in(a->records, 2), NULL);
}
/* Two bytes off: misaligned for 64-bit values on every host, which align
 * them to 4 bytes (i686) or 8. */
static size_t misaligned_wide_values(arrays* a) {
    return tickdate_local_times_of_int64(&a->zone, (const int64_t*)address_in(a->wide_values, 2), 2,
                                         a->records, NULL);
}
static size_t misaligned_walls(arrays* a) {
    return tickdate_wall_seconds_of(&a->zone, a->values, 2, (int64_t*)address_in(a->walls, 2),
                                    NULL);
}
static size_t misaligned_readings(arrays* a) {
    return tickdate_times_of_local(
        &a->zone, (const tickdate_broken_down_time*)address_in(a->readings, 1), 2, a->times);
}
static size_t misaligned_times(arrays* a) {
    return tickdate_times_of_local(&a->zone, a->readings, 2, (int32_t*)address_in(a->times, 2));
}
static size_t misaligned_lookups(arrays* a) {
    return tickdate_look_up_locals(&a->zone, a->readings, 2,
                                   (tickdate_local_lookup*)address_in(a->lookups, 3));
}
static size_t misaligned_changes(arrays* a) {
    return tickdate_clock_changes(&a->zone, 2003, (tickdate_clock_change*)address_in(a->spare, 1),
                                  2);
}
/* The bytes there are fill()'s 0x5a pattern and not a zone, so the refusal has to come from the
   address alone. */
static size_t misaligned_zone(arrays* a) {
    return tickdate_wall_seconds_of((const tickdate_zone*)address_in(a->spare, 1), a->values, 2,
                                    a->walls, NULL);
}
/* A null output with room for 0 is no reason to refuse, so this shows that the zone is checked
   even when nothing is to be written. */
static size_t misaligned_zone_no_count(arrays* a) {
    return tickdate_clock_changes((const tickdate_zone*)address_in(a->spare, 3), 2003, NULL, 0);
}

/* A case runs only if it is listed here; the name is what a failed check prints. */
static const batch_case refused[] = {
    {"records over the zone", records_over_zone},
    {"flags over the zone's last byte", flags_over_zone},
    {"walls over the zone", walls_over_zone},
    {"classes over the zone", classes_over_zone},
    {"times over the zone", times_over_zone},
    {"lookups over the zone", lookups_over_zone},
    {"changes over the zone", changes_over_zone},
    {"changes over the zone's end", changes_over_zones_end},
    {"records over the values", records_over_values},
    {"flags over the records", flags_over_records},
    {"walls over their 64-bit values", walls_over_wide_values},
    {"classes over the walls", classes_over_walls},
    {"times over the readings", times_over_readings},
    {"lookups over the readings", lookups_over_readings},
    {"values past the end", values_past_end},
    {"records past the end", records_past_end},
    {"SIZE_MAX / 36 readings", readings_by_36},
    {"lookups past the end", lookups_past_end},
    {"readings past the end", readings_past_end},
    {"SIZE_MAX / 8 walls", walls_by_8},
    {"SIZE_MAX / 8 64-bit values", wide_values_by_8},
    {"classes past the end", classes_past_end},
    {"SIZE_MAX 64-bit values", wide_records_max},
    {"changes past the end", changes_past_end},
    {"room for SIZE_MAX changes", changes_max},
    {"misaligned values", misaligned_values},
    {"misaligned records", misaligned_records},
    {"misaligned 64-bit values", misaligned_wide_values},
    {"misaligned walls", misaligned_walls},
    {"misaligned readings", misaligned_readings},
    {"misaligned times", misaligned_times},
    {"misaligned lookups", misaligned_lookups},
    {"misaligned changes", misaligned_changes},
    {"misaligned zone", misaligned_zone},
    {"misaligned zone, no room", misaligned_zone_no_count},
};

static void batch_calls_refuse(void) {
    for (size_t i = 0; i < sizeof refused / sizeof refused[0]; ++i) {
        current = refused[i].name;
        /* Filled anew for each case, so that a write by one cannot fail the next. */
        fill();
        CHECK(refused[i].call(&now) == TICKDATE_BATCH_REFUSED);
        CHECK(unchanged());
    }
}

/* Next to its refusals, the same arrays serve when they do not overlap. */
static void batch_calls_accept_their_own_arrays(void) {
    current = "arrays of their own";
    fill();
    CHECK(tickdate_local_times_of(&now.zone, now.values, 4, now.records, now.converted) == 4);
    CHECK(tickdate_wall_seconds_of_int64(&now.zone, now.wide_values, 4, now.walls, now.classes) ==
          4);
    CHECK(tickdate_times_of_local(&now.zone, now.readings, 4, now.times) == 4);
    CHECK(tickdate_look_up_locals(&now.zone, now.readings, 4, now.lookups) == 4);
    CHECK(tickdate_clock_changes(&now.zone, 2003, now.changes, 4) == 2);
    /* Room for none, even where it would lie over the zone. */
    CHECK(tickdate_clock_changes(&now.zone, 2003, (tickdate_clock_change*)&now.zone, 0) == 2);
    /* Only the zone is compared, since the calls above were meant to write to the other arrays. */
    CHECK(same_bytes(&now.zone, &before.zone, sizeof now.zone));
}

int main(void) {
    single_calls_with_null_pointers();
    single_calls_with_misaligned_pointers();
    negative_values_have_no_local_time();
    changes_of_side_without_a_shift();
    batch_calls_refuse();
    batch_calls_accept_their_own_arrays();
    if (failures != 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    printf("every refusal held\n");
    return 0;
}
