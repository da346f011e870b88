// Checks every convertible time value under the built-in zone rule: each of
// the unsigned numbers 18000 to 2147501647 converts with its fields in
// range; the wall clock advances by exactly one second from each value to
// the next, except where daylight saving starts (one hour forward) or ends
// (one hour back); and each reading up to the last second of 2037 converts
// back to its value (the second pass through the repeated hour with the hint
// 0), while readings in 2038 give -1.
//
// Usage: exhaustive_check [--every N] [threads]
//   --every N   check one block of 65536 consecutive values in every N (for
//               slow, instrumented builds); default: every value
//   threads     default: all cores
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "reference_calendar.h"
#include "round_trip.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_internal.h"

namespace {

using tickdate::BreakDownMode;
using tickdate::BrokenDownTime;
using tickdate::TimeValue;

constexpr std::uint32_t first_value = 18000;
constexpr std::uint32_t last_value = 2147501647;
constexpr std::uint32_t last_value_of_2037 = 2145934799;
constexpr std::uint32_t block_size = 1u << 16;

// Every field in its range, and the weekday and day of the year those of the date.
bool fields_in_range(const BrokenDownTime& t) {
    if (t.tm_mon < 0 || t.tm_mon > 11) {
        return false;
    }
    const bool leap = t.tm_year % 4 == 0;
    const int month_length = tickdate::days_before_month[t.tm_mon + 1] -
                             tickdate::days_before_month[t.tm_mon] + (leap && t.tm_mon == 1);
    const int yday =
        tickdate::days_before_month[t.tm_mon] + (leap && t.tm_mon >= 2) + t.tm_mday - 1;
    const std::int64_t days = reference::wall_seconds(t) / 86400;
    return t.tm_yday == yday && t.tm_wday == (days + 4) % 7 && t.tm_sec >= 0 && t.tm_sec <= 59 &&
           t.tm_min >= 0 && t.tm_min <= 59 && t.tm_hour >= 0 && t.tm_hour <= 23 && t.tm_mon >= 0 &&
           t.tm_mon <= 11 && t.tm_mday >= 1 && t.tm_mday <= month_length && t.tm_year >= 70 &&
           t.tm_year <= 138 && t.tm_wday >= 0 && t.tm_wday <= 6 && t.tm_yday >= 0 &&
           t.tm_yday <= 365 && t.tm_isdst >= 0 && t.tm_isdst <= 2;
}

struct Failures {
    std::mutex lock;
    std::uint64_t count = 0;

    void report(std::uint32_t value, const char* what, const BrokenDownTime& t) {
        const std::lock_guard<std::mutex> guard(lock);
        if (++count <= 20) {
            std::printf("FAIL %" PRIu32 ": %s (%d/%d/%d %d:%02d:%02d isdst %d)\n", value, what,
                        t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                        t.tm_isdst);
        }
    }
};

bool convert(std::uint32_t value, BrokenDownTime& t) {
    const auto time_value = static_cast<TimeValue>(value);
    return tickdate::break_down_time(&time_value, t, tickdate::zone_offset_seconds(),
                                     BreakDownMode::Display) != nullptr;
}

void check_round_trip(std::uint32_t value, const BrokenDownTime& shown, Failures& failures) {
    if (value > last_value_of_2037) {
        BrokenDownTime reading = shown;
        if (tickdate::time_of_local(reading) != -1) {
            failures.report(value, "a reading in 2038 converts back", shown);
        }
    } else if (!converts_back(static_cast<TimeValue>(value), shown)) {
        failures.report(value, "does not convert back", shown);
    }
}

void check_chunk(std::uint32_t first, std::uint32_t last, Failures& failures) {
    BrokenDownTime previous{};
    bool have_previous = first > first_value && convert(first - 1, previous);
    std::int64_t previous_wall = have_previous ? reference::wall_seconds(previous) : 0;
    for (std::uint32_t value = first;; ++value) {
        BrokenDownTime t{};
        if (!convert(value, t)) {
            failures.report(value, "does not convert", t);
        } else if (!fields_in_range(t)) {
            failures.report(value, "fields out of range", t);
        } else {
            const std::int64_t wall = reference::wall_seconds(t);
            if (have_previous) {
                const std::int64_t step = wall - previous_wall;
                const bool starts = previous.tm_isdst == 0 && t.tm_isdst == 1;
                const bool ends = previous.tm_isdst == 2 && t.tm_isdst == 0;
                if (step != (starts ? 3601 : ends ? -3599 : 1)) {
                    failures.report(value, "wall clock does not advance by one second", t);
                }
            }
            check_round_trip(value, t, failures);
            previous = t;
            previous_wall = wall;
            have_previous = true;
        }
        if (value == last) {
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t every = 1;
    int next_argument = 1;
    if (argc > 2 && std::strcmp(argv[1], "--every") == 0) {
        every = std::max(1ull, std::strtoull(argv[2], nullptr, 10));
        next_argument = 3;
    }
    const unsigned threads = argc > next_argument
                                 ? static_cast<unsigned>(std::atoi(argv[next_argument]))
                                 : std::max(1u, std::thread::hardware_concurrency());
    const std::uint64_t stride = every * block_size;
    std::atomic<std::uint64_t> next_block{first_value};
    std::atomic<std::uint64_t> checked{0};
    Failures failures;
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            for (;;) {
                const std::uint64_t first = next_block.fetch_add(stride);
                if (first > last_value) {
                    return;
                }
                const std::uint64_t last =
                    std::min<std::uint64_t>(first + block_size - 1, last_value);
                checked += last - first + 1;
                check_chunk(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last),
                            failures);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::printf("checked %" PRIu64 " of %" PRIu64 " values on %u threads: %" PRIu64 " failures\n",
                checked.load(), std::uint64_t{last_value} - first_value + 1, threads,
                failures.count);
    return failures.count == 0 ? 0 : 1;
}
