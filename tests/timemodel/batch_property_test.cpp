// The batch calls of the C interface against its single calls, element for
// element: under the sample rules and generated rules of every window form,
// over values spread across the whole 32-bit range and packed around every
// change of the clock, and readings inside and outside their ranges with
// every hint. Each batch runs once over the whole sample, which builds its
// tables, and once in pieces of many sizes, which take both ways through
// it. Then the edges: count 0, null and overlapping arrays, a null zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "explicit_sample.h"
#include "generated_rule.h"
#include "reference_calendar.h"
#include "tickdate/timemodel_c.h"
#include "tickdate/version.h"

namespace {

using Record = tickdate_broken_down_time;

// Instrumented builds take a quarter of the sample.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool instrumented = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// GCC announces its sanitizers by the macros tested first, Clang through __has_feature. That call
// has its own #if, because a compiler without it could not parse the line.
constexpr bool instrumented = true;
#else
constexpr bool instrumented = false;
#endif
#else
constexpr bool instrumented = false;
#endif
// These come on top of the rules of explicit_sample and the eight written out in sample_zones.
constexpr int generated_rules = instrumented ? 12 : 48;
// Each step gives two values in sample_values and one reading in sample_readings.
constexpr std::uint32_t spread_values = instrumented ? 4096 : 16384;

// Piece sizes around the size from which a batch builds its tables.
constexpr std::size_t piece_sizes[] = {1, 2, 5, 31, 127, 128, 129, 500, 4000};

using testing_zone::same_bytes;

std::vector<tickdate_zone> sample_zones() {
    std::vector<tickdate_zone> zones;
    for (const char* rule : explicit_sample::rules) {
        tickdate_zone zone;
        // Rules given as text go through the parser, while the generated ones further down are
        // passed as records.
        tickdate_zone_from_tz(&zone, rule);
        zones.push_back(zone);
    }
    // Changes of class one second into a day, and at its last second;
    // daylight time over the turn of the year with a negative shift, which
    // shows the first seconds of 1970 as readings of 1969; a window that
    // starts and ends on one day, five changes of class in it; a change at
    // value 0, whose second before has no reading; changes in January, one
    // of them in 2038, and one a second into the year; and on 31 December,
    // the 366th day of a leap year.
    for (const char* rule :
         {"ABC0DEF,4,1,0,1,10,-1,0,3601,3600", "ABC0DEF,4,1,0,86399,10,-1,0,1,-3600",
          "ABC1DEF,10,-1,0,3600,3,-1,0,7200,-3600", "ABC0DEF,6,1,0,7200,6,1,0,5400,3600",
          "ABC-1DEF,1,0,1,3600,6,0,1,3600,3600", "ABC0DEF,1,1,0,7200,6,1,0,7200,3600",
          "ABC0DEF,6,0,1,7200,12,0,31,7200,3600", "ABC0DEF,1,0,1,1,6,0,1,3600,3600"}) {
        tickdate_zone zone;
        tickdate_zone_from_tz(&zone, rule);
        zones.push_back(zone);
    }
    // The seed is fixed and the generated zones are added last, so the zone number in a failure
    // message names the same rule on the next run.
    generated::SplitMix random{20260101};
    for (int i = 0; i < generated_rules; ++i) {
        const tickdate::ZoneRule rule = generated::generated_rule(random);
        tickdate_zone_rule c_rule;
        // Copies the bytes of the C++ rule into the C one, so the two types must keep the same
        // size and layout.
        std::memcpy(&c_rule, &rule, sizeof c_rule);
        tickdate_zone zone;
        tickdate_make_zone(&zone, &c_rule);
        zones.push_back(zone);
    }
    return zones;
}

// Values spread over the whole range, -1 and the ends among them, two on
// every day from 1970 to 2038 (each half day's first second and the one
// before it), and the three values either side of every change of the
// clock from 1969 to 2038.
std::vector<std::int32_t> sample_values(const tickdate_zone& zone) {
    // 17999 and 18000 lie on both sides of the first second of 1970 in a zone five hours west of
    // UTC, as 5 * 3600 = 18000.
    std::vector<std::int32_t> values = {-1, 0, 1, INT32_MAX, INT32_MIN, 17999, 18000};
    for (std::uint32_t i = 0; i < spread_values; ++i) {
        values.push_back(explicit_sample::sample_value(i));
        // Steps of about a day and a half from 0 upward. The full sample ends at 16383 * 131071 =
        // 2147336193, close to INT32_MAX. The step is no whole number of days, so the time of day
        // moves as well.
        values.push_back(static_cast<std::int32_t>(i * 131071u % 2147483647u));
    }
    // The counter has 64 bits because the product that ends the loop lies past INT32_MAX.
    for (std::int64_t half_day = 1; half_day * 43200 <= INT32_MAX; ++half_day) {
        values.push_back(static_cast<std::int32_t>(half_day * 43200 - 1));
        values.push_back(static_cast<std::int32_t>(half_day * 43200));
    }
    tickdate_clock_change change;
    std::int32_t after = INT32_MIN;
    // Each search starts from the change found last. The cap ends the walk in any case; an
    // uninstrumented sample holds 7 + 32768 + 99420 = 132195 values before it, which leaves room
    // for more than 9000 changes of seven values each.
    while (values.size() < 200000 && tickdate_next_clock_change(&zone, after, &change) != 0) {
        for (std::int32_t d = -3; d <= 3; ++d) {
            values.push_back(change.value + d);
        }
        // The search looks for changes after this value, so the one just found does not come
        // again.
        after = change.value;
    }
    return values;
}

// Readings inside and outside their ranges, and the readings of the values
// with each hint: on a change of the clock they are the skipped and the
// repeated ones.
std::vector<Record> sample_readings(const tickdate_zone& zone,
                                    const std::vector<std::int32_t>& values) {
    // Fields that carry a reading of 1970 or 2037 into the year before or
    // after, where the clock's readings are not read back.
    std::vector<Record> readings;
    // Readings of 1/1/1970 whose seconds carry them to the last value and
    // the values just before it.
    const std::int64_t offset = tickdate_zone_offset_seconds(&zone);
    for (const std::int64_t to_end : {0, 1, 3600, 7200}) {
        // The reading's value is its seconds since 1/1/1970 plus the offset, so this solves for
        // the seconds. With an offset of 18000 and to_end 0 they are 2147465647, split into
        // 35791094 minutes and 7 seconds.
        const std::int64_t seconds = std::int64_t{INT32_MAX} - offset - to_end;
        for (const std::int32_t hint : {0, 1}) {
            readings.push_back(Record{static_cast<std::int32_t>(seconds % 60),
                                      static_cast<std::int32_t>(seconds / 60), 0, 1, 0, 70, 0, 0,
                                      hint});
        }
    }
    // Hours that carry a reading 2^32 seconds past the range, where its
    // value modulo 2^32 would be one in range.
    for (const std::int32_t hour : {-1193046, -30, -3, -1, 0, 1, 3, 24, 30, 1193047}) {
        // 1193046 hours are 4294965600 seconds, 1696 short of 2^32, and 1193047 are 1904 past it.
        // Reduced to 32 bits, such an hour would move the reading by about half an hour only and
        // look valid.
        readings.push_back(Record{0, 0, hour, 1, 0, 70, 0, 0, 1});
        readings.push_back(Record{0, 0, hour, 31, 11, 137, 0, 0, 1});
        // Day 32 of December is 1/1/2038 once carried over, so negative hours lead back into 2037
        // from here.
        readings.push_back(Record{59, 59, hour, 32, 11, 137, 0, 0, 0});
    }
    for (std::uint32_t i = 0; i < spread_values; ++i) {
        const tickdate::BrokenDownTime reading = explicit_sample::sample_reading(i);
        Record c_reading;
        // Another copy between the C++ and the C type, which must agree in layout.
        std::memcpy(&c_reading, &reading, sizeof c_reading);
        readings.push_back(c_reading);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        Record local;
        // A value without a local time adds no reading, so there are fewer of these than values.
        if (tickdate_local_time_of(&zone, values[i], &local) != 0) {
            // Replaces the class that the conversion set by 0, 1 and 2 in turn, so the hint often
            // contradicts the clock.
            local.tm_isdst = static_cast<std::int32_t>(i % 3);
            readings.push_back(local);
        }
    }
    return readings;
}

// Counts the seconds from 1/1/1970 0:00 to the reading as it stands, with no zone involved. The
// year counts from 1900 and the month from 0, hence the two corrections. Hours and minutes are
// widened before they are multiplied, so the products stay exact.
std::int64_t wall_of(const Record& local) {
    return reference::days_from_civil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) *
               86400 +
           std::int64_t{local.tm_hour} * 3600 + std::int64_t{local.tm_min} * 60 + local.tm_sec;
}

