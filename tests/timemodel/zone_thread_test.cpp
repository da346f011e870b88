// Conversions under eight rules on eight threads at once give exactly what
// each rule gives on one thread: the explicit API shares no state, and
// neither do the C interface's batches, whose tables live on each call's
// stack.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "explicit_sample.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_c.h"
#include "zone_fixture.h"

namespace {

using explicit_sample::Trip;

constexpr std::uint32_t sample_size = 100000;
constexpr std::size_t rule_count = std::size(explicit_sample::rules);

TEST(ZoneThreads, EightRulesAtOnceMatchOneThread) {
    std::vector<tickdate::Zone> zones;
    std::vector<std::vector<Trip>> expected;
    for (const char* rule : explicit_sample::rules) {
        zones.push_back(tickdate::zone_from_tz(rule));
        expected.push_back(explicit_sample::trips(zones.back(), sample_size));
    }

    std::vector<std::vector<Trip>> found(rule_count);
    std::latch start(static_cast<std::ptrdiff_t>(rule_count));
    std::vector<std::thread> threads;
    threads.reserve(rule_count);
    for (std::size_t r = 0; r < rule_count; ++r) {
        threads.emplace_back([&, r] {
            start.arrive_and_wait();
            found[r] = explicit_sample::trips(zones[r], sample_size);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    for (std::size_t r = 0; r < rule_count; ++r) {
        const char* rule = explicit_sample::rules[r];
        ASSERT_EQ(found[r].size(), expected[r].size());
        for (std::uint32_t i = 0; i < sample_size; ++i) {
            ASSERT_EQ(found[r][i], expected[r][i])
                << "TZ=" << testing_zone::label(rule) << ", value "
                << explicit_sample::sample_value(i);
        }
    }
}

// All threads sharing one zone is as safe as each holding its own.
TEST(ZoneThreads, OneSharedZoneOnEightThreads) {
    const tickdate::Zone zone = tickdate::zone_from_tz(explicit_sample::rules[1]);
    const std::vector<Trip> expected = explicit_sample::trips(zone, sample_size);
    std::vector<std::vector<Trip>> found(8);
    std::vector<std::thread> threads;
    threads.reserve(found.size());
    for (std::vector<Trip>& result : found) {
        threads.emplace_back(
            [&zone, &result] { result = explicit_sample::trips(zone, sample_size); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::vector<Trip>& result : found) {
        EXPECT_TRUE(result == expected);
    }
}

// Eight threads convert the same batch under one shared C zone, each into
// its own arrays, large enough for every table: the same bytes as one.
TEST(ZoneThreads, BatchesOnEightThreadsUnderOneZone) {
    tickdate_zone zone;
    tickdate_zone_from_tz(&zone, explicit_sample::rules[1]);
    std::vector<std::int32_t> values(sample_size);
    for (std::uint32_t i = 0; i < sample_size; ++i) {
        values[i] = explicit_sample::sample_value(i);
    }
    struct Converted {
        std::vector<std::int64_t> walls = std::vector<std::int64_t>(sample_size);
        std::vector<tickdate_broken_down_time> records =
            std::vector<tickdate_broken_down_time>(sample_size);
        std::vector<std::int32_t> back = std::vector<std::int32_t>(sample_size);
    };
    const auto convert = [&zone, &values](Converted& into) {
        tickdate_wall_seconds_of(&zone, values.data(), sample_size, into.walls.data(), nullptr);
        tickdate_local_times_of(&zone, values.data(), sample_size, into.records.data(), nullptr);
        tickdate_times_of_local(&zone, into.records.data(), sample_size, into.back.data());
    };
    Converted expected;
    convert(expected);
    std::vector<Converted> found(8);
    std::vector<std::thread> threads;
    threads.reserve(found.size());
    for (Converted& result : found) {
        threads.emplace_back([&convert, &result] { convert(result); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Converted& result : found) {
        EXPECT_TRUE(result.walls == expected.walls);
        EXPECT_TRUE(result.back == expected.back);
        EXPECT_EQ(std::memcmp(result.records.data(), expected.records.data(),
                              sample_size * sizeof(tickdate_broken_down_time)),
                  0);
    }
}

}  // namespace
