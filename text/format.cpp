#include "format.h"

#include <cstdint>
#include <cstring>

#include "digit_texts.h"

namespace tickdate {

namespace {

// The number of decimal digits of `value`, at least two.
int digit_count(std::uint32_t value) {
    if (value < 10000) {
        return value < 100 ? 2 : value < 1000 ? 3 : 4;
    }
    if (value < 10000000) {
        return value < 100000 ? 5 : value < 1000000 ? 6 : 7;
    }
    return value < 100000000 ? 8 : value < 1000000000 ? 9 : 10;
}

// Any number of digits, a pair at a time from the last: a ten-digit time
// value takes five copies where digit by digit took ten divisions.
char* put_digits(char* out, std::uint32_t value) {
    char* const end = out + digit_count(value);
    char* cursor = end;
    while (value >= 100) {
        cursor -= 2;
        put_pair(cursor, value % 100);
        value /= 100;
    }
    if (value >= 10) {
        put_pair(cursor - 2, value);
    } else {
        cursor[-1] = static_cast<char>('0' + value);
    }
    return end;
}

// The decimal digits of `value`, at least two of them. Days, months, clock
// fields and years take one or two pair copies; the years, in every result
// line, are worth their own two-copy path.
inline char* put_two_or_more_digits(char* out, std::uint32_t value) {
    if (value < 100) {
        return put_pair(out, value);
    }
    if (value >= 1000 && value < 10000) {
        return put_pair(put_pair(out, value / 100), value % 100);
    }
    return put_digits(out, value);
}

// The one or two digits of `value` (below 100) without a branch, which the
// months, days and hours of values in no order would mispredict: a digit
// alone is the second byte of its pair, and the byte copied after it is
// overwritten by what follows. The mispredicted branch costs more than the
// few instructions more that this takes.
inline char* put_one_or_two_digits(char* out, std::uint32_t value) {
    const std::size_t short_field = value < 10 ? 1 : 0;
    std::memcpy(out, &digit_pairs[std::size_t{2} * value + short_field], 2);
    return out + 2 - short_field;
}

// The decimal digits of `value`; the byte after them may be overwritten.
inline char* put_unsigned(char* out, std::uint32_t value) {
    if (value < 100) {
        return put_one_or_two_digits(out, value);
    }
    return put_two_or_more_digits(out, value);
}

// The year of tm_year `since_1900`.
inline char* put_year(char* out, std::uint32_t since_1900) {
    if (put_year_text(out, since_1900)) {
        return out + 4;
    }
    return put_unsigned(out, since_1900 + 1900);
}

// A field as the unsigned 32 bits that the line shows.
std::uint32_t as_unsigned(std::int32_t field) { return static_cast<std::uint32_t>(field); }

}  // namespace

std::size_t format_time_value(char* line, TimeValue value) {
    char* out = line;
    if (value < 0) {
        *out++ = '-';
    }
    out = put_unsigned(out, value < 0 ? 0u - as_unsigned(value) : as_unsigned(value));
    *out++ = '\n';
    return static_cast<std::size_t>(out - line);
}

std::size_t format_local_time(char* line, const BrokenDownTime& local) {
    char* out = line;
    out = put_unsigned(out, as_unsigned(local.tm_mon) + 1);
    *out++ = '/';
    out = put_unsigned(out, as_unsigned(local.tm_mday));
    *out++ = '/';
    out = put_year(out, as_unsigned(local.tm_year));
    *out++ = ' ';
    out = put_unsigned(out, as_unsigned(local.tm_hour));
    *out++ = ':';
    out = put_two_or_more_digits(out, as_unsigned(local.tm_min));
    *out++ = ':';
    out = put_two_or_more_digits(out, as_unsigned(local.tm_sec));
    *out++ = '\n';
    return static_cast<std::size_t>(out - line);
}

namespace {

// The `width` digits of `value` (below 10^width), leading zeros included.
char* put_fixed_digits(char* out, std::uint64_t value, int width) {
    for (int at = width - 1; at >= 0; --at) {
        out[at] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

// The decimal digits of any 64-bit value.
char* put_unsigned_64(char* out, std::uint64_t value) {
    int width = 1;
    for (std::uint64_t rest = value / 10; rest != 0; rest /= 10) {
        ++width;
    }
    return put_fixed_digits(out, value, width);
}

}  // namespace

namespace {

// The last three digits of `value`.
char* put_three_digits(char* out, std::uint32_t value) {
    out[0] = static_cast<char>('0' + value / 100 % 10);
    return put_pair(out + 1, value % 100);
}

}  // namespace

std::size_t format_fraction(char* out, std::uint32_t nanoseconds, int digits) {
    if (digits <= 0) {
        return 0;
    }
    out[0] = '.';
    // The digits of the units, each division by a constant.
    switch (digits) {
        case 3:
            put_three_digits(out + 1, nanoseconds / 1000000);
            return 4;
        case 6:
            put_three_digits(out + 1, nanoseconds / 1000000);
            put_three_digits(out + 4, nanoseconds / 1000 % 1000);
            return 7;
        case 9:
            put_three_digits(out + 1, nanoseconds / 1000000);
            put_three_digits(out + 4, nanoseconds / 1000 % 1000);
            put_three_digits(out + 7, nanoseconds % 1000);
            return 10;
        default:
            break;
    }
    std::uint32_t shown = nanoseconds;
    for (int dropped = 9 - digits; dropped > 0; --dropped) {
        shown /= 10;
    }
    return static_cast<std::size_t>(put_fixed_digits(out + 1, shown, digits) - out);
}

std::size_t format_time_stamp(char* out, TimeStamp stamp, TimeUnit unit) {
    const std::int64_t moment =
        std::int64_t{stamp.seconds} * nanoseconds_per_second + std::int64_t{stamp.nanoseconds};
    const auto magnitude =
        moment < 0 ? 0u - static_cast<std::uint64_t>(moment) : static_cast<std::uint64_t>(moment);
    const auto nanoseconds_per_unit =
        static_cast<std::uint64_t>(nanoseconds_per_second / units_per_second(unit));
    char* cursor = out;
    if (moment < 0) {
        *cursor++ = '-';
    }
    cursor = put_unsigned_64(cursor, magnitude / nanoseconds_per_unit);
    std::uint64_t fraction = magnitude % nanoseconds_per_unit;
    if (fraction != 0) {
        int width = 9 - fraction_digits(unit);
        for (; fraction % 10 == 0; fraction /= 10) {
            --width;
        }
        *cursor++ = '.';
        cursor = put_fixed_digits(cursor, fraction, width);
    }
    return static_cast<std::size_t>(cursor - out);
}

}  // namespace tickdate
