// The explicit API against the process-wide one the command uses, the
// reading of TZ texts with its report, and the zone value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "explicit_sample.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_internal.h"
#include "zone_fixture.h"

namespace {

using testing_zone::same_bytes;

using tickdate::ReadingStop;
using tickdate::RuleFailure;
using tickdate::ZoneReading;
using tickdate::ZoneRule;

constexpr std::uint32_t sample_size = 200000;

TEST(ExplicitApi, ConvertsExactlyAsTheActiveZone) {
    for (const char* rule : explicit_sample::rules) {
        const testing_zone::ScopedZone active(rule);
        const tickdate::Zone zone = tickdate::zone_from_tz(rule);
        ASSERT_EQ(zone.offset_seconds(), tickdate::zone_offset_seconds())
            << testing_zone::label(rule);
        for (std::uint32_t i = 0; i < sample_size; ++i) {
            const tickdate::TimeValue value = explicit_sample::sample_value(i);
            tickdate::BrokenDownTime local;
            const bool converted = tickdate::local_time_of(zone, value, local);
            const tickdate::BrokenDownTime* expected = tickdate::local_time_of(value);
            ASSERT_EQ(converted, expected != nullptr)
                << testing_zone::label(rule) << ", value " << value;
            if (converted) {
                ASSERT_TRUE(same_bytes(local, *expected))
                    << testing_zone::label(rule) << ", value " << value;
            }

            tickdate::BrokenDownTime reading = explicit_sample::sample_reading(i);
            tickdate::BrokenDownTime expected_reading = reading;
            ASSERT_EQ(tickdate::time_of_local(zone, reading),
                      tickdate::time_of_local(expected_reading))
                << testing_zone::label(rule) << ", reading " << i;
            ASSERT_TRUE(same_bytes(reading, expected_reading))
                << testing_zone::label(rule) << ", reading " << i;
        }
    }
}

// What each way of stopping reports, and where.
struct ReadingCase {
    const char* tz;
    ReadingStop stop;
    std::int32_t rejected_field;
    RuleFailure failure;
    std::size_t rejected_at;
    std::size_t offset_end;
};

std::ostream& operator<<(std::ostream& out, const ReadingCase& c) {
    return out << "TZ=" << testing_zone::label(c.tz);
}

class ReadTzValue : public testing::TestWithParam<ReadingCase> {};

TEST_P(ReadTzValue, ReportsHowFarItRead) {
    const ReadingCase& c = GetParam();
    const ZoneReading reading = tickdate::read_tz_value(c.tz);
    EXPECT_EQ(reading.stop, c.stop);
    EXPECT_EQ(reading.rejected_field, c.rejected_field);
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.rejected_at, c.rejected_at);
    EXPECT_EQ(reading.offset_end, c.offset_end);

    // The rule is what the command's reader makes of the text.
    ZoneRule rule = tickdate::builtin_zone_rule;
    std::int32_t flag = 1;
    testing_zone::read_zone_rule(c.tz, rule, flag);
    EXPECT_TRUE(same_bytes(reading.rule, rule));
    EXPECT_TRUE(same_bytes(tickdate::zone_rule_from_tz(c.tz), rule));
    EXPECT_EQ(tickdate::zone_from_tz(c.tz).daylight_flag(), flag);
}

