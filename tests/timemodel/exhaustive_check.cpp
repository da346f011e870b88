// Checks every convertible time value under the built-in zone rule against
// an independent computation: each of the unsigned numbers 18000 to
// 2147501647 must convert to exactly the record that the reference calendar
// gives (date, clock, weekday, day of the year and daylight class, with the
// transitions of each year taken from the reference calendar's Sundays), and
// each reading up to the last second of 2037 must convert back to its value
// (the second pass through the repeated hour with the hint 0), while
// readings in 2038 give -1. It fails unless it checked every value it was
// asked to.
//
// Usage: exhaustive_check [--every N] [threads]
//   --every N   check one block of 65536 consecutive values in every N (for
//               slow, instrumented builds); default: every value
//   threads     at least 1; default: all cores
#include <algorithm>
#include <atomic>
#include <cerrno>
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
#include "sunday_rule.h"
#include "tickdate/break_down.h"
#include "tickdate/timemodel.h"

namespace {

using tickdate::BreakDownMode;
using tickdate::BrokenDownTime;
using tickdate::TimeValue;

constexpr std::uint32_t first_value = 18000;
constexpr std::uint32_t last_value = 2147501647;
constexpr std::uint32_t last_value_of_2037 = 2145934799;
constexpr std::uint32_t block_size = 1u << 16;

struct Failures {
    std::mutex lock;
    std::uint64_t count = 0;

    void report(std::uint32_t value, const char* what, const BrokenDownTime& t) {
        const std::lock_guard<std::mutex> guard(lock);
        if (++count <= 20) {
            std::printf("FAIL %" PRIu32 ": %s (%d/%d/%d %d:%02d:%02d wday %d yday %d isdst %d)\n",
                        value, what, t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min,
                        t.tm_sec, t.tm_wday, t.tm_yday, t.tm_isdst);
        }
    }
};

// The reference record of the values of one chunk, in ascending order: the
// calendar of a day and the transitions of a year are worked out once each.
class Reference {
public:
    BrokenDownTime record_of(std::int64_t standard) {
        const std::int64_t day = reference::floor_div(standard, 86400);
        if (day != standard_day_) {
            standard_day_ = day;
            const std::int64_t year = reference::civil_from_days(day).year;
            if (year != year_) {
                year_ = year;
                transitions_ = transitions(builtin_rule, year);
            }
        }
        const Transitions& t = transitions_;
        const bool daylight = standard >= t.start && standard < t.end;
        const bool start_hour = daylight && standard < t.start + builtin_rule.shift;
        const std::int64_t shown = standard + (daylight ? builtin_rule.shift : 0);
        const std::int64_t shown_day = reference::floor_div(shown, 86400);
        if (shown_day != shown_day_) {
            shown_day_ = shown_day;
            const reference::CivilDate date = reference::civil_from_days(shown_day);
            date_record_ = BrokenDownTime{};
            date_record_.tm_mday = date.day;
            date_record_.tm_mon = date.month - 1;
            date_record_.tm_year = static_cast<std::int32_t>(date.year - 1900);
            date_record_.tm_wday = reference::weekday(shown_day);
            date_record_.tm_yday =
                static_cast<std::int32_t>(shown_day - reference::days_from_civil(date.year, 1, 1));
        }
        BrokenDownTime record = date_record_;
        const auto second = static_cast<std::int32_t>(shown - shown_day * 86400);
        record.tm_sec = second % 60;
        record.tm_min = second / 60 % 60;
        record.tm_hour = second / 3600;
        record.tm_isdst = static_cast<std::int32_t>(start_hour ? tickdate::DstClass::StartHour
                                                    : daylight ? tickdate::DstClass::Daylight
                                                               : tickdate::DstClass::Standard);
        return record;
    }

private:
    std::int64_t standard_day_ = -1;
    std::int64_t year_ = -1;
    Transitions transitions_{};
    std::int64_t shown_day_ = -1;
    BrokenDownTime date_record_{};
};

bool same_record(const BrokenDownTime& a, const BrokenDownTime& b) {
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour &&
           a.tm_mday == b.tm_mday && a.tm_mon == b.tm_mon && a.tm_year == b.tm_year &&
           a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday && a.tm_isdst == b.tm_isdst;
}

void check_round_trip(std::uint32_t value, const BrokenDownTime& shown, Failures& failures) {
    if (value > last_value_of_2037) {
        BrokenDownTime reading = shown;
        if (tickdate::time_of_local(reading) != -1) {
            failures.report(value, "a reading in 2038 converts back", shown);
        }
    } else if (!converts_back(static_cast<TimeValue>(value), shown, builtin_rule.shift)) {
        failures.report(value, "does not convert back", shown);
    }
}

// Returns how many values it checked.
std::uint64_t check_chunk(std::uint32_t first, std::uint32_t last, Failures& failures) {
    Reference expected;
    std::uint64_t checked = 0;
    for (std::uint32_t value = first;; ++value) {
        const auto time_value = static_cast<TimeValue>(value);
        BrokenDownTime t{};
        const std::int64_t standard = std::int64_t{value} - builtin_rule.offset;
        if (tickdate::break_down_time(tickdate::active_zone(), &time_value, t,
                                      BreakDownMode::Display) == nullptr) {
            failures.report(value, "does not convert", t);
        } else if (!same_record(t, expected.record_of(standard))) {
            failures.report(value, "differs from the reference calendar", t);
        } else {
            check_round_trip(value, t, failures);
        }
        ++checked;
        if (value == last) {
            return checked;
        }
    }
}

// A whole decimal number from `minimum` on, or 0.
std::uint64_t parse_count(const char* text, std::uint64_t minimum) {
    if (text[0] < '0' || text[0] > '9') {
        return 0;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= minimum && value <= 1u << 20 ? value : 0;
}

[[noreturn]] void usage() {
    std::fputs("usage: exhaustive_check [--every N] [threads]  (N and threads at least 1)\n",
               stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t every = 1;
    int next_argument = 1;
    if (argc > 1 && std::strcmp(argv[1], "--every") == 0) {
        if (argc < 3 || (every = parse_count(argv[2], 1)) == 0) {
            usage();
        }
        next_argument = 3;
    }
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    if (argc > next_argument) {
        threads = static_cast<unsigned>(parse_count(argv[next_argument], 1));
        if (threads == 0 || argc > next_argument + 1) {
            usage();
        }
    }

    const std::uint64_t stride = every * block_size;
    std::uint64_t asked = 0;
    for (std::uint64_t first = first_value; first <= last_value; first += stride) {
        asked += std::min<std::uint64_t>(block_size, std::uint64_t{last_value} - first + 1);
    }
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
                checked += check_chunk(static_cast<std::uint32_t>(first),
                                       static_cast<std::uint32_t>(last), failures);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::printf("checked %" PRIu64 " of the %" PRIu64 " values asked for (%" PRIu64
                " in the range) on %u threads: %" PRIu64 " failures\n",
                checked.load(), asked, std::uint64_t{last_value} - first_value + 1, threads,
                failures.count);
    if (checked.load() != asked) {
        std::puts("FAIL: not every value asked for was checked");
        return 1;
    }
    return failures.count == 0 ? 0 : 1;
}
