// The local readings of time values under one TZ value, for the check of the
// common rules against the host's zone database. The TZ value is the one
// argument; standard input holds decimal time values separated by white
// space, and each gives one output line "month/day/year h:mm:ss D" (D is 1
// in daylight time, 0 in standard time), or "none" when it has no local
// time.
#include <cstdint>
#include <cstdio>

#include "tickdate/timemodel.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zone_readings TZ-VALUE <VALUES\n", stderr);
        return 2;
    }
    const tickdate::Zone zone = tickdate::zone_from_tz(argv[1]);
    long long value = 0;
    while (std::scanf("%lld", &value) == 1) {
        tickdate::BrokenDownTime local;
        if (value < 0 || value > INT32_MAX ||
            !tickdate::local_time_of(zone, static_cast<tickdate::TimeValue>(value), local)) {
            std::puts("none");
            continue;
        }
        const bool daylight =
            tickdate::is_daylight(static_cast<tickdate::DstClass>(local.tm_isdst));
        std::printf("%d/%d/%d %d:%02d:%02d %d\n", local.tm_mon + 1, local.tm_mday,
                    local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                    daylight ? 1 : 0);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