// Runs `batch(first, count)` over the whole of `size` elements, and then
// again in pieces of each size in turn.
template <typename Batch>
void whole_and_in_pieces(std::size_t size, Batch batch) {
    // The pieces later write to the same places, so a check of what this run wrote has to sit
    // inside batch. An ASSERT in batch leaves only that callback, and the pieces after it still
    // run. With size 0 this is the only call, with count 0.
    batch(std::size_t{0}, size);
    std::size_t first = 0;
    for (std::size_t piece = 0; first < size; ++piece) {
        // The nine sizes add up to 4923 elements and then come round again, so large samples meet
        // each size at many places. The last piece is cut to what is left.
        const std::size_t count =
            std::min(piece_sizes[piece % std::size(piece_sizes)], size - first);
        batch(first, count);
        first += count;
    }
}

// gtest builds a new object for each test, so every test makes its own zones, the same ones each
// time because the rules are fixed or seeded. They are const, so no test can alter them for its
// later checks.
class BatchProperty : public ::testing::Test {
protected:
    const std::vector<tickdate_zone> zones = sample_zones();
};

TEST_F(BatchProperty, LocalTimesAreTheSingleCallsRecords) {
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const tickdate_zone& zone = zones[z];
        const std::vector<std::int32_t> values = sample_values(zone);
        std::vector<Record> expected(values.size());
        std::vector<unsigned char> expected_converted(values.size());
        std::size_t expected_count = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Cleared first, so that the expected record is defined even where the single call
            // finds no local time. The batch is held to the same bytes.
            expected[i] = Record{};
            expected_converted[i] =
                static_cast<unsigned char>(tickdate_local_time_of(&zone, values[i], &expected[i]));
            expected_count += expected_converted[i];
        }
        std::vector<Record> records(values.size());
        // 7 is neither of the two flags, so an element passed over in the whole run shows.
        std::vector<unsigned char> converted(values.size(), 7);
        whole_and_in_pieces(values.size(), [&](std::size_t first, std::size_t count) {
            // The whole run has already left right answers in the places that the pieces write,
            // and they would hide an element the batch passed over.
            std::memset(records.data() + first, 0x55, count * sizeof(Record));
            const std::size_t found =
                tickdate_local_times_of(&zone, values.data() + first, count, records.data() + first,
                                        converted.data() + first);
            std::size_t expected_found = 0;
            for (std::size_t i = first; i < first + count; ++i) {
                ASSERT_EQ(converted[i], expected_converted[i])
                    << "zone " << z << " value " << values[i];
                ASSERT_TRUE(same_bytes(records[i], expected[i]))
                    << "zone " << z << " value " << values[i];
                expected_found += expected_converted[i];
            }
            ASSERT_EQ(found, expected_found);
        });
        // The flags may be left out by a null pointer, and the count must not depend on them.
        ASSERT_EQ(
            tickdate_local_times_of(&zone, values.data(), values.size(), records.data(), nullptr),
            expected_count);
    }
}

TEST_F(BatchProperty, WallSecondsAreThoseOfTheSingleCallsReadings) {
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const tickdate_zone& zone = zones[z];
        const std::vector<std::int32_t> values = sample_values(zone);
        std::vector<std::int64_t> walls(values.size());
        std::vector<std::int8_t> classes(values.size());
        whole_and_in_pieces(values.size(), [&](std::size_t first, std::size_t count) {
            std::fill_n(walls.begin() + static_cast<std::ptrdiff_t>(first), count, 12345);
            // Wall seconds are compared with wall_of applied to the single call's record, so the
            // batch is tested against the library's fields and a separate calendar.
            const std::size_t found = tickdate_wall_seconds_of(
                &zone, values.data() + first, count, walls.data() + first, classes.data() + first);
            std::size_t expected_found = 0;
            for (std::size_t i = first; i < first + count; ++i) {
                Record local;
                if (tickdate_local_time_of(&zone, values[i], &local) != 0) {
                    ASSERT_EQ(walls[i], wall_of(local)) << "zone " << z << " value " << values[i];
                    ASSERT_EQ(classes[i], local.tm_isdst) << "zone " << z << " value " << values[i];
                    ++expected_found;
                } else {
                    // An element without a local time is marked in both arrays and not dropped, so
                    // output i still belongs to value i.
                    ASSERT_EQ(walls[i], TICKDATE_NO_WALL_SECONDS) << values[i];
                    ASSERT_EQ(classes[i], TICKDATE_DST_NO_LOCAL_TIME) << values[i];
                }
            }
            ASSERT_EQ(found, expected_found);
            // A separate array that starts at 0: a batch that wrote nothing without the classes
            // would not find the earlier answers here.
            std::vector<std::int64_t> alone(count);
            ASSERT_EQ(tickdate_wall_seconds_of(&zone, values.data() + first, count, alone.data(),
                                               nullptr),
                      found);
            ASSERT_TRUE(std::equal(alone.begin(), alone.end(),
                                   walls.begin() + static_cast<std::ptrdiff_t>(first)));
        });
    }
}

