// Nanoseconds per call of the conversions, the scanners and whole
// arguments, beside the C library's localtime_r and mktime under the
// equivalent POSIX TZ, on one fixed pseudo-random sample of values spread
// over 1970-2037. Ends with the ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "driver.h"
#include "format.h"
#include "item.h"
#include "scan.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_c.h"

namespace {

using tickdate::BrokenDownTime;
using tickdate::TimeValue;

// The built-in zone rule in the C library's own TZ syntax.
constexpr char posix_tz[] = "EST5EDT,M4.1.0/1,M10.5.0/2";
// `i++ % sample_size` runs inside the timed loops, and a power of two lets the compiler turn it
// into a bit mask instead of a division. The value also decides which path driver_numbers takes
// through the driver, see driver_arguments().
constexpr std::size_t sample_size = 4096;  // a power of two

// Parallel arrays: index i stands for the same instant in each of them, so a date text and a time
// text are a valid pair only when taken at one index.
struct Sample {
    std::vector<TimeValue> values;
    std::vector<BrokenDownTime> readings;
    std::vector<std::tm> c_readings;
    std::vector<std::string> numbers;  // decimal argument texts
    std::vector<std::string> dates;    // "m/d/yyyy"
    std::vector<std::string> times;    // "h:mm:ss"
};

// Built once, on the first call, and shared read-only afterwards. The benchmarks call it before
// their timed loop, so the cost of building it is not measured. The fixed seed gives the same
// values on each run with the same standard library.
const Sample& sample() {
    static const Sample built = [] {
        Sample s;
        std::mt19937 random(1000000000);
        // Both ends are inclusive. In standard time, five hours behind UTC, 18000 is 1970-01-01
        // 00:00:00 and 2145934799 is 2037-12-31 23:59:59, so the local years stay within 1970-2037
        // and the values fit in 32 bits.
        std::uniform_int_distribution<TimeValue> spread(18000, 2145934799);
        for (std::size_t i = 0; i < sample_size; ++i) {
            const TimeValue value = spread(random);
            // Dereferenced without a test: the range above must hold only values that have a local
            // time.
            const BrokenDownTime local = *tickdate::local_time_of(value);
            BrokenDownTime reading = local;
            // Each reading carries 1 here, winter ones included, in place of the flag the
            // conversion gave.
            reading.tm_isdst = 1;
            std::tm c_reading{};
            c_reading.tm_sec = local.tm_sec;
            c_reading.tm_min = local.tm_min;
            c_reading.tm_hour = local.tm_hour;
            c_reading.tm_mday = local.tm_mday;
            c_reading.tm_mon = local.tm_mon;
            c_reading.tm_year = local.tm_year;
            // A negative flag leaves it to mktime() to find out whether daylight time applies. The
            // weekday and day of the year stay zero, since mktime() ignores them on input.
            c_reading.tm_isdst = -1;
            char date[32];
            char time[32];
            // tm_mon counts from 0 and tm_year from 1900: month 6, day 4, year 99 gives
            // "7/4/1999".
            std::snprintf(date, sizeof date, "%d/%d/%d", local.tm_mon + 1, local.tm_mday,
                          local.tm_year + 1900);
            // The hour is not padded but minutes and seconds are: 9, 5, 7 gives "9:05:07".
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

// Changes the zone of the whole process and leaves it so. The C library benchmarks each call it
// first, because a driver benchmark that ran earlier has removed TZ. The explicit tzset() is
// needed because localtime_r(), unlike localtime(), is not required to look at TZ itself.
void use_posix_tz() {
    setenv("TZ", posix_tz, 1);
    tzset();
}

// Shares its name with the function it measures, so the call below has to be qualified;
// unqualified, it would name this benchmark.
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
        // localtime_r() takes a pointer to time_t, so the sample's value is first converted into a
        // local of that type.
        const std::time_t value = s.values[i++ % sample_size];
        benchmark::DoNotOptimize(localtime_r(&value, &result));
    }
}

void time_of_local(benchmark::State& state) {
    const Sample& s = sample();
    std::size_t i = 0;
    for (auto _ : state) {
        // Converts a copy, as c_mktime() does, so both sides of their ratio include the cost of
        // copying a reading.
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
        // mktime() normalizes its argument and sets its flag, weekday and day of the year, so it
        // needs a copy; the shared sample keeps its -1 for the next pass.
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
    BrokenDownTime local{};
    char line[tickdate::result_line_size];
    // Fetched once before the loop, as the driver does for a whole run, so its cost is not part of
    // the time per argument.
    const tickdate::Zone& zone = tickdate::active_zone();
    for (auto _ : state) {
        const char* text = s.numbers[i++ % sample_size].c_str();
        benchmark::DoNotOptimize(tickdate::classify_item(text, nullptr, date));
        benchmark::DoNotOptimize(tickdate::convert_number(zone, nullptr, text, line, local));
        benchmark::ClobberMemory();
    }
}

// The same for one date argument with its time argument.
void date_argument(benchmark::State& state) {
    const Sample& s = sample();
    std::size_t i = 0;
    BrokenDownTime date{};
    char line[tickdate::result_line_size];
    const tickdate::Zone& zone = tickdate::active_zone();
    for (auto _ : state) {
        // Taken once, so that the date and the time come from the same instant; advancing i for
        // each text would pair a date with another value's time.
        const std::size_t at = i++ % sample_size;
        const char* time_text = s.times[at].c_str();
        // Has to come before the conversion: it fills `date`, which convert_date() then reads.
        benchmark::DoNotOptimize(tickdate::classify_item(s.dates[at].c_str(), time_text, date));
        benchmark::DoNotOptimize(tickdate::convert_date(zone, nullptr, date, time_text, line));
        // Makes the compiler assume that memory is read here, so the text written to `line` counts
        // as used.
        benchmark::ClobberMemory();
    }
}

// The whole driver in process, per argument, writing to /dev/null through a
// 4096-byte buffer in whole blocks, as the command does.
void driver_arguments(benchmark::State& state, bool dates) {
    const Sample& s = sample();
    // The first entry stands for the program name, which the driver skips. The numbers then make
    // 4096 arguments and the dates 8192. Both reach the driver's many_arguments limit of 4096, so
    // each run fills and uses the batch tables; with a smaller sample_size the numbers would be
    // converted without them.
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
    // Static, so it outlives the stream that uses it. Both driver benchmarks share it, which works
    // because each closes its stream before it returns. setvbuf() has to come before the first
    // output to the stream.
    static char buffer[4096];
    std::setvbuf(null, buffer, _IOFBF, sizeof buffer);
    // The C library benchmarks leave TZ set for the process. It is removed before the loop because
    // run_tickdate() loads the zone rule anew on each call.
    unsetenv("TZ");
    for (auto _ : state) {
        // One iteration is a complete run: loading the zone rule, filling the tables, converting
        // the arguments and flushing the output, so no results carry over into the next iteration.
        benchmark::DoNotOptimize(tickdate::run_tickdate(static_cast<int>(argv.size()), argv.data(),
                                                        null, stderr,
                                                        tickdate::OutputBuffering::Blocks));
    }
    // Affects only the reported item rate. A date and its time count as one item, although they
    // are two arguments.
    state.SetItemsProcessed(state.iterations() *
                            static_cast<benchmark::IterationCount>(sample_size));
    std::fclose(null);
}

// BENCHMARK() registers a function that takes the state alone, so each choice of `dates` gets a
// wrapper, whose name also appears in the report.
void driver_numbers(benchmark::State& state) { driver_arguments(state, false); }
void driver_dates(benchmark::State& state) { driver_arguments(state, true); }

// --- The C interface's batch calls, per value --------------------------------
//
// 10^6 values of 1970-2037 and their readings, converted in one call per
// iteration; each is reported per value, beside a loop of the single call
// and of the C library's localtime_r and mktime over the same values.
constexpr std::size_t batch_size = 1000000;

// Holds the zone beside the data, so the calls that read these arrays use the same zone that
// produced them.
struct BatchSample {
    tickdate_zone zone;
    std::vector<std::int32_t> values;
    std::vector<tickdate_broken_down_time> readings;
    std::vector<std::tm> c_readings;
};

const BatchSample& batch_sample() {
    static const BatchSample built = [] {
        BatchSample s;
        // Must come before the loop, whose conversions read this zone.
        tickdate_zone_from_tz(&s.zone, nullptr);
        std::mt19937 random(2000000000);
        std::uniform_int_distribution<TimeValue> spread(18000, 2145934799);
        for (std::size_t i = 0; i < batch_size; ++i) {
            // The upper bound 2145934799 is below 2147483647, so the value fits the 32-bit
            // element.
            s.values.push_back(spread(random));
            tickdate_broken_down_time local;
            tickdate_local_time_of(&s.zone, s.values.back(), &local);
            // Same flags as in sample(): 1 for the tickdate calls, -1 for mktime().
            local.tm_isdst = 1;
            s.readings.push_back(local);
            std::tm c_reading{};
            c_reading.tm_sec = local.tm_sec;
            c_reading.tm_min = local.tm_min;
            c_reading.tm_hour = local.tm_hour;
            c_reading.tm_mday = local.tm_mday;
            c_reading.tm_mon = local.tm_mon;
            c_reading.tm_year = local.tm_year;
            c_reading.tm_isdst = -1;
            s.c_readings.push_back(c_reading);
        }
        return s;
    }();
    return built;
}

// Gives the item rate per value, as one iteration goes through the whole batch. RatioReporter does
// not use this; it divides by batch_size on its own.
void per_value(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() *
                            static_cast<benchmark::IterationCount>(batch_size));
}

void batch_c_localtime_r(benchmark::State& state) {
    use_posix_tz();
    const BatchSample& s = batch_sample();
    std::tm result{};
    for (auto _ : state) {
        // The loop over the whole sample is inside one iteration, so an iteration does the same
        // number of conversions as one batch call.
        for (const std::int32_t value : s.values) {
            const std::time_t t = value;
            benchmark::DoNotOptimize(localtime_r(&t, &result));
        }
    }
    per_value(state);
}

void batch_c_mktime(benchmark::State& state) {
    use_posix_tz();
    const BatchSample& s = batch_sample();
    for (auto _ : state) {
        for (const std::tm& c_reading : s.c_readings) {
            std::tm reading = c_reading;
            benchmark::DoNotOptimize(std::mktime(&reading));
        }
    }
    per_value(state);
}

// The single C call in a loop, into one array of records.
void batch_single_local_time_of(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    std::vector<tickdate_broken_down_time> records(batch_size);
    for (auto _ : state) {
        for (std::size_t i = 0; i < batch_size; ++i) {
            benchmark::DoNotOptimize(tickdate_local_time_of(&s.zone, s.values[i], &records[i]));
        }
        benchmark::ClobberMemory();
    }
    per_value(state);
}

void batch_local_times_of(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    // Allocated before the timed loop, here and in the other batch benchmarks, so allocation is
    // not measured and later iterations write to memory already in use.
    std::vector<tickdate_broken_down_time> records(batch_size);
    std::vector<unsigned char> converted(batch_size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tickdate_local_times_of(&s.zone, s.values.data(), batch_size,
                                                         records.data(), converted.data()));
        benchmark::ClobberMemory();
    }
    per_value(state);
}

void batch_wall_seconds_of(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    std::vector<std::int64_t> walls(batch_size);
    std::vector<std::int8_t> classes(batch_size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tickdate_wall_seconds_of(&s.zone, s.values.data(), batch_size,
                                                          walls.data(), classes.data()));
        benchmark::ClobberMemory();
    }
    per_value(state);
}

