#include <cstdint>
#include <limits>

#include "tickdate/break_down.h"
#include "tickdate/calendar.h"
#include "tickdate/dst_window.h"
#include "tickdate/wrapping.h"

namespace tickdate {

namespace {

constexpr bool fits_time_value(std::int64_t seconds) {
    return seconds >= std::numeric_limits<TimeValue>::min() &&
           seconds <= std::numeric_limits<TimeValue>::max();
}

}  // namespace

bool wall_seconds_of(BrokenDownTime local, std::int64_t& wall) noexcept {
    return wall_seconds_of_reading(local, wall);
}

namespace {

// The time value of the reading taken as standard time; false when its year
// lies outside 1970..2037 or the value outside 32 bits.
bool standard_time_of_reading(const BrokenDownTime& local, std::int32_t offset, TimeValue& sum) {
    std::int64_t wall = 0;
    if (!wall_seconds_of(local, wall) || !fits_time_value(wall + offset)) {
        return false;
    }
    sum = static_cast<TimeValue>(wall + offset);
    return true;
}

// Places the reading relative to daylight saving, rewriting `local`, and
// takes the shift off `sum` where the reading is daylight time.
TimeValue corrected_for_daylight_saving(const Zone& zone, TimeValue sum, BrokenDownTime& local) {
    const std::int32_t hint = local.tm_isdst;
    std::int64_t corrected = sum;
    if (break_down_time(zone, &sum, local, BreakDownMode::Classify) != nullptr) {
        const auto found = static_cast<DstClass>(local.tm_isdst);
        if (found == DstClass::Daylight || (found == DstClass::EndHour && hint != 0)) {
            corrected -= zone.rule().shift;
        } else if (found == DstClass::EndHour) {
            local.tm_isdst = static_cast<std::int32_t>(DstClass::Standard);
        }
    }
    return corrected >= 0 && fits_time_value(corrected) ? static_cast<TimeValue>(corrected) : -1;
}

}  // namespace

TimeValue time_of_local(const Zone& zone, BrokenDownTime& local) noexcept {
    normalise_month(local);
    TimeValue sum = 0;
    if (!standard_time_of_reading(local, zone.offset_seconds(), sum)) {
        return -1;
    }
    return corrected_for_daylight_saving(zone, sum, local);
}

}  // namespace tickdate
