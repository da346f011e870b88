/*
 * Compares the two result-line writers with std::snprintf over 200000 rounds of generated input.
 * The helpers build each string from the length the writer returns, so the comparison covers that
 * length as well as the bytes and needs no terminating null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "format.h"

namespace {

std::string formatted_time_value(tickdate::TimeValue value) {
    char line[tickdate::result_line_size];
    return {line, tickdate::format_time_value(line, value)};
}

std::string formatted_local_time(const tickdate::BrokenDownTime& local) {
    char line[tickdate::result_line_size];
    return {line, tickdate::format_local_time(line, local)};
}

// The result lines are the C library's "%ld\n" and "%u/%u/%u %u:%02u:%02u\n"
// to the byte, for any field values at all.
TEST(Format, MatchesPrintfForAnyFields) {
    std::mt19937 random(20261222);
    // Default-constructed, this draws from 0 to 2147483647, so the lowest value is put in by hand
    // in the first rounds.
    std::uniform_int_distribution<std::int32_t> any;
    std::uniform_int_distribution<std::int32_t> small(-5, 130);
    char expected[128];
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t value =
            i < 4 ? std::int32_t{i % 2 ? -2147483647 - 1 : 2147483647} : any(random);
        std::snprintf(expected, sizeof expected, "%ld\n", static_cast<long>(value));
        ASSERT_EQ(formatted_time_value(value), expected);

        // Odd rounds fill the record with large values, even rounds with values from -5 to 130,
        // where zero padding shows.
        auto field = [&] { return i % 2 ? any(random) : small(random); };
        tickdate::BrokenDownTime local{};
        local.tm_sec = field();
        local.tm_min = field();
        local.tm_hour = field();
        local.tm_mday = field();
        local.tm_mon = field();
        local.tm_year = field();
        // The additions are unsigned and wrap instead of overflowing: a tm_mon of -5 prints as
        // 4294967292.
        std::snprintf(expected, sizeof expected, "%u/%u/%u %u:%02u:%02u\n",
                      static_cast<unsigned>(local.tm_mon) + 1, static_cast<unsigned>(local.tm_mday),
                      static_cast<unsigned>(local.tm_year) + 1900,
                      static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                      static_cast<unsigned>(local.tm_sec));
        ASSERT_EQ(formatted_local_time(local), expected);
    }
}

}  // namespace