// 64-bit values are their 32-bit ones, and one outside the 32 bits has no
// local time, as -1 has none: 2^32 + 10^9 is not a value of 2001.
TEST_F(BatchProperty, SixtyFourBitValuesAreThirtyTwoBitOnesOrHaveNoLocalTime) {
    constexpr std::int64_t outside[] = {std::int64_t{INT32_MAX} + 1, std::int64_t{INT32_MIN} - 1,
                                        (std::int64_t{1} << 32) + 1000000000, INT64_MIN, INT64_MAX};
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const tickdate_zone& zone = zones[z];
        std::vector<std::int32_t> narrowed = sample_values(zone);
        std::vector<std::int64_t> values(narrowed.begin(), narrowed.end());
        // Every seventh value gives way to one outside the 32 bits, the five in turn, and its
        // narrowed twin becomes -1. Both calls then see the same mixture, so that the counts and
        // every output can be compared directly.
        for (std::size_t i = 0; i < values.size(); i += 7) {
            values[i] = outside[i / 7 % std::size(outside)];
            narrowed[i] = -1;
        }
        const std::size_t size = values.size();
        std::vector<Record> expected(size);
        std::vector<Record> records(size);
        std::vector<unsigned char> expected_converted(size);
        std::vector<unsigned char> converted(size);
        std::vector<std::int64_t> expected_walls(size);
        std::vector<std::int64_t> walls(size);
        std::vector<std::int8_t> expected_classes(size);
        std::vector<std::int8_t> classes(size);
        whole_and_in_pieces(size, [&](std::size_t first, std::size_t count) {
            // Runs the two batches side by side, each into its own arrays. The counts are compared
            // for each piece, the arrays once all pieces are done.
            ASSERT_EQ(
                tickdate_local_times_of_int64(&zone, values.data() + first, count,
                                              records.data() + first, converted.data() + first),
                tickdate_local_times_of(&zone, narrowed.data() + first, count,
                                        expected.data() + first,
                                        expected_converted.data() + first));
            ASSERT_EQ(tickdate_wall_seconds_of_int64(&zone, values.data() + first, count,
                                                     walls.data() + first, classes.data() + first),
                      tickdate_wall_seconds_of(&zone, narrowed.data() + first, count,
                                               expected_walls.data() + first,
                                               expected_classes.data() + first));
        });
        ASSERT_EQ(std::memcmp(records.data(), expected.data(), size * sizeof(Record)), 0)
            << "zone " << z;
        ASSERT_EQ(converted, expected_converted) << "zone " << z;
        ASSERT_EQ(walls, expected_walls) << "zone " << z;
        ASSERT_EQ(classes, expected_classes) << "zone " << z;
    }
}

TEST_F(BatchProperty, TimesOfReadingsAreTheSingleCallsAndLeaveTheReadings) {
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const tickdate_zone& zone = zones[z];
        const std::vector<Record> readings = sample_readings(zone, sample_values(zone));
        // The batch receives const readings, but a cast inside could still write to them, so their
        // bytes are compared with this copy at the end.
        const std::vector<Record> kept = readings;
        std::vector<std::int32_t> values(readings.size());
        whole_and_in_pieces(readings.size(), [&](std::size_t first, std::size_t count) {
            const std::size_t placed = tickdate_times_of_local(&zone, readings.data() + first,
                                                               count, values.data() + first);
            std::size_t expected_placed = 0;
            for (std::size_t i = first; i < first + count; ++i) {
                // The single call takes its reading by a pointer to non-const, so it works on a
                // copy and the batch's input stays as it was.
                Record copy = readings[i];
                const std::int32_t expected = tickdate_time_of_local(&zone, &copy);
                ASSERT_EQ(values[i], expected) << "zone " << z << " reading " << i;
                // -1 stands for no value, so any other result counts as placed.
                expected_placed += expected != -1 ? 1 : 0;
            }
            ASSERT_EQ(placed, expected_placed);
        });
        ASSERT_EQ(std::memcmp(readings.data(), kept.data(), readings.size() * sizeof(Record)), 0);
    }
}

TEST_F(BatchProperty, LookupsAreTheSingleCalls) {
    for (const tickdate_zone& zone : zones) {
        std::vector<Record> readings = sample_readings(zone, sample_values(zone));
        if (instrumented) {
            // The readings made by hand come first, so cutting the tail keeps them all.
            readings.resize(std::min<std::size_t>(readings.size(), 20000));
        }
        std::vector<tickdate_local_lookup> lookups(readings.size());
        whole_and_in_pieces(readings.size(), [&](std::size_t first, std::size_t count) {
            const std::size_t found = tickdate_look_up_locals(&zone, readings.data() + first, count,
                                                              lookups.data() + first);
            std::size_t expected_found = 0;
            for (std::size_t i = first; i < first + count; ++i) {
                const tickdate_local_lookup expected = tickdate_look_up_local(&zone, &readings[i]);
                // Compares whole structs, so the batch must set the same bytes as the single call,
                // also in fields that its kind of answer leaves unused.
                ASSERT_EQ(std::memcmp(&lookups[i], &expected, sizeof expected), 0) << i;
                expected_found += expected.kind != TICKDATE_LOCAL_NONE ? 1 : 0;
            }
            ASSERT_EQ(found, expected_found);
        });
    }
}

TEST_F(BatchProperty, YearChangesAreTheLibrarysAndTheNextChangesInTurn) {
    for (const tickdate_zone& zone : zones) {
        // Goes one year past each end of 1969 to 2038, where changes can fall, so that the count
        // is checked outside them too.
        for (std::int32_t year = 1968; year <= 2039; ++year) {
            tickdate_clock_change changes[TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR];
            const std::size_t count =
                tickdate_clock_changes(&zone, year, changes, TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR);
            ASSERT_LE(count, std::size_t{TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR});
            // The result is the number of changes in the year, however few there is room for. A
            // caller can thus ask with no room, size the array and call again; room for one below
            // must give the same count.
            ASSERT_EQ(tickdate_clock_changes(&zone, year, nullptr, 0), count);
            tickdate_clock_change first{};
            ASSERT_EQ(tickdate_clock_changes(&zone, year, &first, 1), count);
            for (std::size_t i = 0; i < count; ++i) {
                // Each is the change that follows the value before it.
                tickdate_clock_change next;
                // The search starts one second before the change and has to stop at that change.
                // This ties the list of a year to the search that walks through all years.
                ASSERT_EQ(tickdate_next_clock_change(&zone, changes[i].value - 1, &next), 1);
                ASSERT_EQ(std::memcmp(&next, &changes[i], sizeof next), 0) << year;
                // A change belongs to the year of the reading it leads to, not of the one it
                // leaves.
                ASSERT_EQ(changes[i].after.tm_year + 1900, year);
                Record before;
                // The record before a change is the reading of the last second ahead of it, so
                // that second must have a local time.
                ASSERT_EQ(tickdate_local_time_of(&zone, changes[i].value - 1, &before), 1);
                ASSERT_TRUE(same_bytes(before, changes[i].before));
            }
            if (count > 0) {
                // With room for one, the change written is the first of the full list. A year
                // without changes leaves the record untouched, and there is nothing to compare.
                ASSERT_EQ(std::memcmp(&first, &changes[0], sizeof first), 0);
            }
        }
    }
}

