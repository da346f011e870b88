// Nanoseconds per call of the conversions, the scanners and whole
// arguments, beside the C library's localtime_r and mktime under the
// equivalent POSIX TZ, on one fixed pseudo-random sample of values spread
// over 1970-2037. Ends with the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "driver.h"
#include "format.h"
#include "scan.h"
#include "tickdate/timemodel.h"

namespace {

using tickdate::BrokenDownTime;
using tickdate::TimeValue;

// The built-in zone rule in the C library's own TZ syntax.
constexpr char posix_tz[] = "EST5EDT,M4.1.0/1,M10.5.0/2";
constexpr std::size_t sample_size = 4096;  // a power of two

struct Sample {
    std::vector<TimeValue> values;
    std::vector<BrokenDownTime> readings;
    std::vector<std::tm> c_readings;
    std::vector<std::string> numbers;  // decimal argument texts
    std::vector<std::string> dates;    // "m/d/yyyy"
    std::vector<std::string> times;    // "h:mm:ss"
};

const Sample& sample() {
    static const Sample built = [] {
        Sample s;
        std::mt19937 random(1000000000);
        std::uniform_int_distribution<TimeValue> spread(18000, 2145934799);
        for (std::size_t i = 0; i < sample_size; ++i) {
            const TimeValue value = spread(random);
            const BrokenDownTime local = *tickdate::local_time_of(value);
            BrokenDownTime reading = local;
            reading.tm_isdst = 1;
            std::tm c_reading{};
            c_reading.tm_sec = local.tm_sec;
            c_reading.tm_min = local.tm_min;
            c_reading.tm_hour = local.tm_hour;
            c_reading.tm_mday = local.tm_mday;
            c_reading.tm_mon = local.tm_mon;
            c_reading.tm_year = local.tm_year;
            c_reading.tm_isdst = -1;
            char date[32];
            char time[32];
            std::snprintf(date, sizeof date, "%d/%d/%d", local.tm_mon + 1, local.tm_mday,
                          local.tm_year + 1900);
            std::snprintf(time, sizeof time, "%d:%02d:%02d", local.tm_hour, local.tm_min,
                          local.tm_sec);
            s.values.push_back(value);
            s.readings.push_back(reading);
            s.c_readings.push_back(c_reading);
            s.numbers.push_back(std::to_string(value));
            s.dates.emplace_back(date);
            s.times.emplace_back(time);
        }
        return s;
    }();
    return built;
}

void use_posix_tz() {
    setenv("TZ", posix_tz, 1);
    tzset();
}

void local_time_of(benchmark::State& state) {
    const Sample& s = sample();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tickdate::local_time_of(s.values[i++ % sample_size]));
    }
}

void c_localtime_r(benchmark::State& state) {
    use_posix_tz();
    const Sample& s = sample();
    std::size_t i = 0;
    std::tm result{};
    for (auto _ : state) {
        const std::time_t value = s.values[i++ % sample_size];
        benchmark::DoNotOptimize(localtime_r(&value, &result));
    }
}

void time_of_local(benchmark::State& state) {
    const Sample& s = sample();
    std::size_t i = 0;
    for (auto _ : state) {
        BrokenDownTime reading = s.readings[i++ % sample_size];
        benchmark::DoNotOptimize(tickdate::time_of_local(reading));
    }
}

// The lookup under a zone the caller holds.
void look_up_local(benchmark::State& state) {
    const Sample& s = sample();
    const tickdate::Zone zone;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tickdate::look_up_local(zone, s.readings[i++ % sample_size]));
    }
}

void c_mktime(benchmark::State& state) {
    use_posix_tz();
    const Sample& s = sample();
    std::size_t i = 0;
    for (auto _ : state) {
        std::tm reading = s.c_readings[i++ % sample_size];
        benchmark::DoNotOptimize(std::mktime(&reading));
    }
}

void scan_number(benchmark::State& state) {
    const Sample& s = sample();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tickdate::scan_number(s.numbers[i++ % sample_size].c_str(), 0));
    }
}

void scan_date(benchmark::State& state) {
    const Sample& s = sample();
    std::size_t i = 0;
    BrokenDownTime date{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tickdate::scan_date(s.dates[i++ % sample_size].c_str(), date));
    }
}

// One number argument as the command converts it, formatting included.
void number_argument(benchmark::State& state) {
    const Sample& s = sample();
    std::size_t i = 0;
    BrokenDownTime date{};
    char line[tickdate::result_line_size];
    for (auto _ : state) {
        const char* text = s.numbers[i++ % sample_size].c_str();
        benchmark::DoNotOptimize(tickdate::is_date_argument(text, date));
        benchmark::DoNotOptimize(tickdate::convert_number_argument(text, line));
        benchmark::ClobberMemory();
    }
}

// The same for one date argument with its time argument.
void date_argument(benchmark::State& state) {
    const Sample& s = sample();
    std::size_t i = 0;
    BrokenDownTime date{};
    char line[tickdate::result_line_size];
    for (auto _ : state) {
        const std::size_t at = i++ % sample_size;
        benchmark::DoNotOptimize(tickdate::is_date_argument(s.dates[at].c_str(), date));
        benchmark::DoNotOptimize(tickdate::convert_date_argument(date, s.times[at].c_str(), line));
        benchmark::ClobberMemory();
    }
}

// The whole driver in process, per argument, writing to /dev/null through a
// 4096-byte buffer as the command does.
void driver_arguments(benchmark::State& state, bool dates) {
    const Sample& s = sample();
    std::vector<const char*> argv = {"tickdate"};
    for (std::size_t i = 0; i < sample_size; ++i) {
        if (dates) {
            argv.push_back(s.dates[i].c_str());
            argv.push_back(s.times[i].c_str());
        } else {
            argv.push_back(s.numbers[i].c_str());
        }
    }
    std::FILE* null = std::fopen("/dev/null", "w");
    static char buffer[4096];
    std::setvbuf(null, buffer, _IOFBF, sizeof buffer);
    unsetenv("TZ");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tickdate::run_tickdate(static_cast<int>(argv.size()), argv.data(), null, stderr));
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<benchmark::IterationCount>(sample_size));
    std::fclose(null);
}

void driver_numbers(benchmark::State& state) { driver_arguments(state, false); }
void driver_dates(benchmark::State& state) { driver_arguments(state, true); }

BENCHMARK(local_time_of);
BENCHMARK(c_localtime_r);
BENCHMARK(time_of_local);
BENCHMARK(c_mktime);
BENCHMARK(look_up_local);
BENCHMARK(scan_number);
BENCHMARK(scan_date);
BENCHMARK(number_argument);
BENCHMARK(date_argument);
BENCHMARK(driver_numbers);
BENCHMARK(driver_dates);

// The console report, keeping each benchmark's time per call for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                seconds_per_call[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratio(const char* what, const char* slow, const char* fast) {
        const auto s = seconds_per_call.find(slow);
        const auto f = seconds_per_call.find(fast);
        if (s != seconds_per_call.end() && f != seconds_per_call.end() && f->second > 0) {
            std::printf("%-40s %8.1fx\n", what, s->second / f->second);
        }
    }

private:
    std::map<std::string, double> seconds_per_call;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (C library / tickdate; TZ=%s):\n", posix_tz);
    reporter.print_ratio("localtime_r / local_time_of", "c_localtime_r", "local_time_of");
    reporter.print_ratio("mktime / time_of_local", "c_mktime", "time_of_local");
    benchmark::Shutdown();
    return 0;
}
