/*
 * Sets a zone, converts time values with the pointer form of local_time_of() and compares the
 * record with what the wall clock should show. One group of tests reads its answers from literal
 * rows through expect_values(); the other works them out with 64-bit calendar arithmetic over
 * large samples. Because that form takes no zone argument, a ScopedZone must stay alive around its
 * calls. It returns a pointer to one record that later calls reuse, so a result has to be checked
 * or copied before the next call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "reading.h"
#include "reference_calendar.h"
#include "sunday_rule.h"
#include "tickdate/break_down.h"
#include "tickdate/timemodel.h"
#include "zone_fixture.h"

namespace {

using tickdate::BrokenDownTime;
using tickdate::local_time_of;
using tickdate::TimeValue;

// In isdst, 0 is standard time, 1 the first stretch of daylight time, as long as the shift, 2 the
// rest of it, and -1 a rule without daylight saving. With a null reading the last three fields are
// not compared.
struct ValueCase {
    TimeValue value;
    const char* reading;  // null: the conversion fails
    int wday;
    int yday;
    int isdst;
};

// The ASSERT inside returns from this helper only: the remaining rows are skipped, but the calling
// test goes on with its next statement.
void expect_values(const char* tz, const std::vector<ValueCase>& cases) {
    const testing_zone::ScopedZone zone(tz);
    for (const ValueCase& c : cases) {
        const BrokenDownTime* local = local_time_of(c.value);
        if (c.reading == nullptr) {
            EXPECT_EQ(local, nullptr) << c.value;
            continue;
        }
        ASSERT_NE(local, nullptr) << c.value;
        EXPECT_EQ(reading_of(*local), c.reading) << c.value;
        EXPECT_EQ(local->tm_wday, c.wday) << c.value;
        EXPECT_EQ(local->tm_yday, c.yday) << c.value;
        EXPECT_EQ(local->tm_isdst, c.isdst) << c.value;
    }
}

// Local standard time is the value less 18000, so 17999 would fall before 1/1/1970 and fails.
// Values past INT32_MAX continue as negative numbers: -2147465649 stands for 2147501647, which
// less 18000 is 2147483647, the last second that can be shown. One more fails, and so does -1.
TEST(LocalTimeOf, BuiltInRule) {
    expect_values(testing_zone::builtin,
                  {
                      {0, nullptr, 0, 0, 0},
                      {17999, nullptr, 0, 0, 0},
                      {18000, "1/1/1970 0:00:00", 4, 0, 0},
                      {104399, "1/1/1970 23:59:59", 4, 0, 0},
                      {951800400, "2/29/2000 0:00:00", 2, 59, 0},
                      {951886800, "3/1/2000 0:00:00", 3, 60, 0},
                      {978325199, "12/31/2000 23:59:59", 0, 365, 0},
                      {1000000000, "9/8/2001 21:46:40", 6, 250, 2},
                      // The skipped hour: 0:59:59 is followed by 2:00:00.
                      {1049608799, "4/6/2003 0:59:59", 0, 95, 0},
                      {1049608800, "4/6/2003 2:00:00", 0, 95, 1},
                      {1049612399, "4/6/2003 2:59:59", 0, 95, 1},
                      {1049612400, "4/6/2003 3:00:00", 0, 95, 2},
                      // Daylight time late in the evening moves into the next day.
                      {1057377599, "7/4/2003 23:59:59", 5, 184, 2},
                      {1057377600, "7/5/2003 0:00:00", 6, 185, 2},
                      {1057379400, "7/5/2003 0:30:00", 6, 185, 2},
                      // The repeated hour shows twice, first as daylight time.
                      {1067144399, "10/26/2003 0:59:59", 0, 298, 2},
                      {1067144400, "10/26/2003 1:00:00", 0, 298, 2},
                      {1067147999, "10/26/2003 1:59:59", 0, 298, 2},
                      {1067148000, "10/26/2003 1:00:00", 0, 298, 0},
                      {1067151599, "10/26/2003 1:59:59", 0, 298, 0},
                      {1067151600, "10/26/2003 2:00:00", 0, 298, 0},
                      {2147483647, "1/18/2038 22:14:07", 1, 17, 0},
                      {-2147483647 - 1, "1/18/2038 22:14:08", 1, 17, 0},
                      {-2147465649, "1/19/2038 3:14:07", 2, 18, 0},
                      {-2147465648, nullptr, 0, 0, 0},
                      {-1, nullptr, 0, 0, 0},
                  });
}

TEST(LocalTimeOf, OtherRules) {
    expect_values(testing_zone::no_daylight, {{1057338000, "7/4/2003 12:00:00", 5, 184, -1}});
    // At UTC the first value is the first second.
    expect_values("ABC", {{0, "1/1/1970 0:00:00", 4, 0, -1}});
    // Daylight time carries over New Year here: 1072877400 is 12/31/2003 23:30 in standard time,
    // ten hours east, and the added hour makes it 1/1/2004 0:30. Weekday and day of the year must
    // follow the new date.
    expect_values(testing_zone::southern, {
                                              {1072877400, "1/1/2004 0:30:00", 4, 0, 2},
                                              {1104499800, "1/1/2005 0:30:00", 6, 0, 2},
                                          });
    // One hour east, the valid values start at -3600. The value -1 would be 0:59:59 but fails all
    // the same, while its neighbour -2 converts. At the top, 2147480047 + 3600 is exactly
    // 2147483647.
    expect_values(testing_zone::east_no_daylight, {
                                                      {-3600, "1/1/1970 0:00:00", 4, 0, -1},
                                                      {-2, "1/1/1970 0:59:58", 4, 0, -1},
                                                      {-1, nullptr, 0, 0, 0},
                                                      {2147480047, "1/19/2038 3:14:07", 2, 18, -1},
                                                      {2147480048, nullptr, 0, 0, 0},
                                                  });
}

// At 1800 the standard clock shows 0:30 on 1/1/1970; less one hour that is 23:30 on 12/31/1969, so
// day, month and year all step back. The 1972 row expects day 365 because that year is a leap
// year. The class is 2 even half an hour after the start, as a negative shift leaves no first
// stretch.
TEST(LocalTimeOf, NegativeShiftCarriesIntoThePreviousDayAndYear) {
    // Daylight saving all January, one hour behind standard time.
    expect_values("ABC0XYZ,1,0,1,0,2,0,1,0,-3600",
                  {
                      {1800, "12/31/1969 23:30:00", 3, 364, 2},
                      {31536000 + 1800, "12/31/1970 23:30:00", 4, 364, 2},
                      {63072000 + 1800, "12/31/1971 23:30:00", 5, 364, 2},
                      {94694400 + 1800, "12/31/1972 23:30:00", 0, 365, 2},
                      {94694400 + 3600, "1/1/1973 0:00:00", 1, 0, 2},
                  });
}

TEST(LocalTimeOf, FailedCallLeavesTheResultAsItWas) {
    const testing_zone::ScopedZone zone(testing_zone::builtin);
    const BrokenDownTime* first = local_time_of(1000000000);
    ASSERT_NE(first, nullptr);
    // A copy, since `first` points to the record that the next calls could overwrite.
    const BrokenDownTime before = *first;
    EXPECT_EQ(local_time_of(-1), nullptr);
    EXPECT_EQ(local_time_of(0), nullptr);
    EXPECT_EQ(fields_of(*first), fields_of(before));
    EXPECT_EQ(local_time_of(1049608800), first) << "one record, reused";
}

// The distinct field values make a stray write visible: a null time value must return null before
// anything is stored.
TEST(BreakDownTime, AbsentValueFailsAndLeavesTheRecord) {
    BrokenDownTime record{1, 2, 3, 4, 5, 6, 0, 7, 8};
    EXPECT_EQ(tickdate::break_down_time(tickdate::Zone{}, nullptr, record,
                                        tickdate::BreakDownMode::Display),
              nullptr);
    EXPECT_EQ(fields_of(record), fields_of(BrokenDownTime{1, 2, 3, 4, 5, 6, 0, 7, 8}));
}

struct Expected {
    std::string reading;
    int wday;
    int yday;
    int isdst;
};

// What the wall clock shows at local standard second `s`: the year's
// daylight saving runs from its start to its end transition (or, in the
// south, outside them), and its first `shift` seconds are the start hour.
Expected expected_reading(const SundayRule& rule, std::int64_t s) {
    // The year comes from the standard-time day, not the shown one, because the transitions are
    // given in standard seconds too.
    const std::int64_t year = reference::civil_from_days(reference::floor_div(s, 86400)).year;
    const Transitions t = transitions(rule, year);
    // With start before end, daylight time lies between them; otherwise it wraps around the new
    // year. The start second belongs to daylight time, the end second does not.
    const bool daylight = t.start < t.end ? t.start <= s && s < t.end : s >= t.start || s < t.end;
    const int isdst = !daylight ? 0 : (s >= t.start && s < t.start + rule.shift ? 1 : 2);
    const std::int64_t shown = s + (daylight ? rule.shift : 0);
    const std::int64_t day = reference::floor_div(shown, 86400);
    const std::int64_t second = shown - day * 86400;
    const reference::CivilDate date = reference::civil_from_days(day);
    BrokenDownTime fields{};
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    fields.tm_year = static_cast<int>(date.year - 1900);
    fields.tm_hour = static_cast<int>(second / 3600);
    fields.tm_min = static_cast<int>(second / 60 % 60);
    fields.tm_sec = static_cast<int>(second % 60);
    // Weekday and day of the year are taken from the shown day, so a shift past midnight moves
    // them along with the date.
    return {reading_of(fields), reference::weekday(day),
            static_cast<int>(day - reference::days_from_civil(date.year, 1, 1)), isdst};
}

// Local standard seconds to check: a stride over the whole range, and every
// second of the three hours around each transition of 1970-2037.
std::vector<std::int64_t> sample_seconds(const SundayRule& rule) {
    std::vector<std::int64_t> seconds;
    // 7919 shares no factor with 86400, so the samples drift through the times of day instead of
    // hitting the same few.
    for (std::int64_t s = 0; s <= 2147483647; s += 7919) {
        seconds.push_back(s);
    }
    for (std::int64_t year = 1970; year <= 2037; ++year) {
        const Transitions t = transitions(rule, year);
        for (const std::int64_t at : {t.start, t.end}) {
            for (std::int64_t s = at - 5400; s < at + 5400; ++s) {
                seconds.push_back(s);
            }
        }
    }
    return seconds;
}

class LocalTimeOfProperty : public testing::TestWithParam<SundayRule> {};

TEST_P(LocalTimeOfProperty, MatchesTheReferenceCalendarAndTransitions) {
    const SundayRule& rule = GetParam();
    const testing_zone::ScopedZone zone(rule.tz);
    int mismatches = 0;
    for (const std::int64_t s : sample_seconds(rule)) {
        const std::int64_t value = s + rule.offset;
        // The sum is formed in 64 bits, so a value past INT32_MAX is skipped here instead of
        // wrapping in the cast below. Other negative values stay in, as zones east of UTC have
        // them; -1 is left out because its conversion fails.
        if (s < 0 || value > 2147483647 || value == -1) {
            continue;
        }
        const BrokenDownTime* local = local_time_of(static_cast<TimeValue>(value));
        ASSERT_NE(local, nullptr) << value;
        const Expected expected = expected_reading(rule, s);
        const bool same = reading_of(*local) == expected.reading &&
                          local->tm_wday == expected.wday && local->tm_yday == expected.yday &&
                          local->tm_isdst == expected.isdst;
        // Only the first five mismatches are printed, but all are counted, so a broken rule does
        // not flood the log and still fails below.
        if (!same && ++mismatches <= 5) {
            ADD_FAILURE() << "value " << value << ": got " << reading_of(*local) << " isdst "
                          << local->tm_isdst << ", expected " << expected.reading << " isdst "
                          << expected.isdst;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, LocalTimeOfProperty,
                         testing::Values(builtin_rule, southern_rule, half_hour_rule));

// Shifts from almost a day back to almost a day ahead: the clock fields stay
// in range and the date carries into the neighbouring day, month and year.
TEST(LocalTimeOf, AnyShiftKeepsFieldsInRangeAndCarriesTheDate) {
    // The standard offset is 0, so a time value is also the local standard second. Value 0 with a
    // shift of -86399 must show 12/31/1969 0:00:01.
    for (const char* tz : {"ABC0XYZ,1,0,1,0,12,-1,6,0,-86399", "ABC0XYZ,1,0,1,0,12,-1,6,0,-3600",
                           "ABC0XYZ,1,0,1,0,12,-1,6,0,82800", "ABC0XYZ,1,0,1,0,12,-1,6,0,86399"}) {
        const testing_zone::ScopedZone zone(tz);
        const std::int64_t shift = zone.rule().shift;
        int mismatches = 0;
        for (std::int64_t value = 0; value <= 2147483647; value += 3989) {
            const BrokenDownTime* local = local_time_of(static_cast<TimeValue>(value));
            ASSERT_NE(local, nullptr);
            // The class is taken from the record under test, so this checks only the arithmetic
            // that follows from it. Whether the class itself is right is the concern of
            // LocalTimeOfProperty.
            const bool shifted =
                tickdate::is_daylight(static_cast<tickdate::DstClass>(local->tm_isdst));
            const std::int64_t shown = value + (shifted ? shift : 0);
            const std::int64_t day = reference::floor_div(shown, 86400);
            const reference::CivilDate date = reference::civil_from_days(day);
            const std::int64_t second = shown - day * 86400;
            // The sum alone would accept 1:60:00 for 2:00:00, hence the separate limits on minutes
            // and seconds. Together with a sum below 86400 they also keep the hour within 0 to 23.
            const bool same =
                local->tm_year + 1900 == date.year && local->tm_mon + 1 == date.month &&
                local->tm_mday == date.day && local->tm_wday == reference::weekday(day) &&
                local->tm_yday == day - reference::days_from_civil(date.year, 1, 1) &&
                local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec == second &&
                local->tm_min >= 0 && local->tm_min < 60 && local->tm_sec >= 0 &&
                local->tm_sec < 60;
            if (!same && ++mismatches <= 5) {
                ADD_FAILURE() << tz << " value " << value << ": " << reading_of(*local);
            }
        }
        EXPECT_EQ(mismatches, 0) << tz;
    }
}

}  // namespace
