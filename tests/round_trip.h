// The round trip between the two conversions, as every test of it states it.
#ifndef TICKDATE_TESTS_ROUND_TRIP_H
#define TICKDATE_TESTS_ROUND_TRIP_H

#include <cstdint>

#include "tickdate/break_down.h"
#include "tickdate/timemodel.h"

// Whether `shown`, the wall-clock reading of `value`, converts back to
// `value`: with the hint 1, or, for the second pass through the repeated hour
// alone, with the hint 0, the hint 1 then naming the first pass one `shift`
// (the rule's) earlier.
inline bool converts_back(tickdate::TimeValue value, const tickdate::BrokenDownTime& shown,
                          std::int64_t shift) {
    tickdate::BrokenDownTime reading = shown;
    reading.tm_isdst = 1;
    const tickdate::TimeValue first_pass = tickdate::time_of_local(reading);
    if (first_pass == value) {
        return true;
    }
    reading = shown;
    reading.tm_isdst = 0;
    return shown.tm_isdst == 0 && std::int64_t{first_pass} == std::int64_t{value} - shift &&
           tickdate::time_of_local(reading) == value;
}

#endif  // TICKDATE_TESTS_ROUND_TRIP_H
