// The C interface gives what the C++ API gives, over the same samples, and
// its zone is a plain value that survives a byte copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "explicit_sample.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_c.h"
#include "zone_fixture.h"

namespace {

// Each rule is run over this many indices, and the same index picks both the time value and the
// broken-down reading.
constexpr std::uint32_t sample_size = 100000;

using testing_zone::same_bytes;

// The zone getters use EXPECT, so one mismatch still lets the others report. Inside the sample
// loop ASSERT ends the whole test at the first mismatch, leaving later samples and rules unrun.
TEST(CInterface, ConvertsAsTheCppApi) {
    for (const char* rule : explicit_sample::rules) {
        const tickdate::Zone zone = tickdate::zone_from_tz(rule);
        tickdate_zone built;
        tickdate_zone_from_tz(&built, rule);
        tickdate_zone c_zone;
        // The C calls below take the copy, not built, so every result compared comes from a zone
        // that was filled by memcpy alone.
        std::memcpy(&c_zone, &built, sizeof c_zone);
        EXPECT_EQ(tickdate_zone_offset_seconds(&c_zone), zone.offset_seconds());
        EXPECT_EQ(tickdate_zone_daylight_flag(&c_zone), zone.daylight_flag());
        EXPECT_TRUE(same_bytes(tickdate_zone_rule_of(&c_zone), zone.rule()));

        for (std::uint32_t i = 0; i < sample_size; ++i) {
            const tickdate::TimeValue value = explicit_sample::sample_value(i);
            tickdate::BrokenDownTime local;
            tickdate_broken_down_time c_local{};
            // Time values are signed in C: a negative one has no local time.
            const bool converted = value >= 0 && tickdate::local_time_of(zone, value, local);
            // For a value of -1 the && above stops before the C++ call, so converted is false, the
            // C call must return 0, and the unset local is not compared.
            ASSERT_EQ(tickdate_local_time_of(&c_zone, value, &c_local), converted ? 1 : 0);
            if (converted) {
                ASSERT_TRUE(same_bytes(c_local, local)) << value;
            }

            tickdate::BrokenDownTime reading = explicit_sample::sample_reading(i);
            tickdate_broken_down_time c_reading;
            // Copied before either conversion runs, so both start from the same fields. The byte
            // comparison after the calls then also covers whatever they write back into the
            // reading.
            std::memcpy(&c_reading, &reading, sizeof c_reading);
            ASSERT_EQ(tickdate_time_of_local(&c_zone, &c_reading),
                      tickdate::time_of_local(zone, reading));
            ASSERT_TRUE(same_bytes(c_reading, reading)) << i;

            // Both lookups take the reading as the conversions above left it, not a fresh sample.
            const tickdate::LocalLookup lookup = tickdate::look_up_local(zone, reading);
            const tickdate_local_lookup c_lookup = tickdate_look_up_local(&c_zone, &c_reading);
            ASSERT_EQ(c_lookup.kind, static_cast<std::int32_t>(lookup.kind));
            ASSERT_EQ(c_lookup.value, lookup.value);
            ASSERT_EQ(c_lookup.first_pass, lookup.first_pass);
            ASSERT_EQ(c_lookup.second_pass, lookup.second_pass);
            ASSERT_EQ(c_lookup.transition, lookup.transition);
        }
    }
}

TEST(CInterface, ReadsAndMakesZonesAsTheCppApi) {
    // The cast gives the null entry the same type as the decayed literals; a bare nullptr would
    // stop the list's element type from being deduced.
    for (const char* text :
         {static_cast<const char*>(nullptr), "X", "ABC", "EST5",
          "CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", "EST5EDT,4,1,0,3600,10,-1,0,7200,90000"}) {
        const tickdate::ZoneReading reading = tickdate::read_tz_value(text);
        const tickdate_zone_reading c_reading = tickdate_read_tz_value(text);
        EXPECT_TRUE(same_bytes(c_reading.rule, reading.rule));
        EXPECT_EQ(c_reading.stop, static_cast<std::int32_t>(reading.stop));
        EXPECT_EQ(c_reading.rejected_field, reading.rejected_field);
        EXPECT_EQ(c_reading.failure, static_cast<std::int32_t>(reading.failure));
        EXPECT_EQ(c_reading.rejected_at, reading.rejected_at);
        EXPECT_EQ(c_reading.offset_end, reading.offset_end);

        tickdate_zone made;
        // The zone is made from the rule whatever stop and failure say, so texts that were not
        // fully read are covered too, and the rule must come back unchanged.
        tickdate_make_zone(&made, &c_reading.rule);
        EXPECT_TRUE(same_bytes(tickdate_zone_rule_of(&made), reading.rule));
        EXPECT_EQ(tickdate_zone_offset_seconds(&made),
                  tickdate::make_zone(reading.rule).offset_seconds());
    }
    EXPECT_TRUE(same_bytes(tickdate_builtin_zone_rule(), tickdate::builtin_zone_rule));
}

}  // namespace