// The edges, each batch call in the same table.
struct Arrays {
    // Has no initial value, so a test sets it before it passes the arrays to a batch.
    tickdate_zone zone;
    // Under the zone of a null rule the first and the last have a local time. -1 has none, and 0
    // still lies before 1970 there.
    std::int32_t values[4] = {1000000000, -1, 0, 1067148000};
    // Ends in INT64_MAX, which no 32-bit value matches.
    std::int64_t wide_values[4] = {1000000000, -1, 0, INT64_MAX};
    Record readings[4] = {};
    Record records[4] = {};
    unsigned char converted[4] = {};
    std::int64_t walls[4] = {};
    std::int8_t classes[4] = {};
    std::int32_t times[4] = {};
    tickdate_local_lookup lookups[4] = {};
};

// One call with its expected result. The rows use different batches, so the arrays come in as one
// argument and each row picks what it needs.
struct EdgeCase {
    const char* name;
    // A plain function pointer, which a lambda converts to only when it captures nothing.
    std::size_t (*call)(Arrays&);
    std::size_t expected;
};

// Two rules meet at count 0: null arrays are then accepted with the result 0, but a null zone is
// refused even so. Overlap goes by the bytes that count elements cover, wherever the arrays begin,
// and covers output against input, output against output and output against zone.
const EdgeCase edge_cases[] = {
    {"count 0, null arrays",
     [](Arrays& a) { return tickdate_local_times_of(&a.zone, nullptr, 0, nullptr, nullptr); }, 0},
    {"count 0, null arrays",
     [](Arrays& a) { return tickdate_wall_seconds_of(&a.zone, nullptr, 0, nullptr, nullptr); }, 0},
    {"count 0, null arrays",
     [](Arrays& a) { return tickdate_local_times_of_int64(&a.zone, nullptr, 0, nullptr, nullptr); },
     0},
    {"count 0, null arrays",
     [](Arrays& a) { return tickdate_times_of_local(&a.zone, nullptr, 0, nullptr); }, 0},
    {"count 0, null arrays",
     [](Arrays& a) { return tickdate_look_up_locals(&a.zone, nullptr, 0, nullptr); }, 0},
    {"null zone",
     [](Arrays& a) {
         return tickdate_local_times_of(nullptr, a.values, 4, a.records, a.converted);
     },
     TICKDATE_BATCH_REFUSED},
    {"null zone, count 0",
     [](Arrays&) { return tickdate_wall_seconds_of(nullptr, nullptr, 0, nullptr, nullptr); },
     TICKDATE_BATCH_REFUSED},
    {"null zone",
     [](Arrays& a) { return tickdate_times_of_local(nullptr, a.readings, 4, a.times); },
     TICKDATE_BATCH_REFUSED},
    {"null zone",
     [](Arrays& a) { return tickdate_look_up_locals(nullptr, a.readings, 4, a.lookups); },
     TICKDATE_BATCH_REFUSED},
    {"null zone", [](Arrays&) { return tickdate_clock_changes(nullptr, 2003, nullptr, 0); },
     TICKDATE_BATCH_REFUSED},
    {"null input",
     [](Arrays& a) { return tickdate_local_times_of(&a.zone, nullptr, 4, a.records, nullptr); },
     TICKDATE_BATCH_REFUSED},
    {"null output",
     [](Arrays& a) { return tickdate_wall_seconds_of(&a.zone, a.values, 4, nullptr, a.classes); },
     TICKDATE_BATCH_REFUSED},
    {"null changes with room for one",
     [](Arrays& a) { return tickdate_clock_changes(&a.zone, 2003, nullptr, 1); },
     TICKDATE_BATCH_REFUSED},
    {"records over the values",
     [](Arrays& a) {
         // The first record alone is larger than the four values together, so writing it would
         // destroy values not yet read.
         return tickdate_local_times_of(&a.zone, a.values, 4, reinterpret_cast<Record*>(a.values),
                                        nullptr);
     },
     TICKDATE_BATCH_REFUSED},
    {"flags over the values",
     [](Arrays& a) {
         // The flags would take bytes 3 to 6 of the 16 that the values fill, so comparing the
         // start addresses alone would not find this.
         return tickdate_local_times_of(&a.zone, a.values, 4, a.records,
                                        reinterpret_cast<unsigned char*>(a.values) + 3);
     },
     TICKDATE_BATCH_REFUSED},
    {"flags over the records",
     [](Arrays& a) {
         // Here two outputs meet: the first flag would land on the first byte of the last record.
         return tickdate_local_times_of(&a.zone, a.values, 4, a.records,
                                        reinterpret_cast<unsigned char*>(&a.records[3]));
     },
     TICKDATE_BATCH_REFUSED},
    {"walls over their 64-bit values, in place",
     [](Arrays& a) {
         // Input and output have the same width and would line up element by element, yet the call
         // is refused like any other overlap.
         return tickdate_wall_seconds_of_int64(&a.zone, a.wide_values, 4, a.wide_values, nullptr);
     },
     TICKDATE_BATCH_REFUSED},
    {"null zone",
     [](Arrays& a) {
         return tickdate_local_times_of_int64(nullptr, a.wide_values, 4, a.records, a.converted);
     },
     TICKDATE_BATCH_REFUSED},
    {"a one-element batch's flag over its value",
     [](Arrays& a) {
         // The smallest batch: one flag on the second byte of one value. A short way for small
         // counts must not skip the test.
         return tickdate_local_times_of(&a.zone, a.values, 1, a.records,
                                        reinterpret_cast<unsigned char*>(a.values) + 1);
     },
     TICKDATE_BATCH_REFUSED},
    {"walls over the classes",
     [](Arrays& a) {
         // The first class would fall on byte 24 + 7 = 31, the last of the 32 bytes of the walls,
         // so the two ranges share a single byte.
         return tickdate_wall_seconds_of(&a.zone, a.values, 4, a.walls,
                                         reinterpret_cast<std::int8_t*>(&a.walls[3]) + 7);
     },
     TICKDATE_BATCH_REFUSED},
    {"values over the readings, in place",
     [](Arrays& a) {
         // Value i would land at byte 4 * i, behind the reading it came from. The refusal does not
         // depend on whether the order of writing would happen to work.
         return tickdate_times_of_local(&a.zone, a.readings, 4,
                                        reinterpret_cast<std::int32_t*>(a.readings));
     },
     TICKDATE_BATCH_REFUSED},
    {"lookups over the zone",
     [](Arrays& a) {
         // The zone is read throughout the batch, so an output must not touch it. Inputs may, as
         // InputsMayLieOverTheZone shows.
         return tickdate_look_up_locals(&a.zone, a.readings, 1,
                                        reinterpret_cast<tickdate_local_lookup*>(&a.zone));
     },
     TICKDATE_BATCH_REFUSED},
    {"two of the values, one without local time",
     [](Arrays& a) { return tickdate_wall_seconds_of(&a.zone, a.values, 2, a.walls, nullptr); }, 1},
    {"a count whose bytes overflow",
     [](Arrays& a) {
         // The values would take SIZE_MAX / 4 * 4 bytes, which still fits, but the walls need 8
         // bytes each and pass SIZE_MAX. The size has to be tested before the ranges are compared,
         // since a wrapped product would describe a wrong range.
         return tickdate_wall_seconds_of(&a.zone, a.values, SIZE_MAX / 4, a.walls, nullptr);
     },
     TICKDATE_BATCH_REFUSED},
    {"the 2003 changes into room for none",
     [](Arrays& a) { return tickdate_clock_changes(&a.zone, 2003, nullptr, 0); }, 2},
    // Room for three changes where two fit before the end of the address
    // space; 1969's changes come before value 1, so none would be written.
    {"room past the end of the address space",
     [](Arrays& a) {
         using Change = tickdate_clock_change;
         // The highest aligned address with room for two changes. Dividing and multiplying by the
         // alignment rounds down, by less than one change, so a third one passes UINTPTR_MAX.
         constexpr std::uintptr_t last_two =
             (UINTPTR_MAX - 2 * sizeof(Change) + 1) / alignof(Change) * alignof(Change);
         // An address that no array of this process holds, never read.
         // NOLINTNEXTLINE(performance-no-int-to-ptr)
         return tickdate_clock_changes(&a.zone, 1969, reinterpret_cast<Change*>(last_two), 3);
     },
     TICKDATE_BATCH_REFUSED},
};

