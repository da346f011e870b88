/*
 * Tests the two steps that decide whether a moment is in daylight time. The first turns a zone
 * rule into a window, the days of the year on which daylight time starts and ends, given only
 * whether the year is a leap year and the weekday it begins on. The second takes a window, a day
 * and a second of that day in standard time and gives the class. The classification tests pass
 * their windows as plain numbers, so an error in the first step does not disturb them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tickdate/dst_window.h"
#include "tickdate/timemodel.h"
#include "zone_fixture.h"

namespace {

using tickdate::classify_dst;
using tickdate::dst_window;
using tickdate::DstClass;
using tickdate::DstWindow;

// Weekdays count from Sunday as 0 and days of the year from 0, so 95 in a common year is 6 April.
struct WindowCase {
    const char* tz;
    int leap;
    int jan1_weekday;
    int start_yday;
    int end_yday;
};

// For each end, a rule gives month, week, day and time. Week 0 makes the day a day of the month;
// otherwise the week picks a Sunday, from the month's end if negative, and the day is added to it.
// For the built-in rule in 2003, 1 April is day 90 and a Tuesday, so the first Sunday is day 95. A
// result past the year's end is kept as it is: the last Sunday of December, 361, plus 6 gives 367.
TEST(DstWindow, PlacesBothEndsOfTheYear) {
    // 2003 begins on a Wednesday (3), 2004, a leap year, on a Thursday (4).
    const std::vector<WindowCase> cases = {
        {testing_zone::builtin, 0, 3, 95, 298},
        {testing_zone::builtin, 1, 4, 94, 304},
        {testing_zone::southern, 0, 3, 298, 88},
        {testing_zone::southern, 1, 4, 304, 87},
        // Day of the month past the month's end: 3 March 2003, 2 March 2004.
        {"EST5EDT,2,0,31,0,12,0,31,0,3600", 0, 3, 61, 364},
        {"EST5EDT,2,0,31,0,12,0,31,0,3600", 1, 4, 61, 365},
        // Wednesday after the first Sunday; Saturday after the last Sunday.
        {"EST5EDT,4,1,3,0,10,-1,6,0,3600", 0, 3, 98, 304},
        {"EST5EDT,4,4,6,0,12,-1,6,0,3600", 0, 3, 122, 367},
        {"EST5EDT,1,1,0,0,1,-4,0,0,3600", 0, 3, 4, 4},
        // 29 February counts: 1 March, the last Sunday in February, the
        // second Sunday in March and the first in February.
        {"EST5EDT,3,0,1,0,2,-1,0,0,3600", 0, 3, 59, 53},
        {"EST5EDT,3,0,1,0,2,-1,0,0,3600", 1, 4, 60, 59},
        {"EST5EDT,3,2,0,0,2,1,0,0,3600", 0, 3, 67, 32},
        {"EST5EDT,3,2,0,0,2,1,0,0,3600", 1, 4, 73, 31},
    };
    for (const WindowCase& c : cases) {
        const tickdate::Zone zone = tickdate::zone_from_tz(c.tz);
        const DstWindow window = tickdate::ZoneTables::window(zone, c.leap, c.jan1_weekday);
        EXPECT_EQ(window.start_yday, c.start_yday)
            << testing_zone::label(c.tz) << " leap " << c.leap;
        EXPECT_EQ(window.end_yday, c.end_yday) << testing_zone::label(c.tz) << " leap " << c.leap;
    }
}

// Both bounds are inclusive, so neighbouring spans meet without sharing a second.
struct Span {
    int yday;
    int first_second;
    int last_second;
    DstClass reported;         // with report_end_hour
    DstClass reported_hidden;  // without
};

void expect_spans(const tickdate::Zone& zone, const DstWindow window,
                  const std::vector<Span>& spans) {
    for (const Span& span : spans) {
        // The two ends catch a boundary that is off by one, and the middle one catches a wrong
        // class in between: 3600, 5399 and 7199 for the hour after 1:00.
        for (int second :
             {span.first_second, (span.first_second + span.last_second) / 2, span.last_second}) {
            EXPECT_EQ(classify_dst(zone, window, span.yday, second, true), span.reported)
                << "day " << span.yday << " second " << second;
            EXPECT_EQ(classify_dst(zone, window, span.yday, second, false), span.reported_hidden)
                << "day " << span.yday << " second " << second;
        }
    }
}

constexpr DstClass standard = DstClass::Standard;
constexpr DstClass start_hour = DstClass::StartHour;
constexpr DstClass daylight = DstClass::Daylight;
constexpr DstClass end_hour = DstClass::EndHour;

// Without report_end_hour the end hour reads as standard time, while the start hour is reported
// either way.
TEST(ClassifyDst, BuiltInRule2003) {
    const tickdate::Zone zone = tickdate::zone_from_tz(testing_zone::builtin);
    expect_spans(zone, {95, 298},
                 {
                     {94, 0, 86399, standard, standard},
                     {95, 0, 3599, standard, standard},
                     {95, 3600, 7199, start_hour, start_hour},
                     {95, 7200, 86399, daylight, daylight},
                     {96, 0, 86399, daylight, daylight},
                     {297, 0, 86399, daylight, daylight},
                     {298, 0, 3599, daylight, daylight},
                     {298, 3600, 7199, end_hour, standard},
                     {298, 7200, 86399, standard, standard},
                     {299, 0, 86399, standard, standard},
                 });
}

// The start day comes after the end day, so the test turns round: days before 87 or after 304 are
// daylight time and those between are standard.
TEST(ClassifyDst, SouthernRuleSpansTheTurnOfTheYear) {
    const tickdate::Zone zone = tickdate::zone_from_tz(testing_zone::southern);
    expect_spans(zone, {304, 87},
                 {
                     {10, 0, 86399, daylight, daylight},
                     {87, 0, 7199, daylight, daylight},
                     {87, 7200, 10799, end_hour, standard},
                     {87, 10800, 86399, standard, standard},
                     {200, 0, 86399, standard, standard},
                     {304, 0, 7199, standard, standard},
                     {304, 7200, 10799, start_hour, start_hour},
                     {304, 10800, 86399, daylight, daylight},
                     {340, 0, 86399, daylight, daylight},
                 });
}

TEST(ClassifyDst, StartAndEndOnTheSameDay) {
    // Both on 10 April (day 99 of a common year). The end hour, 3600-7199
    // in standard seconds, hides behind the start hour; with the end two
    // hours later both hours lie in daylight time, which outranks them.
    for (const auto& [tz, spans] : std::vector<std::pair<const char*, std::vector<Span>>>{
             {"EST5EDT,4,0,10,3600,4,0,10,7200,3600",
              {{99, 0, 3599, daylight, daylight},
               {99, 3600, 7199, start_hour, start_hour},
               {99, 7200, 86399, daylight, daylight}}},
             {"EST5EDT,4,0,10,3600,4,0,10,10800,3600",
              {{99, 0, 3599, daylight, daylight},
               {99, 3600, 7199, daylight, daylight},
               {99, 7200, 10799, daylight, daylight},
               {99, 10800, 86399, daylight, daylight}}},
         }) {
        const tickdate::Zone zone = tickdate::zone_from_tz(tz);
        expect_spans(zone, {99, 99}, spans);
        // The same window leaves the days on both sides in standard time, although day 99 itself
        // reads as daylight time up to its last second.
        expect_spans(zone, {99, 99},
                     {{98, 0, 86399, standard, standard}, {100, 0, 86399, standard, standard}});
    }
}

// Each transition hour is as long as the shift, so with 0 both are empty and the class goes
// straight from one side to the other.
TEST(ClassifyDst, ZeroShiftHasNoTransitionIntervals) {
    const tickdate::Zone zone = tickdate::zone_from_tz("EST5EDT,4,1,0,3600,10,-1,0,7200,0");
    expect_spans(zone, {95, 298},
                 {
                     {95, 0, 3599, standard, standard},
                     {95, 3600, 86399, daylight, daylight},
                     {298, 0, 7199, daylight, daylight},
                     {298, 7200, 86399, standard, standard},
                 });
}

// Signed overflow is undefined in C++, so these sums have to wrap in some defined way.
TEST(ClassifyDst, ExtremeTimesWrapWithoutOverflow) {
    const tickdate::Zone zone =
        tickdate::zone_from_tz("EST5EDT,4,1,0,2147483647,10,-1,0,-2147483648,3600");
    // start_time + shift wraps to a large negative and end_time - shift to
    // a large positive second, so both whole days read as daylight time.
    EXPECT_EQ(classify_dst(zone, {95, 298}, 95, 0, true), daylight);
    // -2147483648 - 3600 wraps to 2147480048, which is later than any second of the day, so the
    // end is never reached. On the start day, 2147483647 + 3600 wraps to -2147480049, and second 0
    // is already past the start hour.
    EXPECT_EQ(classify_dst(zone, {95, 298}, 298, 86399, true), daylight);
}

}  // namespace
