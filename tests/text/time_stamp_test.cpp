/*
 * Tests the reading and writing of decimal time values in four units: fixed texts with known
 * results, random texts compared with a second, slower reader, and round trips through the
 * formatter. scan_time_stamp gives a value, an error and an end pointer, and all three matter,
 * since a text without a number has error 0 and shows only by its end. A value is the floor in
 * seconds plus a count of nanoseconds upward from it. The random tests have fixed seeds, so a
 * failure comes back when they run again with the same standard library.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "format.h"
#include "scan.h"

namespace {

using tickdate::TimeStamp;
using tickdate::TimeUnit;

// One text and the whole result expected for it. On an error both numbers are 0, while read still
// counts the bytes of the number: 2147483648 in seconds is a range error with 10 bytes read.
struct StampCase {
    std::string text;
    TimeUnit unit;
    std::int32_t error;
    // The floor of the value, so -1500 ms has -2 here and 500000000 below, as -2 s + 0.5 s is -1.5
    // s.
    std::int64_t seconds;
    std::uint32_t nanoseconds;
    std::size_t read;  // bytes up to `end`
};

// The range rows hold the limit to the 32-bit second and not to the digits: 2147483647999999999 ns
// is the last moment that fits, and one nanosecond more is an error. The rows with odd ends fix
// where a number stops. A point needs a digit on both sides, and 0x10 is the number 0 with one
// byte read.
const std::vector<StampCase> stamp_cases = {
    {"1700000000", TimeUnit::Seconds, 0, 1700000000, 0, 10},
    {"1700000000123", TimeUnit::Milliseconds, 0, 1700000000, 123000000, 13},
    {"1700000000123456", TimeUnit::Microseconds, 0, 1700000000, 123456000, 16},
    {"1700000000123456789", TimeUnit::Nanoseconds, 0, 1700000000, 123456789, 19},
    {"1700000000.5", TimeUnit::Seconds, 0, 1700000000, 500000000, 12},
    {"1700000000123.5", TimeUnit::Milliseconds, 0, 1700000000, 123500000, 15},
    {"1.000000001", TimeUnit::Seconds, 0, 1, 1, 11},
    {"1.0000000010000", TimeUnit::Seconds, 0, 1, 1, 15},  // zeros past the nanosecond
    {"1.0000000001", TimeUnit::Seconds, tickdate::scan_precision_error, 0, 0, 12},
    {"1.5", TimeUnit::Nanoseconds, tickdate::scan_precision_error, 0, 0, 3},
    {"-1.25", TimeUnit::Seconds, 0, -2, 750000000, 5},
    {"-1", TimeUnit::Seconds, 0, -1, 0, 2},
    {"-0", TimeUnit::Seconds, 0, 0, 0, 2},
    {"-0.5", TimeUnit::Seconds, 0, -1, 500000000, 4},
    {"-1500", TimeUnit::Milliseconds, 0, -2, 500000000, 5},
    {"+12", TimeUnit::Seconds, 0, 12, 0, 3},
    {"0010", TimeUnit::Seconds, 0, 10, 0, 4},  // decimal, not octal
    {"2147483647", TimeUnit::Seconds, 0, 2147483647, 0, 10},
    {"2147483647.999999999", TimeUnit::Seconds, 0, 2147483647, 999999999, 20},
    {"2147483648", TimeUnit::Seconds, tickdate::scan_range_error, 0, 0, 10},
    {"-2147483648", TimeUnit::Seconds, 0, -2147483648LL, 0, 11},
    {"-2147483648.5", TimeUnit::Seconds, tickdate::scan_range_error, 0, 0, 13},
    {"-2147483647.5", TimeUnit::Seconds, 0, -2147483648LL, 500000000, 13},
    {"2147483647999999999", TimeUnit::Nanoseconds, 0, 2147483647, 999999999, 19},
    {"2147483648000000000", TimeUnit::Nanoseconds, tickdate::scan_range_error, 0, 0, 19},
    {"-2147483648000000000", TimeUnit::Nanoseconds, 0, -2147483648LL, 0, 20},
    {"-2147483648000000001", TimeUnit::Nanoseconds, tickdate::scan_range_error, 0, 0, 20},
    {"99999999999999999999999", TimeUnit::Nanoseconds, tickdate::scan_range_error, 0, 0, 23},
    {"4294967295", TimeUnit::Seconds, tickdate::scan_range_error, 0, 0, 10},  // never wrapped
    {"12abc", TimeUnit::Seconds, 0, 12, 0, 2},
    {"12.", TimeUnit::Seconds, 0, 12, 0, 2},
    {"12.x", TimeUnit::Seconds, 0, 12, 0, 2},
    {".5", TimeUnit::Seconds, 0, 0, 0, 0},
    {"-", TimeUnit::Seconds, 0, 0, 0, 0},
    {"", TimeUnit::Seconds, 0, 0, 0, 0},
    {" 1", TimeUnit::Seconds, 0, 0, 0, 0},
    {"0x10", TimeUnit::Seconds, 0, 0, 0, 1},
    // Eight digits read at once, and the last ones of the text together.
    {"1700000000123x", TimeUnit::Milliseconds, 0, 1700000000, 123000000, 13},
    {"17000000x0123", TimeUnit::Milliseconds, 0, 17000, 0, 8},
    {"170000000.5", TimeUnit::Seconds, 0, 170000000, 500000000, 11},
    {"12345678", TimeUnit::Seconds, 0, 12345678, 0, 8},
    {"123456789", TimeUnit::Seconds, 0, 123456789, 0, 9},
    {"000000000000000000000000000012", TimeUnit::Seconds, 0, 12, 0, 30},
    {"2147483647999", TimeUnit::Milliseconds, 0, 2147483647, 999000000, 13},
    {"2147483648000", TimeUnit::Milliseconds, tickdate::scan_range_error, 0, 0, 13},
    {"18446744073709551615", TimeUnit::Nanoseconds, tickdate::scan_range_error, 0, 0, 20},
    {"18446744073709551616123", TimeUnit::Nanoseconds, tickdate::scan_range_error, 0, 0, 23},
};

TEST(TimeStamps, Read) {
    for (const StampCase& c : stamp_cases) {
        // The checks below print numbers only, so the trace names the row they belong to.
        SCOPED_TRACE(c.text + " unit " + std::to_string(static_cast<int>(c.unit)));
        const tickdate::Scanned<TimeStamp> read =
            tickdate::scan_time_stamp(c.text.data(), c.text.size(), c.unit);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.value.seconds, c.seconds);
        EXPECT_EQ(read.value.nanoseconds, c.nanoseconds);
        // Checked on errors as well: 1.0000000001 is too fine for a nanosecond, yet all 12 bytes
        // are taken.
        EXPECT_EQ(read.end - c.text.data(), static_cast<std::ptrdiff_t>(c.read));
    }
}

// The three randomized tests loop over this array, so a new unit goes untested by them until it is
// added here.
const TimeUnit all_units[] = {TimeUnit::Seconds, TimeUnit::Milliseconds, TimeUnit::Microseconds,
                              TimeUnit::Nanoseconds};

// A time value read a digit at a time with exact arithmetic: what the
// reader, which takes eight digits at once, must give on any text.
tickdate::Scanned<TimeStamp> read_digit_by_digit(const std::string& text, TimeUnit unit) {
    // The result for a text without a number. The end stays at the very start, before any sign, so
    // a lone - reads 0 bytes.
    tickdate::Scanned<TimeStamp> read{{0, 0}, 0, text.data()};
    std::size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    // Kept apart from the digits, because the whole part of -0.5 is 0 and cannot carry a sign.
    const bool negative = at == 1 && text[0] == '-';
    const auto is_digit = [&](std::size_t i) { return i < text.size() && std::isdigit(text[i]); };
    if (!is_digit(at)) {
        return read;
    }
    // Past the limit before its last digit, a number is out of range in
    // every unit; below it, its digits fit in 64 bits.
    std::uint64_t whole = 0;
    // The bound leaves room for one more digit: 1800000000000000000 * 10 + 9 is still below 2^64.
    // A larger number that goes on has at least 1.8e19 units, which is 1.8e10 seconds even in
    // nanoseconds and so past 32 bits.
    bool saturated = false;
    // Runs on after saturation with whole held at 0, so that the end still falls behind the last
    // digit.
    for (; is_digit(at); ++at) {
        saturated = saturated || whole > 1800000000000000000u;
        whole = saturated ? 0 : whole * 10 + static_cast<std::uint64_t>(text[at] - '0');
    }
    const auto per_second = static_cast<std::uint64_t>(tickdate::units_per_second(unit));
    // Nanoseconds in one unit, for milliseconds 1000000000 / 1000 = 1000000.
    const auto per_unit = static_cast<std::uint64_t>(tickdate::nanoseconds_per_second) / per_second;
    std::uint64_t below = 0;  // nanoseconds of the unit's fraction
    bool precise = true;
    // The digit after the point is tested before the point is taken, so 12.x ends after 12. The
    // index at does not pass the size, so the unsigned difference cannot wrap.
    if (text.size() - at >= 2 && text[at] == '.' && is_digit(at + 1)) {
        // How many digits of the fraction still name whole nanoseconds: 9 for seconds, 6 for
        // milliseconds, 0 for nanoseconds.
        int left = 9 - tickdate::fraction_digits(unit);
        for (++at; is_digit(at); ++at) {
            // Past the nanosecond only zeros keep the number exact, so 1.0000000010000 s is read
            // and 1.5 ns is not.
            precise = precise && (left > 0 || text[at] == '0');
            below = left-- > 0 ? below * 10 + static_cast<std::uint64_t>(text[at] - '0') : below;
        }
        // Pads a short fraction: for .5 s left is 8 after the digit, and 5 becomes 500000000.
        for (; left > 0; --left) {
            below *= 10;
        }
    }
    // Set ahead of the error returns, which report the end too.
    read.end = text.data() + at;
    // A saturated number is a range error even if its fraction is too fine. One that only fails
    // the 32-bit tests further down has passed this point, so with such a fraction it is a
    // precision error.
    if (saturated || !precise) {
        read.error = saturated ? tickdate::scan_range_error : tickdate::scan_precision_error;
        return read;
    }
    // The seconds and the nanoseconds after them, taken from the seconds
    // before 1970 to give their floor.
    const std::uint64_t magnitude = whole / per_second;
    // Stays below one second, since the fraction is less than one unit.
    const std::uint64_t rest = whole % per_second * per_unit + below;
    // In seconds the magnitude can be near 1.8e19, which a signed 64-bit number does not hold, so
    // it is cut off before the cast. The exact limits follow.
    if (magnitude > 4294967296u) {
        read.error = tickdate::scan_range_error;
        return read;
    }
    // For -1.25 s the magnitude is 1 and the rest 250000000, so the floor is -1 - 1 = -2. A rest
    // of 0 takes nothing off.
    const auto seconds = negative ? -static_cast<std::int64_t>(magnitude) - (rest != 0 ? 1 : 0)
                                  : static_cast<std::int64_t>(magnitude);
    // Has to follow the floor: -2147483648.5 becomes -2147483649 and is out, while -2147483647.5
    // becomes -2147483648 and fits.
    if (seconds < -2147483648LL || seconds > 2147483647) {
        read.error = tickdate::scan_range_error;
        return read;
    }
    // Continues the example: 1000000000 - 250000000 = 750000000. Without the test of the rest, -1
    // would get a full second of nanoseconds.
    read.value = {static_cast<std::int32_t>(seconds),
                  static_cast<std::uint32_t>(negative && rest != 0 ? 1000000000 - rest : rest)};
    return read;
}

// Texts of every length around eight digits and their multiples, with
// signs, fractions, zeros and other bytes anywhere, read as the reference
// reads them.
TEST(TimeStamps, ReadAsDigitByDigit) {
    std::mt19937 random(20270107);
    const std::string bytes = "0123456789012345678900000000099999999.-+x \r";
    std::uniform_int_distribution<std::size_t> any_byte(0, bytes.size() - 1);
    std::uniform_int_distribution<int> any_length(0, 32);
    std::uniform_int_distribution<int> digit_only(0, 3);
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        const int length = any_length(random);
        // True for three texts in four, which makes long runs of digits common; in the others a
        // stray byte can fall anywhere.
        const bool digits_only = digit_only(random) != 0;
        for (int k = 0; k < length; ++k) {
            const char byte = bytes[any_byte(random)];
            // A 0 in first place counts as no digit, so a text of digits alone starts with 1 to 9
            // and all its digits are significant.
            const bool digit = byte >= '0' && byte <= '9' && (k > 0 || byte != '0');
            text += digits_only && !digit ? static_cast<char>('1' + k % 9) : byte;
        }
        // Overwrites the middle of every fifth text, so that texts of digits alone get fractions
        // too.
        if (i % 5 == 0 && length > 1) {
            text[static_cast<std::size_t>(length) / 2] = '.';
        }
        for (const TimeUnit unit : all_units) {
            const tickdate::Scanned<TimeStamp> expected = read_digit_by_digit(text, unit);
            const tickdate::Scanned<TimeStamp> read =
                tickdate::scan_time_stamp(text.data(), text.size(), unit);
            // Stops at the first difference, so a broken reader prints one text and not thousands.
            ASSERT_EQ(read.error, expected.error) << text;
            ASSERT_EQ(read.end, expected.end) << text;
            ASSERT_EQ(read.value.seconds, expected.value.seconds) << text;
            ASSERT_EQ(read.value.nanoseconds, expected.value.nanoseconds) << text;
        }
    }
}

// Takes the length from the formatter, so the buffer needs no terminating zero.
std::string written(TimeStamp stamp, TimeUnit unit) {
    char out[tickdate::time_stamp_size];
    return {out, tickdate::format_time_stamp(out, stamp, unit)};
}

// Every whole value of a unit in the domain is read as its floor in
// seconds and the exact rest, and written back as it was; values past the
// domain are range errors.
TEST(TimeStamps, WholeValuesOfEachUnitRoundTrip) {
    std::mt19937_64 random(20270104);
    for (const TimeUnit unit : all_units) {
        const std::int64_t per_second = tickdate::units_per_second(unit);
        const std::int64_t lowest = std::int64_t{-2147483647 - 1} * per_second;
        // The last unit of the last second, 2147483647999 in milliseconds. In nanoseconds this and
        // the value after it still fit 64 bits.
        const std::int64_t highest = (std::int64_t{2147483647} + 1) * per_second - 1;
        std::uniform_int_distribution<std::int64_t> any(lowest, highest);
        // -1 tells a floor from a truncation, and -per_second divides evenly, where a floor must
        // not take off one more.
        const std::int64_t edges[] = {lowest, highest, 0, -1, 1, -per_second};
        for (std::size_t i = 0; i < 100000; ++i) {
            const std::int64_t value = i < std::size(edges) ? edges[i] : any(random);
            const std::string text = std::to_string(value);
            const tickdate::Scanned<TimeStamp> read =
                tickdate::scan_time_stamp(text.data(), text.size(), unit);
            ASSERT_EQ(read.error, 0) << text;
            ASSERT_EQ(read.end, text.data() + text.size());
            // Division truncates toward zero, so a negative remainder lowers the quotient: -1500 /
            // 1000 is -1 with -500 left, hence -2.
            const std::int64_t floor_seconds =
                value / per_second - (value % per_second < 0 ? 1 : 0);
            ASSERT_EQ(read.value.seconds, floor_seconds) << text;
            ASSERT_EQ(std::int64_t{read.value.nanoseconds},
                      (value - floor_seconds * per_second) *
                          (tickdate::nanoseconds_per_second / per_second))
                << text;
            ASSERT_EQ(written(read.value, unit), text);
        }
        for (const std::int64_t past : {lowest - 1, highest + 1}) {
            const std::string text = std::to_string(past);
            EXPECT_EQ(tickdate::scan_time_stamp(text.data(), text.size(), unit).error,
                      tickdate::scan_range_error)
                << text;
        }
    }
}

// Any moment to the nanosecond, written in any unit, reads back as itself.
TEST(TimeStamps, MomentsRoundTripInEveryUnit) {
    std::mt19937 random(20270105);
    // The lowest value is a difference because 2147483648 alone does not fit an int.
    std::uniform_int_distribution<std::int32_t> any_second(-2147483647 - 1, 2147483647);
    std::uniform_int_distribution<std::uint32_t> any_nanosecond(0, 999999999);
    for (int i = 0; i < 100000; ++i) {
        TimeStamp stamp{any_second(random), any_nanosecond(random)};
        // Cuts every fourth moment to whole milliseconds, 123456789 to 123000000, so that texts
        // without a fraction come up in milliseconds as well.
        if (i % 4 == 0) {
            stamp.nanoseconds = stamp.nanoseconds / 1000000 * 1000000;
        }
        for (const TimeUnit unit : all_units) {
            const std::string text = written(stamp, unit);
            const tickdate::Scanned<TimeStamp> read =
                tickdate::scan_time_stamp(text.data(), text.size(), unit);
            ASSERT_EQ(read.error, 0) << text;
            ASSERT_EQ(read.end, text.data() + text.size()) << text;
            ASSERT_EQ(read.value.seconds, stamp.seconds) << text;
            // Holds in a coarse unit only because the writer adds the finer digits as a fraction.
            ASSERT_EQ(read.value.nanoseconds, stamp.nanoseconds) << text;
        }
    }
    // Fixed texts, since a mistake shared by writer and reader would pass the round trips.
    EXPECT_EQ(written({-2, 750000000}, TimeUnit::Seconds), "-1.25");
    EXPECT_EQ(written({1700000000, 123000000}, TimeUnit::Milliseconds), "1700000000123");
    EXPECT_EQ(written({1700000000, 123456789}, TimeUnit::Milliseconds), "1700000000123.456789");
    EXPECT_EQ(written({-1, 999999999}, TimeUnit::Nanoseconds), "-1");
}

// Digits are cut and not rounded: 123456789 to seven digits is .1234567. Zeros are kept, and with
// 0 digits even the point is left out.
TEST(TimeStamps, Fractions) {
    const struct {
        std::uint32_t nanoseconds;
        int digits;
        std::string text;
    } cases[] = {
        {123456789, 3, ".123"}, {123456789, 6, ".123456"}, {123456789, 9, ".123456789"},
        {5000000, 3, ".005"},   {999999999, 3, ".999"},    {0, 9, ".000000000"},
        {123456789, 0, ""},     {123456789, 1, ".1"},      {123456789, 7, ".1234567"},
        {1000, 6, ".000001"},   {999, 6, ".000000"},       {1, 9, ".000000001"},
    };
    for (const auto& c : cases) {
        char out[16];
        EXPECT_EQ(std::string(out, tickdate::format_fraction(out, c.nanoseconds, c.digits)),
                  c.text);
    }
    tickdate::BrokenDownTime local{40, 46, 21, 8, 8, 101, 6, 250, 2};
    char line[tickdate::result_line_size + 16];
    // Takes off the last byte counted, so that the fraction follows the seconds directly.
    std::size_t length = tickdate::format_local_time(line, local) - 1;
    length += tickdate::format_fraction(line + length, 123456789, 3);
    EXPECT_EQ(std::string(line, length), "9/8/2001 21:46:40.123");
}

}  // namespace
