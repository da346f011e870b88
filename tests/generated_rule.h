// Zone rules of every window form, generated from a seed: windows within
// a month, across the turn of the year and on one day, times before and
// past the day and times whose sums with the shift wrap, shifts of either
// sign up to a day, offsets east and west.
#ifndef TICKDATE_TESTS_GENERATED_RULE_H
#define TICKDATE_TESTS_GENERATED_RULE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "tickdate/timemodel.h"

namespace generated {

struct SplitMix {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = state += 0x9e3779b97f4a7c15u;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    std::int32_t in(std::int64_t low, std::int64_t high) {
        return static_cast<std::int32_t>(
            low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1)));
    }
    template <std::size_t n>
    std::int32_t one_of(const std::int32_t (&choices)[n]) {
        return choices[next() % n];
    }
};

// A window time: ordinary hours, times before the day or past it, and
// times whose sums with the shift wrap.
inline std::int32_t window_time(SplitMix& random) {
    switch (random.in(0, 5)) {
        case 0:
            return random.in(-90000, 180000);
        case 1:
            return random.in(-3, 3) * 1800;
        case 2:
            return random.one_of({INT32_MIN, INT32_MIN + 5, INT32_MAX, INT32_MAX - 5});
        default:
            return random.in(0, 24) * 3600 + random.one_of({0, 0, 1800, -1800, 1, -1});
    }
}

inline void window_end(SplitMix& random, std::int32_t& month, std::int32_t& week,
                       std::int32_t& day) {
    month = random.in(1, 12);
    week = random.in(-4, 4);
    day = week == 0 ? random.in(1, 31) : random.in(0, 6);
}

inline tickdate::ZoneRule generated_rule(SplitMix& random) {
    tickdate::ZoneRule rule = tickdate::builtin_zone_rule;
    rule.minutes_west = random.one_of({300, -600, -60, 0, 720, -840}) + random.in(-1, 1) * 30;
    window_end(random, rule.start_month, rule.start_week, rule.start_day);
    window_end(random, rule.end_month, rule.end_week, rule.end_day);
    switch (random.in(0, 4)) {
        case 0:  // start and end on one day or on days next to each other
            rule.end_month = rule.start_month;
            rule.end_week = rule.start_week;
            rule.end_day = rule.start_day + (rule.start_week == 0 ? random.in(0, 1) : 0);
            if (rule.start_week != 0) {
                rule.end_day = std::min(6, rule.start_day + random.in(0, 1));
            }
            break;
        case 1:  // southern: the window spans the turn of the year
            rule.start_month = random.in(9, 12);
            rule.end_month = random.in(1, 4);
            break;
        default:
            break;
    }
    rule.start_time = window_time(random);
    rule.end_time = window_time(random);
    rule.shift = random.one_of({3600, 3600, 1800, -3600, -1800, 86399, -86399, 7200, 0}) +
                 random.in(0, 3) * random.in(-900, 900);
    rule.shift = std::clamp(rule.shift, -86399, 86399);
    return rule;
}

}  // namespace generated

#endif  // TICKDATE_TESTS_GENERATED_RULE_H
