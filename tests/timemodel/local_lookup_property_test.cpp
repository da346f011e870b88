// The lookup and the year's changes against the clock itself: under
// generated rules of every window form, every value of a few days around
// each day on which the clock can change is read with local_time_of(), and
// every reading near each jump found so, and a sample of the others, must
// get the kind, the passes and the transition that those readings show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "generated_rule.h"
#include "reading.h"
#include "reference_calendar.h"
#include "tickdate/timemodel.h"

namespace {

using generated::generated_rule;
using generated::SplitMix;
using tickdate::LocalKind;
using tickdate::TimeValue;

constexpr std::int64_t day_seconds = 86400;

// Days since 1970 of one end of the window in `year`, as the rule defines it.
std::int64_t window_day(std::int64_t year, std::int32_t month, std::int32_t week,
                        std::int32_t day) {
    if (week == 0) {
        return reference::days_from_civil(year, month, 1) + day - 1;
    }
    return reference::nth_sunday(year, month, week) + day;
}

// The values that show one wall-clock second: how many, and the first two.
struct Shown {
    std::int32_t count = 0;
    std::int64_t passes[2] = {0, 0};
};

// The clock over four days of standard time from `first_day`, read second
// by second, and which values show each wall-clock second.
class ClockSpan {
public:
    static constexpr std::int64_t length = 4 * day_seconds;
    // A wall-clock second far below every reading: the value has none.
    static constexpr std::int64_t no_reading = INT64_MIN / 2;

    ClockSpan(const tickdate::Zone& zone, std::int64_t first_day)
        : zone_(zone),
          first_value_(first_day * day_seconds + zone.offset_seconds()),
          first_wall_(first_day * day_seconds - day_seconds),
          walls_(length),
          daylight_(length),
          shown_(length + 2 * day_seconds) {
        for (std::size_t i = 0; i < walls_.size(); ++i) {
            tickdate::BrokenDownTime shown;
            const std::int64_t value = first_value_ + static_cast<std::int64_t>(i);
            walls_[i] = read(value, shown);
            daylight_[i] = tickdate::is_daylight(static_cast<tickdate::DstClass>(shown.tm_isdst));
            const std::int64_t index = walls_[i] - first_wall_;
            if (index >= 0 && index < length + 2 * day_seconds) {
                Shown& by = shown_[static_cast<std::size_t>(index)];
                if (by.count < 2) {
                    by.passes[by.count] = value;
                }
                ++by.count;
            }
        }
    }

    std::int64_t wall_at(std::int64_t value) const {
        tickdate::BrokenDownTime shown;
        return value >= first_value_ && value < first_value_ + length
                   ? walls_[static_cast<std::size_t>(value - first_value_)]
                   : read(value, shown);
    }
    const Shown& shown_by(std::int64_t wall) const {
        return shown_[static_cast<std::size_t>(wall - first_wall_)];
    }
    // The values at which the clock does not simply tick on.
    std::vector<std::int64_t> jumps() const {
        std::vector<std::int64_t> found;
        for (std::size_t i = 1; i < walls_.size(); ++i) {
            if (walls_[i] != walls_[i - 1] + 1) {
                found.push_back(first_value_ + static_cast<std::int64_t>(i));
            }
        }
        return found;
    }
    // The values whose reading and that of the value before lie on two
    // sides of daylight saving.
    std::vector<std::int64_t> side_changes() const {
        std::vector<std::int64_t> found;
        for (std::size_t i = 1; i < walls_.size(); ++i) {
            if (walls_[i] != no_reading && walls_[i - 1] != no_reading &&
                daylight_[i] != daylight_[i - 1]) {
                found.push_back(first_value_ + static_cast<std::int64_t>(i));
            }
        }
        return found;
    }
    std::int64_t first_value() const { return first_value_; }

private:
    std::int64_t read(std::int64_t value, tickdate::BrokenDownTime& shown) const {
        shown = {};
        if (value < INT32_MIN || value > INT32_MAX ||
            !tickdate::local_time_of(zone_, static_cast<TimeValue>(value), shown)) {
            return no_reading;
        }
        return reference::wall_seconds(shown);
    }