void batch_single_time_of_local(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    for (auto _ : state) {
        for (const tickdate_broken_down_time& reading : s.readings) {
            // The call takes a pointer to a reading it may change, so it gets a copy. That copy is
            // part of the loop's time, while the batch call reads the sample directly.
            tickdate_broken_down_time copy = reading;
            benchmark::DoNotOptimize(tickdate_time_of_local(&s.zone, &copy));
        }
    }
    per_value(state);
}

void batch_times_of_local(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    std::vector<std::int32_t> values(batch_size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tickdate_times_of_local(&s.zone, s.readings.data(), batch_size, values.data()));
        benchmark::ClobberMemory();
    }
    per_value(state);
}

void batch_single_look_up_local(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    for (auto _ : state) {
        for (const tickdate_broken_down_time& reading : s.readings) {
            benchmark::DoNotOptimize(tickdate_look_up_local(&s.zone, &reading));
        }
    }
    per_value(state);
}

void batch_look_up_locals(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    std::vector<tickdate_local_lookup> lookups(batch_size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tickdate_look_up_locals(&s.zone, s.readings.data(), batch_size, lookups.data()));
        benchmark::ClobberMemory();
    }
    per_value(state);
}

// The batches of units over the sample's values as nanoseconds with a part
// of a second, and over their readings as wall-clock nanoseconds: what a
// datetime64[ns] column holds.
struct UnitSample {
    std::vector<std::int64_t> instants;
    std::vector<std::int64_t> walls;
};

