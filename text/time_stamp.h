// Moments finer than a second, as the values of --unit and the fractions
// of ISO 8601 times hold them: the second that holds the moment and the
// nanoseconds after that second's start, so that -1.25 s is second -2 and
// 750000000 nanoseconds.
#ifndef TICKDATE_TEXT_TIME_STAMP_H
#define TICKDATE_TEXT_TIME_STAMP_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

// The unit of the time values that a text holds.
enum class TimeUnit : std::int32_t {
    Seconds,
    Milliseconds,
    Microseconds,
    Nanoseconds,
};

struct TimeStamp {
    TimeValue seconds;
    std::uint32_t nanoseconds;  // 0 to 999999999
};

inline constexpr std::int64_t nanoseconds_per_second = 1000000000;

// The digits of a second's fraction that `unit` shows: 0, 3, 6 or 9.
constexpr int fraction_digits(TimeUnit unit) {
    switch (unit) {
        case TimeUnit::Milliseconds:
            return 3;
        case TimeUnit::Microseconds:
            return 6;
        case TimeUnit::Nanoseconds:
            return 9;
        case TimeUnit::Seconds:
            break;
    }
    return 0;
}

// How many of `unit` make a second, a thousand for each three digits of
// its fraction: 1, 1000, 1000000 or 1000000000.
constexpr std::int64_t units_per_second(TimeUnit unit) {
    std::int64_t units = 1;
    for (int digits = fraction_digits(unit); digits >= 3; digits -= 3) {
        units *= 1000;
    }
    return units;
}

static_assert(units_per_second(TimeUnit::Nanoseconds) == nanoseconds_per_second);

}  // namespace tickdate

#endif  // TICKDATE_TEXT_TIME_STAMP_H
