/*
 * Checks the conversion from local readings to time values, which also rewrites the record it is
 * given. Tables run through expect_locals(), comparing both the returned value and the record
 * afterwards. The round-trip test starts from time values instead, reads each with local_time_of()
 * and asks converts_back() whether the reading leads to the same value. A ScopedZone supplies the
 * zone to both conversions and has to stay alive while they run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "reading.h"
#include "reference_calendar.h"
#include "round_trip.h"
#include "sunday_rule.h"
#include "tickdate/timemodel.h"
#include "zone_fixture.h"

namespace {

using tickdate::BrokenDownTime;
using tickdate::time_of_local;
using tickdate::TimeValue;

// The last three columns describe the record after the call. In rows where the record is left
// alone they are 0, 0 and 1, the numbers reading() put there.
struct LocalCase {
    BrokenDownTime given;
    TimeValue value;
    const char* reading_after;  // null: the clock and date fields are as given
    int wday_after;
    int yday_after;
    int isdst_after;
};

void expect_locals(const char* tz, const std::vector<LocalCase>& cases) {
    const testing_zone::ScopedZone zone(tz);
    for (const LocalCase& c : cases) {
        // The conversion writes into its argument, so it gets a copy and the table row stays
        // available for the messages.
        BrokenDownTime local = c.given;
        const std::string given = reading_of(c.given);
        EXPECT_EQ(time_of_local(local), c.value) << given;
        EXPECT_EQ(reading_of(local), c.reading_after ? c.reading_after : given) << given;
        EXPECT_EQ(local.tm_wday, c.wday_after) << given;
        EXPECT_EQ(local.tm_yday, c.yday_after) << given;
        EXPECT_EQ(local.tm_isdst, c.isdst_after) << given;
    }
}

// The last column differs from what local_time_of() reports. Here 1 marks a skipped reading that
// was moved forward: 1:30 on 4/6/2003, taken as standard time, gives 1049610600 and is rewritten
// to 2:30. A plain 2:30 gives the same value but 2. In the repeated hour a hint other than 0 picks
// the daylight pass and leaves 3; hint 0 picks the standard pass, 3600 seconds later. A year past
// 2037 fails, yet month 13 of 2037 is still rewritten to January 2038.
TEST(TimeOfLocal, BuiltInRule) {
    expect_locals(testing_zone::builtin,
                  {
                      {reading(1, 1, 1970, 0, 0, 0), 18000, nullptr, 4, 0, 0},
                      {reading(12, 31, 2037, 23, 59, 59), 2145934799, nullptr, 4, 364, 0},
                      {reading(1, 1, 2038, 0, 0, 0), -1, nullptr, 0, 0, 1},
                      {reading(12, 31, 1969, 23, 59, 59), -1, nullptr, 0, 0, 1},
                      {reading(9, 8, 2001, 21, 46, 40), 1000000000, nullptr, 6, 250, 2},
                      {reading(7, 4, 2003, 12, 0, 0), 1057334400, nullptr, 5, 184, 2},
                      // The skipped hour reads as standard time.
                      {reading(4, 6, 2003, 0, 59, 59), 1049608799, nullptr, 0, 95, 0},
                      {reading(4, 6, 2003, 1, 0, 0), 1049608800, "4/6/2003 2:00:00", 0, 95, 1},
                      {reading(4, 6, 2003, 1, 30, 0), 1049610600, "4/6/2003 2:30:00", 0, 95, 1},
                      {reading(4, 6, 2003, 1, 59, 59), 1049612399, "4/6/2003 2:59:59", 0, 95, 1},
                      {reading(4, 6, 2003, 2, 0, 0), 1049608800, nullptr, 0, 95, 2},
                      {reading(4, 6, 2003, 2, 30, 0), 1049610600, nullptr, 0, 95, 2},
                      {reading(4, 6, 2003, 3, 0, 0), 1049612400, nullptr, 0, 95, 2},
                      // The repeated hour follows the hint.
                      {reading(10, 26, 2003, 0, 30, 0), 1067142600, nullptr, 0, 298, 2},
                      {reading(10, 26, 2003, 0, 59, 59), 1067144399, nullptr, 0, 298, 2},
                      {reading(10, 26, 2003, 1, 0, 0), 1067144400, nullptr, 0, 298, 3},
                      {reading(10, 26, 2003, 1, 0, 0, 0), 1067148000, nullptr, 0, 298, 0},
                      {reading(10, 26, 2003, 1, 30, 0), 1067146200, nullptr, 0, 298, 3},
                      {reading(10, 26, 2003, 1, 30, 0, 0), 1067149800, nullptr, 0, 298, 0},
                      {reading(10, 26, 2003, 1, 30, 0, -1), 1067146200, nullptr, 0, 298, 3},
                      {reading(10, 26, 2003, 1, 59, 59), 1067147999, nullptr, 0, 298, 3},
                      {reading(10, 26, 2003, 1, 59, 59, 0), 1067151599, nullptr, 0, 298, 0},
                      {reading(10, 26, 2003, 2, 0, 0), 1067151600, nullptr, 0, 298, 0},
                      {reading(10, 26, 2003, 2, 0, 0, 0), 1067151600, nullptr, 0, 298, 0},
                      // Fields outside their ranges carry over.
                      {reading(2, 29, 2001, 12, 0, 0), 983466000, "3/1/2001 12:00:00", 4, 59, 0},
                      {reading(3, -2, 2003, 0, 0, 0), 1046235600, "2/26/2003 0:00:00", 3, 56, 0},
                      {reading(1, 1, 2003, 25, 61, 99), 1041490959, "1/2/2003 2:02:39", 4, 1, 0},
                      {reading(1, 0, 2003, 0, 0, 0), 1041310800, "12/31/2002 0:00:00", 2, 364, 0},
                      {reading(13, 1, 2003, 0, 0, 0), 1072933200, "1/1/2004 0:00:00", 4, 0, 0},
                      {reading(0, 1, 2003, 0, 0, 0), 1038718800, "12/1/2002 0:00:00", 0, 334, 0},
                      {reading(-11, 1, 2003, 0, 0, 0), 1009861200, "1/1/2002 0:00:00", 2, 0, 0},
                      {reading(-12, 1, 2003, 0, 0, 0), 1007182800, "12/1/2001 0:00:00", 6, 334, 0},
                      {reading(13, 1, 2037, 0, 0, 0), -1, "1/1/2038 0:00:00", 0, 0, 1},
                      {reading(-11, 1, 2039, 0, 0, 0), -1, "1/1/2038 0:00:00", 0, 0, 1},
                      {reading(1, 0, 1970, 0, 0, 0), -1, nullptr, 0, 0, 1},
                      {reading(1, 1, 1970, -1, 0, 0), 14400, nullptr, 0, 0, 1},
                  });
}

TEST(TimeOfLocal, OtherRules) {
    expect_locals(testing_zone::no_daylight,
                  {
                      {reading(7, 4, 2003, 12, 0, 0), 1057338000, nullptr, 5, 184, -1},
                      {reading(7, 4, 2003, 12, 0, 0, 0), 1057338000, nullptr, 5, 184, -1},
                  });
    // A result below zero is returned as -1, but the record can still be filled in. Midnight on
    // 1/1/1970 is -3600 here, so the call returns -1 while weekday 4 and class -1 are set. The
    // return value alone does not tell this from a failure that leaves the record as it was.
    expect_locals(testing_zone::east_no_daylight,
                  {
                      {reading(1, 1, 1970, 0, 0, 0), -1, nullptr, 4, 0, -1},
                      {reading(1, 1, 1970, 1, 0, 0), 0, nullptr, 4, 0, -1},
                      {reading(12, 31, 2037, 23, 59, 59), 2145913199, nullptr, 4, 364, -1},
                  });
}

// At the top, 2145934799 + 1548848 is exactly 2147483647 and converts. At the bottom, the offset
// of 18000 and the -300 minutes cancel out, leaving -2147483648: it fits, so the record is
// rewritten, though the return is -1 as for other negative results.
TEST(TimeOfLocal, SumOutsideThirtyTwoBitsFailsInsteadOfWrapping) {
    // 50000 days after 1 January 2037 lies far past 2038; a wrapped sum
    // would name an unrelated moment.
    expect_locals(
        testing_zone::builtin,
        {
            {reading(1, 50000, 2037, 0, 0, 0), -1, nullptr, 0, 0, 1},
            {reading(1, 1, 1970, 0, 0, -2147483647 - 1), -1, nullptr, 0, 0, 1},
            {reading(1, 1, 2037, 2147483647, 2147483647, 2147483647), -1, nullptr, 0, 0, 1},
            {reading(12, 31, 2037, 23, 59, 59 + 1575800), -1, nullptr, 0, 0, 1},
            // The sums at either end of the 32-bit range still fit.
            {reading(12, 31, 2037, 23, 59, 59 + 1548848), 2147483647, "1/18/2038 22:14:07", 1, 17,
             0},
            {reading(1, 1, 1970, 0, -300, -2147483647 - 1), -1, "1/18/2038 22:14:08", 1, 17, 0},
        });
    // The month normalisation of a year that cannot be reached stays.
    const testing_zone::ScopedZone zone(testing_zone::builtin);
    BrokenDownTime local = reading(1, 1, 2000, 0, 0, 0);
    local.tm_mon = -2147483647 - 1;
    EXPECT_EQ(time_of_local(local), -1);
    // The smallest month number is -178956971 * 12 + 4. Rounding the year down leaves month index
    // 4, which is May, and takes 178956971 from the year. The remaining fields must be unchanged,
    // as the comparison covers the whole record.
    BrokenDownTime normalised = reading(5, 1, 2000 - 178956971, 0, 0, 0);
    EXPECT_EQ(fields_of(local), fields_of(normalised));
}

class TimeOfLocalRoundTrip : public testing::TestWithParam<SundayRule> {};

TEST_P(TimeOfLocalRoundTrip, GivesBackTheValueOfEveryReading) {
    const SundayRule& rule = GetParam();
    const testing_zone::ScopedZone zone(rule.tz);
    std::vector<std::int64_t> values;
    // For the built-in zone these limits are the first second of 1970 and the last of 2037 in
    // local time.
    for (std::int64_t value = 18000; value <= 2145934799; value += 4999) {
        values.push_back(value);
    }
    // Every second around each end of daylight saving.
    for (std::int64_t year = 1970; year <= 2037; ++year) {
        // Transitions are in local standard seconds, and adding the offset turns them into time
        // values. Two hours on each side include both passes of the repeated hour, where equal
        // clock readings must lead back to different values.
        const std::int64_t end = transitions(rule, year).end + rule.offset;
        for (std::int64_t value = end - 7200; value < end + 7200; ++value) {
            values.push_back(value);
        }
    }
    int mismatches = 0;
    for (const std::int64_t value : values) {
        const BrokenDownTime* local = tickdate::local_time_of(static_cast<TimeValue>(value));
        // In zones east of the built-in one the last values already read as 2038, a year that
        // time_of_local() refuses, so they cannot make the trip back.
        if (local == nullptr || local->tm_year + 1900 > 2037) {
            continue;
        }
        if (!converts_back(static_cast<TimeValue>(value), *local, rule.shift) &&
            ++mismatches <= 5) {
            ADD_FAILURE() << value << " reads " << reading_of(*local)
                          << " and does not convert back";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, TimeOfLocalRoundTrip, testing::Values(builtin_rule, southern_rule));

// The two conversions do not cover the same range. The values here run from the first second of
// 2038 to the last one local_time_of() can read, and each of them has a reading that does not
// convert back.
TEST(TimeOfLocal, ReadingsIn2038Fail) {
    const testing_zone::ScopedZone zone(testing_zone::builtin);
    for (const TimeValue value : {2145934800, 2147483647, -2147483647 - 1, -2147465649}) {
        const BrokenDownTime* local = tickdate::local_time_of(value);
        ASSERT_NE(local, nullptr);
        // A copy is needed because local_time_of() gives a pointer to const and time_of_local()
        // wants a record it can change.
        BrokenDownTime given = *local;
        EXPECT_EQ(time_of_local(given), -1) << reading_of(*local);
    }
}

}  // namespace