const UnitSample& unit_sample() {
    static const UnitSample built = [] {
        const BatchSample& s = batch_sample();
        UnitSample units;
        std::vector<std::int64_t> walls(batch_size);
        // Only the wall seconds are wanted here, so no array is passed for the classes.
        tickdate_wall_seconds_of(&s.zone, s.values.data(), batch_size, walls.data(), nullptr);
        for (std::size_t i = 0; i < batch_size; ++i) {
            // Spreads the parts over the second without a second random generator: i = 1 gives
            // 7919, and i = 126279 gives 1000003401, which wraps to 3401. The result stays below
            // 1000000000, so it never carries into the next second.
            const auto part = static_cast<std::int64_t>(i * 7919 % 1000000000);
            // Widened before the multiplication, which would overflow 32 bits. The largest result,
            // about 2.15e18, is well within the 64-bit limit of about 9.22e18. The wall time below
            // gets the same part, so both describe one moment.
            units.instants.push_back(std::int64_t{s.values[i]} * 1000000000 + part);
            units.walls.push_back(walls[i] * 1000000000 + part);
        }
        return units;
    }();
    return built;
}

void batch_wall_times_of_units(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    const UnitSample& units = unit_sample();
    std::vector<std::int64_t> walls(batch_size);
    for (auto _ : state) {
        // 1000000000 is the number of units in a second, the factor unit_sample() used to make its
        // nanoseconds; the two have to agree.
        benchmark::DoNotOptimize(tickdate_wall_times_of_units(
            &s.zone, units.instants.data(), batch_size, 1000000000, walls.data()));
        benchmark::ClobberMemory();
    }
    per_value(state);
}