TEST(BatchEdges, CountZeroNullAndOverlappingArrays) {
    for (const EdgeCase& edge : edge_cases) {
        Arrays arrays;
        // A null rule gives the default zone, which has the two changes in 2003 that one of the
        // rows expects.
        tickdate_zone_from_tz(&arrays.zone, nullptr);
        // The arrays' bytes, padding and all, so that any write shows.
        const auto bytes_of = [](const Arrays& a) {
            // Takes the zone along with the arrays, so a batch that altered its zone would show as
            // well.
            std::vector<unsigned char> bytes(sizeof a);
            std::memcpy(bytes.data(), &a, sizeof a);
            return bytes;
        };
        const std::vector<unsigned char> before = bytes_of(arrays);
        EXPECT_EQ(edge.call(arrays), edge.expected) << edge.name;
        // Calls that find something write their results, so only refused and empty ones are held
        // to leave every byte alone.
        if (edge.expected == TICKDATE_BATCH_REFUSED || edge.expected == 0) {
            EXPECT_EQ(bytes_of(arrays), before) << edge.name << ": a refused or empty batch wrote";
        }
    }
}

// No change of the clock goes missing: wherever the clock's side differs
// between two values half a day apart, a change lies between them; and one
// whose second before has no reading (value 0 below) is no change.
TEST_F(BatchProperty, EverySideChangeHasItsClockChange) {
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const tickdate_zone& zone = zones[z];
        // Gives -1 for no local time, 1 for the two daylight classes and 0 for any other class.
        // The start hour has its own class but belongs to the daylight side.
        const auto side = [&](std::int32_t value) {
            Record local;
            return tickdate_local_time_of(&zone, value, &local) == 0
                       ? -1
                       : (local.tm_isdst == TICKDATE_DST_DAYLIGHT ||
                          local.tm_isdst == TICKDATE_DST_START_HOUR);
        };
        tickdate_clock_change change;
        std::int32_t before = 0;
        for (std::int64_t at = 43200; at <= INT32_MAX; at += 43200) {
            const auto value = static_cast<std::int32_t>(at);
            // Pairs with a -1 are passed over, since a value without a reading is on neither side.
            if (side(before) != -1 && side(value) != -1 && side(before) != side(value)) {
                ASSERT_EQ(tickdate_next_clock_change(&zone, before, &change), 1) << z;
                // The search looks past the earlier value, so a change no later than this one lies
                // in the half day between them.
                ASSERT_LE(change.value, value) << "zone " << z << " after " << before;
            }
            before = value;
        }
        // The search from INT32_MIN finds the earliest change of all. Under the rule whose change
        // falls on value 0 that must be a later one, because -1 has no reading.
        if (tickdate_next_clock_change(&zone, INT32_MIN, &change) != 0) {
            Record local;
            ASSERT_EQ(tickdate_local_time_of(&zone, change.value - 1, &local), 1) << z;
        }
    }
}

// The clock's changes go on past 2037, as far as values go: under a rule
// that starts daylight time on the first Sunday in January, the last comes
// on Sunday 1/3/2038 at 2:00.
TEST(BatchEdges, NextChangesReach2038) {
    tickdate_zone zone;
    tickdate_zone_from_tz(&zone, "ABC0DEF,1,1,0,7200,6,1,0,7200,3600");
    tickdate_clock_change change;
    // 2145916800 is 1/1/2038 0:00 in UTC, which is this zone's standard time. Starting a second
    // earlier keeps the whole of 2038 in the search.
    ASSERT_EQ(tickdate_next_clock_change(&zone, 2145916800 - 1, &change), 1);
    // From Friday 1 January two days lead to Sunday the 3rd, and 7200 seconds to 2:00.
    EXPECT_EQ(change.value, 2145916800 + 2 * 86400 + 7200);
    EXPECT_EQ(change.after.tm_year, 138);
    // The reading after the change already has the shift of 3600 seconds, so the clock shows 3:00.
    EXPECT_EQ(change.after.tm_hour, 3);
    // The next change would come in June 2038, but 32-bit values end in January of that year.
    EXPECT_EQ(tickdate_next_clock_change(&zone, change.value, &change), 0);
}

// Only what a batch writes must keep clear of the zone: its inputs may be
// read from anywhere, the zone's own bytes too.
TEST(BatchEdges, InputsMayLieOverTheZone) {
    Arrays arrays;
    tickdate_zone_from_tz(&arrays.zone, nullptr);
    const unsigned char* zone_bytes = arrays.zone.opaque.bytes;
    // The zone's bytes form whatever numbers they happen to form, so the results are compared with
    // single calls and not with fixed answers.
    const auto* values = reinterpret_cast<const std::int32_t*>(zone_bytes);
    const auto* readings = reinterpret_cast<const Record*>(zone_bytes);
    // Only a refusal is ruled out here, since how many of these values have a local time depends
    // on the bytes of the zone.
    ASSERT_NE(tickdate_local_times_of(&arrays.zone, values, 4, arrays.records, nullptr),
              TICKDATE_BATCH_REFUSED);
    ASSERT_NE(tickdate_times_of_local(&arrays.zone, readings, 4, arrays.times),
              TICKDATE_BATCH_REFUSED);
    ASSERT_NE(tickdate_wall_seconds_of(&arrays.zone, values, 4, arrays.walls, arrays.classes),
              TICKDATE_BATCH_REFUSED);
    for (std::size_t i = 0; i < 4; ++i) {
        Record expected{};
        tickdate_local_time_of(&arrays.zone, values[i], &expected);
        EXPECT_TRUE(same_bytes(arrays.records[i], expected)) << i;
        // Copied out first, because the single call takes a non-const pointer and must not write
        // into the zone it works with.
        Record reading = readings[i];
        EXPECT_EQ(arrays.times[i], tickdate_time_of_local(&arrays.zone, &reading)) << i;
    }
}