constexpr auto none = RuleFailure::None;
constexpr auto comma = RuleFailure::MissingComma;
constexpr auto range = RuleFailure::OutOfRange;

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadTzValue,
    testing::Values(
        ReadingCase{nullptr, ReadingStop::Absent, 0, none, 0, 0},
        ReadingCase{"", ReadingStop::Absent, 0, none, 0, 0},
        ReadingCase{"X", ReadingStop::TooShort, 0, none, 0, 0},
        ReadingCase{"XY", ReadingStop::TooShort, 0, none, 0, 0},
        ReadingCase{"ABC", ReadingStop::NameOnly, 0, none, 0, 3},
        ReadingCase{"EST5:30:29", ReadingStop::NameAndOffset, 0, none, 0, 10},
        ReadingCase{"ESTEDT", ReadingStop::DaylightName, 0, none, 0, 3},
        ReadingCase{"EST5EDT", ReadingStop::DaylightName, 0, none, 0, 4},
        ReadingCase{"EST5.5EDT", ReadingStop::RuleRejected, 1, comma, 7, 4},
        ReadingCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,3600", ReadingStop::RuleStored, 0, none, 0, 4},
        ReadingCase{"EST5EDT, 4, 1, 0, 3600, 10, -1, 0, 7200, 3600", ReadingStop::RuleStored, 0,
                    none, 0, 4},
        ReadingCase{"CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", ReadingStop::RuleRejected, 1, comma,
                    8, 5},
        ReadingCase{"EST5,4,1,0,3600,10,-1,0,7200,3600", ReadingStop::RuleRejected, 1, comma, 7, 4},
        ReadingCase{"EST5EDT,13,1,0,3600,10,-1,0,7200,3600", ReadingStop::RuleRejected, 1, range, 8,
                    4},
        ReadingCase{"EST5EDT,4,-5,0,3600,10,-1,0,7200,3600", ReadingStop::RuleRejected, 2, range,
                    10, 4},
        ReadingCase{"EST5EDT,4,1,7,3600,10,-1,0,7200,3600", ReadingStop::RuleRejected, 3, range, 12,
                    4},
        // A text that ends before a number names that number.
        ReadingCase{"EST5EDT,4", ReadingStop::RuleRejected, 2, comma, 9, 4},
        ReadingCase{"EST5EDT,4,1", ReadingStop::RuleRejected, 3, comma, 11, 4},
        ReadingCase{"EST5EDT,4,1,0", ReadingStop::RuleRejected, 4, comma, 13, 4},
        ReadingCase{"EST5EDT,4,1,0,3600", ReadingStop::RuleRejected, 5, comma, 18, 4},
        ReadingCase{"EST5EDT,4,1,0,3600,10", ReadingStop::RuleRejected, 6, comma, 21, 4},
        ReadingCase{"EST5EDT,4,1,0,3600,10,-1", ReadingStop::RuleRejected, 7, comma, 24, 4},
        ReadingCase{"EST5EDT,4,1,0,3600,0,-1,0,7200,3600", ReadingStop::RuleRejected, 5, range, 19,
                    4},
        ReadingCase{"EST5EDT,4,1,0,3600,10,5,0,7200,3600", ReadingStop::RuleRejected, 6, range, 22,
                    4},
        ReadingCase{"EST5EDT,4,1,0,3600,10,0,0,7200,3600", ReadingStop::RuleRejected, 7, range, 24,
                    4},
        ReadingCase{"EST5EDT,4,1,0,3600,10,-1,0 ,7200,3600", ReadingStop::RuleRejected, 8, comma,
                    26, 4},
        ReadingCase{"EST5EDT,4,1,0,3600,10,-1,0,7200", ReadingStop::RuleRejected, 9, comma, 31, 4},
        ReadingCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,90000", ReadingStop::RuleRejected, 9,
                    RuleFailure::ShiftOutOfRange, 32, 4},
        ReadingCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,3600 ", ReadingStop::RuleRejected, 9,
                    RuleFailure::TextAfterShift, 36, 4}));

TEST(Zone, DefaultIsTheBuiltInRule) {
    const tickdate::Zone zone;
    EXPECT_TRUE(same_bytes(zone.rule(), tickdate::builtin_zone_rule));
    EXPECT_EQ(zone.daylight_flag(), 1);
    EXPECT_EQ(zone.offset_seconds(), 18000);
    static_assert(std::is_trivially_copyable_v<tickdate::Zone>);
}

TEST(Zone, DerivesTheFlagAndTheOffsetFromTheRule) {
    struct Case {
        std::int32_t minutes_west;
        const char* dst_name;
        std::int32_t flag;
        std::int32_t offset_seconds;
    };
    for (const Case& c :
         {Case{1440, "", 0, 86400}, Case{-1440, "X", 1, -86400}, Case{1441, "EDT", 1, 18000},
          Case{-1441, "", 0, 18000}, Case{INT32_MIN, "AB", 1, 18000}}) {
        ZoneRule rule;
        rule.minutes_west = c.minutes_west;
        std::strcpy(rule.dst_name, c.dst_name);
        const tickdate::Zone zone = tickdate::make_zone(rule);
        EXPECT_EQ(zone.daylight_flag(), c.flag) << c.minutes_west << " " << c.dst_name;
        EXPECT_EQ(zone.offset_seconds(), c.offset_seconds) << c.minutes_west;
        EXPECT_TRUE(same_bytes(zone.rule(), rule));
    }
}

// A hand-built rule whose window breaks its ranges would index past the
// month tables or carry the clock by more than a day: it gets the built-in
// window, and keeps its names and offset.
TEST(Zone, RuleOutsideItsRangesGetsTheBuiltInWindow) {
    ZoneRule southern = tickdate::zone_rule_from_tz(testing_zone::southern);
    const auto broken = [&southern](auto change) {
        ZoneRule rule = southern;
        change(rule);
        return rule;
    };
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
        std::memcpy(expected.std_name, southern.std_name, sizeof expected.std_name);
        std::memcpy(expected.dst_name, southern.dst_name, sizeof expected.dst_name);
        EXPECT_TRUE(same_bytes(zone.rule(), expected));
        tickdate::BrokenDownTime local;
        EXPECT_TRUE(tickdate::local_time_of(zone, 1000000000, local));
    }
    // Within the ranges the rule is kept as it is, times included.
    southern.start_time = INT32_MIN;
    southern.end_time = INT32_MAX;
    EXPECT_TRUE(same_bytes(tickdate::make_zone(southern).rule(), southern));
}

}  // namespace
