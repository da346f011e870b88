// Rules and samples shared by the tests of the explicit API: each rule's
// conversions over a deterministic sample of time values and readings.
#ifndef TICKDATE_TESTS_EXPLICIT_SAMPLE_H
#define TICKDATE_TESTS_EXPLICIT_SAMPLE_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "tickdate/timemodel.h"
#include "zone_fixture.h"

namespace explicit_sample {

// Eight rules that differ in offset, daylight saving, window form and shift.
inline constexpr const char* rules[] = {
    nullptr,
    "AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600",
    "EST5",
    "CET-1",
    "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600",
    "ABC3:30DEF,3,2,0,7200,11,1,0,7200,1800",
    "NPT-5:45NDT,1,0,15,0,12,0,15,3600,5400",
    "XYZ25QRS,4,4,6,-3600,10,-4,3,90000,-600",
};

using testing_zone::same_bytes;

// One value's trip: its local reading, and that reading converted back
// with the hint 1, the record as the conversion leaves it.
struct Trip {
    bool converted = false;
    tickdate::BrokenDownTime local;
    tickdate::TimeValue back = 0;
    tickdate::BrokenDownTime rewritten;

    bool operator==(const Trip& other) const {
        return converted == other.converted && same_bytes(local, other.local) &&
               back == other.back && same_bytes(rewritten, other.rewritten);
    }
};

// Spread over the whole 32-bit range, negative values included.
inline tickdate::TimeValue sample_value(std::uint32_t i) {
    return static_cast<tickdate::TimeValue>(i * 2654435761u);
}

// Readings with fields inside and outside their ranges.
inline tickdate::BrokenDownTime sample_reading(std::uint32_t i) {
    tickdate::BrokenDownTime t;
    t.tm_sec = static_cast<std::int32_t>(i % 131) - 30;
    t.tm_min = static_cast<std::int32_t>(i / 7 % 97) - 20;
    t.tm_hour = static_cast<std::int32_t>(i / 11 % 31) - 3;
    t.tm_mday = static_cast<std::int32_t>(i / 13 % 40) - 4;
    t.tm_mon = static_cast<std::int32_t>(i / 17 % 30) - 9;
    t.tm_year = static_cast<std::int32_t>(i / 19 % 72) + 68;
    t.tm_isdst = static_cast<std::int32_t>(i % 3);
    return t;
}

inline Trip trip(const tickdate::Zone& zone, tickdate::TimeValue value) {
    Trip result;
    result.converted = tickdate::local_time_of(zone, value, result.local);
    result.rewritten = result.local;
    result.rewritten.tm_isdst = 1;
    result.back = tickdate::time_of_local(zone, result.rewritten);
    return result;
}

inline std::vector<Trip> trips(const tickdate::Zone& zone, std::uint32_t count) {
    std::vector<Trip> result;
    result.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        result.push_back(trip(zone, sample_value(i)));
    }
    return result;
}

}  // namespace explicit_sample

#endif  // TICKDATE_TESTS_EXPLICIT_SAMPLE_H