TEST(BatchEdges, AValueWithoutLocalTimeDoesNotStopTheBatch) {
    tickdate_zone zone;
    tickdate_zone_from_tz(&zone, nullptr);
    const std::int32_t values[] = {1000000000, -1, 5, 1067148000};
    Record records[4];
    // The two values in the middle must end as zeroed records, and after this fill the zeros can
    // only come from the batch.
    std::memset(records, 0x55, sizeof records);
    unsigned char converted[4];
    ASSERT_EQ(tickdate_local_times_of(&zone, values, 4, records, converted), 2u);
    const unsigned char expected[] = {1, 0, 0, 1};
    EXPECT_EQ(std::memcmp(converted, expected, 4), 0);
    EXPECT_TRUE(same_bytes(records[1], Record{}));
    EXPECT_TRUE(same_bytes(records[2], Record{}));
    // 1067148000 is the first second after daylight time ends, when the clock goes back from 2:00
    // to 1:00. The hour comes twice that night, and the class tells that this is the second time.
    EXPECT_EQ(records[3].tm_hour, 1);
    EXPECT_EQ(records[3].tm_isdst, TICKDATE_DST_STANDARD);
    std::int64_t walls[4];
    std::int8_t classes[4];
    ASSERT_EQ(tickdate_wall_seconds_of(&zone, values, 4, walls, classes), 2u);
    // 9/8/2001 21:46:40 daylight time and 10/26/2003 1:00:00 standard time.
    const std::int64_t expected_walls[] = {1000000000 - 4 * 3600, TICKDATE_NO_WALL_SECONDS,
                                           TICKDATE_NO_WALL_SECONDS, 1067148000 - 5 * 3600};
    // Written as numbers, so a changed constant in the header shows here: 2 is daylight time, 0
    // standard time and -2 no local time.
    const std::int8_t expected_classes[] = {2, -2, -2, 0};
    EXPECT_EQ(std::memcmp(walls, expected_walls, sizeof walls), 0);
    EXPECT_EQ(std::memcmp(classes, expected_classes, sizeof classes), 0);
}

// The function answers for the library that was linked, the macro for the header compiled in. The
// two differ when a program is built with one release and linked with another.
TEST(BatchEdges, VersionIsTheHeaders) { EXPECT_STREQ(tickdate_version(), TICKDATE_VERSION_STRING); }

}  // namespace

// --- Batches of counts of a unit ---

constexpr std::int64_t units_per_second[] = {1, 1000, 1000000, 1000000000};

std::int64_t floor_div(std::int64_t units, std::int64_t per_second) {
    // Plain division would put a count of -1 ms into second 0, which starts after it. The
    // remainder corrects this, and as nothing is multiplied, INT64_MIN cannot overflow.
    return units / per_second - (units % per_second < 0 ? 1 : 0);
}

// The sample values as counts of `per_second` units, each with a part of a
// second, and counts whose seconds have no local time: before 1970 (-1
// unit, the second -1), past 32 bits, and INT64_MIN and INT64_MAX.
std::vector<std::int64_t> sample_counts(const std::vector<std::int32_t>& values,
                                        std::int64_t per_second) {
    // The last two lie on both sides of the upper end: the first unit of the second after
    // INT32_MAX, and the last unit of INT32_MAX itself, 2147483647999 in milliseconds.
    std::vector<std::int64_t> counts = {INT64_MIN,
                                        INT64_MAX,
                                        -1,
                                        -per_second,
                                        (std::int64_t{INT32_MAX} + 1) * per_second,
                                        std::int64_t{INT32_MAX} * per_second + per_second - 1};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The part of a second changes with the index: in milliseconds i = 1 gives 7919 % 1000 =
        // 919 and i = 2 gives 838. It is added forward for negative values too, so floor_div gives
        // the same value back.
        counts.push_back(
            std::int64_t{values[i]} * per_second +
            static_cast<std::int64_t>(i * 7919 % static_cast<std::size_t>(per_second)));
    }
    return counts;
}

// The wall clock of a count in its unit, and its fields, are those of its
// second by the seconds batches, the part of a second kept.
TEST_F(BatchProperty, UnitWallTimesAndFieldsAreThoseOfTheirSeconds) {
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const tickdate_zone& zone = zones[z];
        std::vector<std::int32_t> values = sample_values(zone);
        if (instrumented) {
            // The sample is run once for each of the four units, so an instrumented build takes
            // the first 20000 values only.
            values.resize(std::min<std::size_t>(values.size(), 20000));
        }
        for (const std::int64_t per_second : units_per_second) {
            const std::vector<std::int64_t> counts = sample_counts(values, per_second);
            const std::size_t size = counts.size();
            std::vector<std::int64_t> seconds(size);
            for (std::size_t i = 0; i < size; ++i) {
                // Worked out here and not by the library, so the batches of counts are tested
                // against a separate floor.
                seconds[i] = floor_div(counts[i], per_second);
            }
            std::vector<std::int64_t> wall_seconds(size);
            // The difference between a wall second and its second is the offset from UTC at that
            // moment, from which the checks below derive the wall counts and the offset column.
            tickdate_wall_seconds_of_int64(&zone, seconds.data(), size, wall_seconds.data(),
                                           nullptr);
            // The fields in a packed record, as numpy lays out a structured
            // array: most of them unaligned.
            struct Fields {
                // The twelve columns take bytes 0 to 20, and three bytes of padding follow. The
                // microseconds at 7, the nanoseconds at 11 and the offset at 17 start at odd
                // places.
                unsigned char bytes[24];
            };
            std::vector<Fields> fields(size);
            // Points into the first record; the stride, first in the initializer below, leads from
            // there to the others. The sample always holds the six fixed counts, so there is a
            // first record.
            const auto column = [&](std::size_t at) -> void* { return fields[0].bytes + at; };
            const tickdate_field_columns columns = {
                sizeof(Fields), column(0),  column(2), column(3),  column(4),
                column(5),      column(6),  column(7), column(11), column(13),
                column(14),     column(16), column(17)};
            std::vector<std::int64_t> walls(size);
            whole_and_in_pieces(size, [&](std::size_t first, std::size_t count) {
                std::fill_n(walls.begin() + static_cast<std::ptrdiff_t>(first), count, 12345);
                std::memset(fields.data() + first, 0x55, count * sizeof(Fields));
                // A copy for this piece, so the columns kept outside still start at record 0 for
                // the next one.
                tickdate_field_columns piece = columns;
                // Lists all twelve columns. One left out would go on pointing at the start, and
                // every piece would write that field into the first records.
                for (void** at :
                     {&piece.year, &piece.month, &piece.day, &piece.hour, &piece.minute,
                      &piece.second, &piece.microsecond, &piece.nanosecond, &piece.dayofweek,
                      &piece.dayofyear, &piece.is_dst, &piece.utc_offset}) {
                    *at = static_cast<unsigned char*>(*at) + first * sizeof(Fields);
                }
                const std::size_t found = tickdate_wall_times_of_units(
                    &zone, counts.data() + first, count, per_second, walls.data() + first);
                // The fields and the wall counts come from separate calls, which must agree on how
                // many counts have a local time.
                ASSERT_EQ(tickdate_local_fields_of_units(&zone, counts.data() + first, count,
                                                         per_second, &piece),
                          found);
                std::size_t expected_found = 0;
                for (std::size_t i = first; i < first + count; ++i) {
                    // Starts as zeros, which is what the fields of a count without a local time
                    // must be.
                    Fields expected{};
                    Record local;
                    // The range is tested before the cast, which would turn a second past 32 bits
                    // into some other valid one.
                    const bool has_local_time =
                        seconds[i] >= 0 && seconds[i] <= INT32_MAX &&
                        tickdate_local_time_of(&zone, static_cast<std::int32_t>(seconds[i]),
                                               &local) != 0;
                    if (has_local_time) {
                        // Scales the offset to the unit and adds it to the count, which keeps the
                        // part of a second: four hours west of UTC, 1000000000123 ms becomes
                        // 1000000000123 - 14400000 = 999985600123.
                        ASSERT_EQ(walls[i], (wall_seconds[i] - seconds[i]) * per_second + counts[i])
                            << "zone " << z << " count " << counts[i];
                        const std::int64_t nanoseconds =
                            (counts[i] - seconds[i] * per_second) * (1000000000 / per_second);
                        // Copies by bytes because the places are unaligned. The argument's type
                        // decides how many are written, so each cast below has to name the width
                        // of its column.
                        const auto put = [&](std::size_t at, auto field) {
                            std::memcpy(expected.bytes + at, &field, sizeof field);
                        };
                        put(0, static_cast<std::int16_t>(local.tm_year + 1900));
                        put(2, static_cast<std::int8_t>(local.tm_mon + 1));
                        put(3, static_cast<std::int8_t>(local.tm_mday));
                        put(4, static_cast<std::int8_t>(local.tm_hour));
                        put(5, static_cast<std::int8_t>(local.tm_min));
                        put(6, static_cast<std::int8_t>(local.tm_sec));
                        // The part of a second is split over two columns: 123456789 ns gives
                        // 123456 microseconds here and 789 nanoseconds in the next.
                        put(7, static_cast<std::int32_t>(nanoseconds / 1000));
                        put(11, static_cast<std::int16_t>(nanoseconds % 1000));
                        // The record counts weekdays from Sunday and the column from Monday, so
                        // Sunday becomes (0 + 6) % 7 = 6.
                        put(13, static_cast<std::int8_t>((local.tm_wday + 6) % 7));
                        put(14, static_cast<std::int16_t>(local.tm_yday + 1));
                        // The record holds a class, 2 for daylight time for example, and the
                        // column only a flag.
                        put(16, static_cast<std::uint8_t>(local.tm_isdst > 0 ? 1 : 0));
                        // The seconds to add to UTC, so -14400 for a clock four hours behind it.
                        put(17, static_cast<std::int32_t>(wall_seconds[i] - seconds[i]));
                        ++expected_found;
                    } else {
                        ASSERT_EQ(walls[i], TICKDATE_NO_WALL_SECONDS) << counts[i];
                    }
                    // The padding at 21..23 is no field's, and keeps its bytes.
                    std::memset(expected.bytes + 21, 0x55, 3);
                    ASSERT_EQ(std::memcmp(&fields[i], &expected, sizeof expected), 0)
                        << "zone " << z << " count " << counts[i] << " per second " << per_second;
                }
                ASSERT_EQ(found, expected_found);
            });
        }
    }
}

