// Converts one value each way under the built-in zone rule and names the
// library version it was built against.
#include <cstdio>

#include <tickdate/timemodel.h>

int main() {
    const tickdate::BrokenDownTime* local = tickdate::local_time_of(1000000000);
    if (local == nullptr) {
        return 1;
    }
    tickdate::BrokenDownTime reading = *local;
    reading.tm_isdst = 1;
    std::printf("%d/%d/%d %d:%02d:%02d %d %s\n", local->tm_mon + 1, local->tm_mday,
                local->tm_year + 1900, local->tm_hour, local->tm_min, local->tm_sec,
                tickdate::time_of_local(reading), TICKDATE_VERSION_STRING);
    return 0;
}
