// Zone rules in a form the reference calendar can apply: each window end is
// a week-th (or week-th last) Sunday at a second of the day. The tests and
// the exhaustive check take the expected transitions of each year from here,
// not from the time model.
#ifndef TICKDATE_TESTS_SUNDAY_RULE_H
#define TICKDATE_TESTS_SUNDAY_RULE_H

#include <cstdint>
#include <ostream>

#include "reference_calendar.h"
#include "zone_fixture.h"

struct SundayRule {
    const char* tz;  // null: the built-in rule
    std::int64_t offset;
    int start_month, start_week;
    std::int64_t start_time;
    int end_month, end_week;
    std::int64_t end_time;
    std::int64_t shift;
};

inline std::ostream& operator<<(std::ostream& out, const SundayRule& rule) {
    return out << "TZ=" << testing_zone::label(rule.tz);
}

inline constexpr SundayRule builtin_rule{nullptr, 18000, 4, 1, 3600, 10, -1, 7200, 3600};
inline constexpr SundayRule southern_rule{
    testing_zone::southern, -36000, 10, -1, 7200, 3, -1, 10800, 3600};
inline constexpr SundayRule half_hour_rule{
    "ABC3:30DEF,3,2,0,7200,11,1,0,7200,1800", 12600, 3, 2, 7200, 11, 1, 7200, 1800};

// The local standard seconds (since 1970-01-01 00:00:00) at which daylight
// saving starts and ends in a year.
struct Transitions {
    std::int64_t start;
    std::int64_t end;
};

inline Transitions transitions(const SundayRule& rule, std::int64_t year) {
    return {
        reference::nth_sunday(year, rule.start_month, rule.start_week) * 86400 + rule.start_time,
        reference::nth_sunday(year, rule.end_month, rule.end_week) * 86400 + rule.end_time -
            rule.shift};
}

#endif  // TICKDATE_TESTS_SUNDAY_RULE_H