// The lookups of wall-clock counts are those of the readings that the
// library's own calendar gives their seconds (under UTC), as a caller
// would build them: every second of the skipped and repeated stretches
// among them, and readings of 2038, before 1970 and far out.
TEST_F(BatchProperty, LookupsOfWallTimesAreThoseOfTheirReadings) {
    tickdate_zone utc;
    // A zone without any shift, so the single call turns a count of wall seconds straight into the
    // reading with the same fields.
    tickdate_zone_from_tz(&utc, "UTC0");
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const tickdate_zone& zone = zones[z];
        std::vector<std::int32_t> values = sample_values(zone);
        if (instrumented) {
            values.resize(std::min<std::size_t>(values.size(), 4000));
        }
        std::vector<std::int64_t> wall_seconds(values.size());
        tickdate_wall_seconds_of(&zone, values.data(), values.size(), wall_seconds.data(), nullptr);
        std::vector<std::int32_t> readings;
        for (const std::int64_t wall : wall_seconds) {
            // The clock never shows a skipped reading, so the walls alone would miss them. Half an
            // hour before the first 3:00 of daylight time is 2:30, which was skipped; the steps of
            // 5400 reach past an hour to the other side.
            for (const std::int64_t apart : {-5400, -1800, 0, 1800, 5400}) {
                // The mark for no local time is tested first, so no sum is made from it.
                if (wall != TICKDATE_NO_WALL_SECONDS && wall + apart >= INT32_MIN &&
                    wall + apart <= INT32_MAX) {
                    readings.push_back(static_cast<std::int32_t>(wall + apart));
                }
            }
        }
        for (const std::int64_t per_second : units_per_second) {
            // The readings take the place of the values here, so the counts are those of a wall
            // clock and not of UTC.
            const std::vector<std::int64_t> counts = sample_counts(readings, per_second);
            std::vector<tickdate_local_lookup> lookups(counts.size());
            whole_and_in_pieces(counts.size(), [&](std::size_t first, std::size_t count) {
                const std::size_t found = tickdate_look_up_wall_times(
                    &zone, counts.data() + first, count, per_second, lookups.data() + first);
                std::size_t expected_found = 0;
                for (std::size_t i = first; i < first + count; ++i) {
                    const std::int64_t second = floor_div(counts[i], per_second);
                    // A second outside the range keeps this zeroed reading, and the batch has to
                    // answer for the count as the single call does for it.
                    Record reading{};
                    if (second >= 0 && second <= INT32_MAX) {
                        tickdate_local_time_of(&utc, static_cast<std::int32_t>(second), &reading);
                    }
                    const tickdate_local_lookup expected = tickdate_look_up_local(&zone, &reading);
                    ASSERT_EQ(std::memcmp(&lookups[i], &expected, sizeof expected), 0)
                        << "zone " << z << " count " << counts[i] << " per second " << per_second;
                    expected_found += expected.kind != TICKDATE_LOCAL_NONE ? 1 : 0;
                }
                ASSERT_EQ(found, expected_found);
            });
        }
    }
}