    tickdate::Zone zone_;
    std::int64_t first_value_;
    std::int64_t first_wall_;
    std::vector<std::int64_t> walls_;
    std::vector<bool> daylight_;
    std::vector<Shown> shown_;
};

// The reading of wall-clock second `wall`, written with the year that holds
// it and a day of the month that carries from 1 January.
tickdate::BrokenDownTime reading_of_wall(std::int64_t wall) {
    const std::int64_t day = reference::floor_div(wall, day_seconds);
    const reference::CivilDate date = reference::civil_from_days(day);
    const std::int64_t second = wall - day * day_seconds;
    tickdate::BrokenDownTime at =
        reading(1, 1, static_cast<int>(date.year), 0, 0, static_cast<int>(second));
    at.tm_mday = static_cast<std::int32_t>(1 + day - reference::days_from_civil(date.year, 1, 1));
    return at;
}

// The reading of wall-clock second `wall` written in December 2037, with a
// day of the month that carries it into 2038.
tickdate::BrokenDownTime carried_reading_of_wall(std::int64_t wall) {
    const std::int64_t day = reference::floor_div(wall, day_seconds);
    tickdate::BrokenDownTime at = reading(12, 1, 2037, 0, 0, static_cast<int>(wall % day_seconds));
    at.tm_mday = static_cast<std::int32_t>(1 + day - reference::days_from_civil(2037, 12, 1));
    return at;
}

// Checks the lookup of `wall`, written as `at`, whose candidate values lie
// in `span`.
void check_reading(const tickdate::Zone& zone, const ClockSpan& span, std::int64_t wall,
                   const tickdate::BrokenDownTime& at) {
    tickdate::BrokenDownTime placed = at;
    const TimeValue value = tickdate::time_of_local(zone, placed);
    const tickdate::LocalLookup lookup = tickdate::look_up_local(zone, at);
    const Shown& shown = span.shown_by(wall);
    const auto where = [&] {
        const tickdate::ZoneRule& r = zone.rule();
        return testing::Message() << reading_of(at) << " under " << r.minutes_west << " "
                                  << r.start_month << "," << r.start_week << "," << r.start_day
                                  << "," << r.start_time << "," << r.end_month << "," << r.end_week
                                  << "," << r.end_day << "," << r.end_time << "," << r.shift;
    };
    ASSERT_LE(shown.count, 2) << where();
    const std::int64_t* passes = shown.passes;
    ASSERT_EQ(lookup.value, value) << where();
    if (value == -1) {
        ASSERT_EQ(lookup.kind, LocalKind::None) << where();
        return;
    }
    if (shown.count == 2) {
        ASSERT_EQ(lookup.kind, LocalKind::Repeated) << where();
        ASSERT_EQ(lookup.first_pass, passes[0]) << where();
        ASSERT_EQ(lookup.second_pass, passes[1]) << where();
        std::int64_t back = passes[0] + 1;
        while (!(span.wall_at(back) <= wall && wall <= span.wall_at(back - 1))) {
            ++back;
        }
        ASSERT_EQ(lookup.transition, back) << where();
    } else if (shown.count == 1) {
        ASSERT_EQ(lookup.kind, LocalKind::Unique) << where();
        ASSERT_EQ(lookup.first_pass, passes[0]) << where();
        ASSERT_EQ(lookup.second_pass, passes[0]) << where();
        ASSERT_EQ(lookup.transition, passes[0]) << where();
    } else {
        // The clock jumps over the reading between its two candidates, or
        // the reading lies before the clock's first one.
        const std::int64_t standard = wall + zone.offset_seconds();
        const std::int64_t daylight = standard - zone.rule().shift;
        std::int64_t jump = std::min(standard, daylight) + 1;
        while (jump <= std::max(standard, daylight) &&
               !(span.wall_at(jump - 1) < wall && wall < span.wall_at(jump))) {
            ++jump;
        }
        if (jump > std::max(standard, daylight)) {
            ASSERT_EQ(lookup.kind, LocalKind::None) << where();
            ASSERT_EQ(lookup.transition, -1) << where();
        } else {
            ASSERT_EQ(lookup.kind, LocalKind::Skipped) << where();
            ASSERT_EQ(lookup.first_pass, value) << where();
            ASSERT_EQ(lookup.second_pass, value) << where();
            ASSERT_EQ(lookup.transition, jump) << where();
        }
    }
}

void check_reading(const tickdate::Zone& zone, const ClockSpan& span, std::int64_t wall) {
    check_reading(zone, span, wall, reading_of_wall(wall));
}

// The year's changes that fall in a span are the span's changes of side
// whose reading lies in 1970..2037.
void check_changes(const tickdate::Zone& zone, const ClockSpan& span) {
    std::vector<std::int64_t> listed;
    for (std::int32_t year = 1970; year <= 2037; ++year) {
        const tickdate::YearClockChanges changes = tickdate::clock_changes(zone, year);
        for (std::int32_t i = 0; i < changes.count; ++i) {
            const tickdate::ClockChange& change = changes.changes[i];
            if (change.value > span.first_value() &&
                change.value < span.first_value() + ClockSpan::length) {
                listed.push_back(change.value);
            }
            // Each change holds the readings on its two sides.
            tickdate::BrokenDownTime before;
            tickdate::BrokenDownTime after;
            ASSERT_TRUE(tickdate::local_time_of(zone, change.value - 1, before));
            ASSERT_TRUE(tickdate::local_time_of(zone, change.value, after));
            ASSERT_EQ(fields_of(change.before), fields_of(before)) << change.value;
            ASSERT_EQ(fields_of(change.after), fields_of(after)) << change.value;
            ASSERT_EQ(after.tm_year + 1900, year) << change.value;
        }
    }
    std::vector<std::int64_t> expected;
    for (const std::int64_t change : span.side_changes()) {
        tickdate::BrokenDownTime after;
        if (tickdate::local_time_of(zone, static_cast<TimeValue>(change), after) &&
            after.tm_year + 1900 <= 2037) {
            expected.push_back(change);
        }
    }
    ASSERT_EQ(listed, expected) << "span from " << span.first_value();
}

TEST(LookUpLocalProperty, AgreesWithTheClockUnderGeneratedRules) {
    SplitMix random{20031026};
    for (int rule_index = 0; rule_index < 48; ++rule_index) {
        const tickdate::ZoneRule rule = generated_rule(random);
        const tickdate::Zone zone = tickdate::make_zone(rule);
        const std::int64_t year =
            rule_index < 4 ? (rule_index < 2 ? 1970 : 2037) : random.in(1971, 2036);
        const std::int64_t centres[] = {
            window_day(year, rule.start_month, rule.start_week, rule.start_day),
            window_day(year, rule.end_month, rule.end_week, rule.end_day),
            reference::days_from_civil(year, 1, 1) - 1,
        };
        for (const std::int64_t centre : centres) {
            if (centre < 1 || centre > 24835) {
                continue;
            }
            const ClockSpan span(zone, centre - 1);
            const std::vector<std::int64_t> jumps = span.jumps();
            // Readings of the two middle days: their candidates lie in the span.
            const std::int64_t first_wall = centre * day_seconds;
            const auto in_middle = [&](std::int64_t wall) {
                return wall >= first_wall && wall < first_wall + 2 * day_seconds;
            };
            std::vector<std::int64_t> walls;
            for (const std::int64_t jump : jumps) {
                for (const std::int64_t edge : {span.wall_at(jump - 1), span.wall_at(jump)}) {
                    for (std::int64_t near = -2; near <= 2; ++near) {
                        walls.push_back(edge + near);
                        walls.push_back(edge + near + rule.shift);
                        walls.push_back(edge + near - rule.shift);
                    }
                }
            }
            for (int sample = 0; sample < 200; ++sample) {
                walls.push_back(first_wall + random.in(0, 2 * day_seconds - 1));
            }
            for (const std::int64_t wall : walls) {
                if (in_middle(wall)) {
                    check_reading(zone, span, wall);
                    if (testing::Test::HasFatalFailure()) {
                        return;
                    }
                }
            }
            check_changes(zone, span);
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

// Readings of December 2037 whose day carries them into 2038, up to the
// clock's last reading and past it: the lookup follows the clock there too.
// Under rules with changes in January 2038, from its first Sunday to the
// 19th, under daylight saving over the turn of the year, east of UTC
// (where the last values have no reading) and under generated rules.
TEST(LookUpLocalProperty, ReadingsCarriedInto2038FollowTheClock) {
    std::vector<tickdate::Zone> zones;
    for (const char* tz :
         {"EST5EDT", "AES-10AED,10,-1,0,7200,3,-1,0,10800,3600",
          "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", "ABC0DEF,1,1,0,7200,6,1,0,7200,3600",
          "ABC5DEF,10,-1,0,7200,1,2,0,7200,3600", "ABC5DEF,1,0,18,3600,1,0,19,7200,-3600"}) {
        zones.push_back(tickdate::zone_from_tz(tz));
    }
    SplitMix random{20380119};
    for (int i = 0; i < 6; ++i) {
        zones.push_back(tickdate::make_zone(generated_rule(random)));
    }
    const std::int64_t last_day_of_2037 = reference::days_from_civil(2037, 12, 31);
    const std::int64_t last_first_day = reference::days_from_civil(2038, 1, 17);
    for (const tickdate::Zone& zone : zones) {
        const std::int32_t shift = zone.rule().shift;
        for (std::int64_t first_day = last_day_of_2037 - 1; first_day <= last_first_day;
             first_day += 2) {
            // The turn of the year, the clock's end, and the days between
            // where the clock changes.
            const std::int64_t first_value = first_day * day_seconds + zone.offset_seconds();
            tickdate::ClockChange change{};
            const bool changes =
                tickdate::next_clock_change(
                    zone, static_cast<TimeValue>(std::min<std::int64_t>(first_value, INT32_MAX)),
                    change) &&
                change.value < first_value + ClockSpan::length;
            if (first_day != last_day_of_2037 - 1 && first_day != last_first_day && !changes) {
                continue;
            }
            const ClockSpan span(zone, first_day);
            const std::int64_t first_wall = (first_day + 1) * day_seconds;
            std::vector<std::int64_t> walls;
            for (const std::int64_t jump : span.jumps()) {
                for (const std::int64_t edge : {span.wall_at(jump - 1), span.wall_at(jump)}) {
                    for (std::int64_t near = -2; near <= 2; ++near) {
                        walls.insert(walls.end(),
                                     {edge + near, edge + near + shift, edge + near - shift});
                    }
                }
            }
            // The reading of the last value that has one, and those about it;
            // past them, samples up to the shift away, all without a value
            // that shows them.
            const std::int64_t last_value =
                std::min<std::int64_t>(INT32_MAX, std::int64_t{INT32_MAX} + zone.offset_seconds());
            const std::int64_t last_wall = span.wall_at(last_value);
            for (std::int64_t near = -2; near <= 2; ++near) {
                walls.insert(walls.end(), {last_wall + near, last_wall + near + shift,
                                           last_wall + near - shift});
            }
            const std::int64_t sampled =
                last_wall == ClockSpan::no_reading
                    ? 2 * day_seconds
                    : std::min(2 * day_seconds, last_wall + std::abs(shift) + 2 - first_wall);
            for (int sample = 0; sample < 100 && sampled > 0; ++sample) {
                walls.push_back(first_wall + random.in(0, sampled - 1));
            }
            for (const std::int64_t wall : walls) {
                if (wall >= std::max(first_wall, (last_day_of_2037 + 1) * day_seconds) &&
                    wall < first_wall + 2 * day_seconds) {
                    check_reading(zone, span, wall, carried_reading_of_wall(wall));
                    if (testing::Test::HasFatalFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

// The first days that have readings, from 1970-01-01 00:00:00 local
// standard time on, under rules whose daylight saving is in force then or
// starts at once: the clock's first second is no change.
TEST(ClockChanges, FirstDaysOfTheClock) {
    for (const char* tz :
         {"ABC0DEF,10,-1,0,7200,3,-1,0,10800,3600", "ABC-10DEF,10,-1,0,7200,3,-1,0,10800,3600",
          "ABC5DEF,10,-1,0,7200,3,-1,0,10800,-3600", "ABC0DEF,1,0,1,1,3,-1,0,10800,3600",
          "ABC0DEF,1,0,1,0,3,-1,0,10800,3600", "ABC0DEF,10,-1,0,7200,1,0,1,3601,3600"}) {
        const tickdate::Zone zone = tickdate::zone_from_tz(tz);
        const ClockSpan span(zone, 0);
        check_changes(zone, span);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
