// Finds the changes of the clock of a year by reading every second that can
// hold one, for the agreement test of tickdate-rule. Each line of standard
// input is "YEAR TZ-VALUE"; each line of standard output lists that year's
// changes as "value:side_before:side_after" (1 daylight time, 0 standard
// time) separated by spaces, or says
// "unexpected" when the daylight side changed where no second was read.
//
// Within a day, the side can change only on the days on which daylight
// saving starts or ends; those days are read second by second, every other
// day every 600 seconds and at its first and last second, which confirms
// that they do not change inside.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tickdate/dst_window.h"
#include "tickdate/timemodel.h"

namespace {

constexpr std::int64_t seconds_per_day = 86400;
constexpr std::int64_t coarse_step = 600;

std::int64_t days_to_jan1(std::int64_t year) { return 365 * (year - 1970) + (year - 1969) / 4; }

// 0 standard time, 1 daylight time, -1 no reading.
int side_of(const tickdate::Zone& zone, std::int64_t value, std::int32_t& year) {
    tickdate::BrokenDownTime local;
    if (value < INT32_MIN || value > INT32_MAX ||
        !tickdate::local_time_of(zone, static_cast<tickdate::TimeValue>(value), local)) {
        return -1;
    }
    year = local.tm_year + 1900;
    return tickdate::is_daylight(static_cast<tickdate::DstClass>(local.tm_isdst)) ? 1 : 0;
}

bool is_window_day(const tickdate::ZoneRule& rule, std::int64_t day) {
    std::int64_t year = 1970 + day / 366;
    while (days_to_jan1(year + 1) <= day) {
        ++year;
    }
    const auto leap = static_cast<std::int32_t>(year % 4 == 0 ? 1 : 0);
    // 1970-01-01 was a Thursday.
    const auto jan1_weekday = static_cast<std::int32_t>((4 + days_to_jan1(year)) % 7);
    const tickdate::DstWindow window = tickdate::dst_window(rule, leap, jan1_weekday);
    const std::int64_t yday = day - days_to_jan1(year);
    return yday == window.start_yday || yday == window.end_yday;
}

std::string scan(std::int32_t year, const char* tz_value) {
    const tickdate::Zone zone = tickdate::zone_from_tz(tz_value);
    std::string found;
    std::int64_t previous_value = 0;
    int previous_side = -2;  // nothing read yet
    const std::int64_t first_day = std::max<std::int64_t>(days_to_jan1(year) - 1, 0);
    const std::int64_t last_day = days_to_jan1(year + 1);
    for (std::int64_t day = first_day; day <= last_day; ++day) {
        const std::int64_t step = is_window_day(zone.rule(), day) ? 1 : coarse_step;
        for (std::int64_t second = 0; second < seconds_per_day; second += step) {
            const std::int64_t value = day * seconds_per_day + second + zone.offset_seconds();
            std::int32_t value_year = 0;
            const int side = side_of(zone, value, value_year);
            if (previous_side >= 0 && side >= 0 && side != previous_side) {
                if (value != previous_value + 1) {
                    return "unexpected";
                }
                if (value_year == year) {
                    found += (found.empty() ? "" : " ") + std::to_string(value) + ":" +
                             std::to_string(previous_side) + ":" + std::to_string(side);
                }
            }
            previous_value = value;
            previous_side = side;
            if (step != 1 && second + step >= seconds_per_day && second != seconds_per_day - 1) {
                second = seconds_per_day - 1 - step;
            }
        }
    }
    return found;
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::size_t space = line.find(' ');
        const int year = std::atoi(line.substr(0, space).c_str());
        std::cout << scan(year, line.c_str() + space + 1) << '\n';
    }
    return 0;
}
