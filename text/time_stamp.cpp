// A time value in a unit, as scan_time_stamp() of scan.h reads it:
//   stamp    = sign? decimal-digit+ ( "." decimal-digit+ )?
//   sign     = "-" | "+"
// The whole digits are decimal whatever their leading zeros; the
// fraction's are kept to the nanosecond, and past it only "0" may follow.
// Nothing else is skipped or read: the reading stops at the first byte
// that does not fit, or at the text's end.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "eight_digits.h"
#include "scan.h"
#include "tickdate/character_class.h"
#include "time_stamp.h"

namespace tickdate {

namespace {

// The digits of a time value. Past every value in range in any unit, a
// run saturates, with room for one more digit before it does.
constexpr std::uint64_t stamp_digit_limit = 1800000000000000000u;
constexpr std::uint64_t stamp_saturated = ~std::uint64_t{0};

struct StampDigits {
    const char* end;
    std::uint64_t whole;        // stamp_saturated when out of range
    std::uint64_t nanoseconds;  // of the fraction of the unit
    bool precise;               // no digit but 0 past the nanosecond
};

// Powers of ten up to the eight digits that eight_digits() reads at once.
constexpr std::uint64_t powers_of_ten[9] = {1,      10,      100,      1000,     10000,
                                            100000, 1000000, 10000000, 100000000};

// `whole` followed by `count` (1 to 8) more digits of value `digits`,
// saturated exactly where a digit at a time saturates it: when the number
// before its last digit is past the limit.
std::uint64_t append_digits(std::uint64_t whole, std::uint64_t digits, int count) {
    if (whole > stamp_digit_limit / powers_of_ten[count - 1]) {
        return stamp_saturated;
    }
    // The number before its last digit is past the limit when the number
    // is past the limit's ten times and 9.
    const std::uint64_t appended = whole * powers_of_ten[count] + digits;
    return appended > stamp_digit_limit * 10 + 9 ? stamp_saturated : appended;
}

// The eight bytes that end at `end`, of which the first 8 - `count` are
// digits already read: the value of the last `count` (1 to 7) as digits,
// or not_digits.
std::uint64_t last_digits(const char* end, int count) {
    const std::uint64_t bytes = eight_bytes(reinterpret_cast<const unsigned char*>(end - 8));
    const std::uint64_t read_before = (std::uint64_t{1} << (8 * (8 - count))) - 1;
    return eight_digits((bytes & ~read_before) | (0x3030303030303030u & read_before));
}

// The whole digits of a time value, eight at a time while eight are
// there, then those that end the text at once, reading again bytes already
// read; a digit at a time where neither can.
const char* read_whole_digits(const char* cursor, const char* text_end, std::uint64_t& whole) {
    const char* const start = cursor;
    while (text_end - cursor >= 8) {
        const std::uint64_t digits =
            eight_digits(eight_bytes(reinterpret_cast<const unsigned char*>(cursor)));
        if (digits == not_digits) {
            break;
        }
        whole = append_digits(whole, digits, 8);
        cursor += 8;
    }
    const auto left = static_cast<int>(text_end - cursor);
    if (left > 0 && left < 8 && cursor - start >= 8) {
        const std::uint64_t digits = last_digits(text_end, left);
        if (digits != not_digits) {
            whole = append_digits(whole, digits, left);
            return text_end;
        }
    }
    for (; cursor < text_end && is_digit(*cursor); ++cursor) {
        whole = append_digits(whole, static_cast<std::uint64_t>(*cursor - '0'), 1);
    }
    return cursor;
}

StampDigits read_stamp_digits(const char* cursor, const char* text_end, TimeUnit unit) {
    StampDigits read{cursor, 0, 0, true};
    cursor = read_whole_digits(cursor, text_end, read.whole);
    read.end = cursor;
    if (text_end - cursor < 2 || cursor[0] != '.' || !is_digit(cursor[1])) {
        return read;
    }
    // The fraction's digits to the nanosecond: a millisecond's fraction has
    // six, a second's nine.
    int left = 9 - fraction_digits(unit);
    for (++cursor; cursor < text_end && is_digit(*cursor); ++cursor) {
        if (left > 0) {
            read.nanoseconds = read.nanoseconds * 10 + static_cast<std::uint64_t>(*cursor - '0');
            --left;
        } else if (*cursor != '0') {
            read.precise = false;
        }
    }
    for (; left > 0; --left) {
        read.nanoseconds *= 10;
    }
    read.end = cursor;
    return read;
}

// The value of a stamp's digits in a unit of which `per_second` make a
// second, a constant so that its division is a multiplication; false when
// its second is out of range.
template <std::uint64_t per_second>
bool split_seconds(const StampDigits& digits, bool negative, TimeStamp& stamp) {
    constexpr auto nanoseconds = static_cast<std::uint64_t>(nanoseconds_per_second);
    const auto whole_seconds = static_cast<std::int64_t>(digits.whole / per_second);
    const std::uint64_t below =
        digits.whole % per_second * (nanoseconds / per_second) + digits.nanoseconds;
    const bool borrow = negative && below != 0;
    const std::int64_t seconds = negative ? -whole_seconds - (borrow ? 1 : 0) : whole_seconds;
    if (seconds < std::numeric_limits<TimeValue>::min() ||
        seconds > std::numeric_limits<TimeValue>::max()) {
        return false;
    }
    stamp = {static_cast<TimeValue>(seconds),
             static_cast<std::uint32_t>(borrow ? nanoseconds - below : below)};
    return true;
}

bool split_seconds(const StampDigits& digits, bool negative, TimeUnit unit, TimeStamp& stamp) {
    switch (unit) {
        case TimeUnit::Milliseconds:
            return split_seconds<1000>(digits, negative, stamp);
        case TimeUnit::Microseconds:
            return split_seconds<1000000>(digits, negative, stamp);
        case TimeUnit::Nanoseconds:
            return split_seconds<1000000000>(digits, negative, stamp);
        case TimeUnit::Seconds:
            break;
    }
    return split_seconds<1>(digits, negative, stamp);
}

}  // namespace

Scanned<TimeStamp> scan_time_stamp(const char* text, std::size_t length, TimeUnit unit) {
    const char* const text_end = text + length;
    const char* cursor = text;
    const bool negative = cursor < text_end && *cursor == '-';
    if (cursor < text_end && (*cursor == '-' || *cursor == '+')) {
        ++cursor;
    }
    Scanned<TimeStamp> read{{0, 0}, 0, text};
    if (cursor == text_end || !is_digit(*cursor)) {
        return read;
    }
    const StampDigits digits = read_stamp_digits(cursor, text_end, unit);
    read.end = digits.end;
    if (digits.whole == stamp_saturated) {
        read.error = scan_range_error;
        return read;
    }
    if (!digits.precise) {
        read.error = scan_precision_error;
        return read;
    }
    if (!split_seconds(digits, negative, unit, read.value)) {
        read.error = scan_range_error;
    }
    return read;
}

}  // namespace tickdate
