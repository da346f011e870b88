#include <cstdint>
#include <limits>

#include "calendar.h"
#include "tickdate/timemodel_internal.h"
#include "wrapping.h"

namespace tickdate {

namespace {

constexpr bool fits_time_value(std::int64_t seconds) {
    return seconds >= std::numeric_limits<TimeValue>::min() &&
           seconds <= std::numeric_limits<TimeValue>::max();
}

std::int32_t floor_div(std::int32_t numerator, std::int32_t denominator) {
    const std::int32_t quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

// Carries a month outside 0..11 into the year.
void normalise_month(BrokenDownTime& local) {
    if (local.tm_mon < 0 || local.tm_mon > 11) {
        const std::int32_t years = floor_div(local.tm_mon, 12);
        local.tm_year = wrapping_add(local.tm_year, years);
        local.tm_mon = static_cast<std::int32_t>(local.tm_mon - std::int64_t{12} * years);
    }
}

}  // namespace

bool wall_seconds_of(BrokenDownTime local, std::int64_t& wall) noexcept {
    normalise_month(local);
    const std::int64_t year = std::int64_t{local.tm_year} + 1900;
    if (year < first_convertible_year || year > last_convertible_year) {
        return false;
    }
    const std::int32_t leap = local.tm_year % 4 == 0 ? 1 : 0;
    const std::int64_t days =
        days_before_year(year) + month_start_yday(local.tm_mon, leap) + local.tm_mday - 1;
    wall = days * seconds_per_day + std::int64_t{local.tm_hour} * seconds_per_hour +
           std::int64_t{local.tm_min} * seconds_per_minute + local.tm_sec;
    return true;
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
