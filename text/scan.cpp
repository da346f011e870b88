#include "scan.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

#include "tickdate/character_class.h"

namespace tickdate {

namespace {

constexpr std::uint64_t max_value = 0xFFFFFFFFu;

// The value of a digit of bases up to 36: "0"-"9", then letters of either
// case from 10; 36 for every other byte.
constexpr std::array<std::uint8_t, 256> digit_values = [] {
    std::array<std::uint8_t, 256> value{};
    value.fill(36);
    for (int c = '0'; c <= '9'; ++c) {
        value[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        value[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        value[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return value;
}();

const unsigned char* skip_space(const unsigned char* text) {
    while (is_space(static_cast<char>(*text))) {
        ++text;
    }
    return text;
}

// Accumulates digits of `base` from `text`, saturating past 32 bits.
struct DigitRun {
    const unsigned char* end;
    std::uint64_t value;  // at most max_value + 1: anything larger is out of range
    bool empty;
};

template <unsigned base>
DigitRun saturating_digits(const unsigned char* text) {
    const unsigned char* cursor = text;
    std::uint64_t value = 0;
    for (unsigned digit = 0; (digit = digit_values[*cursor]) < base; ++cursor) {
        value = value * base + digit;
        if (value > max_value) {
            value = max_value + 1;
        }
    }
    return {cursor, value, cursor == text};
}

template <unsigned base>
DigitRun read_digits(const unsigned char* text) {
    return saturating_digits<base>(text);
}

// Decimal numbers, nearly all there are, without a range test per digit:
// ten digits or fewer cannot leave 64 bits, so one test at the end decides.
// A longer run, which leading zeros may still keep in range, is read again
// the careful way. The short fields of dates and times stay on the careful
// loop, which is cheaper for them.
constexpr std::ptrdiff_t max_decimal_digits = 10;

template <>
DigitRun read_digits<10>(const unsigned char* text) {
    const unsigned char* cursor = text;
    std::uint64_t value = 0;
    for (unsigned digit = 0; (digit = static_cast<unsigned>(*cursor) - '0') < 10; ++cursor) {
        value = value * 10 + digit;
    }
    if (cursor - text > max_decimal_digits) {
        return saturating_digits<10>(text);
    }
    return {cursor, value > max_value ? max_value + 1 : value, cursor == text};
}

// The 32 bits of a digit run after its sign; out of range gives the
// all-ones value and the range error.
std::uint32_t signed_bits(const DigitRun& run, bool negative, std::int32_t& error) {
    if (run.value > max_value) {
        error = scan_range_error;
        return static_cast<std::uint32_t>(max_value);
    }
    const auto bits = static_cast<std::uint32_t>(run.value);
    return negative ? 0u - bits : bits;
}

// The most digits of a plain field: nine cannot leave 32 bits.
constexpr std::ptrdiff_t max_plain_digits = 9;

// field, separator, field, separator, field into *fields[0..2].
Scanned<int> scan_fields(const char* text, char separator, std::int32_t* const (&fields)[3]) {
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    Scanned<int> read{0, 0, text};
    if (*skip_space(cursor) == '\0') {
        read.value = -1;
        return read;
    }
    while (true) {
        cursor = skip_space(cursor);
        const bool negative = *cursor == '-';
        if (*cursor == '-' || *cursor == '+') {
            ++cursor;
        }
        const DigitRun run = saturating_digits<10>(cursor);
        if (run.empty) {
            return read;
        }
        *fields[read.value] = static_cast<std::int32_t>(signed_bits(run, negative, read.error));
        ++read.value;
        cursor = run.end;
        read.end = reinterpret_cast<const char*>(cursor);
        if (read.value == 3 || *cursor != static_cast<unsigned char>(separator)) {
            return read;
        }
        ++cursor;
    }
}

// Up to three fields of one to nine decimal digits each, into values[].
int scan_plain_fields(const char* text, char separator, std::int32_t (&values)[3],
                      const char*& end) {
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    end = text;
    for (int stored = 0; stored < 3; ++stored) {
        const unsigned char* const start = cursor;
        const unsigned first = static_cast<unsigned>(cursor[0]) - '0';
        if (first >= 10) {
            return stored;
        }
        // The first two digits without a branch, which fields of one and
        // of two digits in no order would mispredict; the byte after a
        // digit is there, the text's end at the latest.
        const unsigned second = static_cast<unsigned>(cursor[1]) - '0';
        const bool two = second < 10;
        std::uint32_t value = two ? first * 10 + second : first;
        cursor += two ? 2 : 1;
        for (unsigned digit = 0; (digit = static_cast<unsigned>(*cursor) - '0') < 10; ++cursor) {
            value = value * 10 + digit;
        }
        if (cursor - start > max_plain_digits) {
            return stored;
        }
        values[stored] = static_cast<std::int32_t>(value);
        end = reinterpret_cast<const char*>(cursor);
        if (*cursor != static_cast<unsigned char>(separator)) {
            return stored + 1;
        }
        ++cursor;
    }
    return 3;
}

// The eight bytes at `text` as one number, the first in the lowest byte,
// on hosts of either byte order.
std::uint64_t eight_bytes(const unsigned char* text) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) {
            swapped = swapped << 8 | (bytes >> (8 * i) & 0xFF);
        }
        bytes = swapped;
    }
    return bytes;
}

constexpr std::uint64_t not_digits = ~std::uint64_t{0};

// The value of eight decimal digits loaded by eight_bytes(), or not_digits
// when one of the bytes is no digit. The digits' pairs, then their pairs
// of pairs, are summed by three multiplications.
std::uint64_t eight_digits(std::uint64_t bytes) {
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    // A byte below "0" leaves its high bit set when "0" is taken off, one
    // above "9" when 0x46 is added, and no digit does either.
    if (((bytes - 0x3030303030303030u) | (bytes + 0x4646464646464646u)) & high_bits) {
        return not_digits;
    }
    std::uint64_t digits = bytes - 0x3030303030303030u;
    digits = digits * 10 + (digits >> 8);
    constexpr std::uint64_t mask = 0x000000FF000000FFu;
    constexpr std::uint64_t hundreds = 100 + (std::uint64_t{1000000} << 32);
    constexpr std::uint64_t ones = 1 + (std::uint64_t{10000} << 32);
    return ((digits & mask) * hundreds + ((digits >> 16) & mask) * ones) >> 32;
}

}  // namespace

// Eight digits at a time, where scan_number()'s loop takes one: the plain
// decimal values that nearly all lines hold.
bool scan_plain_number(const char* text, std::size_t length, std::uint32_t& value) {
    const auto* digits = reinterpret_cast<const unsigned char*>(text);
    if (length == 0 || length > 10 || digits[0] == '0') {
        return false;
    }
    std::uint64_t sum = 0;
    std::size_t at = 0;
    if (length >= 8) {
        sum = eight_digits(eight_bytes(digits));
        if (sum == not_digits) {
            return false;
        }
        at = 8;
    }
    for (; at < length; ++at) {
        const unsigned digit = static_cast<unsigned>(digits[at]) - '0';
        if (digit >= 10) {
            return false;
        }
        sum = sum * 10 + digit;
    }
    value = static_cast<std::uint32_t>(sum);
    return sum <= max_value;
}

namespace {

// The plain fields of a date or a time, stored in the record's three fields
// that they fill in the order written.
Scanned<int> scan_plain_three(const char* text, char separator, std::int32_t& first,
                              std::int32_t& second, std::int32_t& third) {
    std::int32_t values[3] = {};
    Scanned<int> read{0, 0, text};
    read.value = scan_plain_fields(text, separator, values, read.end);
    first = values[0];
    second = values[1];
    third = values[2];
    return read;
}

}  // namespace

Scanned<int> scan_plain_date(const char* text, BrokenDownTime& date) {
    return scan_plain_three(text, '/', date.tm_mon, date.tm_mday, date.tm_year);
}

Scanned<int> scan_plain_time(const char* text, BrokenDownTime& time) {
    return scan_plain_three(text, ':', time.tm_hour, time.tm_min, time.tm_sec);
}

Scanned<int> scan_date(const char* text, BrokenDownTime& date) {
    return scan_fields(text, '/', {&date.tm_mon, &date.tm_mday, &date.tm_year});
}

Scanned<int> scan_time(const char* text, BrokenDownTime& time) {
    return scan_fields(text, ':', {&time.tm_hour, &time.tm_min, &time.tm_sec});
}

Scanned<std::uint32_t> scan_number(const char* text, int base) {
    const auto* cursor = skip_space(reinterpret_cast<const unsigned char*>(text));
    const bool negative = *cursor == '-';
    if (*cursor == '-' || *cursor == '+') {
        ++cursor;
    }
    const bool hex_prefix =
        cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X') && digit_values[cursor[2]] < 16;
    DigitRun run{};
    if (hex_prefix) {
        run = read_digits<16>(cursor + 2);
    } else if (base != 0) {
        run = read_digits<16>(cursor);
    } else if (*cursor == '0') {
        run = read_digits<8>(cursor);
    } else {
        run = read_digits<10>(cursor);
    }
    Scanned<std::uint32_t> read{0, 0, reinterpret_cast<const char*>(run.end)};
    if (!run.empty) {
        read.value = signed_bits(run, negative, read.error);
    }
    return read;
}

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

int choose_base(const char* text) {
    for (const auto* cursor = reinterpret_cast<const unsigned char*>(text); *cursor != '\0';
         ++cursor) {
        // Folding bit 5 maps "A"-"F" onto "a"-"f" and no other byte onto them.
        if (static_cast<unsigned char>((*cursor | 0x20u) - 'a') < 6) {
            return 16;
        }
    }
    return 0;
}

}  // namespace tickdate