// All twelve fields, into packed records as numpy lays them out.
void batch_local_fields_of_units(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    const UnitSample& units = unit_sample();
    // Bytes from one record to the next. Each column pointer addresses its field in the first
    // record, so the microsecond of record 2 is at 2 * 24 + 7 = 55.
    constexpr std::size_t stride = 24;
    std::vector<unsigned char> fields(batch_size * stride);
    tickdate_field_columns columns{};
    columns.stride = stride;
    // In the same order as `offsets` below: entry i of one belongs to entry i of the other, so a
    // field added or moved must change in both.
    void** at[] = {&columns.year,        &columns.month,      &columns.day,
                   &columns.hour,        &columns.minute,     &columns.second,
                   &columns.microsecond, &columns.nanosecond, &columns.dayofweek,
                   &columns.dayofyear,   &columns.is_dst,     &columns.utc_offset};
    // Packed without alignment gaps, so a field wider than a byte may start at an odd offset, as
    // the microsecond does at 7.
    constexpr std::size_t offsets[] = {0, 2, 3, 4, 5, 6, 7, 11, 13, 14, 16, 17};
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        *at[i] = fields.data() + offsets[i];
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(tickdate_local_fields_of_units(&s.zone, units.instants.data(),
                                                                batch_size, 1000000000, &columns));
        benchmark::ClobberMemory();
    }
    per_value(state);
}

void batch_look_up_wall_times(benchmark::State& state) {
    const BatchSample& s = batch_sample();
    const UnitSample& units = unit_sample();
    std::vector<tickdate_local_lookup> lookups(batch_size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tickdate_look_up_wall_times(
            &s.zone, units.walls.data(), batch_size, 1000000000, lookups.data()));
        benchmark::ClobberMemory();
    }
    per_value(state);
}

