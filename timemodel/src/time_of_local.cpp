#include "tickdate/timemodel.h"

#include <limits>

#include "wrapping.h"

namespace tickdate {

namespace {

constexpr std::int32_t first_year = 1970;
constexpr std::int32_t last_year = 2037;

// Days from 1970-01-01 to 1 January of `year` (1970..2037), where every
// fourth year from 1972 on is a leap year.
constexpr std::int64_t days_before_year(std::int64_t year) {
    return 365 * (year - first_year) + (year - 1) / 4 - (first_year - 1) / 4;
}

constexpr bool fits_time_value(std::int64_t seconds) {
    return seconds >= std::numeric_limits<TimeValue>::min() &&
           seconds <= std::numeric_limits<TimeValue>::max();
}

std::int32_t floor_div(std::int32_t numerator, std::int32_t denominator) {
    const std::int32_t quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

}  // namespace

TimeValue time_of_local(BrokenDownTime& local) {
    if (local.tm_mon < 0 || local.tm_mon > 11) {
        const std::int32_t years = floor_div(local.tm_mon, 12);
        local.tm_year = wrapping_add(local.tm_year, years);
        local.tm_mon = static_cast<std::int32_t>(local.tm_mon - std::int64_t{12} * years);
    }
    const std::int64_t year = std::int64_t{local.tm_year} + 1900;
    if (year < first_year || year > last_year) {
        return -1;
    }
    const std::int32_t offset = zone_offset_seconds();
    const std::int32_t leap = local.tm_year % 4 == 0 ? 1 : 0;
    const std::int64_t days = days_before_year(year) + days_before_month[local.tm_mon] +
                              (local.tm_mon >= 2 ? leap : 0) + local.tm_mday - 1;
    const std::int64_t standard_sum = days * 86400 + std::int64_t{local.tm_hour} * 3600 +
                                      std::int64_t{local.tm_min} * 60 + local.tm_sec + offset;
    if (!fits_time_value(standard_sum)) {
        return -1;
    }

    const std::int32_t hint = local.tm_isdst;
    const auto sum = static_cast<TimeValue>(standard_sum);
    std::int64_t corrected = sum;
    if (break_down_time(&sum, local, offset, BreakDownMode::Classify) != nullptr) {
        const auto found = static_cast<DstClass>(local.tm_isdst);
        if (found == DstClass::Daylight || (found == DstClass::EndHour && hint != 0)) {
            corrected -= active_zone_rule.shift;
        } else if (found == DstClass::EndHour) {
            local.tm_isdst = static_cast<std::int32_t>(DstClass::Standard);
        }
    }
    return corrected >= 0 && fits_time_value(corrected) ? static_cast<TimeValue>(corrected) : -1;
}

}  // namespace tickdate