// What the batches of units refuse, writing nothing; what the other batches
// refuse they refuse too.
TEST(BatchEdges, UnitBatchesRefuseOtherUnitsAndColumnsThatOverlap) {
    tickdate_zone zone;
    tickdate_zone_from_tz(&zone, nullptr);
    // As seconds under the default zone, the first of these is the only one with a local time.
    std::int64_t values[4] = {1000000000, -1, 0, INT64_MIN};
    // Holds every output in one object, so a single comparison after a refusal finds a write to
    // any of them.
    struct Out {
        std::int64_t walls[4];
        tickdate_local_lookup lookups[4];
        unsigned char fields[32];  // four records of 8 bytes
    };
    // Sets two columns and leaves the others null, which the batch takes as fields not wanted.
    const auto columns_at = [](Out& out, std::size_t stride, std::size_t year, std::size_t day) {
        tickdate_field_columns columns{};
        columns.stride = stride;
        columns.year = out.fields + year;
        columns.day = out.fields + day;
        return columns;
    };
    struct Refusal {
        const char* name;
        // The values come in apart from the outputs, so a row can also pass them as an output.
        std::size_t (*call)(Out&, std::int64_t*);
    };
    // Each row that needs a zone builds its own, because a lambda turned into a function pointer
    // cannot capture the one above. Each row breaks one rule and is right otherwise, so the
    // refusal has one cause.
    const Refusal refusals[] = {
        {"a null zone",
         [](Out& out, std::int64_t* in) {
             return tickdate_wall_times_of_units(nullptr, in, 4, 1, out.walls);
         }},
        {"a unit of 100 per second",
         [](Out& out, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             return tickdate_wall_times_of_units(&utc, in, 4, 100, out.walls);
         }},
        {"lookups of -1000 per second",
         [](Out& out, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             // A negative unit is refused, though its size is one of the four.
             return tickdate_look_up_wall_times(&utc, in, 4, -1000, out.lookups);
         }},
        {"walls in place",
         [](Out&, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             return tickdate_wall_times_of_units(&utc, in, 4, 1000, in);
         }},
        {"null lookups",
         [](Out&, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             return tickdate_look_up_wall_times(&utc, in, 4, 1, nullptr);
         }},
        {"null columns",
         [](Out&, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             return tickdate_local_fields_of_units(&utc, in, 4, 1, nullptr);
         }},
        {"fields of unit 10",
         [](Out& out, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             tickdate_field_columns columns{};
             columns.stride = 8;
             columns.year = out.fields;
             return tickdate_local_fields_of_units(&utc, in, 4, 10, &columns);
         }},
        {"a year over the day",
         [](Out& out, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             tickdate_field_columns columns{};
             columns.stride = 8;
             // The year takes bytes 1 and 2 of each record, and the day byte 2.
             columns.year = out.fields + 1;
             columns.day = out.fields + 2;
             return tickdate_local_fields_of_units(&utc, in, 4, 1, &columns);
         }},
        {"a day over the next element's year",
         [](Out& out, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             tickdate_field_columns columns{};
             columns.stride = 8;
             columns.year = out.fields;
             // Byte 9 is byte 1 of the next record, so the day of element 0 would fall on the
             // second byte of the year of element 1. Comparing the columns within one record would
             // not find it.
             columns.day = out.fields + 9;
             return tickdate_local_fields_of_units(&utc, in, 4, 1, &columns);
         }},
        {"a stride below a year's two bytes",
         [](Out& out, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             tickdate_field_columns columns{};
             // The second byte of each year would be the first byte of the next.
             columns.stride = 1;
             columns.year = out.fields;
             return tickdate_local_fields_of_units(&utc, in, 4, 1, &columns);
         }},
        {"a column over the values",
         [](Out&, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             tickdate_field_columns columns{};
             columns.stride = 8;
             // Offsets of four bytes at a stride of 8 would overwrite half of each value.
             columns.utc_offset = in;
             return tickdate_local_fields_of_units(&utc, in, 4, 1, &columns);
         }},
        {"null values",
         [](Out& out, std::int64_t*) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             tickdate_field_columns columns{};
             columns.stride = 8;
             columns.year = out.fields;
             return tickdate_local_fields_of_units(&utc, nullptr, 4, 1, &columns);
         }},
        {"a column over the record of the columns",
         [](Out&, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             tickdate_field_columns columns{};
             columns.stride = 8;
             // The columns' own record is read during the batch, so it counts as an input that no
             // column may touch.
             columns.year = &columns;
             return tickdate_local_fields_of_units(&utc, in, 4, 1, &columns);
         }},
        {"a column that passes the end of the address space",
         [](Out& out, std::int64_t* in) {
             tickdate_zone utc;
             tickdate_zone_from_tz(&utc, "UTC0");
             tickdate_field_columns columns{};
             // The last of four elements would start 3 * (SIZE_MAX / 2) bytes on, more than a size
             // can hold.
             columns.stride = SIZE_MAX / 2;
             columns.year = out.fields;
             return tickdate_local_fields_of_units(&utc, in, 4, 1, &columns);
         }},
    };
    for (const Refusal& refusal : refusals) {
        Out out{};
        // Fills every byte with a pattern, so that zeros written by a refused batch would show
        // too.
        std::memset(&out, 0x55, sizeof out);
        Out before = out;
        EXPECT_EQ(refusal.call(out, values), TICKDATE_BATCH_REFUSED) << refusal.name;
        EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0) << refusal.name << " wrote";
    }
    // With one element a column is just its width: each other column on
    // the year's second byte is refused.
    void* tickdate_field_columns::*const others[] = {
        &tickdate_field_columns::month,      &tickdate_field_columns::day,
        &tickdate_field_columns::hour,       &tickdate_field_columns::minute,
        &tickdate_field_columns::second,     &tickdate_field_columns::microsecond,
        &tickdate_field_columns::nanosecond, &tickdate_field_columns::dayofweek,
        &tickdate_field_columns::dayofyear,  &tickdate_field_columns::is_dst,
        &tickdate_field_columns::utc_offset};
    for (std::size_t k = 0; k < std::size(others); ++k) {
        Out shared{};
        tickdate_field_columns columns{};
        columns.stride = 8;
        columns.year = shared.fields;
        // The year holds bytes 0 and 1, so this address overlaps it whatever the width of the
        // other column.
        columns.*others[k] = shared.fields + 1;
        EXPECT_EQ(tickdate_local_fields_of_units(&zone, values, 1, 1, &columns),
                  TICKDATE_BATCH_REFUSED)
            << "column " << k + 1 << " after the year";
    }
    // A column over the zone is refused too; the columns of one packed
    // record, side by side, are not.
    Out out{};
    tickdate_field_columns over_zone{};
    over_zone.stride = 8;
    over_zone.year = zone.opaque.bytes;
    EXPECT_EQ(tickdate_local_fields_of_units(&zone, values, 4, 1, &over_zone),
              TICKDATE_BATCH_REFUSED);
    // The year at bytes 1 and 2 and the day at byte 3 touch without sharing a byte, and the odd
    // address of the year must be accepted.
    tickdate_field_columns packed = columns_at(out, 8, 1, 3);
    EXPECT_EQ(tickdate_local_fields_of_units(&zone, values, 4, 1, &packed),
              1u);  // 0 lies before 1970 here
    // Copied out by bytes, since the year does not lie at an aligned address.
    std::int16_t year = 0;
    std::memcpy(&year, out.fields + 1, sizeof year);
    EXPECT_EQ(year, 2001);
    EXPECT_EQ(out.fields[3], 8);   // 9/8/2001 21:46:40 under EST5EDT
    // 27 is 3 * 8 + 3, the day of the last record.
    EXPECT_EQ(out.fields[27], 0);  // INT64_MIN: no local time
    // Count 0 allows null arrays here as well, as in the other batches.
    EXPECT_EQ(tickdate_wall_times_of_units(&zone, nullptr, 0, 1000, nullptr), 0u);
    EXPECT_EQ(tickdate_local_fields_of_units(&zone, nullptr, 0, 1, &packed), 0u);
}
