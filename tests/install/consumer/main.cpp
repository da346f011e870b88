// Converts under two zone rules at once, one on each of two threads. The
// zones are plain values and each conversion writes only its own record,
// so nothing is shared but the read-only zones.
#include <cstdio>
#include <thread>

#include <tickdate/timemodel.h>

namespace {

// One value as its local reading, and that reading back as a time value.
void convert(const tickdate::Zone& zone, tickdate::TimeValue value, char (&line)[64]) {
    tickdate::BrokenDownTime local;
    if (!tickdate::local_time_of(zone, value, local)) {
        std::snprintf(line, sizeof line, "%d has no local time", value);
        return;
    }
    tickdate::BrokenDownTime reading = local;
    reading.tm_isdst = 1;
    std::snprintf(line, sizeof line, "%d/%d/%d %d:%02d:%02d %d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  tickdate::time_of_local(zone, reading));
}

}  // namespace

int main() {
    const tickdate::Zone built_in;  // EST5EDT,4,1,0,3600,10,-1,0,7200,3600
    // Australia/Sydney since 2008.
    const tickdate::Zone sydney = tickdate::zone_from_tz("AES-10ADT,10,1,0,7200,4,1,0,10800,3600");

    char west[64];
    char east[64];
    std::thread other([&sydney, &east] { convert(sydney, 1000000000, east); });
    convert(built_in, 1000000000, west);
    other.join();
    std::printf("%s\n%s\n", west, east);

    // 1:30 on 26 October 2003 happens twice under the built-in rule.
    const tickdate::LocalLookup lookup = tickdate::look_up_local(
        built_in, {.tm_min = 30, .tm_hour = 1, .tm_mday = 26, .tm_mon = 9, .tm_year = 103});
    if (lookup.kind == tickdate::LocalKind::Repeated) {
        std::printf("repeated: %d then %d\n", lookup.first_pass, lookup.second_pass);
    }
    return 0;
}
