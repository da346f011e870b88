// Looking up wall-clock readings: the named cases with their candidate time
// values, and over every half hour of a span of years, the agreement of the
// lookup with both conversions.
#include <gtest/gtest.h>

#include <cstdint>

#include "reading.h"
#include "tickdate/timemodel.h"
#include "zone_fixture.h"

namespace {

using tickdate::LocalKind;
using tickdate::LocalLookup;

struct LookupCase {
    const char* tz;
    tickdate::BrokenDownTime reading;
    LocalKind kind;
    tickdate::TimeValue value;
    tickdate::TimeValue first_pass;
    tickdate::TimeValue second_pass;
    tickdate::TimeValue transition;
};

std::ostream& operator<<(std::ostream& out, const LookupCase& c) {
    return out << testing_zone::label(c.tz) << " " << reading_of(c.reading);
}

class LookUpLocal : public testing::TestWithParam<LookupCase> {};

TEST_P(LookUpLocal, NamesTheCaseAndItsTimeValues) {
    const LookupCase& c = GetParam();
    const LocalLookup lookup = tickdate::look_up_local(tickdate::zone_from_tz(c.tz), c.reading);
    EXPECT_EQ(lookup.kind, c.kind);
    EXPECT_EQ(lookup.value, c.value);
    EXPECT_EQ(lookup.first_pass, c.first_pass);
    EXPECT_EQ(lookup.second_pass, c.second_pass);
    EXPECT_EQ(lookup.transition, c.transition);
}

constexpr const char* southern = testing_zone::southern;

INSTANTIATE_TEST_SUITE_P(
    Readings, LookUpLocal,
    testing::Values(
        LookupCase{nullptr, reading(7, 4, 2003, 12, 0, 0), LocalKind::Unique, 1057334400,
                   1057334400, 1057334400, 1057334400},
        LookupCase{nullptr, reading(4, 6, 2003, 0, 59, 59), LocalKind::Unique, 1049608799,
                   1049608799, 1049608799, 1049608799},
        LookupCase{nullptr, reading(4, 6, 2003, 1, 0, 0), LocalKind::Skipped, 1049608800,
                   1049608800, 1049608800, 1049608800},
        LookupCase{nullptr, reading(4, 6, 2003, 1, 30, 0), LocalKind::Skipped, 1049610600,
                   1049610600, 1049610600, 1049608800},
        LookupCase{nullptr, reading(4, 6, 2003, 1, 59, 59), LocalKind::Skipped, 1049612399,
                   1049612399, 1049612399, 1049608800},
        LookupCase{nullptr, reading(4, 6, 2003, 2, 0, 0), LocalKind::Unique, 1049608800, 1049608800,
                   1049608800, 1049608800},
        LookupCase{nullptr, reading(10, 26, 2003, 0, 59, 59), LocalKind::Unique, 1067144399,
                   1067144399, 1067144399, 1067144399},
        LookupCase{nullptr, reading(10, 26, 2003, 1, 0, 0), LocalKind::Repeated, 1067144400,
                   1067144400, 1067148000, 1067148000},
        LookupCase{nullptr, reading(10, 26, 2003, 1, 30, 0, 0), LocalKind::Repeated, 1067146200,
                   1067146200, 1067149800, 1067148000},
        LookupCase{nullptr, reading(10, 26, 2003, 1, 59, 59), LocalKind::Repeated, 1067147999,
                   1067147999, 1067151599, 1067148000},
        LookupCase{nullptr, reading(10, 26, 2003, 2, 0, 0), LocalKind::Unique, 1067151600,
                   1067151600, 1067151600, 1067151600},
        // Fields that carry a reading of 2037 into 2038, up to the last value:
        // the clock shows it there.
        LookupCase{"EST5EDT", reading(12, 31, 2037, 23, 59, 59), LocalKind::Unique, 2145934799,
                   2145934799, 2145934799, 2145934799},
        LookupCase{"EST5EDT", reading(12, 32, 2037, 0, 0, 0), LocalKind::Unique, 2145934800,
                   2145934800, 2145934800, 2145934800},
        LookupCase{"AES-10AED,10,-1,0,7200,3,-1,0,10800,3600", reading(10, 96, 2037, 15, 31, 26),
                   LocalKind::Unique, 2146192286, 2146192286, 2146192286, 2146192286},
        LookupCase{"EST5EDT", reading(12, 49, 2037, 22, 14, 7), LocalKind::Unique, INT32_MAX,
                   INT32_MAX, INT32_MAX, INT32_MAX},
        LookupCase{"EST5EDT", reading(12, 49, 2037, 22, 14, 8), LocalKind::None, -1, -1, -1, -1},
        // Out of range, and before 1970 in local standard time: no value,
        // or a value the conversion could not place.
        LookupCase{nullptr, reading(1, 1, 2038, 0, 0, 0), LocalKind::None, -1, -1, -1, -1},
        LookupCase{nullptr, reading(12, 31, 1969, 23, 59, 59), LocalKind::None, -1, -1, -1, -1},
        // Before the clock's first reading, 1/1/1970 0:00:00: time_of_local()
        // places it, but no value shows it.
        LookupCase{nullptr, reading(1, 1, 1970, -1, 0, 0), LocalKind::None, 14400, -1, -1, -1},
        // Fields outside their ranges carry: month 13 of 2002 is January 2003.
        LookupCase{nullptr, reading(13, 4, 2002, 12, 0, 0), LocalKind::Unique, 1041699600,
                   1041699600, 1041699600, 1041699600},
        LookupCase{nullptr, reading(15, 4, 2002, 12, 0, 0), LocalKind::Unique, 1046797200,
                   1046797200, 1046797200, 1046797200},
        // The hint plays no part.
        LookupCase{nullptr, reading(10, 26, 2003, 1, 30, 0, 7), LocalKind::Repeated, 1067146200,
                   1067146200, 1067149800, 1067148000},
        // No daylight saving: every reading is unique.
        LookupCase{"EST5", reading(4, 6, 2003, 1, 30, 0), LocalKind::Unique, 1049610600, 1049610600,
                   1049610600, 1049610600},
        // Ten hours east: the skipped hour in October, the repeated one in
        // March (2:00 to 2:59:59 daylight time, then again as standard).
        LookupCase{southern, reading(10, 26, 2003, 2, 30, 0), LocalKind::Skipped, 1067099400,
                   1067099400, 1067099400, 1067097600},
        LookupCase{southern, reading(3, 30, 2003, 2, 30, 0), LocalKind::Repeated, 1048951800,
                   1048951800, 1048955400, 1048953600},
        // Windows whose stretches cross midnight, the turn of the year or
        // each other: the clock decides. A window past the year's end: the
        // 2004 table puts 1/1 outside daylight saving, so the clock falls
        // back from 0:59:59 to 0:00:00 at the year's standard midnight.
        LookupCase{"EST5EDT,4,1,0,3600,12,-1,6,7200,3600", reading(1, 1, 2004, 0, 30, 0),
                   LocalKind::Repeated, 1072935000, 1072931400, 1072935000, 1072933200},
        // Start and end on one day: the day is daylight time from its first
        // second (23:59:59 jumps to 1:00:00) and again standard time from the
        // next midnight, when 0:59:59 falls back to 0:00:00.
        LookupCase{"EST5EDT,4,0,10,3600,4,0,10,7200,3600", reading(4, 10, 2003, 0, 30, 0),
                   LocalKind::Skipped, 1049949000, 1049949000, 1049949000, 1049950800},
        LookupCase{"EST5EDT,4,0,10,3600,4,0,10,7200,3600", reading(4, 10, 2003, 1, 30, 0),
                   LocalKind::Unique, 1049956200, 1049952600, 1049952600, 1049952600},
        LookupCase{"EST5EDT,4,0,10,3600,4,0,10,7200,3600", reading(4, 11, 2003, 0, 30, 0),
                   LocalKind::Repeated, 1050039000, 1050035400, 1050039000, 1050037200},
        // A start before midnight: the whole start day is daylight time.
        LookupCase{"EST5EDT,4,1,0,-1800,10,-1,0,7200,3600", reading(4, 6, 2003, 0, 15, 0),
                   LocalKind::Skipped, 1049606100, 1049606100, 1049606100, 1049605200},
        LookupCase{"EST5EDT,4,1,0,-1800,10,-1,0,7200,3600", reading(4, 6, 2003, 0, 45, 0),
                   LocalKind::Skipped, 1049604300, 1049604300, 1049604300, 1049605200},
        // A skipped stretch past midnight: 4/6 23:29:59 jumps to 4/7 0:30:00.
        LookupCase{"EST5EDT,4,1,0,84600,10,-1,0,7200,3600", reading(4, 7, 2003, 0, 15, 0),
                   LocalKind::Skipped, 1049688900, 1049688900, 1049688900, 1049689800},
        // An end time below the shift: the whole end day is standard time,
        // so 0:00 to 0:59:59 repeat, and the clock falls back at midnight.
        LookupCase{"EST5EDT,4,1,0,3600,10,-1,0,1800,3600", reading(10, 26, 2003, 0, 45, 0),
                   LocalKind::Repeated, 1067147100, 1067143500, 1067147100, 1067144400},
        LookupCase{"EST5EDT,4,1,0,3600,10,-1,0,1800,3600", reading(10, 26, 2003, 0, 15, 0),
                   LocalKind::Repeated, 1067141700, 1067141700, 1067145300, 1067144400}));

// Rules whose skipped and repeated hours lie inside one day.
constexpr const char* ordinary_rules[] = {
    nullptr,
    southern,
    "EST5",
    "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600",
    "ABC3:30DEF,3,2,0,7200,11,1,0,7200,1800",
};

// Every half hour from 2002 to 2005 under each rule: the lookup agrees with
// time_of_local() for both hints, and each case holds what it names.
TEST(LookUpLocalProperty, AgreesWithBothConversions) {
    for (const char* rule : ordinary_rules) {
        const tickdate::Zone zone = tickdate::zone_from_tz(rule);
        const std::int32_t shift = zone.rule().shift;
        for (std::int32_t half_hour = 0; half_hour < 4 * 366 * 48; ++half_hour) {
            const tickdate::BrokenDownTime at =
                reading(1, 1 + half_hour / 48, 2002, half_hour % 48 / 2, half_hour % 2 * 30, 0);
            const LocalLookup lookup = tickdate::look_up_local(zone, at);
            tickdate::BrokenDownTime first = at;
            tickdate::BrokenDownTime second = at;
            second.tm_isdst = 0;
            const tickdate::TimeValue daylight_pass = tickdate::time_of_local(zone, first);
            const tickdate::TimeValue standard_pass = tickdate::time_of_local(zone, second);
            const auto where = [&] {
                return testing::Message() << testing_zone::label(rule) << " " << reading_of(at);
            };
            ASSERT_EQ(lookup.value, daylight_pass) << where();
            ASSERT_EQ(lookup.first_pass, daylight_pass) << where();
            ASSERT_EQ(lookup.second_pass, standard_pass) << where();
            tickdate::BrokenDownTime shown;
            switch (lookup.kind) {
                case LocalKind::Unique:
                    ASSERT_EQ(lookup.transition, lookup.value) << where();
                    ASSERT_TRUE(tickdate::local_time_of(zone, lookup.value, shown)) << where();
                    ASSERT_EQ(reading_of(shown), reading_of(first)) << where();
                    break;
                case LocalKind::Skipped:
                    // The clock shows the first daylight second at the jump, and
                    // standard time one second before it.
                    ASSERT_TRUE(tickdate::local_time_of(zone, lookup.transition, shown)) << where();
                    ASSERT_EQ(shown.tm_isdst, 1) << where();
                    ASSERT_TRUE(tickdate::local_time_of(zone, lookup.transition - 1, shown))
                        << where();
                    ASSERT_EQ(shown.tm_isdst, 0) << where();
                    ASSERT_LE(lookup.transition, lookup.value) << where();
                    ASSERT_LT(lookup.value, lookup.transition + shift) << where();
                    break;
                case LocalKind::Repeated:
                    ASSERT_EQ(lookup.second_pass - lookup.first_pass, shift) << where();
                    ASSERT_TRUE(tickdate::local_time_of(zone, lookup.first_pass, shown)) << where();
                    ASSERT_EQ(reading_of(shown), reading_of(second)) << where();
                    ASSERT_TRUE(tickdate::local_time_of(zone, lookup.second_pass, shown))
                        << where();
                    ASSERT_EQ(reading_of(shown), reading_of(second)) << where();
                    ASSERT_TRUE(tickdate::local_time_of(zone, lookup.transition, shown)) << where();
                    ASSERT_EQ(shown.tm_isdst, 0) << where();
                    ASSERT_TRUE(tickdate::local_time_of(zone, lookup.transition - 1, shown))
                        << where();
                    ASSERT_EQ(shown.tm_isdst, 2) << where();
                    break;
                case LocalKind::None:
                    ASSERT_EQ(lookup.value, -1) << where();
                    break;
            }
        }
    }
}

}  // namespace
