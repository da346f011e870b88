// The explicit API against the process-wide one the command uses, and the
// zone value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "explicit_sample.h"
#include "tickdate/batch.h"
#include "tickdate/timemodel.h"
#include "zone_fixture.h"

namespace {

using testing_zone::same_bytes;

using tickdate::ZoneRule;

// Every rule is tried on the same indexes, 0 to 199999, so a failure message that names the rule
// and the value or index is enough to repeat the case.
constexpr std::uint32_t sample_size = 200000;

TEST(ExplicitApi, ConvertsExactlyAsTheActiveZone) {
    for (const char* rule : explicit_sample::rules) {
        // The calls below that take no zone read the process-wide one, so the rule has to be
        // active before the first of them and stay so for the whole pass.
        const testing_zone::ScopedZone active(rule);
        const tickdate::Zone zone = tickdate::zone_from_tz(rule);
        ASSERT_EQ(zone.offset_seconds(), tickdate::zone_offset_seconds())
            << testing_zone::label(rule);
        for (std::uint32_t i = 0; i < sample_size; ++i) {
            const tickdate::TimeValue value = explicit_sample::sample_value(i);
            tickdate::BrokenDownTime local;
            const bool converted = tickdate::local_time_of(zone, value, local);
            // This overload reports failure by a null pointer, the explicit one by returning
            // false. The pointer is dereferenced only after the assertion has shown that both
            // agree and the conversion succeeded.
            const tickdate::BrokenDownTime* expected = tickdate::local_time_of(value);
            ASSERT_EQ(converted, expected != nullptr)
                << testing_zone::label(rule) << ", value " << value;
            if (converted) {
                ASSERT_TRUE(same_bytes(local, *expected))
                    << testing_zone::label(rule) << ", value " << value;
            }

            tickdate::BrokenDownTime reading = explicit_sample::sample_reading(i);
            // time_of_local() may rewrite the reading it is given, so each overload gets its own
            // copy, and the copies are compared afterwards as well as the results.
            tickdate::BrokenDownTime expected_reading = reading;
            ASSERT_EQ(tickdate::time_of_local(zone, reading),
                      tickdate::time_of_local(expected_reading))
                << testing_zone::label(rule) << ", reading " << i;
            ASSERT_TRUE(same_bytes(reading, expected_reading))
                << testing_zone::label(rule) << ", reading " << i;
        }
    }
}

// A caller that converts one value at a time under one zone, from tables
// filled once for it, gets the plain calls' results, with and without the
// piece table.
TEST(ExplicitApi, ConvertsFromBatchTablesExactlyAsThePlainCalls) {
    static tickdate::BatchTables without_hour;
    static tickdate::BatchTables with_hour;
    for (const char* rule : explicit_sample::rules) {
        const tickdate::Zone zone = tickdate::zone_from_tz(rule);
        // The count goes only to fill_batch_tables(); the same samples are converted for either
        // count.
        for (const std::size_t count : {std::size_t{1}, tickdate::PieceTable::threshold}) {
            // Each direction has its own tables: those filled with false serve value to reading,
            // those filled with true serve reading to value. Both are refilled for every rule and
            // count, before any conversion uses them.
            tickdate::fill_batch_tables(zone, false, count, without_hour);
            tickdate::fill_batch_tables(zone, true, count, with_hour);
            for (std::uint32_t i = 0; i < sample_size; ++i) {
                const tickdate::TimeValue value = explicit_sample::sample_value(i);
                // Both start out equal because they are compared even when the conversion fails,
                // unlike in the test above.
                tickdate::BrokenDownTime expected{};
                tickdate::BrokenDownTime local{};
                ASSERT_EQ(tickdate::local_time_of(zone, without_hour, value, local),
                          tickdate::local_time_of(zone, value, expected))
                    << testing_zone::label(rule) << ", value " << value;
                ASSERT_TRUE(same_bytes(local, expected))
                    << testing_zone::label(rule) << ", value " << value;

                // The overload with tables takes a const reading and leaves it alone, so only the
                // plain call needs a copy and there is no rewritten reading to compare.
                const tickdate::BrokenDownTime reading = explicit_sample::sample_reading(i);
                tickdate::BrokenDownTime rewritten = reading;
                ASSERT_EQ(tickdate::time_of_local(zone, with_hour, reading),
                          tickdate::time_of_local(zone, rewritten))
                    << testing_zone::label(rule) << ", reading " << i;
            }
        }
    }
}

TEST(Zone, DefaultIsTheBuiltInRule) {
    const tickdate::Zone zone;
    EXPECT_TRUE(same_bytes(zone.rule(), tickdate::builtin_zone_rule));
    EXPECT_EQ(zone.daylight_flag(), 1);
    EXPECT_EQ(zone.offset_seconds(), 18000);
    // Checked when the test is compiled, so a member that breaks plain byte copying of a zone
    // stops the build.
    static_assert(std::is_trivially_copyable_v<tickdate::Zone>);
}

TEST(Zone, DerivesTheFlagAndTheOffsetFromTheRule) {
    struct Case {
        std::int32_t minutes_west;
        const char* dst_name;
        std::int32_t flag;
        std::int32_t offset_seconds;
    };
    // The flag is 1 exactly when the daylight name is not empty. The offset is minutes west times
    // 60 up to a day either way, so 1440 gives 86400; one minute more, 1441 or -1441, gives 18000
    // instead. INT32_MIN times 60 would not fit in 32 bits.
    for (const Case& c :
         {Case{1440, "", 0, 86400}, Case{-1440, "X", 1, -86400}, Case{1441, "EDT", 1, 18000},
          Case{-1441, "", 0, 18000}, Case{INT32_MIN, "AB", 1, 18000}}) {
        ZoneRule rule;
        rule.minutes_west = c.minutes_west;
        std::strcpy(rule.dst_name, c.dst_name);
        const tickdate::Zone zone = tickdate::make_zone(rule);
        EXPECT_EQ(zone.daylight_flag(), c.flag) << c.minutes_west << " " << c.dst_name;
        EXPECT_EQ(zone.offset_seconds(), c.offset_seconds) << c.minutes_west;
        // Only the derived offset falls back: the rule keeps the minutes it was given, even those
        // out of range.
        EXPECT_TRUE(same_bytes(zone.rule(), rule));
    }
}

// A hand-built rule whose window breaks its ranges would index past the
// month tables or carry the clock by more than a day: it gets the built-in
// window, and keeps its names and offset.
TEST(Zone, RuleOutsideItsRangesGetsTheBuiltInWindow) {
    ZoneRule southern = tickdate::zone_rule_from_tz(testing_zone::southern);
    // Each call changes a fresh copy, so every case breaks the rule in one place and southern
    // stays intact for the expected values below.
    const auto broken = [&southern](auto change) {
        ZoneRule rule = southern;
        change(rule);
        return rule;
    };
    // In the sixth case week 0 turns the day into a day of the month, which starts at 1, so day 0
    // is out of range there. A shift of 86400 is the first that reaches a whole day.
    for (const ZoneRule& rule : {broken([](ZoneRule& r) { r.start_month = 0; }),
                                 broken([](ZoneRule& r) { r.end_month = 13; }),
                                 broken([](ZoneRule& r) { r.start_week = 5; }),
                                 broken([](ZoneRule& r) { r.end_week = -5; }),
                                 broken([](ZoneRule& r) { r.start_day = 7; }),
                                 broken([](ZoneRule& r) { r.end_week = 0, r.end_day = 0; }),
                                 broken([](ZoneRule& r) { r.shift = 86400; }),
                                 broken([](ZoneRule& r) { r.shift = INT32_MIN; })}) {
        const tickdate::Zone zone = tickdate::make_zone(rule);
        ZoneRule expected = tickdate::builtin_zone_rule;
        expected.minutes_west = southern.minutes_west;
        // The whole arrays are copied, not just the text, because same_bytes() also sees what
        // follows the terminator.
        std::memcpy(expected.std_name, southern.std_name, sizeof expected.std_name);
        std::memcpy(expected.dst_name, southern.dst_name, sizeof expected.dst_name);
        EXPECT_TRUE(same_bytes(zone.rule(), expected));
        tickdate::BrokenDownTime local;
        // Converting a value exercises the replaced window, which the comparison of the rule alone
        // would not do.
        EXPECT_TRUE(tickdate::local_time_of(zone, 1000000000, local));
    }
    // Within the ranges the rule is kept as it is, times included.
    southern.start_time = INT32_MIN;
    // The times of day have no range of their own, so even the extremes must not bring in the
    // built-in window.
    southern.end_time = INT32_MAX;
    EXPECT_TRUE(same_bytes(tickdate::make_zone(southern).rule(), southern));
}

}  // namespace