// The function's name becomes the benchmark's name, and the ratios in main() look times up by it.
// Renaming a function without changing its string there makes its ratio line disappear. The
// "batch_" prefix also matters, as it selects the division per value.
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
// An iteration covers a million values, so milliseconds read better in the table. The reporter
// converts back to nanoseconds for the ratios.
BENCHMARK(batch_c_localtime_r)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_c_mktime)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_single_local_time_of)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_local_times_of)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_wall_seconds_of)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_single_time_of_local)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_times_of_local)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_single_look_up_local)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_look_up_locals)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_wall_times_of_units)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_local_fields_of_units)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_look_up_wall_times)->Unit(benchmark::kMillisecond);

// The console report, keeping each benchmark's CPU time per call for the
// ratios: the median when the runs are repeated, which a busy machine
// disturbs least, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Other aggregates, such as the mean and the deviation, are passed over. The map holds
            // one time per name and the last one written stays, so a median reported after the
            // single runs replaces them.
            const bool kept = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
            if (kept && !run.error_occurred) {
                // The batch benchmarks count per value; the time is kept
                // in nanoseconds whatever unit the report shows.
                const double per_iteration = run.GetAdjustedCPUTime() /
                                             benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
                const bool batch = run.run_name.function_name.rfind("batch_", 0) == 0;
                // For example, a batch shown as 25 ms is 25 / 1000 * 1e9 = 25000000 ns per
                // iteration, and over 1000000 values 25 ns per value. The driver benchmarks lack
                // the prefix, so theirs is the time of a whole run.
                seconds_per_call[run.run_name.function_name] =
                    batch ? per_iteration / static_cast<double>(batch_size) : per_iteration;
            }
        }
        // Still prints the usual table; the code above only takes notes for the ratios.
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints slow / fast, so 50 ns against 20 ns shows as 2.5x and a figure below 1 means the
    // first was quicker. Prints nothing when either benchmark has no kept time, as when a filter
    // left it out, or when the divisor is zero.
    void print_ratio(const char* what, const char* slow, const char* fast) {
        const auto s = seconds_per_call.find(slow);
        const auto f = seconds_per_call.find(fast);
        if (s != seconds_per_call.end() && f != seconds_per_call.end() && f->second > 0) {
            std::printf("%-32s %7.1f / %5.1f ns %6.1fx\n", what, s->second, f->second,
                        s->second / f->second);
        }
    }

    // Whether any benchmark whose name begins with `prefix` ran.
    bool ran_any(const std::string& prefix) const {
        // Names with a common prefix are adjacent in the ordered map, so the first key not less
        // than `prefix` decides. Without batch runs "batch_" may land on "c_localtime_r", which
        // the prefix test then rejects.
        const auto next = seconds_per_call.lower_bound(prefix);
        return next != seconds_per_call.end() && next->first.rfind(prefix, 0) == 0;
    }

private:
    // Nanoseconds by function name: per value for the batch benchmarks, per iteration for the
    // others.
    std::map<std::string, double> seconds_per_call;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever the next check still finds there is
    // an unknown argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    // Has to finish before the ratios are printed, because the reporter gathers its times during
    // the run.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (C library / tickdate; TZ=%s):\n", posix_tz);
    reporter.print_ratio("localtime_r / local_time_of", "c_localtime_r", "local_time_of");
    reporter.print_ratio("mktime / time_of_local", "c_mktime", "time_of_local");
    // The heading is skipped when a filter excluded the batches; the ratio lines below then drop
    // out by themselves.
    if (reporter.ran_any("batch_")) {
        std::printf("\nBatch calls of the C interface, per value over %zu values (TZ=%s):\n",
                    batch_size, posix_tz);
    }
    reporter.print_ratio("localtime_r / local_times_of", "batch_c_localtime_r",
                         "batch_local_times_of");
    // This and the other "loop / batch" lines compare tickdate with itself: what one batch call
    // gains over a million single calls.
    reporter.print_ratio("local_time_of loop / batch", "batch_single_local_time_of",
                         "batch_local_times_of");
    reporter.print_ratio("localtime_r / wall_seconds_of", "batch_c_localtime_r",
                         "batch_wall_seconds_of");
    reporter.print_ratio("mktime / times_of_local", "batch_c_mktime", "batch_times_of_local");
    reporter.print_ratio("time_of_local loop / batch", "batch_single_time_of_local",
                         "batch_times_of_local");
    reporter.print_ratio("look_up_local loop / batch", "batch_single_look_up_local",
                         "batch_look_up_locals");
    benchmark::Shutdown();
    return 0;
}
